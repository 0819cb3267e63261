#include "writers2025/writers_orcamento.h"

#include "app/Funcoes.h"
#include "generator/sql_texto.h"
#include "generator/uDm_GerarBase.h"
#include "generator/writers_comum.h"
#include "platform/db/fieldconv.h"
#include "platform/text/blank.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace writers2025 {

using namespace generator;
using namespace generator::escritores;
using namespace Qt::StringLiterals;

namespace {

// The query of a writer of the plan: only :MES is bound (its rows exist in January only).
Consulta consultaDoMes(const QString &sql, const Periodo &p)
{
    Consulta c{sql, {}};
    c.params.set(u"MES"_s, p.mes);
    return c;
}

// Kind of an action (TABPROJATIV alias): 3 is written 0, 4 is written 9.
QString tipoProjativ(const QString &t)
{
    return u"CASE WHEN %1.TIPO = 3 THEN 0 WHEN %1.TIPO = 4 THEN 9 ELSE %1.TIPO END"_s.arg(t);
}

// ---- MOVDOTMENSAL

// The source of funds of an allocation row.
QString fonteDe(const QString &x, const OpcoesConsulta &o)
{
    if (o.fonteStn)
        return u"%1.FONTE_STN"_s.arg(x);
    return u"COALESCE(%1.FONINDUSO || %1.FONGRUPO , %1.FONTE_STN)"_s.arg(x);
}

// Event code of the allocation x and its change y (the first matching line). `reabertura200040`
// names the allocation whose reopening flag the rule of '200040' reads (x when empty).
QString eventoDotacao(const QString &x, const QString &y, const QString &reabertura200040 = {})
{
    const QString dotacao = u"(%1.DOTAC <> 0 OR (%1.DOTAC = 0 AND %1.CREDITO = 'OR'))"_s.arg(x);
    const auto especialSemReabertura = [&x](const QString &r) {
        return u"%1.DOTAC = 0 AND %1.CREDITO = 'ES' AND COALESCE(%2.REABERTURA, 'N') = 'N'"_s.arg(x, r);
    };
    QString porLancamento;
    for (const auto &[ie, codigo] : {std::pair{2, "200032"}, {3, "200033"}, {1, "200035"}, {4, "200036"}})
        porLancamento += u"WHEN %1.IE = %2 AND %3 THEN '%4' "_s.arg(y).arg(ie).arg(dotacao, QLatin1String(codigo));
    for (const auto &[ie, codigo] : {std::pair{3, "200037"}, {1, "200038"}, {4, "200039"}, {2, "200040"}})
        porLancamento += u"WHEN %1.IE = %2 AND %3 THEN '%4' "_s.arg(y).arg(ie).arg(
            especialSemReabertura(ie == 2 && !reabertura200040.isEmpty() ? reabertura200040 : x), QLatin1String(codigo));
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

// Account code of the allocation x (the first matching line).
QString contaDotacao(const QString &x)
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

// Allocations of the class of b, as the layout matches them: by equality of the joined economic
// classification, unit, function, sub-function, programme, action and source (a NULL in any of
// them matches nothing).
QString mesmaClassificacao(const QString &x, const QString &b, const OpcoesConsulta &o)
{
    return sql::comando(uR"(
        {x}.CATEGORIA||{x}.GRUPO||{x}.MODALIDADE||{x}.ELEMENTO = {b}.CATEGORIA||{b}.GRUPO||{b}.MODALIDADE||{b}.ELEMENTO
        AND {x}.CODLO = {b}.CODLO AND {x}.FUNCAO = {b}.FUNCAO AND {x}.SUBFUNCAO = {b}.SUBFUNCAO
        AND {x}.PROGRAMA = {b}.PROGRAMA AND {x}.PROJATIV = {b}.PROJATIV AND {fonteX} = {fonteB}
    )",
                        {{u"x", x}, {u"b", b}, {u"fonteX", fonteDe(x, o)}, {u"fonteB", fonteDe(b, o)}});
}

// The columns of a group of the month that the same-day sums compare and may be NULL (then
// nothing matches: the layout compares them by equality).
const char *const kColunasDoDia[] = {"CATEGORIA", "GRUPO",    "MODALIDADE", "ELEMENTO",  "UNIDADE", "SUBFUNCAO",
                                     "PROGRAMA",  "PROJATIV", "FUNCAO",     "FONTE_STN", "DECRETO"};

// The values of some columns of a row as one key, equal for two rows exactly where Firebird groups
// or sorts them together: texts without their trailing blanks, a NULL equal to another NULL only.
std::string chaveDasColunas(const platform::db::RowStore &s, platform::db::RowId r, const std::vector<int> &colunas)
{
    std::string k;
    for (const int c : colunas) {
        const platform::db::Value v = s.value(r, c);
        QString t = v.isNull() ? QString() : platform::db::valueAsString(v);
        while (t.endsWith(u' '))
            t.chop(1);
        k += (v.isNull() ? "N" : "V") + std::to_string(t.size()) + ':' + t.toStdString();
    }
    return k;
}

int colunaExigida(const platform::db::RowStore &s, const char *nome)
{
    const int i = s.fieldIndex(QLatin1String(nome));
    if (i < 0)
        throw std::logic_error(std::string("MOVDOTMENSAL: a consulta não tem a coluna ") + nome);
    return i;
}

std::optional<platform::Decimal> decimalDe(const platform::db::RowStore &s, platform::db::RowId r, int c)
{
    const platform::db::Value v = s.value(r, c);
    if (v.isNull())
        return std::nullopt;
    return platform::db::valueAsDecimal(v);
}

// The same-day sums of the month's groups, their filter and their order. A reduction (TIPO_ALTER
// 2) whose day, decree, classification, account and event code also has increases counts their
// sum (VALOR_ASC_DIA), an increase the sum of that day's reductions (VALOR_RED_DIA), over every
// entity's groups of the day, where every compared column has a value (else 0); the updated
// amount (VL_ATUALIZADO) adds both. A group is written when it has neither, or when it outweighs
// the opposite changes of its day. The rows then stand in the statement's order with the updated
// amount placed after the classification, unit, kind and (for a reduction) the amount before the
// changes, ahead of the date, decree, event code and account.
std::vector<platform::db::RowId> somasDoDia(platform::db::RowStore &s)
{
    using platform::Decimal;
    using platform::db::RowId;
    std::vector<int> dia, completo;
    for (const char *c : kColunasDoDia)
        completo.push_back(colunaExigida(s, c));
    dia = completo;
    for (const char *c : {"DTLAN", "CONTABIL", "TIPOEVENTODOTACAO"})
        dia.push_back(colunaExigida(s, c));
    std::vector<int> ordem;
    for (const char *c : {"CATEGORIA", "GRUPO", "MODALIDADE", "ELEMENTO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "PROJATIV",
                          "FONTE_STN", "UNIDADE", "TIPO_ALTER"})
        ordem.push_back(colunaExigida(s, c));
    const int tipo = colunaExigida(s, "TIPO_ALTER"), acrescimos = colunaExigida(s, "ACRESCIMOS"),
              reducoes = colunaExigida(s, "REDUCOES"), valor = colunaExigida(s, "VALOR"),
              negativo = colunaExigida(s, "VALOR_NEGATIVO"), ascDia = colunaExigida(s, "VALOR_ASC_DIA"),
              redDia = colunaExigida(s, "VALOR_RED_DIA"), atualizado = colunaExigida(s, "VL_ATUALIZADO"),
              semAcrescimo = colunaExigida(s, "SEM_ACRESCIMO");

    // the day of each row and the sums of each day, NULLs left out
    struct Somas {
        Decimal acrescimos, reducoes;
    };
    const RowId n = s.rowCount();
    std::vector<std::uint32_t> diaDaLinha(n);
    std::vector<Somas> somas;
    {
        std::unordered_map<std::string, std::uint32_t> dias;
        dias.reserve(n);
        for (RowId r = 0; r < n; ++r) {
            const auto [it, novo] = dias.try_emplace(chaveDasColunas(s, r, dia), std::uint32_t(somas.size()));
            if (novo)
                somas.push_back({});
            diaDaLinha[r] = it->second;
            Somas &d = somas[it->second];
            if (const auto a = decimalDe(s, r, acrescimos))
                d.acrescimos += *a;
            if (const auto b = decimalDe(s, r, reducoes))
                d.reducoes += *b;
        }
    }

    std::vector<RowId> escritas;
    std::vector<std::optional<Decimal>> vlAtualizado(n); // a NULL sorts first
    for (RowId r = 0; r < n; ++r) {
        const qint64 t = platform::db::valueAsInteger(s.value(r, tipo));
        const bool diaCompleto = std::none_of(completo.begin(), completo.end(), [&](int c) { return s.isNull(r, c); });
        const Decimal asc = t == 2 && diaCompleto ? somas[diaDaLinha[r]].acrescimos : Decimal();
        const Decimal red = t == 1 && diaCompleto ? somas[diaDaLinha[r]].reducoes : Decimal();
        s.setDecimalInPlace(r, ascDia, asc);
        s.setDecimalInPlace(r, redDia, red);
        if (const auto base = decimalDe(s, r, atualizado)) {
            vlAtualizado[r] = *base + asc + red;
            s.setDecimalInPlace(r, atualizado, *vlAtualizado[r]);
        }
        const auto v = decimalDe(s, r, valor);
        const auto neg = decimalDe(s, r, negativo);
        if ((asc.isZero() && red.isZero()) || (t == 1 && v && *v > -red) || (t == 2 && neg && *neg > asc))
            escritas.push_back(r);
    }

    // the statement's order lacks the updated amount: within each run of rows alike up to it,
    // the rows go by that amount, ties keeping the statement's order (date, decree, event, account)
    const auto chaveDaOrdem = [&](RowId r) {
        std::string k = chaveDasColunas(s, r, ordem);
        if (platform::db::valueAsInteger(s.value(r, tipo)) == 2)
            k += chaveDasColunas(s, r, {semAcrescimo});
        return k;
    };
    std::size_t inicio = 0;
    std::string chaveInicio;
    for (std::size_t i = 0; i <= escritas.size(); ++i) {
        std::string chave = i < escritas.size() ? chaveDaOrdem(escritas[i]) : std::string();
        if (i == escritas.size() || chave != chaveInicio) {
            if (i - inicio > 1)
                std::stable_sort(escritas.begin() + std::ptrdiff_t(inicio), escritas.begin() + std::ptrdiff_t(i),
                                 [&](RowId a, RowId b) { return vlAtualizado[a] < vlAtualizado[b]; });
            inicio = i;
            chaveInicio = std::move(chave);
        }
    }
    return escritas;
}

// The allocation changes of the month in groups. The allocation (by its key FICHA), its action
// and the decree are one row each per change, so the layout's distinct rows are the distinct
// changes: they are found on the change's own narrow columns (CHG, with the number of changes
// each stands for) before the allocation's columns are joined, and the class sums of each
// (TODAS_DOTAC, LOOKMENOS, LOOKMAIS) are looked up as the layout states them, through the
// indexes on the allocation's class and on the changes' allocation. The same-day sums, which
// the layout looks up per group in several places, are summed over the groups in memory once the
// groups are read (somasDoDia), counting a repeated change as often as it is (ACRESCIMOS,
// REDUCOES): Firebird 3's window sums over the day's columns give the same rows for a quarter more
// work than the whole statement and twice the writer's memory, at a real month's size.
// The statement leaves VALOR_ASC_DIA, VALOR_RED_DIA at 0 and VL_ATUALIZADO without them.
Consulta consultaMovDotMensal(const Periodo &p, const OpcoesConsulta &o, const OpcoesMovDotMensal &m)
{
    return consultaDoPeriodo(
        uR"(
        WITH
        CHG AS (
            SELECT A.NLANC, A.FICHA, A.VALOR, {eventoBA} AS TIPOEVENTODOTACAO,
                   c.DECRETO||EXTRACT(YEAR FROM a.dtlan) AS DECRETO, C.DTLAN, COUNT(*) AS VEZES
            FROM DESALD A
            INNER JOIN DESDIS B ON B.FICHA = A.FICHA
            INNER JOIN CADDECRETO C ON C.PK_CADDECRETO = A.FK_DECRETO
            INNER JOIN TABPROJATIV PA ON PA.PROJATIV = B.PROJATIV
            WHERE B.EXTRA = 'N' AND {doMes}
            GROUP BY 1, 2, 3, 4, 5, 6),
        TAB AS (
            SELECT U.NLANC, B.CATEGORIA, B.GRUPO, B.MODALIDADE, B.ELEMENTO, B.PODER||B.ORGAO||B.UNIDADE AS UNIDADE,
                   '00' AS FONCODIGO, B.PROJATIV, {fonteB} AS FONTE_STN, U.DECRETO,
                   CAST('1' AS VARCHAR(1)) AS TIPO_FUNDAMENTO, U.TIPOEVENTODOTACAO, {contaB} AS CONTABIL, U.DTLAN,
                   B.FUNCAO, B.SUBFUNCAO, {tipoProjativ} AS TIPO_PROJATIV, B.PROGRAMA, B.EMPRESA,
                   CAST(NULL AS VARCHAR(2)) AS TIPODOC, CAST(NULL AS VARCHAR(10)) AS NUMDOC,
                   CASE WHEN U.VALOR < 0 THEN 2 ELSE 1 END AS TIPO_ALTER, U.VALOR, U.VEZES,
                   COALESCE((SELECT SUM(X.DOTAC) FROM DESDIS X WHERE {mesmaClasse}), 0) AS TODAS_DOTAC,
                   COALESCE((SELECT SUM(DESALD.VALOR) FROM DESALD INNER JOIN DESDIS X ON X.PK_DESDIS = DESALD.FK_DESDIS
                             WHERE DESALD.VALOR < 0 AND {mesmaClasse}
                               AND EXTRACT(MONTH FROM DESALD.DTLAN) <= :MES
                               AND (U.VALOR < 0 OR (U.VALOR > 0 AND EXTRACT(MONTH FROM DESALD.DTLAN) < :MES))), 0)
                   AS LOOKMENOS,
                   COALESCE((SELECT SUM(DESALD.VALOR) FROM DESALD INNER JOIN DESDIS X ON X.PK_DESDIS = DESALD.FK_DESDIS
                             WHERE DESALD.VALOR > 0 AND {mesmaClasse}
                               AND EXTRACT(MONTH FROM DESALD.DTLAN) < :MES), 0)
                   + COALESCE((SELECT SUM(DESALD.VALOR) FROM DESALD
                               INNER JOIN DESDIS X ON X.PK_DESDIS = DESALD.FK_DESDIS
                               WHERE DESALD.VALOR > 0 AND EXTRACT(MONTH FROM DESALD.DTLAN) = :MES
                                 AND {mesmaClasse} AND (U.NLANC < DESALD.NLANC OR U.VALOR < 0)
                                 AND {eventoXDesald} <> U.TIPOEVENTODOTACAO), 0) AS LOOKMAIS
            FROM CHG U
            INNER JOIN DESDIS B ON B.FICHA = U.FICHA
            INNER JOIN TABPROJATIV PA ON PA.PROJATIV = B.PROJATIV),
        GRUPOS AS (
            SELECT CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, UNIDADE, FONCODIGO, PROJATIV, DECRETO, TIPO_FUNDAMENTO,
                   TIPOEVENTODOTACAO, CONTABIL, DTLAN, FUNCAO, SUBFUNCAO, FONTE_STN, TIPO_PROJATIV, PROGRAMA, EMPRESA,
                   TIPODOC, NUMDOC, TIPO_ALTER, SUM(VALOR) AS VALOR,
                   CASE WHEN SUM(VALOR) < 0 THEN SUM(VALOR) * -1 ELSE SUM(VALOR) END AS VALOR_REDU,
                   SUM(VALOR*-1) AS VALOR_NEGATIVO,
                   MAX(TODAS_DOTAC) + MAX(LOOKMAIS) + MAX(LOOKMENOS)
                   + (CASE when SUM(VALOR) > 0 then SUM(VALOR) else 0 end) AS SEM_ACRESCIMO,
                   SUM(CASE WHEN VALOR > 0 THEN VALOR * VEZES END) AS ACRESCIMOS,
                   SUM(CASE WHEN VALOR < 0 THEN VALOR * VEZES END) AS REDUCOES
            FROM TAB
            GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21)
        SELECT G.CATEGORIA, G.GRUPO, G.MODALIDADE, G.ELEMENTO, G.UNIDADE, G.FONCODIGO, G.PROJATIV, G.DECRETO,
               G.TIPO_FUNDAMENTO, G.TIPOEVENTODOTACAO, G.CONTABIL, G.DTLAN, G.FUNCAO, G.SUBFUNCAO, G.FONTE_STN,
               G.TIPO_PROJATIV, G.PROGRAMA, G.EMPRESA, G.TIPODOC, G.NUMDOC, G.TIPO_ALTER, G.VALOR, G.VALOR_REDU,
               CAST(0 AS NUMERIC(18, 2)) AS VALOR_ASC_DIA, CAST(0 AS NUMERIC(18, 2)) AS VALOR_RED_DIA,
               ROUND( (G.SEM_ACRESCIMO), 2) AS VL_ATUALIZADO, G.SEM_ACRESCIMO, G.VALOR_NEGATIVO, G.ACRESCIMOS,
               G.REDUCOES
        FROM GRUPOS G
        ORDER BY G.CATEGORIA, G.GRUPO, G.MODALIDADE, G.ELEMENTO, G.FUNCAO, G.SUBFUNCAO, G.PROGRAMA, G.PROJATIV,
                 G.FONTE_STN, G.UNIDADE, G.TIPO_ALTER, CASE WHEN G.TIPO_ALTER = 2 THEN G.SEM_ACRESCIMO END DESC,
                 G.DTLAN, G.DECRETO, G.TIPOEVENTODOTACAO, G.CONTABIL
    )",
        {{u"fonteB", fonteDe(u"B"_s, o)},
         {u"eventoBA", eventoDotacao(u"B"_s, u"A"_s)},
         {u"contaB", contaDotacao(u"B"_s)},
         {u"tipoProjativ", tipoProjativ(u"PA"_s)},
         {u"doMes", sql::mesAno(u"C.DTLAN"_s)},
         {u"mesmaClasse", mesmaClassificacao(u"X"_s, u"B"_s, o)},
         {u"eventoXDesald", eventoDotacao(u"X"_s, u"DESALD"_s, m.reaberturaDaAtual ? u"B"_s : QString())}},
        p);
}

