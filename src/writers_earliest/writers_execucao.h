#pragma once
// Budget-execution group of the fixed-width edition: commitments, their reversals and
// reinforcements, settlements, invoices, payments, withholdings, advances and unpaid
// commitments carried over, each its twin's selection and checks with this edition's record.
// Settlement numbers are the suite's own (NUMSUB, the parcel's NUMLIQ), never the court's.
#include "writers_earliest/leiaute.h"

namespace writers_earliest {
generator::escritores::Escritor EMPENHO();
generator::escritores::Escritor ESTORNOEMPENHO();
generator::escritores::Escritor REFORCOEMPENHO();
generator::escritores::Escritor LIQUIDACAO();
generator::escritores::Escritor NOTAFISCAL();
generator::escritores::Escritor CANCELAMENTONOTAFISCAL();
generator::escritores::Escritor LIQUIDACAONOTAFISCAL();
generator::escritores::Escritor ANULACAOLIQUIDACAO();
generator::escritores::Escritor PAGAMENTOMENSAL();
generator::escritores::Escritor ANULACAOPAGAMENTOMENSAL();
generator::escritores::Escritor RETENCAOEMPENHO();
generator::escritores::Escritor LIQUIDACAOUNIDADE();
generator::escritores::Escritor RESTOSAPAGAR();
generator::escritores::Escritor RESTOSAPAGARMOVIMENTACAO();
// Exercises 2014 and from 2021 only, so the run of this edition never calls them.
generator::escritores::Escritor PAGAMENTORETENCAOEMPENHO();
generator::escritores::Escritor ADIANTAMENTO();

std::vector<EscritorFixo> escritoresExecucao();
} // namespace writers_earliest
