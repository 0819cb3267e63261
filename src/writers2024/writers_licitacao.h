#pragma once
// Procurement writers of the 2024 layout: no procurement-portal table or column, the court's
// unique code (always empty) in place of the portal identifier; COTACAO with its
// own keys; ITEMLICITACAO's result publication only among the flagged ones.
// Only what differs from 2025 lives here; the 2024 plan (uDm_Gerar24.cpp) takes the
// shared writers from writers2025.
#include "generator/writers_base.h"

namespace writers2024 {
generator::escritores::Escritor ADESAOATALICITACAO();
generator::escritores::Escritor LICITACAO();
generator::escritores::Escritor ITEMLICITACAO();
generator::escritores::Escritor COTACAO();
generator::escritores::Escritor LICITACAODISPENSA();
} // namespace writers2024
