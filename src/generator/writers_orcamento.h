#pragma once
// Budget writers of the 2025 layout: the initial allocations (all in January, in later
// months those changed by a decree of the month).
#include "generator/writers_base.h"

class TdmGerarBase;

namespace generator::escritores {
const Escritor &escritorDOTACAO();
} // namespace generator::escritores

namespace generator {
void DOTACAO(TdmGerarBase &g);
} // namespace generator
