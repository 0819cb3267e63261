#pragma once
// The current-account detail file of the 2024 layout (exercises from 2016).
// Only what differs from 2025 lives here; the 2024 plan (uDm_Gerar24.cpp) takes the
// shared writers from writers2025.
#include "generator/writers_base.h"

namespace writers2024 {
generator::escritores::Escritor MOVCONDETALHE();
} // namespace writers2024