// vlAcrescimoReducao: the absolute amount of the group, less the opposite changes of the same
// day when there are any (reductions less valor_asc_dia, increases less the size of
// valor_red_dia, a negative sum), so both kinds report the net as vlAtualizadoDotacao counts
// it; computed exactly on the decimal amounts.
QString valorAcrescimoReducao(const TdmGerarBase &g)
{
    const auto decimal = [&g](const QString &nome) { return platform::db::valueAsDecimal(g.CDS.fieldByName(nome).value()); };
    const platform::Decimal asc = decimal(u"VALOR_ASC_DIA"_s);
    const platform::Decimal desc = decimal(u"VALOR_RED_DIA"_s);
    if (asc.isZero() && desc.isZero())
        return g.CDS.fieldByName(u"VALOR_REDU"_s).asString();
    const bool reducao = platform::text::trimBlanks(g.CDS.fieldByName(u"TIPO_ALTER"_s).asString()) == u"2";
    return platform::db::decimalDisplayText(decimal(u"VALOR_REDU"_s) - (reducao ? asc : desc.abs()));
}

// ---- the plan writers (January only)

// The plan's first or last year as the run's cdsPPA holds it, line breaks removed, followed by
// `fim`.
Fonte anoPPA(const char *campo, const char *fim = "")
{
    return [ano = semEnterDoPPA(campo), f = QString::fromUtf8(fim)](const TdmGerarBase &g) { return ano(g) + f; };
}

