/*
 * Builds the layouts' literal SQL, either as text fragments or as complete `Consulta` objects, for
 * the monthly allocation changes, programmes, actions, payments and their items, invoices and
 * retentions. Small helpers (`fonteDe`, `mesmaClassificacao`, `eventoDotacao`, `contaDotacao`,
 * `mesmoDia`, `origemNotaFiscal`, `colunasNotaFiscal`, `selectRetencao`) return SQL text that the
 * top-level builders splice in by the braced names passed to `sql::comando` or
 * `consultaDoPeriodo`. Builders that filter only on the first month bind `MES` on the `Consulta`
 * themselves, and the others hand the `Periodo` to `consultaDoPeriodo`. The two item queries
 * return bare text whose `:NEMPG`, `:ORDPG`, `:CONTA`, `:AGENCIA` and `:BANCO` the caller fills
 * from each payment row. Nothing holds state, so the functions can be called in any order.
 */
#pragma once
// The layouts' own queries of the writers that run an equivalent query of their own, written
// as the layouts state them: the reference the equivalence tests compare the writers' queries
// with, and what bench/generation_bench times as "literal". Never used by the program.
#include "generator/periodo.h"
#include "generator/sql_texto.h"
#include "generator/writers_base.h"
#include "generator/writers_comum.h"

#include <QString>

#include <utility>

namespace literal {

using generator::Periodo;
using generator::escritores::Consulta;
using generator::escritores::OpcoesConsulta;
namespace sql = generator::escritores::sql;
using namespace Qt::StringLiterals;

// ---- MOVDOTMENSAL: correlated sums per change of the month and per group

inline QString fonteDe(const QString &x, const OpcoesConsulta &o)
{
    // With `fonteStn` the source is just the alias's FONTE_STN. Otherwise FONINDUSO and FONGRUPO
    // are concatenated, and when either is NULL the concatenation is NULL and COALESCE falls back
    // to FONTE_STN. For x "B" the result is `COALESCE(B.FONINDUSO || B.FONGRUPO , B.FONTE_STN)`.
    if (o.fonteStn)
        return u"%1.FONTE_STN"_s.arg(x);
    return u"COALESCE(%1.FONINDUSO || %1.FONGRUPO , %1.FONTE_STN)"_s.arg(x);
}

// Predicate matching x to b on the concatenated category/group/modality/element, CODLO, function,
// subfunction, programme, project/activity and source. Both sides use `fonteDe` with the same
// options. A NULL in any concatenated part makes the first comparison unknown, so that row never
// matches.
inline QString mesmaClassificacao(const QString &x, const QString &b, const OpcoesConsulta &o)
{
    return sql::comando(uR"(
        {x}.CATEGORIA||{x}.GRUPO||{x}.MODALIDADE||{x}.ELEMENTO = {b}.CATEGORIA||{b}.GRUPO||{b}.MODALIDADE||{b}.ELEMENTO
        AND {x}.CODLO = {b}.CODLO AND {x}.FUNCAO = {b}.FUNCAO AND {x}.SUBFUNCAO = {b}.SUBFUNCAO
        AND {x}.PROGRAMA = {b}.PROGRAMA AND {x}.PROJATIV = {b}.PROJATIV AND {fonteX} = {fonteB}
    )",
                        {{u"x", x}, {u"b", b}, {u"fonteX", fonteDe(x, o)}, {u"fonteB", fonteDe(b, o)}});
}

