#pragma once
// Procurement writers of the 2025 layout: the competitive processes opened in the month
// (process, publication history, items, quotations, certificates, participants,
// publications, commitments), the direct purchases (waivers and unenforceability:
// process, items, certificates, commitments) and the adhesions to price-registration records
// (items, adhesion, commitments).
#include "generator/writers_base.h"

class TdmGerarBase;

namespace generator::escritores {

// A contest (modality "04") has neither judging type nor object nature: both are emptied in
// the client dataset (in memory only) before the object is made.
void limpaConcurso(TdmGerarBase &g);

const Escritor &escritorLICITACAO();
const Escritor &escritorITEMLICITACAO();
const Escritor &escritorLICITACAOHISTORICO();
const Escritor &escritorCOTACAO();
const Escritor &escritorCERTIDAOLICITACAO();
const Escritor &escritorPARTICIPANTELICITACAO();
const Escritor &escritorPUBLICACAO();
const Escritor &escritorLICITACAOEMPENHO();
const Escritor &escritorLICITACAODISPENSA();
const Escritor &escritorITEMLICITACAODISPENSA();
const Escritor &escritorCERTIDAODISPENSA();
const Escritor &escritorDISPENSAEMPENHO();
const Escritor &escritorITEMADESAOATA();
const Escritor &escritorADESAOATALICITACAO();
const Escritor &escritorADESAOATAEMPENHO();

} // namespace generator::escritores

namespace generator {
void LICITACAO(TdmGerarBase &g);
void ITEMLICITACAO(TdmGerarBase &g);
void LICITACAOHISTORICO(TdmGerarBase &g);
void COTACAO(TdmGerarBase &g);
void CERTIDAOLICITACAO(TdmGerarBase &g);
void PARTICIPANTELICITACAO(TdmGerarBase &g);
void PUBLICACAO(TdmGerarBase &g);
void LICITACAOEMPENHO(TdmGerarBase &g);
void LICITACAODISPENSA(TdmGerarBase &g);
void ITEMLICITACAODISPENSA(TdmGerarBase &g);
void CERTIDAODISPENSA(TdmGerarBase &g);
void DISPENSAEMPENHO(TdmGerarBase &g);
void ITEMADESAOATA(TdmGerarBase &g);
void ADESAOATALICITACAO(TdmGerarBase &g);
void ADESAOATAEMPENHO(TdmGerarBase &g);
} // namespace generator
