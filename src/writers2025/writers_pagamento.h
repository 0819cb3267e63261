#pragma once
// Budget-execution writers of the 2025 layout: the payments of the month, the retentions
// withheld from them, the payment annulments, the advances granted, and the unpaid
// commitments carried over from earlier years with their cancellations.
#include "generator/writers_base.h"

namespace writers2025 {
generator::escritores::Escritor PAGAMENTOMENSAL();
generator::escritores::Escritor RETENCAOEMPENHO();
generator::escritores::Escritor ANULACAOPAGAMENTOMENSAL();
generator::escritores::Escritor ADIANTAMENTO();
generator::escritores::Escritor RESTOSAPAGAR();
generator::escritores::Escritor RESTOSAPAGARMOVIMENTACAO();

// The item query PAGAMENTOMENSAL runs on DM's CdsAUXILIAR for a payment split over several
// accounts of one order: one text, the row's values bound as :NEMPG, :ORDPG, :CONTA,
// :AGENCIA and :BANCO.
const QString &consultaItemPagamento();
} // namespace writers2025