// `reabertura200040`: the allocation whose reopening flag the rule of '200040' reads (x when empty).
inline QString eventoDotacao(const QString &x, const QString &y, const QString &reabertura200040 = {})
{
    // Allocation-side test for the first four codes: a nonzero DOTAC, or a zero one whose CREDITO
    // is 'OR'. The flags are always read from x, while IE is read from y.
    const QString dotacao = u"(%1.DOTAC <> 0 OR (%1.DOTAC = 0 AND %1.CREDITO = 'OR'))"_s.arg(x);
    // Used for IE 3, 1 and 4 of the second group. It needs REABERTURA to be NULL or 'N', so an
    // 'ES' allocation with 'S' falls through to the later '2000044' branch.
    const QString especialSemReabertura =
        u"%1.DOTAC = 0 AND %1.CREDITO = 'ES' AND COALESCE(%1.REABERTURA, 'N') = 'N'"_s.arg(x);
    // Only IE 2 uses this one. When `reabertura200040` names another alias, an 'ES' row of x with
    // REABERTURA 'S' still matches here first whenever that other alias's flag is 'N'.
    const QString especial200040 = u"%1.DOTAC = 0 AND %1.CREDITO = 'ES' AND COALESCE(%2.REABERTURA, 'N') = 'N'"_s.arg(
        x, reabertura200040.isEmpty() ? x : reabertura200040);
    // WHEN clauses are appended in loop order, and CASE takes the first match, so the pair order
    // decides precedence. For example, x=B with DOTAC 0, CREDITO 'ES', REABERTURA NULL and A.IE 3
    // yields '200037'.
    QString porLancamento;
    // The int is filled by its own `arg(ie)` because the multi-argument `arg` takes only strings.
    // Each call replaces the lowest `%n` still left, so `y`, then `ie`, then the test and the code
    // land on %1 to %4 in turn.
    for (const auto &[ie, codigo] : {std::pair{2, "200032"}, {3, "200033"}, {1, "200035"}, {4, "200036"}})
        porLancamento += u"WHEN %1.IE = %2 AND %3 THEN '%4' "_s.arg(y).arg(ie).arg(dotacao, QLatin1String(codigo));
    // Same chaining as the first loop. The ternary picks the reopening test from the other
    // allocation only for IE 2.
    for (const auto &[ie, codigo] : {std::pair{3, "200037"}, {1, "200038"}, {4, "200039"}, {2, "200040"}})
        porLancamento += u"WHEN %1.IE = %2 AND %3 THEN '%4' "_s.arg(y).arg(ie).arg(
            ie == 2 ? especial200040 : especialSemReabertura, QLatin1String(codigo));
    // The 'EX' branches come before the per-IE clauses, so an 'EX' allocation never reaches them.
    // Anything unmatched, such as a zero DOTAC with another CREDITO and no IE match, becomes
    // '000000'.
    return sql::comando(uR"(
        CAST(CASE
             WHEN {x}.DOTAC = 0 AND {x}.CREDITO = 'EX' AND {x}.REABERTURA = 'S' THEN '200025'
             WHEN {x}.DOTAC = 0 AND {x}.CREDITO = 'EX' AND COALESCE({x}.REABERTURA, 'N') <> 'S' THEN '200030'
             {porLancamento}
             WHEN {x}.DOTAC = 0 AND {x}.CREDITO = 'ES' AND {x}.REABERTURA = 'S' THEN '2000044'
             ELSE '000000' END AS VARCHAR(7))
    )",
                        {{u"x", x}, {u"porLancamento", porLancamento}});
}

// The ELSE gives the same account as a nonzero DOTAC, so a zero allocation whose CREDITO is
// neither 'EX' nor 'ES' shares it. A zero DOTAC with 'EX' and a NULL REABERTURA maps to
// '522120301' through the COALESCE.
inline QString contaDotacao(const QString &x)
{
    return sql::comando(uR"(
        CAST(CASE WHEN {x}.DOTAC <> 0 THEN '522120100'
                  WHEN {x}.DOTAC = 0 AND {x}.CREDITO = 'EX' AND COALESCE({x}.REABERTURA, 'N') = 'N' THEN '522120301'
                  WHEN {x}.DOTAC = 0 AND {x}.CREDITO = 'EX' AND {x}.REABERTURA = 'S' THEN '522120302'
                  WHEN {x}.DOTAC = 0 AND {x}.CREDITO = 'ES' AND COALESCE({x}.REABERTURA, 'N') = 'N' THEN '522120201'
                  WHEN {x}.DOTAC = 0 AND {x}.CREDITO = 'ES' AND {x}.REABERTURA = 'S' THEN '522120202'
                  ELSE '522120100' END AS VARCHAR(9))
    )",
                        {{u"x", x}});
}

// A correlated sum that only parses inside the outer select over `tab`, because it reads TAB
// columns. It is nonzero only for groups whose TIPO_ALTER equals `tipoAlter`. It adds the month's
// changes whose VALOR has the given sign and that share the group's classification, decree date,
// decree-and-year key, account and event code. COALESCE turns "no such change" into 0. The event
// is built without the reopening override, so it always reads BB's own flag.
inline QString mesmoDia(int tipoAlter, const QString &sinal, const OpcoesConsulta &o)
{
    return sql::comando(uR"(
        CASE WHEN TAB.TIPO_ALTER = {tipoAlter} THEN COALESCE((SELECT SUM(AA.VALOR) FROM DESALD AA
             INNER JOIN CADDECRETO CC ON CC.PK_CADDECRETO = AA.FK_DECRETO
             INNER JOIN DESDIS BB ON BB.FICHA = AA.FICHA AND BB.EXTRA = 'N'
             INNER JOIN TABPROJATIV PAA ON PAA.PROJATIV = BB.PROJATIV
             WHERE AA.VALOR {sinal} 0 AND {doMes}
               AND BB.CATEGORIA = TAB.CATEGORIA AND BB.GRUPO = TAB.GRUPO AND BB.MODALIDADE = TAB.MODALIDADE
               AND BB.ELEMENTO = TAB.ELEMENTO AND BB.PODER||BB.ORGAO||BB.UNIDADE = TAB.UNIDADE
               AND BB.SUBFUNCAO = TAB.SUBFUNCAO AND BB.PROGRAMA = TAB.PROGRAMA AND BB.PROJATIV = TAB.PROJATIV
               AND BB.FUNCAO = TAB.FUNCAO AND {fonte} = TAB.FONTE_STN AND CC.DTLAN = TAB.DTLAN
               AND '00' = tab.foncodigo
               AND cc.DECRETO || EXTRACT(YEAR FROM Aa.dtlan)  = TAB.DECRETO AND {conta} = TAB.CONTABIL
               AND {evento} = TAB.TIPOEVENTODOTACAO), 0) ELSE 0 END
    )",
                        {{u"tipoAlter", QString::number(tipoAlter)},
                         {u"sinal", sinal},
                         {u"doMes", sql::mesAno(u"CC.DTLAN"_s)},
                         {u"fonte", fonteDe(u"BB"_s, o)},
                         {u"conta", contaDotacao(u"BB"_s)},
                         {u"evento", eventoDotacao(u"BB"_s, u"AA"_s)}});
}

