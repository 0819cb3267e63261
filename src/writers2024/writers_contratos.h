#pragma once
// Contracts of the 2024 layout: no procurement-portal table or column; the court's unique code
// (always empty) closes the record.
// Only what differs from 2025 lives here; the 2024 plan (uDm_Gerar24.cpp) takes the
// shared writers from writers2025.
#include "generator/writers_base.h"

namespace writers2024 {
generator::escritores::Escritor CONTRATO();
} // namespace writers2024
