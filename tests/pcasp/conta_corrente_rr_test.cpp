// Current-account column lists of the RR plan, checked by hand against the plan's table.
#include "listas_test_util.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace listas;
using namespace Qt::StringLiterals;

namespace {

// The surplus-identifier expression, aliased AS ISF in RR select lists and used bare in grouping
// lists.
const QString kISF = u"COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"_s;
// The source group before 2019: the line's own, as a whole number (the plan's reads a table
// that the detail statement does not join).
const QString kFonGrupo = u"CAST(COALESCE(NULLIF(CONDIA_TCE.FONGRUPO, ''), 0) AS INTEGER)"_s;

// Returns only the text of an RR answer.
QString rr(const char16_t *year, int kind, const char16_t *mode)
{
    return ask(u"RR"_s, QString::fromUtf16(year), kind, mode).text();
}

} // namespace

// Before 2019, kind 1 selects the cast source group. From 2019 it selects the four source columns
// plainly and keeps the surplus expression.
TEST(ColumnListsRR, KindOneChangesItsSourceAt2019)
{
    const QString s2018 = rr(u"2018", 1, u"S");
    EXPECT_EQ(normalised(s2018),
              normalised(u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, "_s + kFonGrupo + u" AS FONGRUPO, "_s + kISF + u" AS ISF"_s));
    // Also checked on the raw text, so the cast must appear exactly as kFonGrupo spells it,
    // followed directly by its alias.
    EXPECT_TRUE(s2018.contains(kFonGrupo + u" AS FONGRUPO"_s)) << s2018.toStdString();
    // Grouped by the two expressions without their names; the cast keeps its type.
    EXPECT_EQ(normalised(rr(u"2018", 1, u"G")),
              normalised(u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, "_s + kFonGrupo + u", "_s + kISF));
    EXPECT_EQ(names(ask(u"RR"_s, u"2018"_s, 1, u"A")), (QStringList{u"UG"_s, u"BALCO"_s, u"FONGRUPO"_s, u"ISF"_s}));

    EXPECT_EQ(normalised(rr(u"2019", 1, u"S")),
              normalised(journal({u"UG"_s, u"BALCO"_s, u"FONINDUSO"_s, u"FONGRUPO"_s, u"FONCODIGO"_s, u"FONRO"_s}) + u", "_s
                         + kISF + u" AS ISF"_s));
    EXPECT_EQ(names(ask(u"RR"_s, u"2019"_s, 1, u"A")),
              (QStringList{u"UG"_s, u"BALCO"_s, u"FONINDUSO"_s, u"FONGRUPO"_s, u"FONCODIGO"_s, u"FONRO"_s, u"ISF"_s}));
}

// Years 2014 and 2018 both fall before 2019. Every listed kind carries the cast in both select and
// grouping.
TEST(ColumnListsRR, NoListReadsATableTheDetailStatementDoesNotJoin)
{
    for (const char16_t *year : {u"2014", u"2018"})
        for (int kind : {1, 4, 5, 6, 7, 8, 12})
            for (const char16_t *mode : {u"S", u"G"}) {
                const QString l = rr(year, kind, mode);
                EXPECT_TRUE(l.contains(kFonGrupo)) << kind << " " << l.toStdString();
                // "FONGRUPO." could only occur as a qualifier of another table; the journal column
                // CONDIA_TCE.FONGRUPO is never followed by a dot.
                EXPECT_FALSE(l.contains(u"FONGRUPO."_s)) << kind << " " << l.toStdString();
            }
}

// The names lists depart from the select list in three ways: kind 9 adds ANO_DOC, kind 17 lists
// ANO_DOC twice, and kind 2 puts BALCO after three source columns.
TEST(ColumnListsRR, NamesListsThatDepartFromTheSelectList)
{
    EXPECT_EQ(normalised(rr(u"2020", 9, u"S")), normalised(journal({u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"UO"_s, u"NDOC"_s})));
    EXPECT_EQ(names(ask(u"RR"_s, u"2020"_s, 9, u"A")),
              (QStringList{u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"UO"_s, u"NDOC"_s, u"ANO_DOC"_s}));
    EXPECT_EQ(names(ask(u"RR"_s, u"2020"_s, 17, u"A")),
              (QStringList{u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"UO"_s, u"DATA_XML"_s, u"ANO_DOC"_s, u"NDOC"_s, u"FORN_TIPO"_s,
                           u"FORN_IDENT"_s, u"ANO_DOC"_s}));
    // Only the first five names of kind 2 are checked.
    EXPECT_EQ(names(ask(u"RR"_s, u"2020"_s, 2, u"A")).mid(0, 5),
              (QStringList{u"UG"_s, u"FONINDUSO"_s, u"FONGRUPO"_s, u"FONCODIGO"_s, u"BALCO"_s}));
}

// Kind 15 selects FONINDUSO, FONGRUPO, FONCODIGO but groups them as FONGRUPO, FONCODIGO,
// FONINDUSO. The comparisons keep order, so making the two lists agree fails this test.
TEST(ColumnListsRR, KindFifteenGroupsFONINDUSOAfterFONCODIGO)
{
    const QStringList before = {u"UG"_s,       u"BALCO"_s, u"CODLO"_s,   u"UO"_s,        u"NDOC"_s,      u"ANO_DOC"_s,
                                u"DATA_XML"_s, u"BANCO"_s, u"AGENCIA"_s, u"DVAGENCIA"_s, u"FORN_IDENT"_s};
    const QStringList after = {u"CONTA_XML"_s, u"DVCONTA_XML"_s, u"CONTA_TIPO"_s, u"ORDPGSEQ"_s, u"NDOC_TIPO"_s};
    EXPECT_EQ(normalised(rr(u"2020", 15, u"S")),
              normalised(journal(before + QStringList{u"FONINDUSO"_s, u"FONGRUPO"_s, u"FONCODIGO"_s} + after)));
    EXPECT_EQ(normalised(rr(u"2020", 15, u"G")),
              normalised(journal(before + QStringList{u"FONGRUPO"_s, u"FONCODIGO"_s, u"FONINDUSO"_s} + after)));
}

TEST(ColumnListsRR, QuotedListsEqualKindsAndKindZero)
{
    // Exact texts: kind 20 is the surplus list, aliased in select and bare in grouping.
    EXPECT_EQ(rr(u"2020", 20, u"S"), u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, "_s + kISF + u" AS ISF"_s);
    EXPECT_EQ(rr(u"2020", 20, u"G"), u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, "_s + kISF);
    // Kinds 6 and 21 equal kinds 5 and 20 in every mode, in years on both sides of 2019.
    for (const char16_t *year : {u"2014", u"2018", u"2019", u"2025"})
        for (const char16_t *mode : {u"A", u"S", u"G"}) {
            EXPECT_EQ(ask(u"RR"_s, QString::fromUtf16(year), 5, mode), ask(u"RR"_s, QString::fromUtf16(year), 6, mode));
            EXPECT_EQ(ask(u"RR"_s, QString::fromUtf16(year), 20, mode), ask(u"RR"_s, QString::fromUtf16(year), 21, mode));
        }
    // Kind 0 is compared after normalising against a literal with no space after the comma.
    EXPECT_EQ(normalised(rr(u"2020", 0, u"S")), u"CONDIA_TCE.UG,CONDIA_TCE.BALCO"_s);
    EXPECT_EQ(normalised(rr(u"2020", 0, u"G")), u"CONDIA_TCE.UG,CONDIA_TCE.BALCO"_s);
}

// With a non-numeric year, kinds that do not change at 2019 still answer with text, while those
// that change throw in every mode.
TEST(ColumnListsRR, OnlyTheKindsThatChangeAt2019ReadTheExercise)
{
    for (int kind : {0, 3, 9, 20})
        EXPECT_TRUE(ask(u"RR"_s, u"20x4"_s, kind, u"S").isText()) << kind;
    for (int kind : {1, 4, 5, 6, 7, 8, 12})
        for (const char16_t *mode : {u"A", u"S", u"G"})
            EXPECT_THROW(ask(u"RR"_s, u"20x4"_s, kind, mode), platform::EConvertError) << kind;
    // Kind 22 has no entry and gives no value rather than throwing, even with a non-numeric year.
    EXPECT_TRUE(ask(u"RR"_s, u"20x4"_s, 22, u"S").isEmpty());
}

TEST(ColumnListsRR, QuestionsWithoutAnEntryGiveNoValue)
{
    // In both periods, kinds -1 and 22 and the modes "s", "" and "g" give no value.
    for (const char16_t *year : {u"2018", u"2019"}) {
        for (int kind : {-1, 22})
            EXPECT_TRUE(ask(u"RR"_s, QString::fromUtf16(year), kind, u"S").isEmpty()) << kind;
        for (int kind : {1, 3})
            for (const char16_t *mode : {u"s", u"", u"g"})
                EXPECT_TRUE(ask(u"RR"_s, QString::fromUtf16(year), kind, mode).isEmpty()) << kind;
    }
}