// reaberturaDaAtual: the 2024 layout's later increases, whose '200040' rule reads the current
// change's allocation B.
inline Consulta movDotMensal(const Periodo &p, const OpcoesConsulta &o = {}, bool reaberturaDaAtual = false)
{
    // TIPO_ALTER is 2 for negative VALOR, so `asc` adds the same-day increases against a reduction
    // group.
    const QString asc = mesmoDia(2, u">"_s, o);
    // `desc` adds the same-day reductions (negative) against an increase group. HAVING keeps a
    // group when both are 0, or when it outweighs the opposite: an increase of 100 with desc -40
    // stays (100 > 40), but with desc -150 it is dropped.
    const QString desc = mesmoDia(1, u"<"_s, o);
    // The per-row look-ups are folded with MAX, and the group's own VALOR counts only when
    // positive. With TODAS_DOTAC 1000, LOOKMAIS 200 and LOOKMENOS -300, a sum of -50 gives 900,
    // and a sum of 50 gives 950.
    const QString semAcrescimo = u"MAX(TODAS_DOTAC) + MAX(LOOKMAIS) + MAX(LOOKMENOS) "
                                 u"+ (CASE when SUM(VALOR) > 0 then SUM(VALOR) else 0 end)"_s;
    // `tab` has one row per non-extra change of the month, joined to its allocation, decree and
    // action. TODAS_DOTAC totals the allocations of the same classification. LOOKMENOS totals
    // reductions up to the month, but for an increase only those of earlier months. LOOKMAIS
    // totals earlier months' increases, plus this month's increases with a higher NLANC (all of
    // them when the row is a reduction) whose event code differs. The outer select groups by the
    // 21 leading columns, and for reductions it orders by the `semAcrescimo` total descending.
    return generator::escritores::consultaDoPeriodo(
        uR"(
        WITH RECURSIVE tab AS (
            SELECT DISTINCT A.NLANC, A.FICHA, B.CATEGORIA, B.GRUPO, B.MODALIDADE, B.ELEMENTO,
                   B.PODER||B.ORGAO||B.UNIDADE AS UNIDADE, '00' AS FONCODIGO, B.PROJATIV, {fonteB} AS FONTE_STN,
                   c.DECRETO||EXTRACT(YEAR FROM a.dtlan) AS DECRETO, CAST('1' AS VARCHAR(1)) AS TIPO_FUNDAMENTO,
                   {eventoBA} AS TipoEventoDotacao, {contaB} AS CONTABIL, C.DTLAN, B.FUNCAO, B.SUBFUNCAO,
                   {tipoProjativ} AS TIPO_PROJATIV, B.programa, B.EMPRESA, CAST(NULL AS VARCHAR(2)) AS TIPODOC,
                   CAST(NULL AS VARCHAR(10)) AS NUMDOC, CASE WHEN A.VALOR < 0 THEN 2 ELSE 1 END AS TIPO_ALTER,
                   A.VALOR, B.DOTAC,
                   COALESCE((SELECT SUM(X.DOTAC) FROM DESDIS X WHERE {mesmaClasse}), 0) AS TODAS_DOTAC,
                   COALESCE((SELECT SUM(DESALD.VALOR) FROM DESALD INNER JOIN DESDIS X ON X.PK_DESDIS = DESALD.FK_DESDIS
                             WHERE DESALD.valor < 0 AND {mesmaClasse}
                               AND EXTRACT(MONTH FROM DESALD.DTLAN) <= EXTRACT(MONTH FROM C.DTLAN)
                               AND ( A.VALOR  <0 or (A.VALOR > 0 AND EXTRACT(MONTH FROM DESALD.DTLAN) < EXTRACT(MONTH FROM C.DTLAN)  ))), 0)
                   AS LOOKMENOS,
                   COALESCE((SELECT SUM(DESALD.VALOR) FROM DESALD INNER JOIN DESDIS X ON X.PK_DESDIS = DESALD.FK_DESDIS
                             WHERE DESALD.valor > 0 AND {mesmaClasse}
                               AND EXTRACT(MONTH FROM DESALD.DTLAN) < EXTRACT(MONTH FROM C.DTLAN)), 0)
                   + COALESCE((SELECT SUM(DESALD.VALOR) FROM DESALD
                               INNER JOIN DESDIS X ON X.PK_DESDIS = DESALD.FK_DESDIS
                               WHERE DESALD.valor > 0 AND EXTRACT(MONTH FROM DESALD.DTLAN) = EXTRACT(MONTH FROM C.DTLAN)
                                 AND {mesmaClasse} AND (A.nlanc < desald.nlanc or (a.valor < 0))
                                 AND {eventoXDesald} <> {eventoBA}), 0) AS LOOKMAIS
            FROM DESALD A
            INNER JOIN DESDIS B ON B.FICHA = A.FICHA
            INNER JOIN CADDECRETO C ON C.PK_CADDECRETO = A.FK_DECRETO
            INNER JOIN TABPROJATIV PA ON PA.PROJATIV = B.PROJATIV
            WHERE B.EXTRA = 'N' AND {doMes})
        SELECT CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, UNIDADE, FONCODIGO, PROJATIV, DECRETO, TIPO_FUNDAMENTO,
               TIPOEVENTODOTACAO, CONTABIL, DTLAN, FUNCAO, SUBFUNCAO, FONTE_STN, TIPO_PROJATIV, PROGRAMA, EMPRESA,
               TIPODOC, NUMDOC, TIPO_ALTER, SUM(VALOR) AS VALOR,
               CASE WHEN SUM(VALOR) < 0 THEN SUM(VALOR) * -1 ELSE SUM(VALOR) END AS VALOR_REDU,
               {asc} AS valor_asc_dia, {desc} AS valor_red_dia,
               ROUND( ({semAcrescimo}), 2) + {asc} + {desc} AS VL_ATUALIZADO
        FROM tab
        GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21
        HAVING ({asc} = 0 AND {desc} = 0) OR (TIPO_ALTER = 1 AND sum(VALOR) > ({desc}) * -1)
            OR (TIPO_ALTER = 2 AND sum(VALOR*-1) > {asc})
        ORDER BY CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, FONTE_STN, UNIDADE,
                 TIPO_ALTER, CASE WHEN TIPO_ALTER = 2 THEN {semAcrescimo} END DESC, VL_ATUALIZADO, DTLAN, DECRETO,
                 TIPOEVENTODOTACAO, CONTABIL
    )",
        {{u"fonteB", fonteDe(u"B"_s, o)},
         {u"eventoBA", eventoDotacao(u"B"_s, u"A"_s)},
         {u"contaB", contaDotacao(u"B"_s)},
         {u"tipoProjativ", u"CASE WHEN PA.TIPO = 3 THEN 0 WHEN PA.TIPO = 4 THEN 9 ELSE PA.TIPO END"_s},
         {u"mesmaClasse", mesmaClassificacao(u"X"_s, u"B"_s, o)},
         {u"eventoXDesald", eventoDotacao(u"X"_s, u"DESALD"_s, reaberturaDaAtual ? u"B"_s : QString())},
         {u"doMes", sql::mesAno(u"C.DTLAN"_s)},
         {u"asc", asc},
         {u"desc", desc},
         {u"semAcrescimo", semAcrescimo}},
        p);
}

