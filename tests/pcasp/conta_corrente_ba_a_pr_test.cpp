// Current-account column lists of the BA, MT, PA, PB, PE, PI and PR plans, checked by hand
// against the plans' tables.
#include "listas_test_util.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace listas;
using namespace Qt::StringLiterals;

namespace {

// Expected pieces of the lists. Comparisons go through normalised, so spacing after commas does
// not matter.
const QString kISF = u"COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"_s;
// The nature code joined to the subdivision, with '00' when the subdivision is null, under the
// alias CDCATEC.
const QString kNature = u"CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00') AS CDCATEC"_s;
const QString kSource = u"CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO"_s;
const QString kProgramme = u"CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV"_s;
const QString kEarmark = u"CONDIA_TCE.FONGRUPO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO"_s;

// Returns the text of ask's answer for a plan and year given as UTF-16 literals.
QString list(const char16_t *plan, const char16_t *year, int kind, const char16_t *mode)
{
    return ask(QString::fromUtf16(plan), QString::fromUtf16(year), kind, mode).text();
}

} // namespace

TEST(ColumnListsMT, TheExerciseText2015HasATableOfItsOwn)
{
    const QString kind7 = u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, "_s + kSource
                          + u", CONDIA_TCE.GRUPO_DES, CONDIA_TCE.MES, CONDIA_TCE.EXERC_COMPET"_s;
    // In MT only the exact string "2015" selects its own table. There, kind 10 is the same list as
    // kind 7.
    EXPECT_EQ(normalised(list(u"MT", u"2015", 10, u"S")), normalised(kind7));
    EXPECT_EQ(list(u"MT", u"2015", 10, u"S"), list(u"MT", u"2015", 7, u"S"));
    const QString allocation = u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, "_s + kProgramme + u", "_s + kNature
                               + u", "_s + kSource + u", CONDIA_TCE.DECRETO_TIPOALT"_s;
    const QString fundedDebt = u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODDIVIDA_FUNDADA, CONDIA_TCE.PROCESSO"_s;
    // Other years, a non-numeric string and "2015" with a trailing space all fall to the main
    // table. MT therefore does not throw on a bad year.
    for (const char16_t *year : {u"2014", u"2016", u"não é ano", u"2015 "}) {
        EXPECT_EQ(normalised(list(u"MT", year, 10, u"S")), normalised(allocation));
        EXPECT_EQ(normalised(list(u"MT", year, 28, u"S")), normalised(fundedDebt));
    }
    // Kind 28 has no entry in the 2015 table.
    EXPECT_TRUE(ask(u"MT"_s, u"2015"_s, 28, u"S").isEmpty());
    // The names list gives SUBDESDOBRO its own entry, although the select list folds it into
    // CDCATEC.
    EXPECT_EQ(names(ask(u"MT"_s, u"2016"_s, 10, u"A")),
              (QStringList{u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"CDFUNCAO"_s, u"CDSUBFUNCAO"_s, u"CDPROGRAMA"_s,
                           u"CDPROJATIV"_s, u"CDCATEC"_s, u"SUBDESDOBRO"_s, u"FONINDUSO"_s, u"FONGRUPO"_s, u"FONCODIGO"_s,
                           u"FONRO"_s, u"DECRETO_TIPOALT"_s}));
    // In 2015 the creditor kinds select the identification alone but name both columns.
    EXPECT_EQ(normalised(list(u"MT", u"2015", 3, u"S")), u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.FORN_IDENT"_s);
    EXPECT_EQ(names(ask(u"MT"_s, u"2015"_s, 3, u"A")), (QStringList{u"UG"_s, u"BALCO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s}));
}

TEST(ColumnListsMT, KindsTheMainTableDoesNotHold)
{
    // These kinds, including -1, have no list in any mode. Kind 83 does have one.
    for (int kind : {35, 36, 38, 39, 45, 46, 51, 52, 53, 54, 67, 84, 99, -1})
        for (const char16_t *mode : {u"A", u"S", u"G"})
            EXPECT_TRUE(ask(u"MT"_s, u"2016"_s, kind, mode).isEmpty()) << kind;
    EXPECT_FALSE(ask(u"MT"_s, u"2016"_s, 83, u"S").isEmpty());
    // Unqualified bodies in kind 6, and the departures of the names lists.
    EXPECT_TRUE(list(u"MT", u"2016", 6, u"S").contains(u", ORGAORECEBEDOR, ORGAOCONCESSOR, "_s));
    EXPECT_EQ(names(ask(u"MT"_s, u"2016"_s, 15, u"A")), (QStringList{u"UG"_s, u"BALCO"_s, u"GRUPO_PAT"_s, u"CHAPA_PAT"_s}));
    EXPECT_EQ(names(ask(u"MT"_s, u"2016"_s, 64, u"A")),
              (QStringList{u"UG"_s, u"BALCO"_s, u"CDCATEC"_s, u"DIVIDACONSOLIDADA"_s}));
    // Kind 82 selects FONRO but does not name it.
    EXPECT_FALSE(names(ask(u"MT"_s, u"2016"_s, 82, u"A")).contains(u"FONRO"_s));
    EXPECT_TRUE(list(u"MT", u"2016", 82, u"S").contains(u"CONDIA_TCE.FONRO"_s));
    // In kind 24 the nature expression appears without an alias.
    EXPECT_TRUE(
        list(u"MT", u"2016", 24, u"S").contains(u"CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00'), "_s));
    // Kind 47 coalesces FONINDUSO to 0 and restores its name with an alias.
    EXPECT_EQ(normalised(list(u"MT", u"2016", 47, u"S")),
              normalised(u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.FONINDUSO, 0) AS FONINDUSO, "
                         u"CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO"_s));
}

TEST(ColumnListsBA, TwoNumberingsAndThreeListsOfKindEight)
{
    const QString surplus = u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, "_s + kISF + u" AS ISF"_s;
    // BA numbers its kinds differently from 2016. The surplus list is kind 0 up to 2015 and kind 1
    // from 2016, in both S and A, and kind 0 is then empty.
    EXPECT_EQ(normalised(list(u"BA", u"2015", 0, u"S")), normalised(surplus));
    EXPECT_TRUE(ask(u"BA"_s, u"2016"_s, 0, u"S").isEmpty());
    EXPECT_EQ(ask(u"BA"_s, u"2016"_s, 1, u"S"), ask(u"BA"_s, u"2015"_s, 0, u"S"));
    EXPECT_EQ(ask(u"BA"_s, u"2016"_s, 1, u"A"), ask(u"BA"_s, u"2015"_s, 0, u"A"));

    const QString allocation =
        u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.UE, "_s
        + kProgramme + u", "_s + kEarmark;
    // Kind 8 differs each year. 2013 adds DATA_XML to the allocation list, 2014 also adds the act
    // columns, and 2016 switches to document columns.
    EXPECT_EQ(normalised(list(u"BA", u"2013", 8, u"S")), normalised(allocation + u", CONDIA_TCE.DATA_XML"_s));
    EXPECT_EQ(normalised(list(u"BA", u"2014", 8, u"S")),
              normalised(allocation + u", CONDIA_TCE.DATA_XML, CONDIA_TCE.NUMEROATO, CONDIA_TCE.TIPOATO"_s));
    EXPECT_EQ(normalised(list(u"BA", u"2016", 8, u"S")),
              normalised(u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.UE, "
                         u"CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC"_s));
    // Up to 2013 only kind 8 differs.
    EXPECT_EQ(ask(u"BA"_s, u"2013"_s, 7, u"S"), ask(u"BA"_s, u"2015"_s, 7, u"S"));
    // Kind 99 is the same in every year tried.
    for (const char16_t *year : {u"2010", u"2014", u"2016", u"2030"})
        EXPECT_EQ(normalised(list(u"BA", year, 99, u"S")), u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.FICHA_DES"_s);
    // From 2016 kind 9 selects the line's own surplus flag.
    EXPECT_EQ(normalised(list(u"BA", u"2016", 9, u"S")),
              u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.FONGRUPO,CONDIA_TCE.ISF"_s);
    // BA reads the year whichever kind is asked, even kind 99, which does not vary, and kind 50.
    for (int kind : {0, 1, 99, 50})
        EXPECT_THROW(ask(u"BA"_s, u"20x6"_s, kind, u"S"), platform::EConvertError) << kind;
}

TEST(ColumnListsPI, KindsTwentyAndTwoChangeWithTheYear)
{
    // The PI kind 20 list of 2022 selects ANO_DOC twice, once after NDOC and once after CODLO.
    const QString s = list(u"PI", u"2022", 20, u"S");
    EXPECT_EQ(normalised(s), normalised(u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, "_s + kISF
                                        + u" AS ISF, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CODLO, "
                                          u"CONDIA_TCE.ANO_DOC, CONDIA_TCE.DATA_XML, CONDIA_TCE.NUMLIQ, "
                                          u"CONDIA_TCE.FORN_IDENT, CONDIA_TCE.IE, CONDIA_TCE.TIPO_RECURSO"_s));
    EXPECT_EQ(s.count(u"CONDIA_TCE.ANO_DOC"_s), 2);
    // The grouping list swaps IE and FORN_IDENT relative to the select list, so it is not the
    // select list without aliases.
    EXPECT_EQ(normalised(list(u"PI", u"2022", 20, u"G")),
              normalised(u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, "_s + kISF
                         + u", CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CODLO, CONDIA_TCE.ANO_DOC, "
                           u"CONDIA_TCE.DATA_XML, CONDIA_TCE.NUMLIQ, CONDIA_TCE.IE, CONDIA_TCE.FORN_IDENT, "
                           u"CONDIA_TCE.TIPO_RECURSO"_s));
    EXPECT_EQ(names(ask(u"PI"_s, u"2022"_s, 20, u"A")),
              (QStringList{u"UG"_s, u"BALCO"_s, u"ISF"_s, u"ANO_DOC"_s, u"DATA_XML"_s, u"NUMLIQ"_s, u"TIPO_RECURSO"_s,
                           u"FORN_IDENT"_s}));
    // TIPO_RECURSO is not in the 2021 list.
    EXPECT_FALSE(list(u"PI", u"2021", 20, u"S").contains(u"TIPO_RECURSO"_s));

    // The 2022 account type is '0' for a BALCO starting with 111110100, and otherwise CONTA_TIPO.
    // In 2023 it remaps types 5 and 6 to 1 and 2.
    const QString type2022 = u"CASE   WHEN SUBSTRING(CONDIA_TCE.BALCO FROM 1 FOR 9) = '111110100' THEN '0'   ELSE "
                             u"CONDIA_TCE.CONTA_TIPO END"_s;
    const QString type2023 = u"CASE     WHEN CONDIA_TCE.CONTA_TIPO = '5' THEN '1'     WHEN CONDIA_TCE.CONTA_TIPO = '6' "
                             u"THEN '2'     ELSE CONDIA_TCE.CONTA_TIPO   END"_s;
    // Builds kind 2 for either type expression. With alias it is the S list, and without alias it
    // is the G list. FONGRUPO is cast and coalesced to 0 in both, but named only in S.
    auto kind2 = [](const QString &type, bool alias) {
        return u"CONDIA_TCE.UG, CONDIA_TCE.FONINDUSO, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, "
               u"CONDIA_TCE.DVAGENCIA, CONDIA_TCE.CONTA_XML, CONDIA_TCE.DVCONTA_XML, CONDIA_TCE.CONTA, "_s
               + type + (alias ? u" AS CONTA_TIPO, "_s : u", "_s) + kISF + (alias ? u" AS ISF"_s : QString())
               + u", CONDIA_TCE.FONRO, CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER)"_s
               + (alias ? u" AS FONGRUPO"_s : QString()) + u", CONDIA_TCE.TIPO_MOV, CONDIA_TCE.IE"_s;
    };
    EXPECT_TRUE(list(u"PI", u"2022", 2, u"S").contains(type2022 + u" AS CONTA_TIPO"_s));
    EXPECT_TRUE(list(u"PI", u"2023", 2, u"S").contains(type2023 + u" AS CONTA_TIPO"_s));
    EXPECT_EQ(normalised(list(u"PI", u"2022", 2, u"S")), normalised(kind2(type2022, true)));
    EXPECT_EQ(normalised(list(u"PI", u"2022", 2, u"G")), normalised(kind2(type2022, false)));
    EXPECT_EQ(normalised(list(u"PI", u"2023", 2, u"G")), normalised(kind2(type2023, false)));
    // Only the kinds that change read the exercise.
    EXPECT_TRUE(ask(u"PI"_s, u"20x2"_s, 1, u"S").isText());
    for (int kind : {2, 15, 16, 20})
        EXPECT_THROW(ask(u"PI"_s, u"20x2"_s, kind, u"S"), platform::EConvertError) << kind;
    // From 2024 kind 0 groups by UG and BALCO only.
    EXPECT_EQ(normalised(list(u"PI", u"2024", 0, u"G")), u"CONDIA_TCE.UG,CONDIA_TCE.BALCO"_s);
}

TEST(ColumnListsPA, NamesListsEndInTheEventColumnsAndKindSevenInTwoEmptyNames)
{
    // The names list of kind 7 ends with two empty names, while its select list has only
    // FORN_IDENT after BALCO.
    EXPECT_EQ(names(ask(u"PA"_s, u"2020"_s, 7, u"A")),
              (QStringList{u"UG"_s, u"BALCO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, QString(), QString()}));
    EXPECT_EQ(normalised(list(u"PA", u"2020", 7, u"S")), u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.FORN_IDENT"_s);
    EXPECT_EQ(names(ask(u"PA"_s, u"2020"_s, 6, u"A")), (QStringList{u"UG"_s, u"BALCO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s}));
    EXPECT_EQ(names(ask(u"PA"_s, u"2020"_s, 9, u"A")), (QStringList{u"UG"_s, u"BALCO"_s, u"FONINDUSO"_s, u"FONGRUPO"_s,
                                                                    u"FONCODIGO"_s, u"ISF"_s, u"EVTCE"_s, u"HISTOTCE"_s}));
    EXPECT_TRUE(ask(u"PA"_s, u"2020"_s, 16, u"S").isEmpty());
    // PA does not read the year for kind 4, so a non-numeric year gives the same list as 2020.
    EXPECT_EQ(ask(u"PA"_s, u"não é ano"_s, 4, u"S"), ask(u"PA"_s, u"2020"_s, 4, u"S"));
}

TEST(ColumnListsPB, KeysThatRunStayAndTheOthersGroupTheSelectedColumns)
{
    // kinds 0 and 1 keep the plan's own key, which the detail statement runs
    EXPECT_EQ(list(u"PB", u"2020", 0, u"G"), u"'Sem conta corrente'"_s);
    EXPECT_EQ(list(u"PB", u"2020", 1, u"G"), kISF);
    // every other key is the select list's items, in every period
    for (const char16_t *year : {u"2016", u"2017", u"2021", u"2022", u"2024"})
        for (int kind = 2; kind <= 10; ++kind)
            EXPECT_EQ(list(u"PB", year, kind, u"G"), pcasp::WithoutAliases(list(u"PB", year, kind, u"S")))
                << QString::fromUtf16(year).toStdString() << " " << kind;
    // An example of the rule: the aliases are stripped and the columns stay in their select-list
    // order.
    EXPECT_EQ(normalised(list(u"PB", u"2020", 2, u"G")),
              u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CODLO,CONDIA_TCE.NDOC"_s);
    // the court's source code, which the plan reads from VINCODIGO, is the line's own
    // earmark group and code under the same name
    EXPECT_EQ(
        normalised(list(u"PB", u"2021", 4, u"S")),
        u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CODRE,CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO AS VINCODIGO_TCE"_s);
    EXPECT_EQ(normalised(list(u"PB", u"2021", 4, u"G")),
              u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CODRE,CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO"_s);
    EXPECT_TRUE(list(u"PB", u"2024", 6, u"S").endsWith(u"CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO AS VINCODIGO_TCE"_s));
    // The substring "VINCODIGO." must not appear in any PB list of these years, in either mode.
    for (const char16_t *year : {u"2016", u"2021", u"2022"})
        for (int kind = 0; kind <= 10; ++kind)
            for (const char16_t *mode : {u"S", u"G"})
                EXPECT_FALSE(list(u"PB", year, kind, mode).contains(u"VINCODIGO."_s)) << kind;
    EXPECT_EQ(list(u"PB", u"2021", 3, u"S"), list(u"PB", u"2022", 3, u"S"));
    EXPECT_EQ(names(ask(u"PB"_s, u"2021"_s, 4, u"A")).last(), u"VINCODIGO_TCE"_s);
    // From 2022 kind 4 uses FONCODIGO where 2021 had the VINGRUPO||VINCODIGO item.
    EXPECT_EQ(names(ask(u"PB"_s, u"2022"_s, 4, u"A")).last(), u"FONCODIGO"_s);
    EXPECT_EQ(normalised(list(u"PB", u"2022", 4, u"S")),
              u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CODRE,CONDIA_TCE.FONCODIGO"_s);
    // The names list of kind 8 goes beyond the columns of its grouping list shown above.
    EXPECT_EQ(names(ask(u"PB"_s, u"2020"_s, 8, u"A")),
              (QStringList{u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"NDOC"_s, u"NUMLIQ"_s, u"ISF"_s}));
    // only kinds 3 and 4 read the exercise
    for (const char16_t *mode : {u"S", u"G"}) {
        EXPECT_TRUE(ask(u"PB"_s, u"20x0"_s, 5, mode).isText());
        EXPECT_THROW(ask(u"PB"_s, u"20x0"_s, 3, mode), platform::EConvertError);
    }
}

TEST(ColumnListsPE, KeysGroupTheSelectedColumnsButTheSourceColumnFrom2021)
{
    // In every year tried, kinds 0 to 6 group by their select list without aliases.
    for (const char16_t *year : {u"2014", u"2015", u"2017", u"2018", u"2020", u"2021", u"2024"})
        for (int kind = 0; kind <= 6; ++kind)
            EXPECT_EQ(list(u"PE", year, kind, u"G"), pcasp::WithoutAliases(list(u"PE", year, kind, u"S")))
                << QString::fromUtf16(year).toStdString() << " " << kind;
    EXPECT_EQ(normalised(list(u"PE", u"2020", 0, u"G")), normalised(u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, "_s + kISF));
    EXPECT_EQ(normalised(list(u"PE", u"2014", 3, u"G")),
              u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CODRE,CONDIA_TCE.VINGRUPO,CONDIA_TCE.VINCODIGO"_s);
    EXPECT_EQ(normalised(list(u"PE", u"2020", 7, u"G")),
              u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.VINGRUPO,CONDIA_TCE.VINCODIGO"_s);
    // kind 7 keeps the plan's key from 2021, the source column itself
    EXPECT_EQ(list(u"PE", u"2021", 7, u"G"), u"(CONDIA_TCE.FONRO)"_s);
    EXPECT_EQ(normalised(list(u"PE", u"2020", 2, u"S")),
              u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CDFUNCAO,CONDIA_TCE.CDSUBFUNCAO,CONDIA_TCE.CDCATEC,"
              u"CONDIA_TCE.VINGRUPO,CONDIA_TCE.VINCODIGO"_s);
    // From 2021 kind 2 selects FONRO in place of VINGRUPO and VINCODIGO.
    EXPECT_EQ(
        normalised(list(u"PE", u"2021", 2, u"S")),
        u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CDFUNCAO,CONDIA_TCE.CDSUBFUNCAO,CONDIA_TCE.CDCATEC,CONDIA_TCE.FONRO"_s);
    // These kinds change with the year and throw on a non-numeric one. Kind 6 does not read the
    // year.
    for (int kind : {2, 3, 4, 5, 7})
        EXPECT_THROW(ask(u"PE"_s, u"20x0"_s, kind, u"G"), platform::EConvertError) << kind;
    EXPECT_TRUE(ask(u"PE"_s, u"20x0"_s, 6, u"G").isText());
}

TEST(ColumnListsPR, TheSurplusKindsAndTheNamesOfKindZero)
{
    // Kind 0 names three columns, although its select list also carries VINGRUPO and VINCODIGO.
    EXPECT_EQ(names(ask(u"PR"_s, u"2020"_s, 0, u"A")), (QStringList{u"UG"_s, u"BALCO"_s, u"ISF"_s}));
    EXPECT_EQ(
        normalised(list(u"PR", u"2020", 0, u"S")),
        normalised(u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, "_s + kISF + u" AS ISF"_s));
    EXPECT_EQ(normalised(list(u"PR", u"2020", 3, u"G")),
              normalised(u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, "
                         u"CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, "_s
                         + kISF));
    // PR has no list for kinds 1, 4 and 16.
    for (int kind : {1, 4, 16})
        EXPECT_TRUE(ask(u"PR"_s, u"2020"_s, kind, u"S").isEmpty()) << kind;
    // PR does not read the year for kind 14, so "x" answers as 2020 does.
    EXPECT_EQ(ask(u"PR"_s, u"x"_s, 14, u"S"), ask(u"PR"_s, u"2020"_s, 14, u"S"));
}

TEST(ColumnListsOfTheOtherPlans, ALowerCaseModeIsNoQuestion)
{
    // The mode is case-sensitive. Lower-case and empty modes answer nothing in these plans for
    // kinds 0 to 3.
    for (const char16_t *plan : {u"BA", u"MT", u"PA", u"PB", u"PE", u"PI", u"PR"})
        for (const char16_t *mode : {u"s", u"a", u"g", u""})
            for (int kind : {0, 1, 2, 3})
                EXPECT_TRUE(ask(QString::fromUtf16(plan), u"2016"_s, kind, mode).isEmpty())
                    << QString::fromUtf16(plan).toStdString() << " " << kind;
}
