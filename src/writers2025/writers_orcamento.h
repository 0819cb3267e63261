#pragma once
// Budget writers of the 2025 layout: the plan's actions, programmes, programme indicators and
// education actions (January only), the initial allocations (all in January, in later months
// those changed by a decree of the month) and the allocation changes of the month.
#include "generator/writers_base.h"

class TdmGerarBase;

namespace generator::escritores {
const Escritor &escritorDOTACAO();
const Escritor &escritorMOVDOTMENSAL();
const Escritor &escritorACAOGOVERNO();
const Escritor &escritorPROGRAMATRABALHO();
const Escritor &escritorINDICADORPROGRAMA();
const Escritor &escritorMETAACAOGOVERNOPNE();
} // namespace generator::escritores

namespace generator {
void DOTACAO(TdmGerarBase &g);
void MOVDOTMENSAL(TdmGerarBase &g);
void ACAOGOVERNO(TdmGerarBase &g);
void PROGRAMATRABALHO(TdmGerarBase &g);
void INDICADORPROGRAMA(TdmGerarBase &g);
void METAACAOGOVERNOPNE(TdmGerarBase &g);
} // namespace generator