// ---- PROGRAMATRABALHO: the union of the two grouped selects, the programme's objective (a
// text blob) cut for every budget line

inline Consulta programaTrabalho(const Periodo &p)
{
    // Both selects filter on `CAST(:MES AS INTEGER) = 1`, so every month but the first returns no
    // rows. UNION removes rows that are equal in both tables, so a line whose DESORC and DESDIS
    // totals coincide appears once. Names are cut to 100 characters and objectives to 255.
    Consulta c{uR"(
        SELECT DISTINCT A.EMPRESA, A.PODER||A.ORGAO||A.UNIDADE AS UNIDADE, A.PROGRAMA,
               SUBSTRING(B.nome FROM 1 FOR 100) AS NOME,
               CAST(SUBSTRING(B.objetivo FROM 1 FOR 255) AS VARCHAR(255)) AS OBJETIVO, SUM(A.DOTAC) AS VALOR
        FROM DESORC A INNER JOIN tabprograma B ON B.programa = A.programa
        WHERE CAST(:MES AS INTEGER) = 1 GROUP BY 1, 2, 3, 4, 5
        UNION
        SELECT DISTINCT A.EMPRESA, A.PODER||A.ORGAO||A.UNIDADE AS UNIDADE, A.PROGRAMA,
               SUBSTRING(B.nome FROM 1 FOR 100) AS NOME,
               CAST(SUBSTRING(B.objetivo FROM 1 FOR 255) AS VARCHAR(255)) AS OBJETIVO, SUM(A.DOTAC) AS VALOR
        FROM DESDIS A INNER JOIN tabprograma B ON B.programa = A.programa
        WHERE CAST(:MES AS INTEGER) = 1 AND A.EXTRA = 'N' GROUP BY 1, 2, 3, 4, 5
        ORDER BY 3, 2, 1, 4, 5, 6
    )"_s,
               {}};
    // Supplies the `:MES` that both halves of the statement read.
    c.params.set(u"MES"_s, p.mes);
    return c;
}

// ---- INDICADORPROGRAMA: the union of the two distinct joins with the programmes

