// Current-account column lists of the MS and AC plans, checked by hand against the plans'
// tables.
#include "listas_test_util.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace listas;
using namespace Qt::StringLiterals;

namespace {

// The creditor-name subquery that the MS select lists embed verbatim. Kind 16 appends it with " AS
// NOME " and kind 19 with " NOME,", so the expected texts concatenate this constant around the
// differing spacing.
const QString kNome = u"(SELECT FIRST 1 X.NOME FROM DESFOR X WHERE X.AUDESP_NUMERO = (SELECT Z.NUMERO FROM "
                      u"PEGA_NUMERO(CONDIA_TCE.FORN_IDENT) Z) AND X.AUDESP_TIPO = CONDIA_TCE.FORN_TIPO ORDER BY "
                      u"X.CODIF)"_s;

} // namespace

// Before 2024 the MS answer does not depend on the kind. Kinds 57, 0, 14 and -1 all give the same
// two columns, as text for "S" and "G" and as a names list for "A".
TEST(ColumnListsMS, Up2023EveryKindIsTheAccountAlone)
{
    for (int kind : {57, 0, 14, -1}) {
        EXPECT_EQ(ask(u"MS"_s, u"2023"_s, kind, u"G").text(), u"CONDIA_TCE.UG,CONDIA_TCE.BALCO"_s) << kind;
        EXPECT_EQ(ask(u"MS"_s, u"2023"_s, kind, u"S").text(), u"CONDIA_TCE.UG,CONDIA_TCE.BALCO"_s) << kind;
        EXPECT_EQ(names(ask(u"MS"_s, u"2023"_s, kind, u"A")), (QStringList{u"UG"_s, u"BALCO"_s})) << kind;
    }
    // Modes match exactly: lower-case "s", the "A2" mode used from 2024, and the empty mode give
    // no value even for kind 14.
    for (const char16_t *mode : {u"A2", u"s", u""})
        EXPECT_TRUE(ask(u"MS"_s, u"2023"_s, 14, mode).isEmpty());
}

// From 2024 an unanswered MS question is no longer "no value" but a text value holding an empty
// string. That is why isText() is checked together with the emptiness of the text.
TEST(ColumnListsMS, From2024UnansweredQuestionsGiveAnEmptyText)
{
    for (int kind : {57, 20, -1})
        for (const char16_t *mode : {u"A", u"S", u"G", u"s"}) {
            const pcasp::CamposValue v = ask(u"MS"_s, u"2024"_s, kind, mode);
            EXPECT_TRUE(v.isText() && v.text().isEmpty()) << kind;
        }
    // "A2" is answered only for some kinds: kind 13 gets the empty text, while kind 14 (next test)
    // gets a names list.
    const pcasp::CamposValue a2 = ask(u"MS"_s, u"2024"_s, 13, u"A2");
    EXPECT_TRUE(a2.isText() && a2.text().isEmpty());
}

// FORN_IDENT appears twice, and the comparison is against a QStringList, so duplicates and order
// both count. "A2" differs from "A" only in the two agreement columns at positions 2 and 3.
TEST(ColumnListsMS, From2024Kind14HasTwoNamesListsWithTheCreditorTwice)
{
    EXPECT_EQ(names(ask(u"MS"_s, u"2024"_s, 14, u"A")),
              (QStringList{u"UG"_s, u"BALCO"_s, u"ANO_CONTRATO"_s, u"NUMCONTRATO"_s, u"FORN_IDENT"_s, u"FORN_TIPO"_s,
                           u"FORN_IDENT"_s, u"TIPOATO"_s}));
    EXPECT_EQ(names(ask(u"MS"_s, u"2024"_s, 14, u"A2")),
              (QStringList{u"UG"_s, u"BALCO"_s, u"ANO_CONV"_s, u"NUMCONV"_s, u"FORN_IDENT"_s, u"FORN_TIPO"_s,
                           u"FORN_IDENT"_s, u"TIPOATO"_s}));
}

