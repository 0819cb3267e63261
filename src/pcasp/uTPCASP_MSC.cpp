// MSC matrix fragments, the ordinary sources of funds of each state and the checks of
// expense natures against the national nature list. The fragments are data: expressions,
// joins and one table per year group; one routine renders them.
#include "pcasp/uTPCASP.h"

#include "platform/db/fieldconv.h"

#include <QRegularExpression>
#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

using platform::db::DataPacket;
using platform::db::Params;

namespace pcasp {

namespace {

// ---------------------------------------------------------------------------------------
// MSC columns and their expressions

enum class Msc { PO, FP, DCZero, DCDivida, DCConta, FR, CF, NRD, NRDouRE, FS, ND2018, ND, ES, AI };

// Pairs a matrix item with the column code it is selected as and the SQL expression that yields
// it; several items share a code, such as the three DC variants, so a table row holds at most one
// of them.
struct MscColuna {
    Msc id;
    // Output alias in the SELECT list; also the only thing that tells DCZero, DCDivida and DCConta
    // apart once rendered.
    std::u16string_view codigo;
    std::u16string_view expressao;
};

// Aliases the caller's query provides: A (its rows), X (a CONPLA_TCE row), B (a row with
// CONTA_MATRIZ); the joins add C, D, E, F and RE.
constexpr MscColuna kColunas[] = {
    {Msc::PO, u"PO", u"C.CONTA_MATRIZ"},
    {Msc::FP, u"FP",
     u"case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) "
     u"when 'F' then '1' else '2' end) else null end"},
    {Msc::DCZero, u"DC", u"'0'"},
    {Msc::DCDivida, u"DC",
     u"case when exists (select first 1 x.balco from stn_sql x where x.ANEXO = 'RGF02' AND x.ITEM <=19 AND "
     u"x.BALCO LIKE '2%' AND x.EXERCICIO=(select first 1 cadcli.mexer from cadcli) and x.balco = a.balco) then null "
     u"else 1 end"},
    {Msc::DCConta, u"DC",
     u"case when B.CONTA_MATRIZ like '21%' THEN '1' when B.CONTA_MATRIZ like '22%' AND coalesce(a.isf, "
     u"X.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end"},
    {Msc::FR, u"FR", u"A.FONTE_STN"},
    {Msc::CF, u"CF", u"CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END"},
    {Msc::NRD, u"NR", u"D.CONTA_MATRIZ"},
    {Msc::NRDouRE, u"NR", u"COALESCE(D.CONTA_MATRIZ, RE.CONTA_MATRIZ)"},
    {Msc::FS, u"FS", u"E.CONTA_MATRIZ"},
    {Msc::ND2018, u"ND", u"SUBSTRING(D.CONTA_MATRIZ FROM 1 FOR 8)"},
    {Msc::ND, u"ND", u"A.CDCATEC_STN"},
    {Msc::ES, u"ES", u"CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END"},
    {Msc::AI, u"AI", u"A.ANO_DOC"},
};

// Finds the expression row for an item by linear search over kColunas; each Msc value has a row
// today, so the throw is reached only for a value without one.
const MscColuna &coluna(Msc id)
{
    for (const MscColuna &c : kColunas)
        if (c.id == id)
            return c;
    throw EPCASPError(QStringLiteral("Coluna da matriz sem expressão."));
}

// ---------------------------------------------------------------------------------------
// Joins

constexpr std::u16string_view kJ1 = u" LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG ";
// Adds alias E; used only together with kJ1, since FS reads E.CONTA_MATRIZ while PO still needs C.
constexpr std::u16string_view kJuncaoFuncao =
    u" LEFT JOIN TABFUNCAOSUBFUNCAO E ON E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO ";
// Adds alias D for the 2018 expense nature, which ND2018 cuts to its first 8 characters.
constexpr std::u16string_view kJuncaoCatec = u" LEFT JOIN TABCATEC D ON D.CATEC = A.CDCATEC ";

// Chooses which join text the "L" request of GetCampos_Matriz returns; JR is the only case whose
// text depends on the year group, the revenue level and the state.
enum class Juncao {
    Nenhuma,
    J1,  // the unit
    JE,  // the unit and the function/sub-function
    JCE, // the unit, the 2018 expense nature and the function/sub-function
    JR,  // the unit and the revenue nature of the revenue level
};

// ---------------------------------------------------------------------------------------
// Year groups and their tables

enum GrupoAno : unsigned {
    // The year groups are distinct bits so that kChaves and kJuncoesReceita can name several
    // groups in one unsigned mask, e.g. G2019 | G2020 | GOutros = 14.
    G2018 = 1,
    G2019 = 2,
    G2020 = 4, // 2020 and 2021
    GOutros = 8,
};

// Maps the exercise year text to its group: "2018" gives G2018, "2021" gives G2020, and any other
// text, including "2017" or "2025", gives GOutros.
GrupoAno grupoAno(const QString &exercicio)
{
    if (exercicio == QLatin1String("2018"))
        return G2018;
    if (exercicio == QLatin1String("2019"))
        return G2019;
    if (exercicio == QLatin1String("2020") || exercicio == QLatin1String("2021"))
        return G2020;
    return GOutros;
}

// Fixed-capacity list of up to eight items so the tables can stay constexpr; n counts the items
// filled from the initializer list.
struct Itens {
    std::array<Msc, 8> v{};
    int n = 0;
    constexpr Itens() = default;
    constexpr Itens(std::initializer_list<Msc> itens)
    {
        for (Msc m : itens)
            v[std::size_t(n++)] = m;
    }
    // Exposes only the first n entries, so an empty {} row yields an empty span and renders as an
    // empty string.
    std::span<const Msc> lista() const { return {v.data(), std::size_t(n)}; }
};

// One information type: s is the SELECT list, l the join set and g the GROUP BY list. s may hold
// items that g leaves out, e.g. row 3 selects DC but groups only PO and FP.
struct TipoMatriz {
    Itens s;
    Juncao l;
    Itens g;
};

using enum Msc;
using enum Juncao;

// One row per information type, from 0.
constexpr TipoMatriz k2018[] = {
    {{}, Nenhuma, {}},
    {{PO}, J1, {PO}},
    {{PO, FP}, J1, {PO, FP}},
    {{PO, FP, DCZero}, J1, {PO, FP}},
    {{PO, FP, FR}, J1, {PO, FP, FR}},
    {{PO, FR}, J1, {PO, FR}},
    {{PO, FR, NRD}, JR, {PO, FR, NRD}},
    {{PO, FS, FR, ND2018}, JCE, {PO, FS, FR, ND2018}},
    {{PO, FP, DCZero, FR}, J1, {PO, FP, FR}},
};

// Unlike k2018, uses ND and ES in place of ND2018 and adds row 9 with AI, so a 2018 request for
// type 9 falls outside the table and gets an empty result.
constexpr TipoMatriz k2019[] = {
    {{}, Nenhuma, {}},
    {{PO}, J1, {PO}},
    {{PO, FP}, J1, {PO, FP}},
    {{PO, FP, DCZero}, J1, {PO, FP}},
    {{PO, FP, FR}, J1, {PO, FP, FR}},
    {{PO, FR}, J1, {PO, FR}},
    {{PO, FR, NRD}, JR, {PO, FR, NRD}},
    {{PO, FS, FR, ND, ES}, JE, {PO, FS, FR, ND, ES}},
    {{PO, FP, FR, DCConta}, J1, {PO, FP, FR, DCConta}},
    {{PO, FS, FR, ND, ES, AI}, JE, {PO, FS, FR, ND, ES, AI}},
};

// Same shape as k2019, with CF added next to FR for types 6, 7 and 9.
constexpr TipoMatriz k2020[] = {
    {{}, Nenhuma, {}},
    {{PO}, J1, {PO}},
    {{PO, FP}, J1, {PO, FP}},
    {{PO, FP, DCZero}, J1, {PO, FP}},
    {{PO, FP, FR}, J1, {PO, FP, FR}},
    {{PO, FR}, J1, {PO, FR}},
    {{PO, FR, CF, NRD}, JR, {PO, FR, CF, NRD}},
    {{PO, FS, FR, CF, ND, ES}, JE, {PO, FS, FR, CF, ND, ES}},
    {{PO, FP, FR, DCConta}, J1, {PO, FP, FR, DCConta}},
    {{PO, FS, FR, CF, ND, ES, AI}, JE, {PO, FS, FR, CF, ND, ES, AI}},
};

// Row 3 uses DCDivida rather than DCZero, and row 6 takes NR from D or else from RE, which the
// GOutros revenue joins add.
constexpr TipoMatriz kOutros[] = {
    {{}, Nenhuma, {}},
    {{PO}, J1, {PO}},
    {{PO, FP}, J1, {PO, FP}},
    {{PO, FP, DCDivida}, J1, {PO, FP}},
    {{PO, FP, FR, CF}, J1, {PO, FP, FR, CF}},
    {{PO, FR, CF}, J1, {PO, FR, CF}},
    {{PO, FR, CF, NRDouRE}, JR, {PO, FR, CF, NRDouRE}},
    {{PO, FS, FR, CF, ND}, JE, {PO, FS, FR, CF, ND}},
    {{PO, FP, FR, DCDivida}, J1, {PO, FP, FR}},
    {{PO, FS, FR, CF, ND, AI}, JE, {PO, FS, FR, CF, ND, AI}},
};

// Picks the table for a group; the default branch serves GOutros.
std::span<const TipoMatriz> tabela(GrupoAno grupo)
{
    switch (grupo) {
    case G2018:
        return k2018;
    case G2019:
        return k2019;
    case G2020:
        return k2020;
    default:
        return kOutros;
    }
}

// ---------------------------------------------------------------------------------------
// Revenue-nature join: the RECTAB row of the revenue code, matched on a key expression K

// Shape of the general key at each revenue level: characters kept ({N}) and the suffix ({S}).
struct FormaNivel {
    // Revenue level (8 to 11) whose shape this row gives; any other level has no form, so chave
    // returns empty for it.
    int nivel;
    std::u16string_view n;
    std::u16string_view s;
};
// E.g. level 10 keeps 12 characters and appends "00", so the general ELSE branch becomes
// substring(A.CODRE from 1 for 12)||'00'; level 9 keeps 8 and appends "0000".
constexpr FormaNivel kFormas[] = {{8, u"8", u"00"}, {9, u"8", u"0000"}, {10, u"12", u"00"}, {11, u"14", u"00"}};

// Branches of the general key.
constexpr std::u16string_view kRamo97 = u"WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'{S}'";
// Drops the leading 9 and keeps {N} characters from the second on. It excludes 97 and 999 codes
// itself, so it does not rely on the order of the CASE branches.
constexpr std::u16string_view kRamo9 = u"WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE "
                                       u"'999%') THEN substring(A.CODRE from 2 for {N}) ||'{S}'";
// Has no placeholders: a 999 code is used whole with a single '0' appended, whatever the level.
constexpr std::u16string_view kRamo999 = u"WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'";
constexpr std::u16string_view kRamoSenao = u"ELSE  substring(A.CODRE from 1 for {N})||'{S}'";

// Selects which state field must equal Chave::uf before a key row applies; Qualquer rows skip the
// state check.
enum class Quem {
    Qualquer,
    UfReceita, // F_UF_RECEITA
    Estado,    // FEstado
};

// A key row applies when its grupos mask holds the year group, its level is 0 or equal to the
// requested one and, unless quem is Qualquer, the chosen state field equals uf.
struct Chave {
    unsigned grupos;
    int nivel; // 0: any of 8 to 11
    Quem quem;
    std::u16string_view uf;
    // Up to five CASE branches in order; unused slots stay empty views and chave skips them.
    std::array<std::u16string_view, 5> ramos;
};

// The first row that matches gives the key; the last one is the general form.
constexpr Chave kChaves[] = {
    {G2019 | G2020 | GOutros,
     8,
     Quem::UfReceita,
     u"PB",
     {u"WHEN A.CODRE LIKE '9%' AND A.CODRE NOT LIKE '999%' THEN (SELECT FIRST 1 SUBSTRING(REPLACE(Z.CODRE, '.', '') "
      u"FROM 1 FOR 8)||'00' FROM RECORC_DEDUCOES Z WHERE Z.COD_TCE = A.CODRE )",
      kRamo999, u"ELSE  substring(A.CODRE from 1 for 8)||'00'"}},
    {G2020 | GOutros, 9, Quem::Estado, u"PA", {kRamo97, kRamo9, kRamo999, u"ELSE  substring(A.CODRE from 1 for 10)||'00'"}},
    {G2020,
     10,
     Quem::Estado,
     u"MS",
     {kRamo97,
      u"WHEN (A.CODRE LIKE '9%') and (substring(a.codre from 10 for 1) <> '') AND (A.CODRE NOT LIKE '97%') AND "
      u"(A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 12) ||'00'",
      u"WHEN (A.CODRE LIKE '9%') and (substring(a.codre from 10 for 1) = '') AND (A.CODRE NOT LIKE '97%') AND "
      u"(A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 12) ||'000000'",
      kRamo999, kRamoSenao}},
    {GOutros,
     10,
     Quem::Estado,
     u"MS",
     {kRamo97,
      u"WHEN (A.CODRE LIKE '9%') and (substring(a.codre from 10 for 1) <> '') AND (A.CODRE NOT LIKE '97%') AND "
      u"(A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 10) ||'0000'",
      u"WHEN (A.CODRE LIKE '9%') and (substring(a.codre from 10 for 1) = '') AND (A.CODRE NOT LIKE '97%') AND "
      u"(A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 12) ||'000000'",
      kRamo999, kRamoSenao}},
    {GOutros,
     8,
     Quem::Qualquer,
     {},
     {kRamo97, kRamo9,
      u"WHEN (A.CODRE LIKE '999%') THEN (SELECT (SELECT H.NUMERO FROM PEGA_NUMERO(Y.CODRE_ORIGEM) H) FROM RECTAB Y "
      u"WHERE Y.CODRENUMERO = A.CODRE)",
      kRamoSenao}},
    {G2019 | G2020 | GOutros, 0, Quem::Qualquer, {}, {kRamo97, kRamo9, kRamo999, kRamoSenao}},
};

// Revenue join for a range of levels within some year groups; the first matching row in
// kJuncoesReceita wins.
struct JuncaoReceita {
    unsigned grupos;
    int nivelDe, nivelAte;
    // When true the unit join kJ1 is put first, so PO still finds alias C.
    bool comJ1;
    // The G2018 rows carry no {K} and build the key inline; the other rows get it from chave.
    std::u16string_view texto; // {K}: the key expression
};

constexpr std::u16string_view kRE = u" LEFT JOIN RECTAB RE ON RE.CODRE = D.CODRE_ORIGEM ";

constexpr JuncaoReceita kJuncoesReceita[] = {
    {G2018, 8, 8, true, u" LEFT JOIN RECTAB D ON D.CODRENUMERO = substring(A.CODRE FROM 1 FOR 8)||'00' "},
    {G2018, 9, 9, true,
     u" LEFT JOIN RECTAB F ON F.CODRENUMERO = substring(A.CODRE FROM 1 FOR 10)||'00' "
     u"LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM "},
    {G2018, 10, 10, true,
     u" LEFT JOIN RECTAB F ON F.CODRENUMERO = substring(A.CODRE FROM 1 FOR 12)||'00' "
     u"LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM "},
    {G2018, 11, 11, true,
     u" LEFT JOIN RECTAB F ON F.CODRENUMERO = substring(A.CODRE FROM 1 FOR 14)||'00' "
     u"LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM "},
    {G2019, 8, 8, true, u" LEFT JOIN RECTAB D ON D.CODRENUMERO = {K} AND D.VALIDO = 'S' "},
    {G2019, 9, 11, true,
     u" LEFT JOIN RECTAB F ON F.CODRENUMERO = {K} AND F.VALIDO = 'S' LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM "},
    {G2020, 8, 8, true, u" LEFT JOIN RECTAB D ON D.CODRENUMERO = {K} AND D.VALIDO = 'S' AND D.CONTA_MATRIZ IS NOT NULL "},
    {G2020, 9, 11, true,
     u" LEFT JOIN RECTAB F ON F.CODRENUMERO = {K} AND F.VALIDO = 'S' AND F.CONTA_MATRIZ IS NOT NULL "
     u"LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM "},
    {GOutros, 8, 8, true,
     u" LEFT JOIN RECTAB D ON D.CODRENUMERO = {K} AND D.VALIDO = 'S' AND D.CONTA_MATRIZ IS NOT NULL "
     u" LEFT JOIN RECTAB RE ON RE.CODRE = D.CODRE_ORIGEM "},
    {GOutros, 9, 11, true,
     u" LEFT JOIN RECTAB F ON F.CODRENUMERO = {K} AND F.VALIDO = 'S' AND F.CONTA_MATRIZ IS NOT NULL "
     u"LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM "
     u" LEFT JOIN RECTAB RE ON RE.CODRE = D.CODRE_ORIGEM "},
    // Level 7 (the older revenue list, before 2018): the RE join alone, as the system has
    // always given it; it names D, which nothing joins here.
    {GOutros, 7, 7, false, kRE},
};

// Copies a UTF-16 view into a QString of exactly its length; the views are not null-terminated
// slices, so the size is passed explicitly.
QString texto(std::u16string_view v) { return QString::fromUtf16(v.data(), qsizetype(v.size())); }

// Builds the CASE expression that matches a revenue code to RECTAB.CODRENUMERO. E.g. G2019, level
// 9 and state PA: the PA row names only G2020 and GOutros, so the general last row applies, with
// {N}=8 and {S}=0000.
QString chave(GrupoAno grupo, int nivel, const QString &ufReceita, const QString &estado)
{
    const FormaNivel *forma = nullptr;
    // Levels in kFormas are distinct, so at most one form matches.
    for (const FormaNivel &f : kFormas)
        if (f.nivel == nivel)
            forma = &f;
    if (!forma)
        return {};
    for (const Chave &c : kChaves) {
        // A row of level 0 accepts any level; a form was already found, so the level here is
        // between 8 and 11.
        if (!(c.grupos & grupo) || (c.nivel != 0 && c.nivel != nivel))
            continue;
        // Both state fields are passed in because PB is tested on F_UF_RECEITA while PA and MS are
        // tested on FEstado.
        if ((c.quem == Quem::UfReceita && ufReceita != texto(c.uf)) || (c.quem == Quem::Estado && estado != texto(c.uf)))
            continue;
        QString k = QStringLiteral("CASE");
        for (std::u16string_view ramo : c.ramos)
            if (!ramo.empty())
                k += u' ' + texto(ramo);
        k += QStringLiteral(" END");
        // Fills every {N} and {S} in all branches at once; branches that name neither, such as
        // kRamo999, are unchanged.
        return k.replace(QStringLiteral("{N}"), texto(forma->n)).replace(QStringLiteral("{S}"), texto(forma->s));
    }
    // Reached when no key row fits; the final general row covers G2019, G2020 and GOutros at any
    // level, so for the callers that need {K} a key is found.
    return {};
}

// Returns the join text for the JR case, or nullopt when no row covers this group and level, e.g.
// G2018 at level 7.
std::optional<QString> juncaoReceita(GrupoAno grupo, int nivel, const QString &ufReceita, const QString &estado)
{
    for (const JuncaoReceita &j : kJuncoesReceita) {
        if (!(j.grupos & grupo) || nivel < j.nivelDe || nivel > j.nivelAte)
            continue;
        QString t = texto(j.texto);
        // Only rows with a {K} placeholder call chave, so levels outside 8 to 11, such as the
        // level-7 row, never need a form.
        if (t.contains(QStringLiteral("{K}")))
            t.replace(QStringLiteral("{K}"), chave(grupo, nivel, ufReceita, estado));
        // E.g. G2020 at level 9: kJ1, then F matched on the key with VALIDO = 'S' and a non-null
        // CONTA_MATRIZ, then D through F.CODRE_ORIGEM.
        return j.comJ1 ? texto(kJ1) + t : t;
    }
    return std::nullopt;
}

// " expr AS code, " for each item.
QString selecao(std::span<const Msc> itens)
{
    // An empty list yields an empty string, so type 0 adds nothing to the caller's SELECT.
    if (itens.empty())
        return {};
    QString s = QStringLiteral(" ");
    for (Msc m : itens) {
        const MscColuna &c = coluna(m);
        // Each item ends with ", ", e.g. {PO} gives " C.CONTA_MATRIZ AS PO, ", so the caller's own
        // columns must follow in the SELECT.
        s += texto(c.expressao) + QStringLiteral(" AS ") + texto(c.codigo) + QStringLiteral(", ");
    }
    return s;
}

// " ,expr, expr " extends the caller's GROUP BY.
QString agrupamento(std::span<const Msc> itens)
{
    // Empty for type 0, so the caller's GROUP BY is left as it is.
    if (itens.empty())
        return {};
    QStringList exprs;
    for (Msc m : itens)
        exprs << texto(coluna(m).expressao);
    // The leading comma joins the caller's existing GROUP BY; e.g. {PO, FR} gives "
    // ,C.CONTA_MATRIZ, A.FONTE_STN ". The full expressions are repeated because the SELECT aliases
    // cannot be grouped on.
    return QStringLiteral(" ,") + exprs.join(QStringLiteral(", ")) + u' ';
}

// ---------------------------------------------------------------------------------------
// Ordinary sources: one row per state, {T} standing for the caller's alias

struct FonteOrdinaria {
    // State code compared with FEstado; the first equal row is used.
    std::u16string_view uf;
    // Predicate on the source code, group or link group; every {T} in it is replaced by the
    // caller's alias.
    std::u16string_view condicao;
};

constexpr FonteOrdinaria kFontesOrdinarias[] = {
    {u"BA", u" ( CAST({T}.FONCODIGO AS INTEGER) IN (0,01) ) "},
    {u"CE", u" ( CAST({T}.FONCODIGO AS INTEGER) IN (1) ) "},
    {u"MT", u" ( CAST({T}.FONCODIGO AS INTEGER) IN (0,1) ) "},
    {u"MS", u" ( CAST({T}.FONCODIGO AS INTEGER) IN (0,1) ) "},
    {u"PA", u" ( CAST({T}.FONGRUPO AS INTEGER) IN (1,3) ) "},
    {u"PI", u" ( CAST({T}.FONGRUPO AS INTEGER) IN (1,901) ) "},
    {u"RR", u" ( CAST({T}.FONGRUPO AS INTEGER) IN (1,901) ) "},
    {u"SP", u" ( CAST({T}.FONGRUPO AS INTEGER) IN (1,4,91,94) ) "},
    {u"RS", u" ( CAST({T}.FONCODIGO AS INTEGER) IN (0001,0020) ) "},
    {u"MG", u" ( CAST({T}.VINGRUPO AS INTEGER) IN (000,001) ) "},
    {u"AM", u" ( CAST({T}.FONCODIGO AS INTEGER) IN (010) ) "},
    {u"AP", u" ( CAST({T}.FONCODIGO AS INTEGER) IN (00,01) ) "},
    {u"MA", u" ( CAST({T}.FONCODIGO AS INTEGER) IN (00,01) ) "},
    {u"RO", u" ( CAST({T}.FONCODIGO AS INTEGER) IN (00,01) ) "},
    {u"RN", u" ( CAST({T}.FONCODIGO AS INTEGER) IN (00,000) ) "},
    {u"PB", u" ( CAST({T}.FONCODIGO AS INTEGER) IN (00,001,111) ) "},
    {u"RJ", u" ( CAST({T}.FONCODIGO AS INTEGER) IN (0,00,11) ) "},
    {u"TO", u" ( CAST({T}.FONCODIGO AS INTEGER) IN (00) ) "},
    {u"GO", u" ((CAST({T}.FONCODIGO AS INTEGER) IN (0,5,16,17,89)) OR  (CAST({T}.FONCODIGO AS INTEGER) IN "
            u"(90,91,92,93) AND {T}.VINGRUPO IN ('024','028','032'))) "},
};

// ---------------------------------------------------------------------------------------
// National nature list

const QString kSelectNaturezas = QStringLiteral(
    "select categoria c, grupo g, modalidade m, elemento e, desdobro d, tipo from tabcatec where uf = 'ZZ' and ano = :ANO ");

// One row of the national nature list: the category, group, modality, element and sub-element
// parts and the type, where "S" marks synthetic and "A" analytic.
struct Natureza {
    QString c, g, m, e, d, tipo;
};

QList<Natureza> naturezas(const DataPacket &p)
{
    // Column positions are looked up once by the aliases given in kSelectNaturezas rather than
    // once per row.
    const int ic = p.fieldIndex(QStringLiteral("C")), ig = p.fieldIndex(QStringLiteral("G")),
              im = p.fieldIndex(QStringLiteral("M")), ie = p.fieldIndex(QStringLiteral("E")),
              id = p.fieldIndex(QStringLiteral("D")), it = p.fieldIndex(QStringLiteral("TIPO"));
    QList<Natureza> lista;
    lista.reserve(p.rows.size());
    for (const auto &row : p.rows) {
        // Reads a column of the current row as text; QList::value gives a default value when the
        // index is outside the row.
        auto at = [&](int i) { return platform::db::valueAsString(row.values.value(i)); };
        lista << Natureza{at(ic), at(ig), at(im), at(ie), at(id), at(it)};
    }
    return lista;
}

// The parts of a nature CGMMEEDD; characters missing from a short one are empty.
struct Partes {
    QString c, g, m, e, d;
};

// Splits a nature after removing its dots, e.g. "3.3.90.39.01" gives 3, 3, 90, 39 and 01; a short
// "339" gives 3, 3, 9 and two empty parts.
Partes partes(const QString &n)
{
    QString digits = n;
    digits.remove(u'.');
    return {digits.mid(0, 1), digits.mid(1, 1), digits.mid(2, 2), digits.mid(4, 2), digits.mid(6, 2)};
}

} // namespace

// Returns one fragment of the matrix query for information type ContaCorrente: "S" the select
// list, "G" the group-by tail, "L" the joins. Any other Tipo, or a type outside the year group's
// table, gives an empty value.
CamposValue TPCASP::GetCampos_Matriz(int ContaCorrente, const QString &Tipo) const
{
    const bool s = Tipo == QLatin1String("S"), l = Tipo == QLatin1String("L"), g = Tipo == QLatin1String("G");
    if (!s && !l && !g)
        return {};
    // The year group decides both the table and, for JR, the revenue join rows, so it is computed
    // once and used for both.
    const GrupoAno grupo = grupoAno(FExercicio);
    const std::span<const TipoMatriz> tipos = tabela(grupo);
    // k2018 has 9 rows and the other tables 10, so the valid range depends on the year.
    if (ContaCorrente < 0 || ContaCorrente >= int(tipos.size()))
        return {};
    const TipoMatriz &t = tipos[std::size_t(ContaCorrente)];
    if (s)
        return CamposValue::fromText(selecao(t.s.lista()));
    if (g)
        return CamposValue::fromText(agrupamento(t.g.lista()));
    // Every join set starts with kJ1 because PO, present in every non-empty row, reads
    // C.CONTA_MATRIZ.
    switch (t.l) {
    case Nenhuma:
        return CamposValue::fromText(QString());
    case J1:
        return CamposValue::fromText(texto(kJ1));
    case JE:
        return CamposValue::fromText(texto(kJ1) + texto(kJuncaoFuncao));
    case JCE:
        return CamposValue::fromText(texto(kJ1) + texto(kJuncaoCatec) + texto(kJuncaoFuncao));
    case JR:
        // Uses the current revenue level from GetNivelReceita; when no join row fits, an empty
        // value is returned rather than partial text.
        if (const auto j = juncaoReceita(grupo, GetNivelReceita(), F_UF_RECEITA, FEstado))
            return CamposValue::fromText(*j);
        return {};
    }
    return {};
}

// Returns the "ordinary source" predicate of the current state with the given table alias put in,
// or an empty string for a state not in the list.
QString TPCASP::GetFonteOrdinario(const QString &Tabela) const
{
    // The alias is spliced into the condition, so it may only be a plain identifier.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z0-9_]+$"));
    // A blank alias passes without the identifier check, and then every {T} is replaced by
    // nothing.
    const bool vazia = Tabela.trimmed().isEmpty();
    if (!vazia && !identificador.match(Tabela).hasMatch())
        throw EPCASPError(QStringLiteral("Apelido de tabela inválido: “%1”.").arg(Tabela));
    for (const FonteOrdinaria &f : kFontesOrdinarias)
        if (FEstado == texto(f.uf))
            return texto(f.condicao).replace(QStringLiteral("{T}"), vazia ? QString() : Tabela);
    return {};
}

// True when N is in the year's national list: with Analitica, only an analytic row counts;
// otherwise a synthetic or an analytic row will do.
bool TPCASP::ValidaNaturezaMSC(const QString &N, bool Analitica)
{
    // The list is read on first use into _CdsNMSC and kept for later calls, which
    // FiltroNaturezaMSC shares.
    if (!_CdsNMSC)
        _CdsNMSC = FDataAccess->getData(kSelectNaturezas, Params{{QStringLiteral("ANO"), FExercicio}});
    const Partes p = partes(N);
    bool sintetica = false, analitica = false;
    for (const Natureza &n : naturezas(*_CdsNMSC)) {
        // All five parts must match, so a short N with empty parts matches only rows whose missing
        // parts are also empty.
        if (n.c != p.c || n.g != p.g || n.m != p.m || n.e != p.e || n.d != p.d)
            continue;
        sintetica = sintetica || n.tipo == QLatin1String("S");
        analitica = analitica || n.tipo == QLatin1String("A");
    }
    return Analitica ? analitica : (sintetica || analitica);
}

// Builds a condition on TABCATEC.CATEC that matches N at the most specific level the national list
// has; returns empty when the list holds no rows.
QString TPCASP::FiltroNaturezaMSC(const QString &N, const QString &DEMP)
{
    if (!_CdsNMSC)
        _CdsNMSC = FDataAccess->getData(kSelectNaturezas, Params{{QStringLiteral("ANO"), FExercicio}});
    const QList<Natureza> lista = naturezas(*_CdsNMSC);
    if (lista.isEmpty())
        return {};

    Partes p = partes(N);
    QString semPontos = N;
    semPontos.remove(u'.');
    const QString ne = DEMP.trimmed().isEmpty() ? semPontos : p.c + p.g + p.m + p.e + DEMP;

    // GO classifies these natures under other groups.
    if (FEstado == QLatin1String("GO")) {
        // This remap changes only p, after ne is built, so the checks further down still see N's
        // original group.
        const QString cgme = p.c + p.g + p.m + p.e;
        if (cgme == QLatin1String("339094") || cgme == QLatin1String("339001") || cgme == QLatin1String("339003"))
            p.g = QStringLiteral("1");
        else if (cgme == QLatin1String("319034"))
            p.g = QStringLiteral("3");
    }

    // The most specific prefix that the list holds: element, modality, group, category.
    auto existe = [&](int k) {
        for (const Natureza &n : lista)
            if (n.c == p.c && (k < 2 || n.g == p.g) && (k < 3 || n.m == p.m) && (k < 4 || n.e == p.e))
                return true;
        return false;
    };
    // Only parts equal to those of a listed nature reach the text.
    const QString prefixos[] = {p.c + p.g + p.m + p.e, p.c + p.g + p.m, p.c + p.g, p.c};
    QString filtro;
    // Tries element, then modality, group and category, stopping at the first found. E.g. with
    // 339039 in the list the filter is LIKE '339039%'; with only 3390 present it is LIKE '3390%'.
    for (int k = 4; k >= 1 && filtro.isEmpty(); --k)
        if (existe(k))
            filtro = QStringLiteral(" TABCATEC.CATEC LIKE '") + prefixos[4 - k] + QStringLiteral("%' ");
    // Not even the category exists: category 7 maps to the 9.9.99.99.99 nature when the list has
    // it, and any other case gets LIKE '-1%'.
    if (filtro.isEmpty()) {
        bool temNoveNove = false;
        for (const Natureza &n : lista)
            temNoveNove = temNoveNove
                          || (n.c == QLatin1String("9") && n.g == QLatin1String("9") && n.m == QLatin1String("99")
                              && n.e == QLatin1String("99") && n.d == QLatin1String("99"));
        filtro = p.c == QLatin1String("7") && temNoveNove ? QStringLiteral(" TABCATEC.CATEC LIKE '99999999%' ")
                                                          : QStringLiteral(" TABCATEC.CATEC LIKE '-1%' ");
    }

    // Sub-elements that some states also post under 339098 / 339198.
    if (ano() >= 2021) {
        // This part tests F_UF_DESPESA, not FEstado as the GO remap above does.
        const QString &uf = F_UF_DESPESA;
        const bool grupoA =
            (uf == QLatin1String("AC") || uf == QLatin1String("AM") || uf == QLatin1String("CE") || uf == QLatin1String("PB")
             || uf == QLatin1String("RN") || uf == QLatin1String("RS") || uf == QLatin1String("RO"))
            && (ne.startsWith(QLatin1String("33200101")) || ne.startsWith(QLatin1String("33200301")));
        // Alagoas matches on the wider six-character prefixes 332001 and 332003; the other states
        // in grupoA match on the eight-character forms.
        const bool grupoAL =
            uf == QLatin1String("AL") && (ne.startsWith(QLatin1String("332001")) || ne.startsWith(QLatin1String("332003")));
        const bool grupoRR = uf == QLatin1String("RR") && ne.startsWith(QLatin1String("33200101"));
        // E.g. CE with ne "3320010105" gives " ((" + base filter + ") OR (TABCATEC.CATEC LIKE
        // '339098%') OR (TABCATEC.CATEC LIKE '339198%')) ".
        if (grupoA || grupoAL || grupoRR)
            filtro = QStringLiteral(" ((") + filtro
                     + QStringLiteral(") OR (TABCATEC.CATEC LIKE '339098%') OR (TABCATEC.CATEC LIKE '339198%')) ");
        else if (uf == QLatin1String("SP") && ne.startsWith(QLatin1String("33909398")))
            filtro = QStringLiteral(" ((") + filtro + QStringLiteral(") OR (TABCATEC.CATEC LIKE '339098%')) ");
    }
    // The filter always begins and ends with a space, so the caller can place it straight into a
    // WHERE clause.
    return filtro;
}

} // namespace pcasp