inline Consulta programas(const Periodo &p)
{
    // Same two sources and first-month filter as `programaTrabalho`, without the totals. DISTINCT
    // and UNION leave one row per entity, unit, programme, name and objective.
    Consulta c{uR"(
        SELECT DISTINCT A.EMPRESA, A.PODER||A.ORGAO||A.UNIDADE AS UNIDADE, A.PROGRAMA,
               SUBSTRING(B.nome FROM 1 FOR 100) AS NOME,
               CAST(SUBSTRING(B.objetivo FROM 1 FOR 255) AS VARCHAR(255)) AS OBJETIVO
        FROM DESORC A INNER JOIN tabprograma B ON B.programa = A.programa
        WHERE CAST(:MES AS INTEGER) = 1
        UNION
        SELECT DISTINCT A.EMPRESA, A.PODER||A.ORGAO||A.UNIDADE AS UNIDADE, A.PROGRAMA,
               SUBSTRING(B.nome FROM 1 FOR 100) AS NOME,
               CAST(SUBSTRING(B.objetivo FROM 1 FOR 255) AS VARCHAR(255)) AS OBJETIVO
        FROM DESDIS A INNER JOIN tabprograma B ON B.programa = A.programa
        WHERE CAST(:MES AS INTEGER) = 1 AND A.EXTRA = 'N'
        ORDER BY 3, 2, 1, 4, 5
    )"_s,
               {}};
    // Fills the `:MES` used by both selects.
    c.params.set(u"MES"_s, p.mes);
    return c;
}

// ---- PAGAMENTOMENSAL: the payments of the month, then, for each row of the entity whose
// QTDITENS is above 0, the item query with that row's NEMPG, ORDPG, CONTA, AGENCIA and BANCO

// documentoPelaNota: the 2025 layout's document type by the parcel's invoice; false: the
// 2024 layout's ('NL' for every commitment with a key above 0, no invoice joined).
inline Consulta pagamentoMensal(const Periodo &p, bool documentoPelaNota)
{
    // The invoice join is added only for the 2025 layout. The DISTINCT subquery keeps at most one
    // match per PKEMP and NUMSUB, so joining several invoices of a parcel cannot multiply the
    // payment rows or VAPAG.
    const QString notas = documentoPelaNota ? sql::comando(uR"(
        LEFT JOIN (SELECT DISTINCT NN.PKEMP, NN.NUMSUB FROM NOTA NN) N ON N.PKEMP = R.PKEMP AND N.NUMSUB = R.NUMSUB
    )")
                                            : QString();
    // Only positive distribution values of the month from non-extra allocations are summed.
    // QTDITENS counts the order's non-NULL items of the same commitment number at a different
    // account, so an order split between accounts X and Y gives the X row a count of 1. QTDITENS
    // is one of the 12 grouping columns.
    return generator::escritores::consultaDoPeriodo(
        uR"(
        SELECT R.EMPRESA, EXTRACT(YEAR FROM A.DATAE) AS ANO_EMPENHO, COALESCE(A.CODLO_ANT, B.CODLO) AS UNIDADE, R.ORDPG,
               COALESCE(E.NUMSUB_TCE, E.NUMSUB) AS NUMLIQ, COALESCE(A.NEMPG_XML, A.NEMPG) AS NEMPG, R.DTLAN, C.BANCO,
               C.AGENCIA, C.CONTA, {tipoDocumento} AS TPDOCUMENTO,
               (SELECT COUNT(RA.ITEM) FROM RATEIO_PAGAMENTO RA
                INNER JOIN DESPES ON DESPES.PKEMP = RA.PKEMP
                WHERE RA.ORDPG = R.ORDPG AND COALESCE(DESPES.NEMPG_XML, DESPES.NEMPG) = COALESCE(A.NEMPG_XML, A.NEMPG)
                  AND RA.CONTA <> C.CONTA) AS QTDITENS,
               SUM(R.VALOR) AS VAPAG
        FROM RATEIO_PAGAMENTO R
        INNER JOIN DESPES A ON A.PKEMP = R.PKEMP
        INNER JOIN DESDIS B ON B.FICHA = A.FICHA
        INNER JOIN DESCON C ON C.CONTA = R.CONTA
        INNER JOIN DESSUB D ON D.PKEMP = R.PKEMP AND D.NUMSUB = R.NUMSUB
        INNER JOIN VIEWLIQ E ON E.PK_VIEWLIQ = D.FK_VIEWLIQ
        {notas}
        WHERE (B.EXTRA = 'N') AND R.VALOR > 0 AND {doMes}
        GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12
        ORDER BY 2, 3, 6, 5, 4, 7, 8, 9, 10, 11, 12
    )",
        {{u"tipoDocumento", documentoPelaNota ? u"CASE WHEN N.PKEMP > 0 THEN 'NL' ELSE 'OB' END"_s
                                              : u"CASE WHEN A.PKEMP > 0 THEN 'NL' ELSE 'OB' END"_s},
         {u"notas", notas},
         {u"doMes", sql::mesAno(u"R.DTLAN"_s)}},
        p);
}

