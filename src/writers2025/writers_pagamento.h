#pragma once
// Budget-execution writers of the 2025 layout: the payments of the month, the retentions
// withheld from them, the payment annulments, the advances granted, and the unpaid
// commitments carried over from earlier years with their cancellations.
#include "generator/writers_base.h"

namespace writers2025 {
generator::escritores::Escritor PAGAMENTOMENSAL();
generator::escritores::Escritor RETENCAOEMPENHO();
generator::escritores::Escritor ANULACAOPAGAMENTOMENSAL();
// Options: numeroLiquidacaoTce false reads the parcel's NUMLIQ; tipoDocumento false leaves out
// the document type and its invoice join.
generator::escritores::Escritor ANULACAOPAGAMENTOMENSAL(const generator::escritores::OpcoesConsulta &opcoes);
generator::escritores::Escritor ADIANTAMENTO();
generator::escritores::Escritor RESTOSAPAGAR();
generator::escritores::Escritor RESTOSAPAGARMOVIMENTACAO();

// The item query PAGAMENTOMENSAL runs on DM's CdsAUXILIAR for a payment split over several
// accounts of one order: one text, the row's values bound as :NEMPG, :ORDPG, :CONTA,
// :AGENCIA and :BANCO.
const QString &consultaItemPagamento();

// How PAGAMENTOMENSAL decides what the layouts do differently.
struct FormaPagamento {
    // 'NL' when the payment's parcel has an invoice, else 'OB'; false: 'NL' for every
    // commitment whose key is above 0, and no invoice joined.
    bool documentoPelaNota = true;
    // The item query of a split payment (same parameters as consultaItemPagamento).
    const QString &(*consultaItem)() = consultaItemPagamento;
    // The parcel's own settlement number D.NUMLIQ (no VIEWLIQ join), no document type, no
    // item count and no item query.
    bool parcela = false;
};
generator::escritores::Escritor PAGAMENTOMENSAL(const FormaPagamento &forma);

// The invoices of a parcel (alias N), one row per commitment and parcel however many invoices
// it has, joined to the alias's PKEMP and NUMSUB: it decides the document type without
// repeating the row it is joined to, so no amount is summed twice.
QString notasDaParcela(const QString &alias);
// 'NL' when the parcel joined by notasDaParcela has an invoice, else 'OB'.
const QString &tipoDocumentoPelaNota();
} // namespace writers2025
