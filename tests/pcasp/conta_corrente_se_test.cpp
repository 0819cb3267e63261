// Current-account column lists of the SE plan, checked by hand against the plan's table.
#include "listas_test_util.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace listas;
using namespace Qt::StringLiterals;

namespace {

// The surplus-identifier expression, aliased AS ISF in SE select lists and used bare in grouping
// lists.
const QString kISF = u"COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"_s;
// The account-type CASE expression, including its runs of spaces. The raw-text check below uses
// it, so those spaces are part of the expected text.
const QString kContaTipo = u"CASE   WHEN SUBSTRING(CONDIA_TCE.BALCO FROM 1 FOR 9) = '111110100' THEN '0'   ELSE "
                           u"CONDIA_TCE.CONTA_TIPO END"_s;

} // namespace

// Kind 2 selects the account-type CASE and the surplus expression, both aliased, and ends with IE
// unaliased.
TEST(ColumnListsSE, KindTwoSelectsTheAccountTypeAndSurplusExpressions)
{
    const QString s = ask(u"SE"_s, u"2020"_s, 2, u"S").text();
    const QString start =
        journal({u"UG"_s, u"BALCO"_s, u"BANCO"_s, u"AGENCIA"_s, u"CONTA_XML"_s, u"DVCONTA_XML"_s, u"CONTA"_s});
    EXPECT_EQ(normalised(s),
              normalised(start + u", "_s + kContaTipo + u" AS CONTA_TIPO, "_s + kISF + u" AS ISF, CONDIA_TCE.IE"_s));
    // The account-type expression is kept as the plan writes it.
    EXPECT_TRUE(s.contains(kContaTipo + u" AS CONTA_TIPO"_s)) << s.toStdString();
    // Grouping has the same items with both aliases dropped.
    EXPECT_EQ(normalised(ask(u"SE"_s, u"2020"_s, 2, u"G").text()),
              normalised(start + u", "_s + kContaTipo + u", "_s + kISF + u", CONDIA_TCE.IE"_s));
    // Neither CONTA nor IE is a name of the detail.
    EXPECT_EQ(names(ask(u"SE"_s, u"2020"_s, 2, u"A")),
              (QStringList{u"UG"_s, u"BALCO"_s, u"BANCO"_s, u"AGENCIA"_s, u"CONTA_XML"_s, u"DVCONTA_XML"_s, u"CONTA_TIPO"_s,
                           u"ISF"_s}));
}

TEST(ColumnListsSE, KindsFourAndEightPutTheEntryTypeSecondInEveryMode)
{
    // In kinds 4 and 8, IE comes right after UG and before BALCO, in select, grouping and names
    // alike.
    const QStringList four = {u"UG"_s, u"IE"_s, u"BALCO"_s, u"CODRE"_s, u"FONRO"_s};
    EXPECT_EQ(normalised(ask(u"SE"_s, u"2020"_s, 4, u"S").text()),
              normalised(journal(four) + u", "_s + kISF + u" AS ISF"_s));
    // Kind 4's grouping differs from its select only by the missing ISF alias.
    EXPECT_EQ(normalised(ask(u"SE"_s, u"2020"_s, 4, u"G").text()), normalised(journal(four) + u", "_s + kISF));
    EXPECT_EQ(names(ask(u"SE"_s, u"2020"_s, 4, u"A")), four + QStringList{u"ISF"_s});

    const QStringList eight = {u"UG"_s,         u"IE"_s,         u"BALCO"_s,           u"NUMEROATO"_s,
                               u"CDCATEC"_s,    u"CODLO"_s,      u"CDFUNCAO"_s,        u"CDSUBFUNCAO"_s,
                               u"CDPROGRAMA"_s, u"CDPROJATIV"_s, u"DECRETO_TIPOALT"_s, u"FONRO"_s};
    // Kind 8 has no expression, so its select list, grouping list and names list hold the same
    // columns.
    EXPECT_EQ(normalised(ask(u"SE"_s, u"2020"_s, 8, u"S").text()), normalised(journal(eight)));
    EXPECT_EQ(normalised(ask(u"SE"_s, u"2020"_s, 8, u"G").text()), normalised(journal(eight)));
    EXPECT_EQ(names(ask(u"SE"_s, u"2020"_s, 8, u"A")), eight);
}

TEST(ColumnListsSE, QuotedListsAndTheKindZeroGrouping)
{
    // Exact text: kind 3's grouping uses ", " separators and ends with the bare surplus
    // expression.
    EXPECT_EQ(ask(u"SE"_s, u"2020"_s, 3, u"G").text(),
              u"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT, COALESCE(CONDIA_TCE.ISF, "
              u"CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"_s);
    // Kind 0 has no space after the comma and a trailing space, and its select and grouping texts
    // are identical.
    EXPECT_EQ(ask(u"SE"_s, u"2020"_s, 0, u"S").text(), u"CONDIA_TCE.UG,CONDIA_TCE.BALCO "_s);
    EXPECT_EQ(ask(u"SE"_s, u"2020"_s, 0, u"G").text(), u"CONDIA_TCE.UG,CONDIA_TCE.BALCO "_s);
    EXPECT_EQ(names(ask(u"SE"_s, u"2020"_s, 1, u"A")), (QStringList{u"UG"_s, u"BALCO"_s, u"FONRO"_s, u"ISF"_s}));
    // Kind 13's names list omits NDOC_TIPO, the last column of its select list.
    EXPECT_EQ(names(ask(u"SE"_s, u"2020"_s, 13, u"A")),
              (QStringList{u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"DTREF"_s, u"NDOC"_s, u"ANO_DOC"_s}));
    EXPECT_EQ(normalised(ask(u"SE"_s, u"2020"_s, 13, u"S").text()),
              normalised(journal({u"UG"_s, u"BALCO"_s, u"CODLO"_s, u"DTREF"_s, u"NDOC"_s, u"ANO_DOC"_s, u"NDOC_TIPO"_s})));
    EXPECT_EQ(ask(u"SE"_s, u"2020"_s, 5, u"S"), ask(u"SE"_s, u"2020"_s, 6, u"S"));
}

// Years 2013 and 2026 and a non-numeric text give equal values for every kind from -1 to 22 in
// every mode. Only -1 and 22 are empty, so kinds 0 to 21 are all answered.
TEST(ColumnListsSE, TheListsNeverReadTheExercise)
{
    for (int kind = -1; kind <= 22; ++kind)
        for (const char16_t *mode : {u"A", u"S", u"G"}) {
            const pcasp::CamposValue v = ask(u"SE"_s, u"2013"_s, kind, mode);
            EXPECT_EQ(v, ask(u"SE"_s, u"2026"_s, kind, mode)) << kind;
            // A text that is not a year must not throw here, unlike in AC, RO, RR and SP.
            EXPECT_EQ(v, ask(u"SE"_s, u"não é ano"_s, kind, mode)) << kind;
            EXPECT_EQ(v.isEmpty(), kind < 0 || kind > 21) << kind;
        }
}

TEST(ColumnListsSE, QuestionsWithoutAnEntryGiveNoValue)
{
    for (int kind : {-1, 22})
        EXPECT_TRUE(ask(u"SE"_s, u"2020"_s, kind, u"S").isEmpty()) << kind;
    // Modes match exactly: "s", "", "g" and "A2" give no value for SE.
    for (const char16_t *mode : {u"s", u"", u"g", u"A2"})
        EXPECT_TRUE(ask(u"SE"_s, u"2020"_s, 3, mode).isEmpty());
}
