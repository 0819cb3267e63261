#pragma once
// Revenue writers of the 2025 layout: the budget's revenue forecast (January only) and the
// revenue collected in the month, each with the deduction items as items of their own.
#include "generator/writers_base.h"

namespace writers2025 {
// The option fonteStn reads the source of funds from FONTE_STN alone, semFonte none;
// larguraDeducao cuts the deduction items' codes (both writers).
generator::escritores::Escritor PREVISAORECEITA();
generator::escritores::Escritor PREVISAORECEITA(const generator::escritores::OpcoesConsulta &opcoes);
generator::escritores::Escritor RECEITALANCADA();
generator::escritores::Escritor RECEITALANCADA(const generator::escritores::OpcoesConsulta &opcoes);
} // namespace writers2025