// The number of the current row.
Fonte numeroDoRegistro()
{
    return [](const TdmGerarBase &g) { return QString::number(g.CDS.recNo()); };
}

// The actions of the budget: the distinct units, programmes and actions of the allocations and
// budget lines, then each joined with its action. The action's texts and type depend on its code
// alone (the action table's key), so the union of the narrow keys gives the same rows as the union
// of the joined rows. The rows go by action, unit, programme and entity.
QString consultaAcoes()
{
    return sql::comando(uR"(
        SELECT A.EMPRESA, A.UNIDADE, A.PROGRAMA, A.PROJATIV,
               SUBSTRING(B.nome FROM 1 FOR 100) AS DESCR, SUBSTRING(B.nome FROM 1 FOR 240) AS DESCR_DETAL,
               {tipo} AS TIPO
        FROM (SELECT PROJATIV, PODER||ORGAO||UNIDADE AS UNIDADE, PROGRAMA, EMPRESA FROM DESDIS
              WHERE EXTRA = 'N' AND CAST(:MES AS INTEGER) = 1
              UNION
              SELECT PROJATIV, PODER||ORGAO||UNIDADE, PROGRAMA, EMPRESA FROM DESORC
              WHERE CAST(:MES AS INTEGER) = 1) A
        INNER JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV
        ORDER BY A.PROJATIV, A.UNIDADE, A.PROGRAMA, A.EMPRESA
    )",
                        {{u"tipo", tipoProjativ(u"B"_s)}});
}

