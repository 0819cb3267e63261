#pragma once
// Budget-execution writers of the 2025 layout: commitments, their reinforcements and
// cancellations, liquidations and their annulments, and the invoices attached to the
// liquidations of the month.
#include "generator/writers_base.h"

class TdmGerarBase;

namespace generator::escritores {

// An invoice with an electronic access key is written without its series: the row's SERIE
// is emptied in the client dataset (in memory only) before the object is made.
void limpaSerieNotaEletronica(TdmGerarBase &g);

const Escritor &escritorEMPENHO();
const Escritor &escritorLIQUIDACAOUNIDADE();
const Escritor &escritorREFORCOEMPENHO();
const Escritor &escritorLIQUIDACAO();
const Escritor &escritorESTORNOEMPENHO();
const Escritor &escritorANULACAOLIQUIDACAO();
const Escritor &escritorNOTAFISCAL();
const Escritor &escritorLIQUIDACAONOTAFISCAL();
const Escritor &escritorCANCELAMENTONOTAFISCAL();

} // namespace generator::escritores

namespace generator {
void EMPENHO(TdmGerarBase &g);
void LIQUIDACAOUNIDADE(TdmGerarBase &g);
void REFORCOEMPENHO(TdmGerarBase &g);
void LIQUIDACAO(TdmGerarBase &g);
void ESTORNOEMPENHO(TdmGerarBase &g);
void ANULACAOLIQUIDACAO(TdmGerarBase &g);
void NOTAFISCAL(TdmGerarBase &g);
void LIQUIDACAONOTAFISCAL(TdmGerarBase &g);
void CANCELAMENTONOTAFISCAL(TdmGerarBase &g);
} // namespace generator
