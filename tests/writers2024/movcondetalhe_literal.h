#pragma once
// The current-account detail file's statements in the layout's form: the accounts of the month,
// then one detail statement per account filtered on the chart's account code after the outer
// joins. It keeps what the file has always been made of: the joins through the first matching
// supplier entity, agreement and contract (the layout's plain joins repeat a journal row when
// one of those exists in two entities) and the code compared as the account's own CC text.
// The reference the equivalence tests compare the writer's statements with, and what
// bench/generation_bench times as "literal". Never used by the program.
#include "generator/periodo.h"
#include "generator/sql_texto.h"
#include "generator/writers_base.h"

#include <QString>

namespace literal {

using namespace Qt::StringLiterals;

inline QString filtroMovimentoConta(int mes, const QString &alias)
{
    return (mes == 1 ? u" AND %1.IE >= 0 AND %1.IE < 30 "_s : u" AND %1.IE > 2 AND %1.IE < 30 "_s).arg(alias);
}

inline generator::escritores::Consulta contasMovconDetalhe(const generator::Periodo &p)
{
    QString nivel = u"CASE"_s;
    for (int n = 1; n <= 8; ++n)
        nivel += u" WHEN B.BALCO = B.N%1 THEN '%2'"_s.arg(n).arg(n, 2, 10, QChar(u'0'));
    nivel += u" ELSE '09' END"_s;
    QString superior = u"CASE"_s;
    for (int n = 7; n >= 1; --n)
        superior += u" WHEN B.N%1 <> B.BALCO AND B.N%1 IN (SELECT Z.BALCO FROM CONPLA_TCE Z WHERE Z.BALCO = B.N%1) "
                    u"THEN B.N%1"_s.arg(n);
    superior += u" ELSE NULL END"_s;
    return generator::escritores::consultaDoPeriodo(uR"(
        SELECT DISTINCT A.UG AS EMPRESA, A.BALCO, B.TITCO AS BALCO_NOME,
               COALESCE(SUBSTRING(B.ESPECIFIC FROM 1 FOR 4), '(00)') AS CC, {nivel} AS NIVEL,
               {superior} AS BALCO_SUPERIOR
        FROM CONDIA_TCE A
        LEFT JOIN CONPLA_TCE B ON B.BALCO = A.BALCO
        WHERE (TRIM(B.ESPECIFIC) <> '' AND B.ESPECIFIC IS NOT NULL) AND {periodo} {filtro}
          AND (COALESCE(A.DEBIT, 0) <> 0 OR COALESCE(A.CREDI, 0) <> 0)
        ORDER BY 1, 2
    )",
                                                    {{u"nivel", nivel},
                                                     {u"superior", superior},
                                                     {u"periodo", generator::escritores::sql::mesAno(u"A.DATAE"_s)},
                                                     {u"filtro", filtroMovimentoConta(p.mes, u"A"_s)}},
                                                    p);
}

inline QString primeiroDaConta(const QString &tabela, const QString &chave, const QString &condicao)
{
    return u"(SELECT FIRST 1 X.%2 FROM %1 X WHERE %3 ORDER BY CASE WHEN X.EMPRESA = CONDIA_TCE.UG THEN 0 ELSE 1 END, "
           u"X.%2)"_s.arg(tabela, chave, condicao);
}

// One account's detail statement: `selecao` and `grupo` the plan's lists of its kind, `cc`,
// `balco` and `ug` the account row's CC, BALCO and EMPRESA.
inline generator::escritores::Consulta detalheMovconDetalhe(const QString &selecao, const QString &grupo,
                                                            const generator::Periodo &p, const QString &cc,
                                                            const QString &balco, qint64 ug)
{
    const QString fonte = p.ano >= 2023 ? u"CONDIA_TCE.FONTE_STN,"_s : QString();
    const QString agrupamento = u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.CODLO, ENT.CODLO_TCE), "
                                u"CASE WHEN F.EMPRESA IS NOT NULL THEN 'S' ELSE 'N' END, "_s
                                + fonte + u" "_s + grupo;
    generator::escritores::Consulta c = generator::escritores::consultaDoPeriodo(
        uR"(
        SELECT CONDIA_TCE.UG, COALESCE(CONDIA_TCE.CODLO, ENT.CODLO_TCE) AS CODLO, CONDIA_TCE.BALCO,
               CASE WHEN F.EMPRESA IS NOT NULL THEN 'S' ELSE 'N' END AS UNID_GESTORA, {fonte} {selecao},
               SUM(CONDIA_TCE.DEBIT) AS DEBITO, SUM(CONDIA_TCE.CREDI) AS CREDITO
        FROM CONDIA_TCE
        LEFT JOIN RECTAB ON RECTAB.CODRE = CONDIA_TCE.CODRE
        LEFT JOIN DESFOR ON DESFOR.CODIF = CONDIA_TCE.CODIF
        LEFT JOIN TABEMPRESA ENT ON ENT.EMPRESA = CONDIA_TCE.UG
        LEFT JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO
        LEFT JOIN TABEMPRESA F ON F.EMPRESA = {empresaF}
        LEFT JOIN CADCONV CV ON CV.CONVENIO = {convenio}
        LEFT JOIN DESFOR DF_CONC ON DF_CONC.CODIF = CV.CODIF_CONC
        LEFT JOIN CONTRATOS C ON C.PK_CONTRATOS = {contrato}
        LEFT JOIN DESFOR DF_CONTR ON DF_CONTR.CODIF = C.CODIF
        WHERE {periodo}
          AND COALESCE(SUBSTRING(CONPLA_TCE.ESPECIFIC FROM 1 FOR 4), '(00)') = :CC
          AND CONPLA_TCE.BALCO = :BALCO AND CONDIA_TCE.UG = :UG {filtro}
        GROUP BY {agrupamento}
        ORDER BY {agrupamento}
    )",
        {{u"fonte", fonte},
         {u"selecao", selecao},
         {u"empresaF", primeiroDaConta(u"TABEMPRESA"_s, u"EMPRESA"_s, u"X.CODIF = CONDIA_TCE.CODIF"_s)},
         {u"convenio",
          primeiroDaConta(u"CADCONV"_s, u"CONVENIO"_s, u"X.NUMCONV = CONDIA_TCE.NUMCONV AND X.ANO = CONDIA_TCE.ANO_CONV"_s)},
         {u"contrato", primeiroDaConta(u"CONTRATOS"_s, u"PK_CONTRATOS"_s, u"X.CODIGO = CONDIA_TCE.CONTRATO"_s)},
         {u"periodo", generator::escritores::sql::mesAno(u"CONDIA_TCE.DATAE"_s)},
         {u"filtro", filtroMovimentoConta(p.mes, u"CONDIA_TCE"_s)},
         {u"agrupamento", agrupamento}},
        p);
    c.params.set(u"CC"_s, cc);
    c.params.set(u"BALCO"_s, balco);
    c.params.set(u"UG"_s, ug);
    return c;
}

} // namespace literal
