#pragma once
// Revenue writers of the 2024 layout: forecast and collection, with the court-code rules
// of each exercise.
// Only what differs from 2025 lives here; the 2024 plan (uDm_Gerar24.cpp) takes the
// shared writers from writers2025.
#include "generator/writers_base.h"

namespace writers2024 {
generator::escritores::Escritor PREVISAORECEITA();
generator::escritores::Escritor RECEITALANCADA();
} // namespace writers2024
