#pragma once
// The current-account detail file of the 2024 layout (exercises from 2016).
// Only what differs from 2025 lives here; the 2024 plan (uDm_Gerar24.cpp) takes the
// shared writers from writers2025.
#include "generator/periodo.h"
#include "generator/writers_base.h"
#include "pcasp/uIPCASP.h"

#include <QStringList>

namespace writers2024 {
extern pcasp::IPCASPPtr PCASP_OBJ;
// `plano`: the unit global of the edition's chart-of-accounts object it reads (the fixed-width
// edition runs this writer on its own); each field goes through the engine's edition
// (formataCampo), so its records are that edition's.
generator::escritores::Escritor MOVCONDETALHE(const pcasp::IPCASPPtr *plano = &PCASP_OBJ);

namespace contacorrente {
// The statements the writer runs. The accounts of the month with a current-account code
// (ESPECIFIC), one row per entity and account: EMPRESA, BALCO, BALCO_NOME, CC (the code's
// first four characters), NIVEL and BALCO_SUPERIOR, ordered by entity and account.
generator::escritores::Consulta consultaContas(const generator::Periodo &p);
// The detail rows of every account of entity `ug` whose CC is one of `especificacoes`, with
// the plan's select and grouping lists of their kind (kinds the plan lists alike share one):
// the rows of one account together (see chaveConta), each account's in the order of its
// grouping, the rows of its own statement in the layout's form.
generator::escritores::Consulta consultaDetalheDoTipo(const QString &selecao, const QString &grupo,
                                                      const generator::Periodo &p, qint64 ug,
                                                      const QStringList &especificacoes);
// The account code as the database compares it (trailing blanks do not count).
QString chaveConta(const QString &balco);
// The kind of a CC: its digits read as a number; -1 without a digit.
int tipoDaEspecificacao(const QString &cc);
} // namespace contacorrente
} // namespace writers2024