std::vector<Verificacao> verificacoesAcao()
{
    const Fonte remedio = texto("MÓDULO RARAZ > CADASTROS AUXILIARES > TABELA DA DESPESA > TABELA FUNCIONAL PROGRAMÁTICA");
    return {
        verifica(vazia("PROJATIV"), texto("PROJETO/ATIVIDADE VAZIO"), remedio),
        verifica(vazia("DESCR"), textoCom("DESCRIÇÃO DO PROJETO/ATIVIDADE ", "PROJATIV", " VAZIO"), remedio),
    };
}

// The programme rows as the plan writers join them: each programme's name and objective (a text
// blob) cut once per distinct row, VEZES the number of tabprograma rows alike once cut, and
// ORDEM their rank by name and objective within the programme. Ordering the joined rows by
// ORDEM in place of the two texts gives the same order and keeps the texts out of the sort's
// key.
QString programasCortados()
{
    return uR"(
        (SELECT programa, NOME, OBJETIVO, VEZES,
                DENSE_RANK() OVER (PARTITION BY programa ORDER BY NOME, OBJETIVO) AS ORDEM
         FROM (SELECT programa, SUBSTRING(nome FROM 1 FOR 100) AS NOME,
                      CAST(SUBSTRING(objetivo FROM 1 FOR 255) AS VARCHAR(255)) AS OBJETIVO, COUNT(*) AS VEZES
               FROM tabprograma GROUP BY 1, 2, 3) P) B
    )"_s;
}

