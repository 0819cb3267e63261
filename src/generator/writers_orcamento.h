#pragma once
// Budget writers of the 2025 layout: the initial allocations (all in January, in later
// months those changed by a decree of the month) and the allocation changes of the month.
#include "generator/writers_base.h"

class TdmGerarBase;

namespace generator::escritores {
const Escritor &escritorDOTACAO();
const Escritor &escritorMOVDOTMENSAL();
} // namespace generator::escritores

namespace generator {
void DOTACAO(TdmGerarBase &g);
void MOVDOTMENSAL(TdmGerarBase &g);
} // namespace generator
