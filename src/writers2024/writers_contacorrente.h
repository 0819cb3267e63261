#pragma once
// The current-account detail file of the 2024 layout (exercises from 2016).
// Only what differs from 2025 lives here; the 2024 plan (uDm_Gerar24.cpp) takes the
// shared writers from writers2025.
#include "generator/writers_base.h"
#include "pcasp/uIPCASP.h"

namespace writers2024 {
extern pcasp::IPCASPPtr PCASP_OBJ;
// `plano`: the unit global of the edition's chart-of-accounts object it reads (the fixed-width
// edition runs this writer on its own); each field goes through the engine's edition
// (formataCampo), so its records are that edition's.
generator::escritores::Escritor MOVCONDETALHE(const pcasp::IPCASPPtr *plano = &PCASP_OBJ);
} // namespace writers2024
