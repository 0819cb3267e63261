// Current-account column lists of the SP plan (also GO's and the default plan's), checked
// by hand against the plan's tables.
#include "listas_test_util.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace listas;
using namespace Qt::StringLiterals;

namespace {

// One expectation row: the year, the kind, the expected select columns, and the expected names
// list.
struct Case {
    const char16_t *year;
    int kind;
    QStringList columns; // the select list's journal columns, in order
    QStringList names;   // mode "A"
};

// Allocation columns that kinds 8, 9 and 27 begin with.
const QStringList kAllocation = {u"UG"_s,       u"BALCO"_s,    u"CDCATEC"_s,     u"CODLO"_s,      u"UO"_s,
                                 u"UE"_s,       u"CDFUNCAO"_s, u"CDSUBFUNCAO"_s, u"CDPROGRAMA"_s, u"CDPROJATIV"_s,
                                 u"FONGRUPO"_s, u"VINGRUPO"_s, u"VINCODIGO"_s};

} // namespace

// Paired rows sit on either side of each kind's split year: kind 2 at 2018, kind 8 at 2014, kinds
// 9, 27 and 30 at 2020, and kind 22 at 2021. Kinds 1, 23, 24 and 36 are checked in one year each.
TEST(ColumnListsSP, YearDependentKindsChangeAtTheirSplitYears)
{
    const QStringList bank = {u"UG"_s,        u"BALCO"_s,     u"BANCO"_s,      u"AGENCIA"_s,
                              u"DVAGENCIA"_s, u"CONTA_XML"_s, u"DVCONTA_XML"_s};
    const QStringList earmark = {u"FONGRUPO"_s, u"VINGRUPO"_s, u"VINCODIGO"_s};
    const QStringList kind9Tail = {u"DATA_XML"_s, u"ANO_DOC"_s, u"NDOC"_s,         u"TPEM_NDOC"_s,
                                   u"LICIT"_s,    u"NUMLIC"_s,  u"REGIMEDESPESA"_s};
    const QStringList agreement = {u"UG"_s, u"BALCO"_s, u"ANO_CONV"_s, u"NUMCONV"_s};
    const QStringList creditor = {u"FORN_TIPO"_s, u"FORN_IDENT"_s};
    // In 2014, kind 8's names put CA_COMPLETO between VINGRUPO and VINCODIGO, so it is not simply
    // appended.
    const QStringList kind8Names2014 = {u"UG"_s,        u"BALCO"_s,    u"CDCATEC"_s,     u"CODLO"_s,      u"UO"_s,
                                        u"UE"_s,        u"CDFUNCAO"_s, u"CDSUBFUNCAO"_s, u"CDPROGRAMA"_s, u"CDPROJATIV"_s,
                                        u"FONGRUPO"_s,  u"VINGRUPO"_s, u"CA_COMPLETO"_s, u"VINCODIGO"_s,  u"DATA_XML"_s,
                                        u"NUMEROATO"_s, u"TIPOATO"_s};
    // Names often differ from select columns. CA_COMPLETO is a name with no select column, and
    // NATCONTRAPARTIDA is selected but not named; for example, kind 30 in 2020 selects six columns
    // and names five.
    const Case cases[] = {
        {u"2017", 2, bank, bank},
        {u"2018", 2, bank + earmark, bank + earmark + QStringList{u"CA_COMPLETO"_s}},
        {u"2013", 8, kAllocation + QStringList{u"DATA_XML"_s}, kAllocation + QStringList{u"DATA_XML"_s}},
        {u"2014", 8, kAllocation + QStringList{u"DATA_XML"_s, u"NUMEROATO"_s, u"TIPOATO"_s}, kind8Names2014},
        {u"2019", 9, kAllocation + kind9Tail + creditor, kAllocation + kind9Tail + creditor},
        {u"2020", 9, kAllocation + kind9Tail + QStringList{u"CONVENIO_TIPO"_s, u"CONTRATO_TIPO"_s} + creditor,
         kAllocation + QStringList{u"CA_COMPLETO"_s} + kind9Tail + QStringList{u"CONVENIO_TIPO"_s, u"CONTRATO_TIPO"_s}
             + creditor},
        {u"2019", 27, kAllocation, kAllocation},
        {u"2020", 27, kAllocation + QStringList{u"CONVENIO_TIPO"_s},
         kAllocation + QStringList{u"CA_COMPLETO"_s, u"CONVENIO_TIPO"_s}},
        {u"2019", 30, {u"UG"_s, u"BALCO"_s, u"ORGAORECEBEDOR"_s}, {u"UG"_s, u"BALCO"_s, u"ORGAORECEBEDOR"_s}},
        {u"2020",
         30,
         {u"UG"_s, u"BALCO"_s, u"ORGAORECEBEDOR"_s, u"BALCOC"_s, u"NATCONTRAPARTIDA"_s, u"DATA_XML"_s},
         {u"UG"_s, u"BALCO"_s, u"ORGAORECEBEDOR"_s, u"BALCOC"_s, u"DATA_XML"_s}},
        {u"2020", 22, agreement + QStringList{u"DATA_XML"_s} + creditor, agreement + QStringList{u"DATA_XML"_s} + creditor},
        {u"2021", 22, agreement + earmark + QStringList{u"DATA_XML"_s} + creditor,
         agreement + earmark + QStringList{u"CA_COMPLETO"_s, u"DATA_XML"_s} + creditor},
        {u"2020", 23, agreement + QStringList{u"DATA_XML"_s} + creditor, agreement + QStringList{u"DATA_XML"_s} + creditor},
        {u"2021", 24, agreement + earmark + QStringList{u"DATA_XML"_s} + creditor,
         agreement + earmark + QStringList{u"CA_COMPLETO"_s, u"DATA_XML"_s} + creditor},
        {u"2026",
         1,
         {u"UG"_s, u"BALCO"_s, u"FONGRUPO"_s, u"VINGRUPO"_s, u"VINCODIGO"_s},
         {u"UG"_s, u"BALCO"_s, u"FONGRUPO"_s, u"VINGRUPO"_s, u"VINCODIGO"_s, u"CA_COMPLETO"_s}},
        {u"2013",
         36,
         {u"UG"_s, u"BALCO"_s, u"BALCOC"_s, u"NATCONTRAPARTIDA"_s, u"DATA_XML"_s},
         {u"UG"_s, u"BALCO"_s, u"BALCOC"_s, u"DATA_XML"_s}},
    };
    for (const auto &c : cases) {
        const QString year = QString::fromUtf16(c.year);
        // Each iteration runs three expectations, and SCOPED_TRACE labels their failures with the
        // year and kind.
        SCOPED_TRACE((year + u" kind "_s + QString::number(c.kind)).toStdString());
        EXPECT_EQ(normalised(ask(u"SP"_s, year, c.kind, u"S").text()), normalised(journal(c.columns)));
        EXPECT_EQ(names(ask(u"SP"_s, year, c.kind, u"A")), c.names);
        // No plain column has an alias: grouped by the same items.
        EXPECT_EQ(normalised(ask(u"SP"_s, year, c.kind, u"G").text()), normalised(journal(c.columns)));
    }
}

