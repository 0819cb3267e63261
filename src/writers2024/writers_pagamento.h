#pragma once
// Payment and withholding writers of the 2024 layout; PAGAMENTORETENCAOEMPENHO (2014
// only) writes text lines.
// Only what differs from 2025 lives here; the 2024 plan (uDm_Gerar24.cpp) takes the
// shared writers from writers2025.
#include "generator/writers_base.h"

namespace writers2024 {
generator::escritores::Escritor PAGAMENTOMENSAL();
generator::escritores::Escritor RETENCAOEMPENHO();
generator::escritores::Escritor PAGAMENTORETENCAOEMPENHO();
} // namespace writers2024
