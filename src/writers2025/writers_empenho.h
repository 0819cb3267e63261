#pragma once
// Budget-execution writers of the 2025 layout: commitments, their reinforcements and
// cancellations, liquidations and their annulments, and the invoices attached to the
// liquidations of the month.
#include "generator/writers_base.h"

namespace writers2025 {
generator::escritores::Escritor EMPENHO();
generator::escritores::Escritor LIQUIDACAOUNIDADE();
generator::escritores::Escritor REFORCOEMPENHO();
generator::escritores::Escritor LIQUIDACAO();
generator::escritores::Escritor ESTORNOEMPENHO();
generator::escritores::Escritor ANULACAOLIQUIDACAO();
generator::escritores::Escritor NOTAFISCAL();
generator::escritores::Escritor LIQUIDACAONOTAFISCAL();
generator::escritores::Escritor CANCELAMENTONOTAFISCAL();
} // namespace writers2025