// The item of a split payment in the 2025 layout: the first item (NULL last) of the account's
// distribution rows that are no discount.
inline QString itemPagamento2025()
{
    // The placeholders are bound from one payments row. A NULL CHEQN fails the `<> 'DESCONTO'`
    // test, so such rows are excluded too. NULLS LAST makes any numbered item win over a NULL one,
    // and FIRST 1 returns no row when nothing matches.
    return uR"(
        SELECT FIRST 1 R.ITEM FROM RATEIO_PAGAMENTO R
        INNER JOIN DESPES A ON A.PKEMP = R.PKEMP
        INNER JOIN DESDIS B ON B.FICHA = A.FICHA
        INNER JOIN DESCON C ON C.CONTA = R.CONTA
        WHERE R.NEMPG = :NEMPG AND R.ORDPG = :ORDPG AND C.CONTA = :CONTA AND C.AGENCIA = :AGENCIA
          AND C.BANCO = :BANCO AND R.CHEQN <> 'DESCONTO'
        ORDER BY R.ITEM NULLS LAST
    )"_s;
}

// The 2024 layout's: the lowest item above 1, whatever the cheque text.
inline QString itemPagamento2024()
{
    // `ITEM > 1` drops items 0, 1 and NULL, and the ascending order takes the lowest one left:
    // items 1, 3 and 5 give 3.
    return uR"(
        SELECT FIRST 1 R.ITEM FROM RATEIO_PAGAMENTO R
        INNER JOIN DESPES A ON A.PKEMP = R.PKEMP
        INNER JOIN DESDIS B ON B.FICHA = A.FICHA
        INNER JOIN DESCON C ON C.CONTA = R.CONTA
        WHERE R.NEMPG = :NEMPG AND R.ORDPG = :ORDPG AND C.CONTA = :CONTA AND C.AGENCIA = :AGENCIA
          AND C.BANCO = :BANCO AND R.ITEM > 1
        ORDER BY R.ITEM
    )"_s;
}

// ---- NOTAFISCAL: every liquidation of the month joined to its commitment, supplier and
// allocation before its invoices are looked up

inline QString origemNotaFiscal()
{
    // Ends inside the WHERE so that callers can append `AND ...`. The month is taken from the
    // liquidation's DATAE. Extra allocations are kept only when their BALCO starts with 3211, and
    // the all-zero invoice number is skipped.
    return sql::comando(uR"(
        FROM NOTA A
        INNER JOIN VIEWLIQ L ON L.PKEMP = A.PKEMP AND L.NUMSUB = A.NUMSUB
        INNER JOIN DESPES E ON E.PKEMP = L.PKEMP
        INNER JOIN DESDIS C ON C.FICHA = E.FICHA
        INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = C.EMPRESA
        INNER JOIN DESFOR D ON D.CODIF = E.CODIF
        WHERE {doMes} AND ((C.EXTRA = 'N') OR (C.EXTRA = 'S' AND C.BALCO LIKE '3211%'))
          AND (A.NOTA <> '000000000000')
    )",
                        {{u"doMes", sql::mesAno(u"L.DATAE"_s)}});
}

inline QString colunasNotaFiscal()
{
    // Seven columns, which `notaFiscal` groups and orders by position as 1 to 7. Commas are
    // stripped from NOTA and SERIE, and a DTLAN equal to '30.12.1899' becomes NULL. CODTIP '01'
    // maps to '2', '02' to '1', and anything else to '3'. TIPO_NOTA reads characters 8 and 9 of
    // CATEC_ANT, falling back to C.ELEMENTO when they are empty or NULL: '30' gives '1', and a
    // NULL CATEC_ANT with ELEMENTO '39' gives '2'.
    return uR"(
        C.EMPRESA, REPLACE(A.NOTA, ',', '') AS NOTA, REPLACE(A.SERIE, ',', '') AS SERIE,
        NULLIF(A.DTLAN, '30.12.1899') AS DTLAN,
        CASE WHEN D.CODTIP = '01' THEN '2' WHEN D.CODTIP = '02' THEN '1' ELSE '3' END AS TIPO_FORNEC, D.INSMF,
        CASE WHEN COALESCE(NULLIF(SUBSTRING(E.CATEC_ANT FROM 8 FOR 2), ''), C.ELEMENTO) IN ('30', '32', '52')
             THEN '1' ELSE '2' END AS TIPO_NOTA
    )"_s;
}

inline Consulta notaFiscal(const Periodo &p)
{
    // Appends `A.VALOR > 0` to the fragment's WHERE. The 15 grouping positions are the seven
    // shared columns followed by UNIDADE through CHAVE_ESTADUAL, and the output is ordered by
    // UNIDADE (position 8) first. ASCII_CHAR(39) strips apostrophes without having to write a
    // quote inside the literal.
    return generator::escritores::consultaDoPeriodo(uR"(
        SELECT {colunas}, COALESCE(E.CODLO_ANT, C.CODLO) AS UNIDADE, D.NOME, D.INEST, D.UF,
               D.INSCIM AS INSCR_MUNICIPAL, D.CEPCI AS CIDADE,
               REPLACE(A.CHAVE_NOTA, ASCII_CHAR(39), '') AS CHAVE_MUNICIPAL, A.NFE_CHAVE_ACESSO AS CHAVE_ESTADUAL,
               SUM(A.VALOR) AS VALOR, SUM(A.VLR_DESCONTO) AS DESCONTO, SUM(A.VLR_BRUTO) AS BRUTO
        {origem} AND A.VALOR > 0
        GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
        ORDER BY 8, 5, 6, 2, 3, 4, 9, 10, 11, 12, 13, 7, 14, 15
    )",
                                                    {{u"colunas", colunasNotaFiscal()}, {u"origem", origemNotaFiscal()}}, p);
}

