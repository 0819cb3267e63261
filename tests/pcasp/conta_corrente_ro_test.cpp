// Current-account column lists of the RO plan, checked by hand against the plan's four
// tables.
#include "listas_test_util.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace listas;
using namespace Qt::StringLiterals;

namespace {

// The surplus-identifier expression, preferring the line's ISF over the plan account's. RO select
// lists alias it AS ISF and grouping lists use it bare.
const QString kISF = u"COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"_s;

// Returns only the text. Questions that may have no value are therefore checked through ask() and
// isEmpty() instead.
QString ro(const char16_t *year, int kind, const char16_t *mode)
{
    return ask(u"RO"_s, QString::fromUtf16(year), kind, mode).text();
}

} // namespace

// The 2016 year gives first-table answers: kind 4 adds CODRE and the surplus expression, and kind
// 5 has no entry in any mode.
TEST(ColumnListsRO, FirstTable)
{
    // Both sides go through normalised(), so this checks the items and their order rather than the
    // exact spacing.
    EXPECT_EQ(normalised(ro(u"2016", 4, u"S")),
              normalised(journal({u"UG"_s, u"BALCO"_s, u"CODRE"_s}) + u", "_s + kISF + u" AS ISF"_s));
    EXPECT_EQ(names(ask(u"RO"_s, u"2016"_s, 4, u"A")), (QStringList{u"UG"_s, u"BALCO"_s, u"CODRE"_s, u"ISF"_s}));
    for (const char16_t *mode : {u"A", u"S", u"G"})
        EXPECT_TRUE(ask(u"RO"_s, u"2016"_s, 5, mode).isEmpty());
}