TEST(ColumnListsSP, KindZeroIsTheSurplusListAndEveryGroupingDropsTheAliases)
{
    // Exact texts: kind 0 has no space after the first comma and ends with a space, and the
    // grouping text is the select text without "AS ISF".
    EXPECT_EQ(ask(u"SP"_s, u"2024"_s, 0, u"S").text(),
              u"CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "_s);
    EXPECT_EQ(names(ask(u"SP"_s, u"2024"_s, 0, u"A")), (QStringList{u"UG"_s, u"BALCO"_s, u"ISF"_s}));
    EXPECT_EQ(ask(u"SP"_s, u"2024"_s, 0, u"G").text(),
              u"CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) "_s);
    // For kinds 0 to 38 in 2013 and 2026, grouping is text without " AS " and "A" is a names list.
    // A failing ASSERT_TRUE returns from the whole test, skipping the remaining kinds.
    for (const QString &year : {u"2013"_s, u"2026"_s})
        for (int kind = 0; kind <= 38; ++kind) {
            const pcasp::CamposValue g = ask(u"SP"_s, year, kind, u"G");
            ASSERT_TRUE(g.isText()) << kind;
            EXPECT_FALSE(g.text().contains(u" AS "_s)) << kind;
            EXPECT_TRUE(ask(u"SP"_s, year, kind, u"A").isNames()) << kind;
        }
}

TEST(ColumnListsSP, GOIsAnsweredByTheSameMember)
{
    // GO is compared with SP value by value for kinds -1 to 40 in three years, covering the empty
    // answers of unknown kinds too.
    for (const QString &year : {u"2013"_s, u"2018"_s, u"2021"_s})
        for (int kind = -1; kind <= 40; ++kind)
            for (const char16_t *mode : {u"A", u"S", u"G"})
                EXPECT_EQ(ask(u"GO"_s, year, kind, mode), ask(u"SP"_s, year, kind, mode)) << kind;
    // Without this check, both plans being empty for kind 22 in 2021 would still pass the equality
    // loop.
    EXPECT_FALSE(ask(u"GO"_s, u"2021"_s, 22, u"S").isEmpty());
}

TEST(ColumnListsSP, QuestionsWithoutAnEntryGiveNoValue)
{
    // Kinds -1, 39 and 99 have no entry in any mode. Modes match exactly, so "s", "", "g" and "L"
    // give no value.
    for (const QString &year : {u"2013"_s, u"2026"_s}) {
        for (int kind : {-1, 39, 99})
            for (const char16_t *mode : {u"A", u"S", u"G"})
                EXPECT_TRUE(ask(u"SP"_s, year, kind, mode).isEmpty()) << kind;
        for (int kind : {0, 2, 4})
            for (const char16_t *mode : {u"s", u"", u"g", u"L"})
                EXPECT_TRUE(ask(u"SP"_s, year, kind, mode).isEmpty()) << kind;
    }
}

TEST(ColumnListsSP, OnlyTheYearDependentKindsReadTheExercise)
{
    // Kinds answered for every year never convert the exercise.
    for (int kind : {0, 1, 4, 38})
        EXPECT_TRUE(ask(u"SP"_s, u"20x4"_s, kind, u"S").isText()) << kind;
    // A kind answered for every year gives the same value for a non-numeric year as for 2024.
    EXPECT_EQ(ask(u"SP"_s, u"20x4"_s, 4, u"S"), ask(u"SP"_s, u"2024"_s, 4, u"S"));
    // Kinds with split years throw on a non-numeric year.
    for (int kind : {2, 8, 9, 22, 23, 24, 27, 30})
        EXPECT_THROW(ask(u"SP"_s, u"20x4"_s, kind, u"S"), platform::EConvertError) << kind;
    // An empty exercise also fails to convert, in mode "A" as well.
    EXPECT_THROW(ask(u"SP"_s, QString(), 2, u"A"), platform::EConvertError);
    // A kind the plan does not know is no question for any year variant.
    EXPECT_TRUE(ask(u"SP"_s, u"20x4"_s, 39, u"S").isEmpty());
}