// ---- ACAOGOVERNO: the union of the distinct joins of the allocations and budget lines with
// their actions

inline Consulta acoes(const Periodo &p)
{
    // Allocations and budget lines share the same projection, and TIPO maps 3 to 0 and 4 to 9
    // while keeping other values. Like the other first-month queries, it returns rows only when
    // `:MES` is 1, ordered by PROJATIV first.
    Consulta c{uR"(
        SELECT DISTINCT A.EMPRESA, A.PODER||A.ORGAO||A.UNIDADE AS UNIDADE, A.PROGRAMA, A.PROJATIV,
               SUBSTRING(B.nome FROM 1 FOR 100) AS DESCR, SUBSTRING(B.nome FROM 1 FOR 240) AS DESCR_DETAL,
               CASE WHEN B.TIPO = 3 THEN 0 WHEN B.TIPO = 4 THEN 9 ELSE B.TIPO END AS TIPO
        FROM DESDIS A INNER JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV
        WHERE A.EXTRA = 'N' AND CAST(:MES AS INTEGER) = 1
        UNION
        SELECT DISTINCT A.EMPRESA, A.PODER||A.ORGAO||A.UNIDADE AS UNIDADE, A.PROGRAMA, A.PROJATIV,
               SUBSTRING(B.nome FROM 1 FOR 100) AS DESCR, SUBSTRING(B.nome FROM 1 FOR 240) AS DESCR_DETAL,
               CASE WHEN B.TIPO = 3 THEN 0 WHEN B.TIPO = 4 THEN 9 ELSE B.TIPO END AS TIPO
        FROM DESORC A INNER JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV
        WHERE CAST(:MES AS INTEGER) = 1
        ORDER BY 4, 2, 3, 1, 5, 6, 7
    )"_s,
               {}};
    // Binds the `:MES` of both selects.
    c.params.set(u"MES"_s, p.mes);
    return c;
}

// ---- RETENCAOEMPENHO (2025): the month's retained amounts and those annulled in the month,
// each select grouped with the event's item, read per retained amount by two look-ups of the
// first item of the order's other distribution rows, and the parcel's invoices joined distinct

inline QString selectRetencao(const QString &juncoes, const QString &data, const QString &condicoes)
{
    // `juncoes` must define the aliases P or its equivalent, V, A, B, G and R, which the
    // projection reads. `data` is the payment date shown, and `condicoes` is ANDed after the
    // non-extra test. ITEM_EVENTO is set only when the order has a non-discount item at another
    // account for the same commitment and liquidation. It then takes the first item at the
    // retention's own account, and otherwise it is NULL because the CASE has no ELSE. BALCO_TCE is
    // NULL for a non-extra revenue allocation with no RECEIT match.
    return sql::comando(uR"(
        SELECT DES.CONTA, R.EMPRESA, R.ORDPG AS OPORIG, COALESCE(V.NUMSUB_TCE, V.NUMSUB) AS LIQORIG,
               CASE WHEN C.EXTRA = 'S' THEN C.BALCO_TCE ELSE REC.BALCO_PATRIM END AS BALCO_TCE,
               EXTRACT(YEAR FROM A.DATAE) AS ANO_EMPENHO, B.PODER||B.ORGAO||B.UNIDADE AS UNIDADE,
               COALESCE(A.NEMPG_XML, A.NEMPG) AS EMPENHO, {data} AS DT_PAG,
               CASE WHEN N.PKEMP > 0 THEN 'NL' ELSE 'OB' END AS TPDOCUMENTO,
               CASE WHEN COALESCE((SELECT FIRST 1 RA.ITEM FROM RATEIO_PAGAMENTO RA
                                   INNER JOIN DESPES ON DESPES.PKEMP = RA.PKEMP
                                   WHERE RA.ORDPG = R.ORDPG
                                     AND COALESCE(DESPES.NEMPG_XML, DESPES.NEMPG) = COALESCE(A.NEMPG_XML, A.NEMPG)
                                     AND RA.NUMSUB = COALESCE(V.NUMSUB_TCE, V.NUMSUB)
                                     AND RA.CONTA <> DES.CONTA AND RA.CHEQN <> 'DESCONTO'
                                   ORDER BY RA.ITEM NULLS LAST), 0) > 0
                    THEN COALESCE((SELECT FIRST 1 RA.ITEM FROM RATEIO_PAGAMENTO RA
                                   INNER JOIN DESPES ON DESPES.PKEMP = RA.PKEMP
                                   WHERE RA.ORDPG = R.ORDPG
                                     AND COALESCE(DESPES.NEMPG_XML, DESPES.NEMPG) = COALESCE(A.NEMPG_XML, A.NEMPG)
                                     AND RA.NUMSUB = COALESCE(V.NUMSUB_TCE, V.NUMSUB)
                                     AND RA.CONTA = DES.CONTA AND RA.CHEQN <> 'DESCONTO'
                                   ORDER BY RA.ITEM NULLS LAST), 0) END AS ITEM_EVENTO,
               SUM(DES.VALOR) AS VLR_RET
        FROM DESCSUB DES
        {juncoes}
        INNER JOIN RECDIS C ON C.FICHA = DES.FICHA
        LEFT JOIN CONPLA_TCE CP ON CP.BALCO = C.BALCO_TCE
        LEFT JOIN RECEIT REC ON REC.PKEMP = DES.PKEMP AND REC.NUMSUB = DES.NUMSUB AND REC.FICHA = DES.FICHA
        LEFT JOIN (SELECT DISTINCT NN.PKEMP, NN.NUMSUB FROM NOTA NN) N ON N.PKEMP = DES.PKEMP AND N.NUMSUB = DES.NUMSUB
        WHERE B.EXTRA = 'N' AND {condicoes}
        GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11
    )",
                        {{u"juncoes", juncoes}, {u"data", data}, {u"condicoes", condicoes}});
}

