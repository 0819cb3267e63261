#pragma once
// Budget-execution writers of the 2025 layout: the payments of the month, the retentions
// withheld from them, the payment annulments, the advances granted, and the unpaid
// commitments carried over from earlier years with their cancellations.
#include "generator/writers_base.h"

class TdmGerarBase;

namespace generator::escritores {
const Escritor &escritorPAGAMENTOMENSAL();
const Escritor &escritorRETENCAOEMPENHO();
const Escritor &escritorANULACAOPAGAMENTOMENSAL();
const Escritor &escritorADIANTAMENTO();
const Escritor &escritorRESTOSAPAGAR();
const Escritor &escritorRESTOSAPAGARMOVIMENTACAO();

// The item query PAGAMENTOMENSAL runs on DM's CdsAUXILIAR for a payment split over several
// accounts of one order: one text, the row's values bound as :NEMPG, :ORDPG, :CONTA,
// :AGENCIA and :BANCO.
const QString &consultaItemPagamento();
} // namespace generator::escritores

namespace generator {
void PAGAMENTOMENSAL(TdmGerarBase &g);
void RETENCAOEMPENHO(TdmGerarBase &g);
void ANULACAOPAGAMENTOMENSAL(TdmGerarBase &g);
void ADIANTAMENTO(TdmGerarBase &g);
void RESTOSAPAGAR(TdmGerarBase &g);
void RESTOSAPAGARMOVIMENTACAO(TdmGerarBase &g);
} // namespace generator