// The programmes of each unit from the budget lines and the allocations: the rows of the union of
// both joined with their programme, the programme's texts joined once to the union of units and
// programmes: the same set of rows, which go by programme, unit, entity and ORDEM. The writer
// writes none of the texts: they only make one row of each distinct name and objective of the
// programme, which ORDEM keeps apart, so they are not fetched. The programmes stand first in the
// join so that Firebird keeps them, the smaller side, in its hash table (the other way round, a
// million rows in the hash table, took three times as long).
QString consultaProgramas()
{
    return sql::comando(uR"(
        SELECT A.EMPRESA, A.UNIDADE, A.PROGRAMA, B.ORDEM
        FROM {programas}
        INNER JOIN (SELECT PROGRAMA, PODER||ORGAO||UNIDADE AS UNIDADE, EMPRESA FROM DESORC
                    WHERE CAST(:MES AS INTEGER) = 1
                    UNION
                    SELECT PROGRAMA, PODER||ORGAO||UNIDADE, EMPRESA FROM DESDIS
                    WHERE CAST(:MES AS INTEGER) = 1 AND EXTRA = 'N') A ON B.programa = A.PROGRAMA
        ORDER BY A.PROGRAMA, A.UNIDADE, A.EMPRESA, B.ORDEM
    )",
                        {{u"programas", programasCortados()}});
}

