#pragma once
// Budget writers of the 2025 layout: the plan's actions, programmes, programme indicators and
// education actions (January only), the initial allocations (all in January, in later months
// those changed by a decree of the month) and the allocation changes of the month.
#include "generator/writers_base.h"

namespace writers2025 {
generator::escritores::Escritor DOTACAO();
// The option fonteStn reads the allocations' source of funds from FONTE_STN alone.
generator::escritores::Escritor MOVDOTMENSAL();
generator::escritores::Escritor MOVDOTMENSAL(const generator::escritores::OpcoesConsulta &opcoes);
// The event code of the later increases of the month that the updated amount counts: with
// reaberturaDaAtual, the rule of code '200040' reads the reopening flag of the current change's
// allocation instead of the other change's own.
struct OpcoesMovDotMensal {
    bool reaberturaDaAtual = false;
};
generator::escritores::Escritor MOVDOTMENSAL(const generator::escritores::OpcoesConsulta &opcoes,
                                             const OpcoesMovDotMensal &movimento);
generator::escritores::Escritor ACAOGOVERNO();
generator::escritores::Escritor PROGRAMATRABALHO();
generator::escritores::Escritor INDICADORPROGRAMA();
generator::escritores::Escritor METAACAOGOVERNOPNE();

// SQL pieces of the allocation changes, for the fixed-width layout's own statement: the event
// code of the allocation `dotacao` (DESDIS alias) and its change `alteracao` (DESALD alias),
// the allocation's account, and the kind of an action (TABPROJATIV alias; 3 written 0, 4 9).
QString eventoDaDotacao(const QString &dotacao, const QString &alteracao);
QString contaDaDotacao(const QString &dotacao);
QString tipoDaAcao(const QString &acao);
} // namespace writers2025