// These texts are compared without normalised(), so every space counts, including trailing ones
// and the uneven spacing after commas.
TEST(ColumnListsMS, From2024QuotedSelectAndGroupingLists)
{
    EXPECT_EQ(ask(u"MS"_s, u"2024"_s, 16, u"S").text(),
              u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.EXERC_COMPET, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, "_s
                  + kNome + u" AS NOME "_s);
    // The grouping list is the select list without the subquery and its alias; the trailing space
    // stays.
    EXPECT_EQ(ask(u"MS"_s, u"2024"_s, 16, u"G").text(),
              u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.EXERC_COMPET, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO "_s);
    EXPECT_EQ(ask(u"MS"_s, u"2024"_s, 19, u"S").text(),
              u"CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.ANO_DOC,CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, "_s + kNome
                  + u" NOME, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDCATEC,CONDIA_TCE.FONINDUSO, "
                    u"CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO "_s);
    EXPECT_EQ(ask(u"MS"_s, u"2024"_s, 19, u"G").text(),
              u"CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.ANO_DOC,CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, "
              u"CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDCATEC,CONDIA_TCE.FONINDUSO, "
              u"CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO "_s);
    // For kind 9 the select and grouping texts differ only in the space after BALCO, so the two
    // modes are not one shared value as they are for kind 11.
    EXPECT_EQ(ask(u"MS"_s, u"2024"_s, 9, u"S").text(),
              u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.ORGAO_TIPO, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, "
              u"CONDIA_TCE.FONCODIGO "_s);
    EXPECT_EQ(ask(u"MS"_s, u"2024"_s, 9, u"G").text(),
              u"CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.ORGAO_TIPO, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, "
              u"CONDIA_TCE.FONCODIGO "_s);
    // Elsewhere the grouping list is the select list.
    EXPECT_EQ(ask(u"MS"_s, u"2024"_s, 11, u"G"), ask(u"MS"_s, u"2024"_s, 11, u"S"));
    EXPECT_EQ(ask(u"MS"_s, u"2024"_s, 11, u"S").text(),
              u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.ATO_ANO, CONDIA_TCE.NUMEROATO, CONDIA_TCE.ANO_CONTRATO, "
              u"CONDIA_TCE.NUMCONTRATO,CONDIA_TCE.CODCONTRIBUICAO "_s);
}

// In AC, kind 0 has empty select and grouping texts while its names list still holds UG and BALCO.
TEST(ColumnListsAC, KindZeroIsEmptyAndSomeKindsShareTheirLists)
{
    EXPECT_EQ(ask(u"AC"_s, u"2024"_s, 0, u"S"), pcasp::CamposValue::fromText(QString()));
    EXPECT_EQ(ask(u"AC"_s, u"2024"_s, 0, u"G"), pcasp::CamposValue::fromText(QString()));
    EXPECT_EQ(names(ask(u"AC"_s, u"2024"_s, 0, u"A")), (QStringList{u"UG"_s, u"BALCO"_s}));
    for (const char16_t *mode : {u"A", u"S", u"G"}) {
        // Whole values are compared in all three modes, so kinds 7 and 9 must match kinds 4 and 8
        // in every mode, not only in the select text.
        EXPECT_EQ(ask(u"AC"_s, u"2024"_s, 7, mode), ask(u"AC"_s, u"2024"_s, 4, mode));
        EXPECT_EQ(ask(u"AC"_s, u"2024"_s, 9, mode), ask(u"AC"_s, u"2024"_s, 8, mode));
    }
    EXPECT_EQ(ask(u"AC"_s, u"2024"_s, 4, u"S").text(),
              u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CODLO, "
              u"CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO,CONDIA_TCE.CDPROGRAMA,CONDIA_TCE.CDPROJATIV, "
              u"CONDIA_TCE.CDCATEC, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO "_s);
    EXPECT_EQ(ask(u"AC"_s, u"2024"_s, 8, u"G").text(),
              u"CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CONTRATO, CONDIA_TCE.ANO_CONTRATO"_s);
    EXPECT_EQ(names(ask(u"AC"_s, u"2024"_s, 5, u"A")),
              (QStringList{u"UG"_s, u"BALCO"_s, u"BANCO"_s, u"AGENCIA"_s, u"DVAGENCIA"_s, u"CONTA_XML"_s, u"DVCONTA_XML"_s,
                           u"FONGRUPO"_s, u"VINGRUPO"_s, u"VINCODIGO"_s}));
}

// AC's lists are equal for 2014 and 2025 across kinds -1 to 10 and every mode, including the
// unanswered "s". Yet a non-numeric exercise still throws.
TEST(ColumnListsAC, EveryYearGivesTheSameListsButTheYearIsStillRead)
{
    for (int kind = -1; kind <= 10; ++kind)
        for (const char16_t *mode : {u"A", u"S", u"G", u"s"})
            EXPECT_EQ(ask(u"AC"_s, u"2014"_s, kind, mode), ask(u"AC"_s, u"2025"_s, kind, mode)) << kind;
    EXPECT_TRUE(ask(u"AC"_s, u"2024"_s, 10, u"S").isEmpty());
    EXPECT_TRUE(ask(u"AC"_s, u"2024"_s, 1, u"s").isEmpty());
    EXPECT_THROW(ask(u"AC"_s, u"20x4"_s, 1, u"S"), platform::EConvertError);
    // MS kind 57 throws too, although before 2024 every kind shares one list, so the year is
    // converted whatever the kind.
    EXPECT_THROW(ask(u"MS"_s, u"20x4"_s, 57, u"S"), platform::EConvertError);
}