// The programmes of each unit with their budgeted amount, the same rows as the union of the two
// grouped joins of budget lines (or allocations) and programmes: the amounts are summed per unit
// and programme first and the two sides' narrow rows united, then joined once with the
// programmes (first, as in consultaProgramas). A programme with k rows of the same name and
// objective counts each line k times, as the join does; two sides' rows of a programme meet in
// one row exactly when their sums are equal (NULL included), as the union of the joined rows
// does. The rows go by programme, unit, entity, ORDEM and amount.
QString consultaProgramasComValor()
{
    return sql::comando(uR"(
        SELECT A.EMPRESA, A.UNIDADE, A.PROGRAMA, B.NOME, B.OBJETIVO, A.DOTAC * B.VEZES AS VALOR, B.ORDEM
        FROM {programas}
        INNER JOIN (SELECT PROGRAMA, PODER||ORGAO||UNIDADE AS UNIDADE, EMPRESA, SUM(DOTAC) AS DOTAC
                    FROM DESORC WHERE CAST(:MES AS INTEGER) = 1 GROUP BY 1, 2, 3
                    UNION
                    SELECT PROGRAMA, PODER||ORGAO||UNIDADE, EMPRESA, SUM(DOTAC)
                    FROM DESDIS WHERE CAST(:MES AS INTEGER) = 1 AND EXTRA = 'N' GROUP BY 1, 2, 3) A
        ON B.programa = A.PROGRAMA
        ORDER BY A.PROGRAMA, A.UNIDADE, A.EMPRESA, B.ORDEM, 6
    )",
                        {{u"programas", programasCortados()}});
}

} // namespace

Escritor DOTACAO()
{
    Escritor e;
    e.tipo = u"DOTACAO"_s;
    // Rows in the order of the file's key: classification, unit, source, action, sub-function,
    // function, action type, programme.
    e.consulta = [](const Periodo &p) {
        return consultaDoMes(sql::comando(uR"(
            SELECT A.EMPRESA, A.CATEGORIA, A.GRUPO, A.MODALIDADE, A.ELEMENTO, A.PODER||A.ORGAO||A.UNIDADE AS UNIDADE,
                   A.FONINDUSO, A.FONGRUPO, A.PROJATIV, A.SUBFUNCAO, A.FUNCAO, {tipo} AS TIPO, A.PROGRAMA,
                   '522110100' AS CONTABIL, SUM(A.DOTAC) AS DOTACAO
            FROM DESDIS A
            INNER JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV
            WHERE (CAST(:MES AS INTEGER) = 1 OR EXISTS (SELECT 1 FROM DESALD D
                                                         INNER JOIN CADDECRETO C ON C.DECRETO = d.DECRETO
                                                         WHERE D.FICHA  = A.FICHA AND EXTRACT(MONTH FROM C.DTLAN) = :MES))
              AND A.EXTRA = 'N' AND A.DOTAC <> 0
            GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14
            ORDER BY 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13
        )",
                                          {{u"tipo", tipoProjativ(u"B"_s)}}),
                             p);
    };
    e.campos = {
        campo("codCategoriaEconomica", "N", 1, col("CATEGORIA")),
        campo("codGrupoNatureza", "N", 1, col("GRUPO")),
        campo("codModalidadeAplicacao", "N", 2, col("MODALIDADE")),
        campo("codElemento", "N", 2, col("ELEMENTO")),
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("codFonteRecurso", "S", 10, fonteRecurso()),
        campo("numProjetoAtividade", "N", 7, col("PROJATIV")),
        campo("tpFonteRecursoUtilizada", "N", 3, texto("710")),
        campo("codSubFuncao", "N", 3, col("SUBFUNCAO")),
        campo("vlDotacao", "V", 16, col("DOTACAO")),
        campo("codFuncao", "N", 2, col("FUNCAO")),
        campo("tpProjetoAtividade", "N", 1, col("TIPO")),
        campo("codPrograma", "N", 4, col("PROGRAMA")),
        campo("codOrigemDotacao", "S", 34, col("CONTABIL")),
        campo("exercicio", "", 0, exercicio()),
    };
    return e;
}

Escritor MOVDOTMENSAL() { return MOVDOTMENSAL(OpcoesConsulta{}); }

Escritor MOVDOTMENSAL(const OpcoesConsulta &opcoes) { return MOVDOTMENSAL(opcoes, OpcoesMovDotMensal{}); }

