#pragma once
// Budget-execution writers of the 2025 layout: commitments, their reinforcements and
// cancellations, liquidations and their annulments, and the invoices attached to the
// liquidations of the month.
#include "generator/writers_base.h"

namespace writers2025 {
generator::escritores::Escritor EMPENHO();
// The option fonteStn reads FONCODIGO and FONTE_STN instead of the 2025 split of the source.
generator::escritores::Escritor EMPENHO(const generator::escritores::OpcoesConsulta &opcoes);
// The option numeroLiquidacaoTce false writes the settlement's own NUMSUB in the four
// settlement writers below.
generator::escritores::Escritor LIQUIDACAOUNIDADE();
generator::escritores::Escritor LIQUIDACAOUNIDADE(const generator::escritores::OpcoesConsulta &opcoes);
generator::escritores::Escritor REFORCOEMPENHO();
// The option fonteStn groups by FONCODIGO and FONTE_STN instead of the 2025 split.
generator::escritores::Escritor REFORCOEMPENHO(const generator::escritores::OpcoesConsulta &opcoes);
generator::escritores::Escritor LIQUIDACAO();
generator::escritores::Escritor LIQUIDACAO(const generator::escritores::OpcoesConsulta &opcoes);
generator::escritores::Escritor ESTORNOEMPENHO();
generator::escritores::Escritor ANULACAOLIQUIDACAO();
generator::escritores::Escritor ANULACAOLIQUIDACAO(const generator::escritores::OpcoesConsulta &opcoes);
generator::escritores::Escritor NOTAFISCAL();
generator::escritores::Escritor LIQUIDACAONOTAFISCAL();
generator::escritores::Escritor LIQUIDACAONOTAFISCAL(const generator::escritores::OpcoesConsulta &opcoes);
generator::escritores::Escritor CANCELAMENTONOTAFISCAL();
} // namespace writers2025
