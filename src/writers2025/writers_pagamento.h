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

// Which distribution rows of the paying account give the item of a split payment in the 2025
// layout (alias RI): those that are no discount.
const QString &filtroItemPagamento();

// How PAGAMENTOMENSAL decides what the layouts do differently.
struct FormaPagamento {
    // 'NL' when the payment's parcel has an invoice, else 'OB'; false: 'NL' for every
    // commitment whose key is above 0, and no invoice joined.
    bool documentoPelaNota = true;
    // The condition on the distribution rows (alias RI) of the account that give the item of a
    // split payment: their lowest item is taken.
    const QString &(*filtroItem)() = filtroItemPagamento;
    // The parcel's own settlement number D.NUMLIQ (no VIEWLIQ join), no document type, no
    // item count and no item of a split payment.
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