Escritor MOVDOTMENSAL(const OpcoesConsulta &opcoes, const OpcoesMovDotMensal &movimento)
{
    Escritor e;
    e.tipo = u"MOVDOTMENSAL"_s;
    // Rows in the stated order (classification, unit, kind of change, updated amount), then,
    // where that leaves ties, by date, decree, event code and account.
    e.consulta = [opcoes, movimento](const Periodo &p) { return consultaMovDotMensal(p, opcoes, movimento); };
    e.arranjo = somasDoDia; // the day's sums in memory: cheaper than Firebird 3's window sums
    const Fonte raraz = texto("MÓDULO RARAZ");
    e.verificacoes = {
        verifica(vazia("FONTE_STN"), texto("NÚMERO DA FONTE DE RECURSO NÃO PODE SER VAZIO"), raraz),
        verifica(vazia("DECRETO"), texto("NÚMERO DO DECRETO NÃO PODE SER VAZIO"), raraz),
        verifica(vazia("FONTE_STN"), texto("A FONTE DE RECURSO NÃO PODE SER VAZIO"),
                 texto("MÓDULO DUVEDUV - MANUTENÇÃO DAS FICHAS DE DESPESA/RECEITA")),
    };
    e.campos = {
        campo("codCategoriaEconomica", "N", 1, col("CATEGORIA")),
        campo("codGrupoNatureza", "N", 1, col("GRUPO")),
        campo("codModalidadeAplicacao", "N", 2, col("MODALIDADE")),
        campo("codElemento", "N", 2, col("ELEMENTO")),
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("codFonteRecurso", "S", 10, fonteRecurso({.fonteStn = true})),
        campo("numProjetoAtividade", "N", 7, col("PROJATIV")),
        campo("numFundamento", "C", 16, col("DECRETO")),
        campo("tpFundamento", "N", 1, col("TIPO_FUNDAMENTO")),
        campo("vlAtualizadoDotacao", "V", 16, col("VL_ATUALIZADO")),
        campo("tpAlteracao", "N", 6, col("TIPOEVENTODOTACAO")),
        campo("tpFonteRecursoUtilizada", "S", 7, texto("710")),
        campo("dtAlteracao", "D", 8, col("DTLAN")),
        campo("codFuncao", "N", 2, col("FUNCAO")),
        campo("codSubFuncao", "N", 3, col("SUBFUNCAO")),
        campo("tpProjetoAtividade", "N", 1, col("TIPO_PROJATIV")),
        campo("codPrograma", "N", 4, col("PROGRAMA")),
        campo("codUnidDesc", "N", 6, col("EMPRESA")),
        campo("tpDocumento", "S", 2, col("TIPO_FUNDAMENTO")),
        campo("numDocumento", "N", 5, col("DECRETO")),
        campo("codContaContabil", "S", 34, col("CONTABIL")),
        campo("tpAlteracaoAcrescimoReducao", "N", 1, col("TIPO_ALTER")),
        campo("vlAcrescimoReducao", "V", 16, valorAcrescimoReducao),
    };
    return e;
}

Escritor ACAOGOVERNO()
{
    Escritor e;
    e.tipo = u"ACAOGOVERNO"_s;
    // Rows by action, then (where the same action shows more than once) unit and programme.
    e.consulta = [](const Periodo &p) { return consultaDoMes(consultaAcoes(), p); };
    e.verificacoes = verificacoesAcao();
    e.campos = {
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numProjetoAtividade", "N", 7, col("PROJATIV")),
        campo("desProjetoAtividade", "S", 100, semEnter("DESCR")),
        campo("desObjetivoProjetoAtividade", "S", 240, semEnter("DESCR_DETAL")),
        campo("tpProjetoAtividade", "S", 1, col("TIPO")),
        campo("exercicioInicialPPA", "S", 4, anoPPA("ANOINI")),
        campo("exercicioFinalPPA", "S", 4, anoPPA("ANOFIM")),
        campo("codPrograma", "N", 4, col("PROGRAMA")),
        campo("desProduto", "S", 100, semEnter("DESCR")),
        campo("unidadeMedidadoProduto", "S", 50, texto("UND")),
        campo("metaFisica", "V", 16, vazio()),
        campo("metaFinanceira", "V", 16, vazio()),
    };
    return e;
}