inline Consulta retencaoEmpenho(const Periodo &p)
{
    // Positive retentions, reaching the liquidation through the parcel's NUMLIQ and the order
    // through SUBORD. The date filter is on R.DTPAG, so parcels without an order drop out despite
    // the LEFT JOINs.
    const QString retidas = selectRetencao(uR"(
        INNER JOIN DESSUB P ON P.PKEMP = DES.PKEMP AND P.NUMSUB = DES.NUMSUB
        INNER JOIN VIEWLIQ V ON V.PKEMP = P.PKEMP AND V.NUMSUB = P.NUMLIQ
        INNER JOIN DESPES A ON A.PKEMP = V.PKEMP
        INNER JOIN DESDIS B ON B.FICHA = A.FICHA
        LEFT JOIN SUBORD G ON G.PKEMP = P.PKEMP AND G.NUMSUB = P.NUMSUB
        LEFT JOIN ORDPAG R ON R.ORDPG = G.ORDPG
    )"_s,
                                           u"R.DTPAG"_s,
                                           u"DES.VALOR > 0 AND EXTRACT(MONTH FROM R.DTPAG) = :MES "
                                           u"AND EXTRACT(YEAR FROM R.DTPAG) = :ANO"_s);
    // Negative amounts: the annulling parcel links to the original through NUMSUBA, the
    // liquidation and order come from the original parcel, and the date comes from the annulling
    // one. Because the filter is not on R, rows without an order are kept with a NULL OPORIG.
    const QString anuladas = selectRetencao(uR"(
        INNER JOIN DESSUB PARC_AN ON PARC_AN.PKEMP = DES.PKEMP AND PARC_AN.NUMSUB = DES.NUMSUB
        INNER JOIN DESSUB PARC_ORIG ON PARC_ORIG.PKEMP = PARC_AN.PKEMP AND PARC_ORIG.NUMSUB = PARC_AN.NUMSUBA
        INNER JOIN VIEWLIQ V ON V.PKEMP = PARC_ORIG.PKEMP AND V.NUMSUB = PARC_ORIG.NUMLIQ
        INNER JOIN DESPES A ON A.PKEMP = V.PKEMP
        INNER JOIN DESDIS B ON B.FICHA = A.FICHA
        LEFT JOIN SUBORD G ON G.PKEMP = PARC_ORIG.PKEMP AND G.NUMSUB = PARC_ORIG.NUMSUB
        LEFT JOIN ORDPAG R ON R.ORDPG = G.ORDPG
    )"_s,
                                            u"PARC_AN.DTPAG"_s,
                                            u"DES.VALOR < 0 AND EXTRACT(MONTH FROM PARC_AN.DTPAG) = :MES "
                                            u"AND EXTRACT(YEAR FROM PARC_AN.DTPAG) = :ANO"_s);
    // UNION ALL keeps equal rows from both halves, so each one is summed. An annulment nets
    // against its retention only when all ten keys match, including DT_PAG. AVG folds the
    // ITEM_EVENTO values and ignores NULLs: 2 and NULL give 2.
    return generator::escritores::consultaDoPeriodo(uR"(
        SELECT CONTA, EMPRESA, OPORIG, LIQORIG, BALCO_TCE, ANO_EMPENHO, UNIDADE, EMPENHO, DT_PAG, TPDOCUMENTO,
               AVG(ITEM_EVENTO) AS ITEM_EVENTO, SUM(VLR_RET) AS VLR_RET
        FROM ({retidas} UNION ALL {anuladas})
        GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10
        ORDER BY 6, 7, 8, 4, 3, 9, 5, 1, 10
    )",
                                                    {{u"retidas", retidas}, {u"anuladas", anuladas}}, p);
}

} // namespace literal