// In 2018, kinds 0 and 1 give identical texts, and kinds 3, 9, 10, 11 and 13 all give one source
// list.
TEST(ColumnListsRO, SecondTableReusesTheFirstTablesLists)
{
    EXPECT_EQ(ro(u"2018", 0, u"S"), ro(u"2018", 1, u"S"));
    EXPECT_EQ(normalised(ro(u"2018", 0, u"S")), normalised(u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, "_s + kISF + u" AS ISF"_s));
    const QString withSource = u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONGRUPO, "
                               u"COALESCE(CONDIA_TCE.FONCODIGO,'00') AS FONCODIGO, COALESCE(CONDIA_TCE.FONRO,0) AS FONRO, "
                               u"CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, "_s
                               + kISF + u" AS ISF"_s;
    for (int kind : {3, 9, 10, 11, 13}) {
        const QString s = ro(u"2018", kind, u"S");
        EXPECT_EQ(normalised(s), normalised(withSource)) << kind;
        // The expressions as the plan writes them.
        EXPECT_TRUE(s.contains(u"COALESCE(CONDIA_TCE.FONCODIGO,'00') AS FONCODIGO"_s)) << kind;
        EXPECT_TRUE(s.contains(u"COALESCE(CONDIA_TCE.FONRO,0) AS FONRO"_s)) << kind;
        // The names list uses the aliases FONCODIGO and FONRO, not the COALESCE expressions.
        EXPECT_EQ(names(ask(u"RO"_s, u"2018"_s, kind, u"A")),
                  (QStringList{u"UG"_s, u"BALCO"_s, u"FONGRUPO"_s, u"FONCODIGO"_s, u"FONRO"_s, u"VINGRUPO"_s, u"VINCODIGO"_s,
                               u"ISF"_s}));
    }
    // Grouping keeps both COALESCE expressions and the surplus expression but drops their aliases.
    EXPECT_EQ(normalised(ro(u"2018", 3, u"G")),
              normalised(u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONGRUPO, COALESCE(CONDIA_TCE.FONCODIGO,'00'), "
                         u"COALESCE(CONDIA_TCE.FONRO,0), CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, "_s
                         + kISF));
    for (int kind : {5, 7, 8, 12, 14})
        EXPECT_TRUE(ask(u"RO"_s, u"2018"_s, kind, u"S").isEmpty()) << kind;
}

// Kind 14 in 2022 aliases its two year columns as ANO_CONTRATO_TCE and ANO_CONVENIO_TCE. The names
// list leaves both out, so it holds six of the eight select items.
TEST(ColumnListsRO, ThirdTableKindFourteenNamesSixOfItsEightColumns)
{
    const QString s = ro(u"2022", 14, u"S");
    EXPECT_EQ(normalised(s), normalised(u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CONTRATO, CONDIA_TCE.ANO_CONTRATO "
                                        u"AS ANO_CONTRATO_TCE, CONDIA_TCE.CONVENIO, CONDIA_TCE.ANO_CONV AS "
                                        u"ANO_CONVENIO_TCE, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT"_s));
    EXPECT_EQ(names(ask(u"RO"_s, u"2022"_s, 14, u"A")),
              (QStringList{u"UG"_s, u"BALCO"_s, u"CONTRATO"_s, u"CONVENIO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s}));
    // The grouping list uses the plain columns ANO_CONTRATO and ANO_CONV, not the aliases.
    EXPECT_EQ(normalised(ro(u"2022", 14, u"G")),
              normalised(journal({u"UG"_s, u"BALCO"_s, u"CONTRATO"_s, u"ANO_CONTRATO"_s, u"CONVENIO"_s, u"ANO_CONV"_s,
                                  u"FORN_TIPO"_s, u"FORN_IDENT"_s})));
    // The third table orders the source as FONINDUSO, FONGRUPO, FONCODIGO, FONRO and names
    // no ISF.
    EXPECT_EQ(names(ask(u"RO"_s, u"2022"_s, 8, u"A")),
              (QStringList{u"UG"_s, u"BALCO"_s, u"FONINDUSO"_s, u"FONGRUPO"_s, u"FONCODIGO"_s, u"FONRO"_s, u"TIPO_MOV"_s}));
}

// For 2024, kind 0 keeps the surplus expression while kind 4 has none. Kind 4 has no alias, so its
// select and grouping texts are identical.
TEST(ColumnListsRO, FourthTableAndItsKindsFrom2025)
{
    // Exact texts without normalised(), using ", " separators throughout.
    EXPECT_EQ(ro(u"2024", 0, u"S"),
              u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF"_s);
    EXPECT_EQ(ro(u"2024", 0, u"G"),
              u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"_s);
    EXPECT_EQ(ro(u"2024", 4, u"S"), u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE"_s);
    EXPECT_EQ(ro(u"2024", 4, u"G"), u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE"_s);
    for (int kind : {10, 16, 21, 31, 33, 37, 44})
        EXPECT_TRUE(ask(u"RO"_s, u"2024"_s, kind, u"S").isEmpty()) << kind;

    // Kinds 25 and 28 are empty in 2024 in every mode but answered in 2025, where kind 25 shares
    // kind 24's lists in all modes.
    for (int kind : {25, 28})
        for (const char16_t *mode : {u"A", u"S", u"G"})
            EXPECT_TRUE(ask(u"RO"_s, u"2024"_s, kind, mode).isEmpty()) << kind;
    for (const char16_t *mode : {u"A", u"S", u"G"})
        EXPECT_EQ(ask(u"RO"_s, u"2025"_s, 25, mode), ask(u"RO"_s, u"2025"_s, 24, mode));
    EXPECT_EQ(normalised(ro(u"2025", 24, u"S")),
              normalised(journal({u"UG"_s, u"BALCO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s, u"PROCESSO"_s, u"ANO_CONV"_s,
                                  u"NUMCONV"_s, u"DTREF"_s})));
    EXPECT_EQ(normalised(ro(u"2025", 28, u"S")),
              normalised(journal({u"UG"_s, u"BALCO"_s, u"CONTRATO_PNCP"_s, u"ATO_ANO"_s, u"NUMEROATO"_s, u"TIPO_MOV"_s,
                                  u"NUMCONTRATO"_s, u"ANO_CONTRATO"_s, u"PROCESSO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s})));
    // Kind 28's names list swaps NUMEROATO and ATO_ANO relative to the select list, so names
    // cannot be derived from the select columns.
    EXPECT_EQ(names(ask(u"RO"_s, u"2025"_s, 28, u"A")),
              (QStringList{u"UG"_s, u"BALCO"_s, u"CONTRATO_PNCP"_s, u"NUMEROATO"_s, u"ATO_ANO"_s, u"TIPO_MOV"_s,
                           u"NUMCONTRATO"_s, u"ANO_CONTRATO"_s, u"PROCESSO"_s, u"FORN_TIPO"_s, u"FORN_IDENT"_s}));
    // Kinds the 2025 lists do not change are those of 2024.
    EXPECT_EQ(ask(u"RO"_s, u"2031"_s, 9, u"S"), ask(u"RO"_s, u"2024"_s, 9, u"S"));
}

// Every combination throws on a non-numeric year, including kinds -1 and 99 and the unanswered
// mode "s". The exercise is converted whatever the kind and mode.
TEST(ColumnListsRO, EveryCallReadsTheExercise)
{
    for (int kind : {0, 4, -1, 99})
        for (const char16_t *mode : {u"A", u"S", u"G", u"s"})
            EXPECT_THROW(ask(u"RO"_s, u"20x4"_s, kind, mode), platform::EConvertError) << kind;
}

// For each RO year, kinds -1 and 44 and the modes "s", "" and "g" give no value, not an empty text
// as MS does from 2024.
TEST(ColumnListsRO, QuestionsWithoutAnEntryGiveNoValue)
{
    for (const char16_t *year : {u"2016", u"2018", u"2022", u"2024", u"2025"}) {
        EXPECT_TRUE(ask(u"RO"_s, QString::fromUtf16(year), -1, u"S").isEmpty());
        EXPECT_TRUE(ask(u"RO"_s, QString::fromUtf16(year), 44, u"S").isEmpty());
        for (const char16_t *mode : {u"s", u"", u"g"})
            EXPECT_TRUE(ask(u"RO"_s, QString::fromUtf16(year), 0, mode).isEmpty());
    }
}