Escritor PROGRAMATRABALHO()
{
    Escritor e;
    e.tipo = u"PROGRAMATRABALHO"_s;
    // Rows by programme, then unit, then (a programme whose sums differ shows twice) amount.
    e.consulta = [](const Periodo &p) { return consultaDoMes(consultaProgramasComValor(), p); };
    e.verificacoes = {
        verifica(vazia("NOME"), textoCom("DESCRIÇÃO DO PROGRAMA ", "PROGRAMA", " VAZIO"),
                 texto("MÓDULO RARAZ > CADASTROS AUXILIARES > TABELA DA DESPESA > TABELA FUNCIONAL PROGRAMÁTICA > "
                       "PROGRAMA")),
        verifica(vazia("OBJETIVO"), textoCom("OBJETIVO DO PROGRAMA ", "PROGRAMA", " VAZIO"),
                 texto("MÓDULO REDUD > TABELAS AUXILIARES > PROGRAMAS")),
    };
    e.campos = {
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")), campo("codProgramaGoverno", "N", 4, col("PROGRAMA")),
        campo("desProgramaGoverno", "S", 100, semEnter("NOME")), campo("desObjetivo", "S", 255, semEnter("OBJETIVO")),
        campo("exercicioInicialPPA", "S", 4, anoPPA("ANOINI")),  campo("exercicioFinalPPA", "S", 4, anoPPA("ANOFIM")),
        campo("valorPrograma", "V", 16, col("VALOR")),           campo("valorDespesaCorrente", "V", 16, vazio()),
        campo("valorDespesadeCapital", "V", 16, vazio()),
    };
    return e;
}

Escritor INDICADORPROGRAMA()
{
    Escritor e;
    e.tipo = u"INDICADORPROGRAMA"_s;
    // Rows by programme, then unit.
    e.consulta = [](const Periodo &p) { return consultaDoMes(consultaProgramas(), p); };
    e.campos = {
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),   campo("numeroProgramaGoverno", "N", 4, col("PROGRAMA")),
        campo("exercicioInicialPPA", "S", 4, anoPPA("ANOINI")),    campo("exercicioFinalPPA", "S", 4, anoPPA("ANOFIM")),
        campo("codIndicador", "S", 10, numeroDoRegistro()),        campo("desIndicador", "S", 50, vazio()),
        campo("dtIndicador", "S", 8, anoPPA("ANOINI", "0101")),    campo("indiceReferencia", "NDIR", 16, vazio()),
        campo("indicesPrevistoFinalAno1PPA", "NDIR", 16, vazio()), campo("indicesPrevistoFinalAno2PPA", "NDIR", 16, vazio()),
        campo("indicesPrevistoFinalAno3PPA", "NDIR", 16, vazio()), campo("indicesPrevistoFinalAno4PPA", "NDIR", 16, vazio()),
    };
    return e;
}

Escritor METAACAOGOVERNOPNE()
{
    Escritor e;
    e.tipo = u"METAACAOGOVERNOPNE"_s;
    // The education actions (function 12) of the allocations and budget lines; rows by action,
    // then unit and programme.
    e.consulta = [](const Periodo &p) {
        return consultaDoMes(sql::comando(uR"(
            SELECT DISTINCT A.EMPRESA, A.PODER||A.ORGAO||A.UNIDADE AS UNIDADE, A.PROGRAMA, A.PROJATIV,
                   SUBSTRING(B.nome FROM 1 FOR 100) AS DESCR, SUBSTRING(B.nome FROM 1 FOR 240) AS DESCR_DETAL,
                   {tipo} AS TIPO
            FROM DESDIS A INNER JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV
            WHERE A.EXTRA = 'N' AND CAST(:MES AS INTEGER) = 1 AND A.FUNCAO IN (12)
            UNION
            SELECT DISTINCT A.EMPRESA, A.PODER||A.ORGAO||A.UNIDADE AS UNIDADE, A.PROGRAMA, A.PROJATIV,
                   SUBSTRING(B.nome FROM 1 FOR 100) AS DESCR, SUBSTRING(B.nome FROM 1 FOR 240) AS DESCR_DETAL,
                   {tipo} AS TIPO
            FROM DESORC A INNER JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV
            WHERE CAST(:MES AS INTEGER) = 1 AND A.FUNCAO IN (12)
            ORDER BY 4, 2, 3, 1, 5, 6, 7
        )",
                                          {{u"tipo", tipoProjativ(u"B"_s)}}),
                             p);
    };
    e.verificacoes = verificacoesAcao();
    e.campos = {
        campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")),
        campo("numeroProgramaGoverno", "N", 4, col("PROGRAMA")),
        campo("numProjetoAtividade", "N", 7, col("PROJATIV")),
        campo("tpProjeto", "S", 1, col("TIPO")),
        campo("exercicioInicialPPA", "S", 4, anoPPA("ANOINI")),
        campo("exercicioFinalPPA", "S", 4, anoPPA("ANOFIM")),
        campo("metaPNE", "NDIR", 2, vazio()),
    };
    return e;
}

QString eventoDaDotacao(const QString &dotacao, const QString &alteracao) { return eventoDotacao(dotacao, alteracao); }
QString contaDaDotacao(const QString &dotacao) { return contaDotacao(dotacao); }
QString tipoDaAcao(const QString &acao) { return tipoProjativ(acao); }

} // namespace writers2025
