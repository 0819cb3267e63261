// Default source-of-funds filters: SQL conditions that keep the revenue, expense or
// current-account rows of one legal purpose (education, Fundeb, health, COVID-19, unlinked
// resources, parliamentary amendments), by exercise and, for COVID-19, by state.
//
// Every filter is a constant template whose table aliases are placeholders: {T} the revenue
// or current-account table, {T1} the budget table, {T2} the commitment table and {A} the
// table of the expense part being written. The expense pieces also mark the columns that
// the commitment part reads from the commitment's former classification ({CFPRO},
// {FUNCAO12}, {funcao10}, {SUBFUNCAO}).
#include "pcasp/uTPCASP.h"

#include <QRegularExpression>
#include <functional>
#include <optional>

namespace pcasp {

namespace {

// The alias as it is spliced in: blank stays blank, anything else must be a plain identifier.
QString apelido(const QString &alias)
{
    // Three TPCASP getters at the end of the file build SQL conditions for the default filters,
    // and they all follow one flow. First, apelido checks the table aliases. Next, a lambda turns
    // one enumeration value into a template chosen by exercise (through periodo and ano()) and by
    // state (FEstado), then replaces the template's markers. Finally, Retorno selects list mode
    // (fill a check list with captions), combine mode (OR the filters of the chosen values) or a
    // single filter, and embrulha wraps the result once. Expense filters join a budget part and a
    // commitment part by OR.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z0-9_]+$"));
    const QString a = alias.trimmed();
    // The alias is pasted verbatim before ".COLUMN" in SQL text. Any alias with characters other
    // than letters, digits and underscores, such as "o.x" or "a b", raises EPCASPError quoting the
    // untrimmed input. A blank or all-space alias passes as empty, which callers read as no table.
    if (!a.isEmpty() && !identificador.match(a).hasMatch())
        throw EPCASPError(QStringLiteral("Apelido de tabela inválido: “%1”.").arg(alias));
    return a;
}

// Replaces every occurrence of the marker, matching case. modelo is taken by value, so shared
// templates such as kCovidVinculo stay untouched. Passing an empty alias deletes the marker, which
// is how {CONTA} is dropped from the budget part.
QString comAlias(QString modelo, const QString &marca, const QString &alias) { return modelo.replace(marca, alias); }

// "(" + filter + ")", or nothing for a blank filter.
QString embrulha(const QString &filtro) { return filtro.trimmed().isEmpty() ? QString() : u'(' + filtro + u')'; }

// The exercise groups of the templates.
enum class Periodo { Ate2019, Em2020, Em2021, De2022 };

// Checks run from the newest group down. 2023 or 2030 give De2022, 2021 and 2020 each get their
// own group, and any other year, including 0 or a negative exercise, falls to Ate2019.
Periodo periodo(int ano)
{
    if (ano >= 2022)
        return Periodo::De2022;
    if (ano == 2021)
        return Periodo::Em2021;
    if (ano == 2020)
        return Periodo::Em2020;
    return Periodo::Ate2019;
}

// Alternatives "{A}.FONTE_STN LIKE 'p'" joined by " OR ", each in parentheses or not.
QString fontes(std::initializer_list<const char *> padroes, bool parenteses, const char *marca = "{A}")
{
    // Example: fontes({"_.112%", "_.114%"}, true, "{T}") gives "({T}.FONTE_STN LIKE '_.112%') OR
    // ({T}.FONTE_STN LIKE '_.114%')". The result has no outer parentheses, so callers wrap it
    // before combining it with AND. An empty list gives an empty string. The leading "_" is the
    // LIKE single-character wildcard, so "_.112%" matches "1.112…" and "2.112…" alike.
    QStringList l;
    for (const char *p : padroes) {
        const QString teste = QLatin1StringView(marca) + QStringLiteral(".FONTE_STN LIKE '") + QLatin1StringView(p) + u'\'';
        l << (parenteses ? u'(' + teste + u')' : teste);
    }
    return l.join(QStringLiteral(" OR "));
}

// ---------------------------------------------------------------------------------------
// Revenue.

const QString kCovidVinculo = QStringLiteral(
    " (exists (select z.vingrupo from vincodigo z where z.vingrupo = {T}.vingrupo and z.vincodigo = {T}.vincodigo and "
    "upper(filtropadrao) = 'COVID19')) ");
// The SP and RN texts each add one OR alternative to kCovidVinculo. The expense filter also reuses
// all three with {T} rewritten to {T1}, so they must keep the {T} marker.
const QString kCovidVinculoSP = QStringLiteral(
    " ((exists (select z.vingrupo from vincodigo z where z.vingrupo = {T}.vingrupo and z.vincodigo = {T}.vincodigo and "
    "upper(filtropadrao) = 'COVID19')) OR ({T}.vingrupo = '312')) ");
const QString kCovidVinculoRN = QStringLiteral(
    " ((exists (select z.vingrupo from vincodigo z where z.vingrupo = {T}.vingrupo and z.vincodigo = {T}.vincodigo and "
    "upper(filtropadrao) = 'COVID19')) OR ({T}.FONCODIGO = '919')) ");

// From 2022 the COVID-19 filters also take the national sources 602 and 603.
QString covidDe2022(const QString &w)
{
    // Example: w = "(X)" gives "(((X)) OR {T}.FONTE_STN LIKE '_.602%' OR {T}.FONTE_STN LIKE
    // '_.603%' )". The added tests name {T}, so this only fits templates whose {T} is replaced
    // afterwards.
    return QStringLiteral("((") + w + QStringLiteral(") OR {T}.FONTE_STN LIKE '_.602%' OR {T}.FONTE_STN LIKE '_.603%' )");
}

// ano is a callable, so only the COVID-19 value reads the exercise. Any value without a case,
// including the list and combine modes, yields an empty string, which embrulha and combina then
// drop.
QString modeloReceita(TypeFiltrosPadraoRec valor, bool comAlias, const QString &uf, const std::function<int()> &ano)
{
    switch (valor) {
    case TypeFiltrosPadraoRec::TpCovid19Rec: {
        QString w = kCovidVinculo;
        // The MT and RS source-code tests replace the default only when an alias was given. SP and
        // RN override regardless. Each state matches at most one branch, so the order between them
        // does not matter. The 2022 step runs last, so every state gets the 602 and 603
        // alternatives.
        if (uf == u"MT" && comAlias)
            w = QStringLiteral("({T}.FONRO IN (72000,73000,74000,75000,76000,77000,80000) )");
        if (uf == u"RS" && comAlias)
            w = QStringLiteral("({T}.FONRO IN (3140,3150,3160) )");
        if (uf == u"SP")
            w = kCovidVinculoSP;
        if (uf == u"RN")
            w = kCovidVinculoRN;
        if (ano() >= 2022)
            w = covidDe2022(w);
        return w;
    }
    case TypeFiltrosPadraoRec::TpEmendaIndividualRec:
        return QStringLiteral(" ({T}.compfr_stn = '3110') ");
    case TypeFiltrosPadraoRec::TpEmendaBancadaRec:
        return QStringLiteral(" ({T}.compfr_stn = '3120') ");
    default:
        return {};
    }
}

// ---------------------------------------------------------------------------------------
// Current-account details.

QString modeloCC(TypeFiltrosPadraoCC valor, const QString &uf, int ano)
{
    const Periodo p = periodo(ano);
    switch (valor) {
    // Only two exercise groups matter here. From 2022, the three sources also need complement
    // '1001'. Earlier, a 111 source with any first digit qualifies, or a 001 source tagged 'ED'.
    case TypeFiltrosPadraoCC::TpEnsino25CC:
        if (p == Periodo::De2022)
            return QStringLiteral(" ((({T}.FONTE_STN LIKE '_.500%') OR ({T}.FONTE_STN LIKE '_.502%') OR ({T}.FONTE_STN "
                                  "LIKE '_.503%')) AND {T}.COMPFR_STN = '1001') ");
        return QStringLiteral(" (({T}.FONTE_STN LIKE '_.111%') OR ({T}.FONTE_STN LIKE '_.001%' AND {T}.TIPO_MSC = 'ED'))");
    // From 2022 the list has eleven patterns, and before that ten. fontes is called without inner
    // parentheses and the whole list is wrapped once, giving "({T}.FONTE_STN LIKE '_.550%' OR … )
    // ".
    case TypeFiltrosPadraoCC::TpEnsino100CC:
        if (p == Periodo::De2022)
            return u'('
                   + fontes({"_.550%", "_.551%", "_.552%", "_.553%", "_.569%", "_.570%", "_.571%", "_.572%", "_.574%",
                             "_.573%", "_.599%"},
                            false, "{T}")
                   + QStringLiteral(") ");
        return u'('
               + fontes({"_.120%", "_.121%", "_.122%", "_.123%", "_.124%", "_.125%", "_.130%", "_.140%", "_.150%", "_.190%"},
                        false, "{T}")
               + QStringLiteral(") ");
    case TypeFiltrosPadraoCC::TpFundeb60CC:
        if (p == Periodo::De2022)
            return QStringLiteral("({T}.FONTE_STN LIKE '_.54%' AND {T}.COMPFR_STN = '1070')  ");
        if (p == Periodo::Em2021)
            return u'(' + fontes({"_.112%", "_.114%", "_.116.0060%", "_.117.0060%", "_.118%", "_.129.0060%"}, true, "{T}")
                   + QStringLiteral(" ) ");
        return u'(' + fontes({"_.112%", "_.114%", "_.116.0060%", "_.117.0060%"}, true, "{T}") + QStringLiteral(") ");
    // COALESCE turns a missing complement into 0. From 2022, a '_.54' row with COMPFR_STN null or
    // 1071 therefore counts here, and only 1070 goes to TpFundeb60CC. That test needs no COALESCE,
    // because a null never equals 1070. In 2021, the 119 and 129.0040 sources join the four used
    // in earlier years.
    case TypeFiltrosPadraoCC::TpFundeb40CC:
        if (p == Periodo::De2022)
            return QStringLiteral("({T}.FONTE_STN LIKE '_.54%' AND COALESCE({T}.COMPFR_STN,0) <> 1070) ");
        if (p == Periodo::Em2021)
            return QStringLiteral(" (")
                   + fontes({"_.113%", "_.115%", "_.116.0040%", "_.117.0040%", "_.119%", "_.129.0040%"}, true, "{T}")
                   + QStringLiteral(" ) ");
        return QStringLiteral(" (") + fontes({"_.113%", "_.115%", "_.116.0040%", "_.117.0040%"}, true, "{T}")
               + QStringLiteral(") ");
    // The state alone picks the text, through an else-if chain, with no alias condition as in the
    // revenue filter. States other than MT, RS, SP and RN use the plain vincodigo test.
    case TypeFiltrosPadraoCC::TpCovid19CC: {
        QString w;
        if (uf == u"MT")
            w = QStringLiteral("({T}.FONRO in (72000,73000,74000,75000,76000,77000,80000))");
        else if (uf == u"RS")
            w = QStringLiteral("({T}.FONRO in (3140,3150,3160))");
        else if (uf == u"SP")
            w = QStringLiteral("((exists (select z.vingrupo from vincodigo z where z.vingrupo = {T}.vingrupo and "
                               "z.vincodigo = {T}.vincodigo and upper(filtropadrao) = 'COVID19')) OR ({T}.VINGRUPO = "
                               "'312'))");
        else if (uf == u"RN")
            w = QStringLiteral("((exists (select z.vingrupo from vincodigo z where z.vingrupo = {T}.vingrupo and "
                               "z.vincodigo = {T}.vincodigo and upper(filtropadrao) = 'COVID19')) OR ({T}.FONCODIGO = "
                               "'919'))");
        else
            w = QStringLiteral("(exists (select z.vingrupo from vincodigo z where z.vingrupo = {T}.vingrupo and "
                               "z.vincodigo = {T}.vincodigo and upper(filtropadrao) = 'COVID19'))");
        return p == Periodo::De2022 ? covidDe2022(w) : w;
    }
    case TypeFiltrosPadraoCC::TpSaude15CC:
        if (p == Periodo::De2022)
            // The three sources are grouped before the complement test, as in the expense
            // and education filters: a 1.500 row of another complement is not health.
            return QStringLiteral("((({T}.FONTE_STN LIKE '1.500%') OR ({T}.FONTE_STN LIKE '1.502%') OR ({T}.FONTE_STN "
                                  "LIKE '1.503%')) AND COALESCE({T}.COMPFR_STN,0) = 1002)");
        // Before 2020 the first source digit is a wildcard, and in 2020 and 2021 it is fixed to 1.
        // A '2.211' row therefore qualifies in 2019 but not in 2020 or 2021.
        if (p == Periodo::Ate2019)
            return QStringLiteral(
                " (({T}.fonte_stn like '_.211%') or ({T}.fonte_stn like '_.001%' and {T}.tipo_msc = 'SD')) ");
        return QStringLiteral(" (({T}.fonte_stn like '1.211%') or ({T}.fonte_stn like '1.001%' and {T}.tipo_msc = 'SD')) ");
    case TypeFiltrosPadraoCC::TpSaude100CC: {
        if (p == Periodo::De2022)
            return QStringLiteral(
                " (({T}.fonte_stn like '_.622%') or   ({T}.fonte_stn like '_.621%') or   ({T}.fonte_stn like '_.600%') "
                "or   ({T}.fonte_stn like '_.601%') or   ({T}.fonte_stn like '_.631%') or   ({T}.fonte_stn like "
                "'_.632%') or   ({T}.fonte_stn like '_.633%') or   ({T}.fonte_stn like '_.634%') or   ({T}.fonte_stn "
                "like '_.635%') or   ({T}.fonte_stn like '_.659%') or   ({T}.fonte_stn like '_.707%') or   "
                "((({T}.fonte_stn like '2.500%') OR ({T}.fonte_stn like '2.502%')  OR ({T}.fonte_stn like '2.503%')) "
                "and coalesce({T}.COMPFR_STN, '0') = '1002') ) ");
        // The text must keep ending in exactly ") ", because the 2020–2021 branch chops those two
        // characters to splice in its extra alternatives.
        const QString nove = QStringLiteral(
            " (({T}.fonte_stn like '_.212%') or ({T}.fonte_stn like '_.213%') or ({T}.fonte_stn like '_.214%') or      "
            "({T}.fonte_stn like '_.215%') or ({T}.fonte_stn like '_.220%') or ({T}.fonte_stn like '_.230%') or      "
            "({T}.fonte_stn like '_.240%') or ({T}.fonte_stn like '_.250%') or ({T}.fonte_stn like '_.290%') ) ");
        if (p == Periodo::Ate2019)
            return nove;
        // 2020 and 2021: further alternatives in place of the closing ") ".
        return nove.chopped(2)
               + QStringLiteral(" OR      ({T}.fonte_stn like '2.211%') or      ({T}.fonte_stn like '_.560%') or      "
                                "({T}.fonte_stn like '2.001%' and coalesce({T}.tipo_msc, 'N') = 'SD') ) ");
    }
    // In '_.50_%' both underscores match any one character, so from 2022 sources 500 to 509 with
    // any first digit qualify. In every exercise a null CONTA excludes the row. A null complement
    // counts as '0' and a null tipo_msc as 'N'.
    case TypeFiltrosPadraoCC::TpNaoVinculadoCC:
        if (p == Periodo::De2022)
            return QStringLiteral(" ({T}.CONTA IS NOT NULL and ({T}.fonte_stn like '_.50_%' OR {T}.fonte_stn like "
                                  "'_.880%')  and coalesce({T}.compfr_stn, '0') = '0') ");
        return QStringLiteral(" ({T}.CONTA IS NOT NULL and ({T}.fonte_stn like '_.001%' OR {T}.fonte_stn like '_.090%' "
                              "OR {T}.fonte_stn like '_.910%') and coalesce({T}.tipo_msc, 'N') = 'N') ");
    default:
        return {};
    }
}

// ---------------------------------------------------------------------------------------
// Expense: a budget part on {T1} and a commitment part on {T2}.

enum class Lado { Orcamento, Empenho };

// One test of an expense part. The commitment part writes the same text through the
// rewriting rules, or its own text where it differs.
struct Peca {
    // This test is used by the budget part, and by the commitment part too unless textoEmpenho is
    // set. It may hold {A} and the {CFPRO}, {FUNCAO12}, {funcao10} and {SUBFUNCAO} markers.
    QString texto;
    // Only TpSaude100 sets it, because its commitment sources differ from its budget sources.
    std::optional<QString> textoEmpenho = std::nullopt;
    bool funcaoPreenchida = false; // FUNCAO IS NOT NULL: the commitment part has the account test instead
};

// The budget reads the classification columns; the commitment its former classification.
QString reescreve(QString texto, Lado lado, const QString &alias)
{
    // The markers are replaced first and {A} last, because several replacements themselves write
    // {A}. Reversing the order would leave "{A}.FUNCAO" in the output. Matching is case-sensitive,
    // so {funcao10} and {FUNCAO12} are separate markers.
    if (lado == Lado::Orcamento) {
        texto.replace(QStringLiteral("{CFPRO}"), QStringLiteral("{A}.CFPRO"))
            .replace(QStringLiteral("{FUNCAO12}"), QStringLiteral("{A}.FUNCAO = '12'"))
            .replace(QStringLiteral("{funcao10}"), QStringLiteral("{A}.funcao = '10'"))
            .replace(QStringLiteral("{SUBFUNCAO}"), QStringLiteral("{A}.SUBFUNCAO"));
    } else {
        // Example: for a CFPRO_ANT such as '12.361.0001', SUBSTRING(… FROM 4 FOR 3) gives '361'.
        // The function tests compare the value's leading characters.
        texto.replace(QStringLiteral("{CFPRO}"), QStringLiteral("{A}.CFPRO_ANT"))
            .replace(QStringLiteral("{FUNCAO12}"), QStringLiteral("{A}.CFPRO_ANT LIKE '12%'"))
            .replace(QStringLiteral("{funcao10}"), QStringLiteral("{A}.CFPRO_ANT LIKE '10%'"))
            .replace(QStringLiteral("{SUBFUNCAO}"), QStringLiteral("SUBSTRING({A}.CFPRO_ANT FROM 4 FOR 3)"));
    }
    return comAlias(texto, QStringLiteral("{A}"), alias);
}

// The account test of the commitment part, on the budget table's account column; with no
// budget alias the column stands unqualified.
QString testeConta(const QString &t1)
{
    // Example: t1 "O" gives "O.BALCO LIKE '3211%'". The commitment part names the budget alias
    // here, even though its other tests use t2.
    return (t1.isEmpty() ? QString() : t1 + u'.') + QStringLiteral("BALCO LIKE '3211%'");
}

QString parteOrcamento(const QList<Peca> &pecas, const QString &t1)
{
    QStringList testes;
    for (const Peca &p : pecas)
        testes << reescreve(p.texto, Lado::Orcamento, t1);
    return QStringLiteral(" (") + testes.join(QStringLiteral(" AND ")) + u')';
}

QString parteEmpenho(const QList<Peca> &pecas, const QString &t1, const QString &t2)
{
    QStringList testes{u'(' + testeConta(t1) + u')'};
    for (const Peca &p : pecas)
        if (!p.funcaoPreenchida)
            testes << reescreve(p.textoEmpenho.value_or(p.texto), Lado::Empenho, t2);
    return QStringLiteral(" (") + testes.join(QStringLiteral(" AND ")) + u')';
}

// Function and kind tests.
const QString kFuncaoInfantil =
    QStringLiteral("({CFPRO} LIKE '12.365%' OR {CFPRO} LIKE '12.367%' or {CFPRO} LIKE '12.368%' or {CFPRO} LIKE "
                   "'12.122%' or {CFPRO} LIKE '12.272%')");
// The kind tests name {A}.TIPO_VOVERER directly rather than through a marker, so each part reads
// that column from its own table.
const QString kTipoCreche = QStringLiteral("({A}.TIPO_VOVERER IN ('CR'))");
const QString kTipoPreEscola = QStringLiteral("({A}.TIPO_VOVERER IN ('PE'))");
// Subfunctions 361 and 366 count for any kind. 367, 368, 122 and 272 count only with TIPO_VOVERER
// 'EF', which keeps them apart from the creche and pre-school pieces.
const QString kFuncaoFundamental =
    QStringLiteral("({CFPRO} LIKE '12.361%' OR {CFPRO} LIKE '12.366%' OR (({CFPRO} LIKE '12.367%' OR {CFPRO} LIKE "
                   "'12.368%' OR {CFPRO} LIKE '12.122%' OR {CFPRO} LIKE '12.272%') AND {A}.TIPO_VOVERER = 'EF'))");
const QString kFuncaoSaude = QStringLiteral("({funcao10})");
// This piece leads the unlinked and amendment filters. Because its flag is set, parteEmpenho
// leaves it out.
const Peca kFuncaoPreenchida{QStringLiteral("({A}.FUNCAO IS NOT NULL)"), std::nullopt, true};

// Source tests by exercise.
QString fonteEnsinoProprio(Periodo p)
{
    // In 2020 and 2021 the 111 source must start with 1. Ate2019 breaks out of the switch to the
    // wildcard form below, so a '2.111' row counts up to 2019 but not in 2020 or 2021.
    switch (p) {
    case Periodo::De2022:
        return QStringLiteral("((({A}.FONTE_STN LIKE '_.500%') OR ({A}.FONTE_STN LIKE '_.502%') OR ({A}.FONTE_STN LIKE "
                              "'_.503%')) AND COALESCE({A}.COMPFR_STN,0) = 1001)");
    case Periodo::Em2021:
    case Periodo::Em2020:
        return QStringLiteral("(({A}.FONTE_STN LIKE '1.111%') OR ({A}.FONTE_STN LIKE '_.001%' AND {A}.TIPO_MSC = 'ED'))");
    case Periodo::Ate2019:
        break;
    }
    return QStringLiteral("(({A}.FONTE_STN LIKE '_.111%') OR ({A}.FONTE_STN LIKE '_.001%' AND {A}.TIPO_MSC = 'ED'))");
}

QString fonteFundeb60(Periodo p)
{
    if (p == Periodo::De2022)
        return QStringLiteral("({A}.FONTE_STN LIKE '_.54%' AND COALESCE({A}.COMPFR_STN,0) = 1070)");
    if (p == Periodo::Em2021)
        return u'(' + fontes({"_.112%", "_.114%", "_.116.0060%", "_.117.0060%", "_.118%", "_.129.0060%"}, true) + u')';
    return u'(' + fontes({"_.112%", "_.114%", "_.116.0060%", "_.117.0060%"}, true) + u')';
}

// From 2022, fundamental widens the complement test. The EF filter takes any complement except
// 1070, null included, while creche and pre-school take only 0 or null. Example: COMPFR_STN 1075
// counts for TpFundeb40EF but not for TpFundeb40EICreche.
QString fonteFundeb40(Periodo p, bool fundamental)
{
    if (p == Periodo::De2022)
        return fundamental ? QStringLiteral("({A}.FONTE_STN LIKE '_.54%' AND COALESCE({A}.COMPFR_STN,0) <> 1070)")
                           : QStringLiteral("({A}.FONTE_STN LIKE '_.54%' AND COALESCE({A}.COMPFR_STN,0) = 0)");
    if (p == Periodo::Em2021)
        return u'(' + fontes({"_.113%", "_.115%", "_.116.0040%", "_.117.0040%", "_.119%", "_.129.0040%"}, true) + u')';
    return u'(' + fontes({"_.113%", "_.115%", "_.116.0040%", "_.117.0040%"}, true) + u')';
}

QString fonteSaude15(Periodo p)
{
    switch (p) {
    case Periodo::De2022:
        return QStringLiteral("((({A}.FONTE_STN LIKE '1.500%') OR ({A}.FONTE_STN LIKE '1.502%') OR ({A}.FONTE_STN LIKE "
                              "'1.503%')) AND COALESCE({A}.COMPFR_STN,0) = 1002)");
    case Periodo::Em2021:
    case Periodo::Em2020:
        return QStringLiteral("(({A}.FONTE_STN LIKE '1.211%') OR ({A}.FONTE_STN LIKE '1.001%' AND {A}.tipo_msc = 'SD'))");
    case Periodo::Ate2019:
        break;
    }
    return QStringLiteral("(({A}.FONTE_STN LIKE '_.211%') OR ({A}.FONTE_STN LIKE '_.001%' AND {A}.tipo_msc = 'SD'))");
}

// The health sources of linked resources; the commitment part has its own variant, kept as
// it has always been written.
QString fonteSaude100(Periodo p, Lado lado)
{
    // From 2022 the budget pairs _.500 and _.502 with complement 0, and 2.500 and 2.502 with 1002.
    // The commitment adds _.503 to both groups and tests _.502 with any first digit in the second
    // group. In 2020 and 2021 only the budget accepts _.560. Before 2020 both parts use the nine
    // sources alone.
    const bool empenho = lado == Lado::Empenho;
    const QString nove =
        fontes({"_.212%", "_.213%", "_.214%", "_.215%", "_.220%", "_.230%", "_.240%", "_.250%", "_.290%"}, true);
    switch (p) {
    case Periodo::De2022:
        return u'('
               + fontes({"_.600%", "_.601%", "_.602%", "_.603%", "_.621%", "_.622%", "_.631%", "_.632%", "_.633%", "_.634%",
                         "_.635%", "_.636%", "_.659%", "_.707%", "_.604%"},
                        true)
               + QStringLiteral(" OR ((")
               + (empenho ? fontes({"_.500%", "_.502%", "_.503%"}, true) : fontes({"_.500%", "_.502%"}, true))
               + QStringLiteral(") AND COALESCE({A}.COMPFR_STN,0) = 0) OR ((")
               + (empenho ? fontes({"2.500%", "_.502%", "_.503%"}, true) : fontes({"2.500%", "2.502%"}, true))
               + QStringLiteral(") AND COALESCE({A}.COMPFR_STN,0) = 1002))");
    case Periodo::Em2021:
    case Periodo::Em2020:
        return u'(' + nove + QStringLiteral(" OR ({A}.FONTE_STN LIKE '_.001%' AND COALESCE({A}.tipo_msc,'N') = 'N') OR ")
               + fontes({"2.211%"}, true) + (empenho ? QString() : QStringLiteral(" OR ") + fontes({"_.560%"}, true))
               + QStringLiteral(" OR ({A}.FONTE_STN LIKE '2.001%' AND COALESCE({A}.tipo_msc,'N') = 'SD'))");
    case Periodo::Ate2019:
        break;
    }
    return u'(' + nove + u')';
}

QString fonteNaoVinculado(Periodo p)
{
    if (p == Periodo::De2022)
        return QStringLiteral("(({A}.FONTE_STN LIKE '_.50_%' OR {A}.FONTE_STN LIKE '_.880%') AND "
                              "COALESCE({A}.compfr_stn,'0') = '0')");
    return QStringLiteral("(({A}.FONTE_STN LIKE '_.001%' OR {A}.FONTE_STN LIKE '_.090%' OR {A}.FONTE_STN LIKE "
                          "'_.910%') AND COALESCE({A}.tipo_msc,'N') = 'N')");
}

// The eleven linked-education sources before 2022, without parentheses.
QString fontesEnsinoVinculadoAte2021()
{
    // Unlike the ten current-account patterns of TpEnsino100CC, this list also has _.272. Callers
    // supply the enclosing parentheses.
    return fontes(
        {"_.120%", "_.121%", "_.122%", "_.272%", "_.123%", "_.124%", "_.125%", "_.130%", "_.140%", "_.150%", "_.190%"},
        false);
}

// Linked education, written whole. {CONTA} opens the commitment part up to 2020.
QString modeloEnsino100(Periodo p)
{
    // demais must stay last. Its final parenthesis closes the one that infantil opens, so the two
    // branches using them balance only as infantil, then sources, then demais.
    const QString demais =
        QStringLiteral(" OR ({FUNCAO12} AND {SUBFUNCAO} IN ('362','363','364')) OR ({FUNCAO12} AND {SUBFUNCAO} IN "
                       "('122','272','306') AND {A}.TIPO_VOVERER IN ('EM', 'ES', 'EP'))) ");
    const QString infantil = QStringLiteral(" ({FUNCAO12} AND {SUBFUNCAO} IN ('365','367','368','122','272','306') AND "
                                            "{A}.TIPO_VOVERER IN ('CR', 'PE', 'EF') AND (");
    switch (p) {
    case Periodo::De2022:
        return infantil
               + fontes({"_.550%", "_.551%", "_.552%", "_.553%", "_.569%", "_.570%", "_.571%", "_.572%", "_.573%", "_.574%",
                         "_.575%", "_.576%", "_.599%"},
                        false)
               + QStringLiteral(" OR ((") + fontes({"_.500%", "_.502%", "_.503%"}, true)
               + QStringLiteral(") AND COALESCE({A}.COMPFR_STN,0) = 0))") + demais;
    case Periodo::Em2021:
        return infantil + fontesEnsinoVinculadoAte2021()
               + QStringLiteral(" OR ({A}.FONTE_STN LIKE '_.001%' AND COALESCE({A}.TIPO_MSC,'N') = 'N'))") + demais;
    case Periodo::Em2020:
        return QStringLiteral(" ({CONTA}{FUNCAO12} AND (") + fontesEnsinoVinculadoAte2021()
               + QStringLiteral(") OR ({FUNCAO12} AND {SUBFUNCAO} NOT IN ('361','365','366','367','368','122','272') "
                                "AND ({A}.FONTE_STN LIKE '1.111%') OR ({A}.FONTE_STN LIKE '1.001%' AND {A}.TIPO_MSC = "
                                "'ED')) ) ");
    case Periodo::Ate2019:
        break;
    }
    return QStringLiteral(" ({CONTA}{FUNCAO12} AND (") + fontesEnsinoVinculadoAte2021() + QStringLiteral(")) ");
}

// COVID-19 expense: one text by state and by the aliases given; no exercise dependence.
QString modeloCovidDespesa(const QString &uf, bool t1, bool t2)
{
    if (!t1 && !t2)
        return {};
    if (uf == u"MT") {
        if (t1 && t2)
            return QStringLiteral(
                "((coalesce({T2}.FONRO,{T1}.FONRO) IN (72000,73000,74000,75000,76000)) or "
                "(coalesce({T2}.FONRO,{T1}.FONRO) IN (77000,80000) and exists(select first 1 xf.fonro from fonro xf "
                "where xf.fonro = coalesce({T2}.FONRO,{T1}.FONRO) and xf.filtropadrao = 'COVID19')))");
        if (t2)
            return QStringLiteral(
                "(({T2}.FONRO IN (72000,73000,74000,75000,76000))  or ({T2}.FONRO IN (77000,80000) and exists(select "
                "first 1 xf.fonro from fonro xf where xf.fonro = {T2}.FONRO and xf.filtropadrao = 'COVID19')) OR "
                "(exists(select zX.evgrupo from evcodigo zX where zX.evgrupo = {T2}.evgrupo and zX.evcodigo = "
                "{T2}.evcodigo and upper(zX.filtropadrao) = 'COVID19'))) ");
        return QStringLiteral("(({T1}.FONRO IN (72000,73000,74000,75000,76000)) OR ({T1}.FONRO IN (77000,80000) and "
                              "exists (select first 1 xf.fonro from fonro xf where xf.fonro = {T1}.FONRO and "
                              "xf.filtropadrao = 'COVID19')) )");
    }
    if (uf == u"RS") {
        if (t1 && t2)
            return QStringLiteral("((coalesce({T2}.FONRO,{T1}.FONRO) IN (3140,3150,3160)) or (exists(select z.evgrupo "
                                  "from evcodigo z where z.evgrupo = {T2}.evgrupo and z.evcodigo = {T2}.evcodigo and "
                                  "upper(z.filtropadrao) = 'COVID19' and upper(z.filtropadrao) = 'COVID19')) )");
        if (t2)
            return QStringLiteral("({T2}.FONRO IN (3140,3150,3160) )");
        return QStringLiteral("({T1}.FONRO IN (3140,3150,3160) )");
    }
    // vinculo leaves its outer parenthesis open and evento closes it. The two are therefore valid
    // only in this order, with the state alternative between them.
    if (t2) {
        const QString vinculo = QStringLiteral(
            " ((exists (select z.vingrupo from vincodigo z where z.vingrupo = {T2}.vingrupo and z.vincodigo = "
            "{T2}.vincodigo and upper(filtropadrao) = 'COVID19')) ");
        const QString evento =
            QStringLiteral("(exists (select z.evgrupo from evcodigo z where z.evgrupo = {T2}.evgrupo and z.evcodigo = "
                           "{T2}.evcodigo and upper(z.filtropadrao) = 'COVID19'))) ");
        if (uf == u"SP")
            return vinculo + QStringLiteral("OR ({T2}.vingrupo = '312') OR ") + evento;
        if (uf == u"RN")
            return vinculo + QStringLiteral("OR ({T2}.foncodigo = '919') or ") + evento;
        return vinculo + QStringLiteral("or ") + evento;
    }
    // The revenue texts, on the budget table.
    const QString &receita = uf == u"SP" ? kCovidVinculoSP : uf == u"RN" ? kCovidVinculoRN : kCovidVinculo;
    return comAlias(receita, QStringLiteral("{T}"), QStringLiteral("{T1}"));
}

QString filtroDespesa(TypeFiltrosPadrao valor, const QString &t1, const QString &t2, const QString &uf,
                      const std::function<int()> &ano)
{
    using V = TypeFiltrosPadrao;
    // This case is handled before the empty-alias check and without reading the exercise, because
    // modeloCovidDespesa covers the no-alias case itself. {T1} and {T2} are distinct markers, so
    // the two replacements cannot interfere.
    if (valor == V::TpCovid19) {
        QString texto = modeloCovidDespesa(uf, !t1.isEmpty(), !t2.isEmpty());
        return comAlias(comAlias(texto, QStringLiteral("{T1}"), t1), QStringLiteral("{T2}"), t2);
    }
    // Returns before ano() is called, so a filter with no tables never reads the exercise.
    if (t1.isEmpty() && t2.isEmpty())
        return {};
    const Periodo p = periodo(ano());

    if (valor == V::TpEnsino100) {
        const QString modelo = modeloEnsino100(p);
        QStringList partes;
        if (!t1.isEmpty())
            partes << reescreve(comAlias(modelo, QStringLiteral("{CONTA}"), {}), Lado::Orcamento, t1);
        // The budget part above drops {CONTA}. The commitment part puts the account test and " AND
        // " in its place. Up to 2019, t1 "O" and t2 "E" give " (O.BALCO LIKE '3211%' AND
        // E.CFPRO_ANT LIKE '12%' AND (E.FONTE_STN …)) ". From 2021 the templates have no {CONTA},
        // so this replacement changes nothing.
        if (!t2.isEmpty())
            partes << reescreve(comAlias(modelo, QStringLiteral("{CONTA}"), testeConta(t1) + QStringLiteral(" AND ")),
                                Lado::Empenho, t2);
        return partes.join(QStringLiteral(" OR "));
    }

    // Worked trace for TpSaude15 in 2023 with t1 "O" and t2 "E". The budget part is " ((O.funcao =
    // '10') AND (((O.FONTE_STN LIKE '1.500%') … = 1002))". The commitment part is " ((O.BALCO LIKE
    // '3211%') AND (E.CFPRO_ANT LIKE '10%') AND (((E.FONTE_STN LIKE '1.500%') … = 1002))". The two
    // are joined by " OR ".
    QList<Peca> pecas;
    switch (valor) {
    case V::TpEnsino25EICreche:
        pecas = {{kFuncaoInfantil}, {kTipoCreche}, {fonteEnsinoProprio(p)}};
        break;
    case V::TpEnsino25EIPreEscola:
        pecas = {{kFuncaoInfantil}, {kTipoPreEscola}, {fonteEnsinoProprio(p)}};
        break;
    case V::TpEnsino25EF:
        pecas = {{kFuncaoFundamental}, {fonteEnsinoProprio(p)}};
        break;
    case V::TpFundeb60EICreche:
        pecas = {{kFuncaoInfantil}, {kTipoCreche}, {fonteFundeb60(p)}};
        break;
    case V::TpFundeb60EIPreEscola:
        pecas = {{kFuncaoInfantil}, {kTipoPreEscola}, {fonteFundeb60(p)}};
        break;
    case V::TpFundeb60EF:
        pecas = {{kFuncaoFundamental}, {fonteFundeb60(p)}};
        break;
    case V::TpFundeb40EICreche:
        pecas = {{kFuncaoInfantil}, {kTipoCreche}, {fonteFundeb40(p, false)}};
        break;
    case V::TpFundeb40EIPreEscola:
        pecas = {{kFuncaoInfantil}, {kTipoPreEscola}, {fonteFundeb40(p, false)}};
        break;
    case V::TpFundeb40EF:
        pecas = {{kFuncaoFundamental}, {fonteFundeb40(p, true)}};
        break;
    case V::TpSaude15:
        pecas = {{kFuncaoSaude}, {fonteSaude15(p)}};
        break;
    case V::TpSaude100:
        // The second piece carries separate budget and commitment texts, and it is the only piece
        // that sets textoEmpenho.
        pecas = {{kFuncaoSaude}, {fonteSaude100(p, Lado::Orcamento), fonteSaude100(p, Lado::Empenho)}};
        break;
    case V::TpNaoVinculado:
        pecas = {kFuncaoPreenchida, {fonteNaoVinculado(p)}};
        break;
    case V::TpEmendaIndividual:
        pecas = {kFuncaoPreenchida, {QStringLiteral("({A}.compfr_stn = '3110')")}};
        break;
    case V::TpEmendaBancada:
        pecas = {kFuncaoPreenchida, {QStringLiteral("({A}.compfr_stn = '3120')")}};
        break;
    default:
        return {};
    }
    QStringList partes;
    // When only one alias is given, only that part is produced. With t1 empty, testeConta still
    // writes an unqualified BALCO test in the commitment part.
    if (!t1.isEmpty())
        partes << parteOrcamento(pecas, t1);
    if (!t2.isEmpty())
        partes << parteEmpenho(pecas, t1, t2);
    return partes.join(QStringLiteral(" OR "));
}

// Combine mode: the filters of the ticked items of a check list, or of the given values,
// joined by " OR ". Positions or values without a caption (the modes, anything beyond the
// enumeration) contribute nothing, and neither do blank filters.
template<typename Enum, typename Filtro>
QString combina(IPCASPComponente *componente, const Filtro &filtro)
{
    QList<int> valores;
    // A check list takes precedence over an integer list. The integer list is read only for
    // expense filters. Any other component, or a null one, gives no values and an empty result.
    if (auto *caixa = dynamic_cast<IPCASPCheckListBox *>(componente)) {
        for (int i = 0; i < caixa->Count(); ++i)
            if (caixa->Checked(i))
                valores << i;
    } else if constexpr (std::is_same_v<Enum, TypeFiltrosPadrao>) {
        if (auto *inteiros = dynamic_cast<IPCASPListaInteiros *>(componente))
            valores = inteiros->Inteiros();
    }
    QStringList filtros;
    for (int v : valores) {
        // Positions and integers are both taken as enumeration values, so a ticked position only
        // means the intended value while the box was filled by lista.
        if (ToString(Enum(v)).isEmpty())
            continue;
        const QString f = filtro(Enum(v));
        // Blank filters are skipped, so the join never holds an empty alternative. A value given
        // twice still adds its filter twice.
        if (!f.trimmed().isEmpty())
            filtros << f;
    }
    return filtros.join(QStringLiteral(" OR "));
}

// List mode: the captions in enumeration order, as far as they go.
template<typename Enum>
void lista(IPCASPComponente *componente, Enum ultimo)
{
    // Components that are not check lists are left untouched. combina reads box position i as
    // value i, which holds only while no caption before the last filled one is empty, because
    // empty captions are skipped here.
    auto *caixa = dynamic_cast<IPCASPCheckListBox *>(componente);
    if (!caixa)
        return;
    caixa->Clear();
    for (int v = 0; v <= int(ultimo); ++v) {
        const QString legenda = ToString(Enum(v));
        if (!legenda.isEmpty())
            caixa->Add(legenda);
    }
}

} // namespace

QString TPCASP::GetFiltrosPadraoReceita(const QString &TabelaReceitaOrc, TypeFiltrosPadraoRec Retorno,
                                        IPCASPComponente *Componente) const
{
    const QString t = apelido(TabelaReceitaOrc);
    const auto filtro = [&](TypeFiltrosPadraoRec valor) {
        return comAlias(modeloReceita(valor, !t.isEmpty(), FEstado, [this] { return ano(); }), QStringLiteral("{T}"), t);
    };
    switch (Retorno) {
    case TypeFiltrosPadraoRec::TpListaRec:
        lista(Componente, TypeFiltrosPadraoRec::TpListaRec);
        return {};
    case TypeFiltrosPadraoRec::TpIndiceComponenteRec:
        return embrulha(combina<TypeFiltrosPadraoRec>(Componente, filtro));
    default:
        // Example: TpEmendaIndividualRec with alias "R" gives "( (R.compfr_stn = '3110') )". The
        // template's own spaces stay inside the parentheses added by embrulha.
        return embrulha(filtro(Retorno));
    }
}

QString TPCASP::GetFiltrosPadraoCC(const QString &TabelaDesconDetalhe, TypeFiltrosPadraoCC Retorno,
                                   IPCASPComponente *Componente) const
{
    const QString t = apelido(TabelaDesconDetalhe);
    const auto filtro = [&](TypeFiltrosPadraoCC valor) {
        // Unlike the revenue lambda, this calls ano() for every value, even for templates that
        // ignore the exercise.
        return comAlias(modeloCC(valor, FEstado, ano()), QStringLiteral("{T}"), t);
    };
    switch (Retorno) {
    case TypeFiltrosPadraoCC::TpListaCC:
        lista(Componente, TypeFiltrosPadraoCC::TpListaCC);
        return {};
    case TypeFiltrosPadraoCC::TpIndiceComponenteCC:
        return embrulha(combina<TypeFiltrosPadraoCC>(Componente, filtro));
    default:
        return embrulha(filtro(Retorno));
    }
}

QString TPCASP::GetFiltrosPadraoDespesa(const QString &TabelaDespesaOrc, const QString &TabelaDespesaEmpenho,
                                        TypeFiltrosPadrao Retorno, IPCASPComponente *Componente) const
{
    // Both aliases are checked up front, so an invalid commitment alias throws even when the
    // budget alias is valid or the chosen mode builds no filter.
    const QString t1 = apelido(TabelaDespesaOrc);
    const QString t2 = apelido(TabelaDespesaEmpenho);
    const auto filtro = [&](TypeFiltrosPadrao valor) {
        return filtroDespesa(valor, t1, t2, FEstado, [this] { return ano(); });
    };
    switch (Retorno) {
    case TypeFiltrosPadrao::TpLista:
        lista(Componente, TypeFiltrosPadrao::TpLista);
        return {};
    case TypeFiltrosPadrao::TpIndiceComponente:
        return embrulha(combina<TypeFiltrosPadrao>(Componente, filtro));
    default:
        return embrulha(filtro(Retorno));
    }
}

} // namespace pcasp
