#pragma once
// Revenue writers of the 2025 layout: the budget's revenue forecast (January only) and the
// revenue collected in the month, each with the deduction items as items of their own.
#include "generator/writers_base.h"

class TdmGerarBase;

namespace generator::escritores {

// Deduction items come out of the query with the marker '9' before their code; the row's
// CODIGO loses it (and keeps at most nine characters) before it is written.
void desmarcaDeducao(TdmGerarBase &g);

const Escritor &escritorPREVISAORECEITA();
const Escritor &escritorRECEITALANCADA();

} // namespace generator::escritores

namespace generator {
void PREVISAORECEITA(TdmGerarBase &g);
void RECEITALANCADA(TdmGerarBase &g);
} // namespace generator
