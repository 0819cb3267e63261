// Revenue and expense code rules and the other plan rules on embedded databases: the
// reference database of the fixtures and the accounting database with the rows of
// pcasp_regras.sql (units 1 and 2, exercise 2025).
#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASPDataVoverer.h"
#include "platform/db/connection.h"
#include "platform/db/fieldconv.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace pcasp;
using namespace Qt::StringLiterals;
using platform::db::Connection;
using platform::db::Value;

namespace {

// Only fills in the connection parameters. `trimChar` decides whether CHAR values are read with
// their trailing blanks removed, and the two databases are opened with different settings.
void connectTo(Connection &c, const QString &path, bool trimChar)
{
    c.params().database = path;
    c.params().user = QString::fromLatin1(testsupport::kDbUser);
    c.params().password = QString::fromLatin1(testsupport::kDbPassword);
    c.params().trimChar = trimChar;
}

class PCASPRegrasOnDatabases : public ::testing::Test {
protected:
    // Both fixture databases are built once for the whole suite and shared by every test in it.
    // Each test still gets its own connections and data access in SetUp.
    static void SetUpTestSuite()
    {
        // The accounting database is the plain accounting schema plus the rule rows of
        // pcasp_regras.sql, stored under the file name VOVERER2025.FDB.
        accounting = new testsupport::FixtureDb(
            testsupport::accountingSql() << testsupport::fixture(u"accounting/pcasp_regras.sql"_s), u"VOVERER2025.FDB"_s);
        reference = new testsupport::FixtureDb(testsupport::referenceSql(), u"TCE_PCASP.FDB"_s);
    }
    // The pointers are reset to nullptr after deletion, so no later use can reach a freed fixture.
    static void TearDownTestSuite()
    {
        delete accounting;
        delete reference;
        accounting = reference = nullptr;
    }
    void SetUp() override
    {
        connectTo(conexao, accounting->path(), true);
        // The reference database is read without trimming CHAR values, as in the program.
        connectTo(conexaoPCASP, reference->path(), false);
        // The data access keeps pointers to the two connection members. `access` is declared after
        // them, so it is destroyed first and never holds a dangling connection.
        access = std::make_shared<TPCASPDataVoverer>(&conexao, &conexaoPCASP);
    }

    static testsupport::FixtureDb *accounting;
    static testsupport::FixtureDb *reference;
    Connection conexao;
    Connection conexaoPCASP;
    std::shared_ptr<TPCASPDataVoverer> access;
};
testsupport::FixtureDb *PCASPRegrasOnDatabases::accounting = nullptr;
testsupport::FixtureDb *PCASPRegrasOnDatabases::reference = nullptr;

} // namespace

// One classification is checked three ways. AM 2025 finds its row in the reference database. AM
// 2024 finds no row. RS falls back to its own sub-elements in the accounting database.
TEST_F(PCASPRegrasOnDatabases, ExpenseLookupReadsTheReferenceRowOrTheRSSubElements)
{
    TPCASP am(u"AM"_s, u"2025"_s, access);
    const auto r = am.GetFiltroDespesa(u"3.3.90.30.01"_s);
    EXPECT_EQ(r->FiltroDebito(), u"(BALCO LIKE '3311%') OR (BALCO LIKE '3312%')"_s);
    EXPECT_EQ(r->FiltroCredito(), u"BALCO = '213110101'"_s);
    EXPECT_EQ(r->ContaDebito(), u"331110101"_s);
    EXPECT_EQ(r->ContaCredito(), u"213110101"_s);
    // Another year has no row.
    TPCASP am24(u"AM"_s, u"2024"_s, access);
    EXPECT_TRUE(am24.GetFiltroDespesa(u"3.3.90.30.01"_s)->ContaDebito().isEmpty());

    TPCASP rs(u"RS"_s, u"2025"_s, access);
    const auto sub = rs.GetFiltroDespesa(u"3.3.90.30.01"_s);
    // The RS filter has no parentheses, unlike the AM one, because it comes from the sub-element
    // row of the fixture and not from the reference row.
    EXPECT_EQ(sub->FiltroDebito(), u"BALCO LIKE '3311%' OR BALCO LIKE '3319%'"_s);
    EXPECT_EQ(sub->FiltroCredito(), u"BALCO = '213110199'"_s);
    EXPECT_EQ(sub->ContaDebito(), u"331110199"_s);
    EXPECT_EQ(sub->ContaCredito(), u"213110199"_s);
    // Imported or invalid sub-elements do not count.
    // Nor do texts longer than the key column, or quotes: they simply match nothing.
    const QString longa = u"3.3.90.30.01."_s + QString(300, u'9');
    // None of these four inputs matches a row, and none raises an error. Each one yields four
    // empty texts: an imported sub-element, an invalid one, a text with a quote, and a text longer
    // than the key column.
    for (const QString &catec : {u"3.3.90.39.01"_s, u"3.3.90.39.02"_s, u"3.3.90.30.01' OR ''='"_s, longa}) {
        const auto none = rs.GetFiltroDespesa(catec);
        EXPECT_TRUE(none->FiltroDebito().isEmpty() && none->ContaDebito().isEmpty() && none->FiltroCredito().isEmpty()
                    && none->ContaCredito().isEmpty())
            << catec.toStdString();
    }
}

// The same dotted revenue code gives a different account for each state and year, because the code
// is cut differently before the lookup.
TEST_F(PCASPRegrasOnDatabases, RevenueCodeIsCutByStateAndYear)
{
    struct Case {
        const char16_t *uf, *year, *conta;
    };
    const Case cases[] = {{u"AM", u"2025", u"411250101"}, {u"MS", u"2021", u"411250201"}, {u"MS", u"2020", u"411250301"}};
    for (const auto &c : cases) {
        TPCASP obj(QString::fromUtf16(c.uf), QString::fromUtf16(c.year), access);
        const auto r = obj.GetFiltroReceita(u"1.1.1.2.50.0.1.00"_s);
        EXPECT_EQ(r->CONTA_BALCO_PATRIM_V(), QString::fromUtf16(c.conta))
            << QString::fromUtf16(c.uf).toStdString() << ' ' << QString::fromUtf16(c.year).toStdString();
    }
    TPCASP am(u"AM"_s, u"2025"_s, access);
    // An undotted code is accepted as well. Its competence side is filled, unlike the MS 2021 row
    // below.
    const auto r = am.GetFiltroReceita(u"1112500100"_s);
    EXPECT_EQ(r->FILTRO_BALCO_PATRIM_V(), u"BALCO LIKE '4112501%' AND BALCO <> '411250199'"_s);
    EXPECT_EQ(r->FILTRO_BALCO_PATRIM_C(), u"BALCO = '112110101'"_s);
    EXPECT_EQ(r->CONTA_BALCO_PATRIM_C(), u"112110101"_s);
    TPCASP ms(u"MS"_s, u"2021"_s, access);
    // The MS 2021 fixture row has no competence columns, so both of its credit-side texts come
    // back empty.
    const auto semCompetencia = ms.GetFiltroReceita(u"1.1.1.2.50.0.1.00"_s);
    EXPECT_TRUE(semCompetencia->FILTRO_BALCO_PATRIM_C().isEmpty() && semCompetencia->CONTA_BALCO_PATRIM_C().isEmpty());
    EXPECT_TRUE(am.GetFiltroReceita(u"9.9.9.9.99.9.9.99"_s)->FILTRO_BALCO_PATRIM_V().isEmpty());
}

// An object for year N reads the rows of year N-1. That is why AM 2025 cannot see the 05 pair,
// while the AM 2026 object finds it among the 2025 rows.
TEST_F(PCASPRegrasOnDatabases, PlanoRPViradaReadsThePreviousYear)
{
    TPCASP am(u"AM"_s, u"2025"_s, access);
    EXPECT_EQ(am.GetPlanoRP_Virada(u"2.1.3.9.9.99.99"_s), QString());            // unknown account
    // Only a debit row has a partner: the credit row that follows it in the same group.
    EXPECT_EQ(am.GetPlanoRP_Virada(u"2.1.3.2.1.01.00"_s), QString());            // a credit row
    EXPECT_EQ(am.GetPlanoRP_Virada(u"2.1.3.1.1.01.00"_s), u"2.1.3.2.1.01.00"_s); // inserted after its credit
    EXPECT_EQ(am.GetPlanoRP_Virada(u"2.1.3.1.1.03.00"_s), u"2.1.3.2.1.03.00"_s);
    EXPECT_EQ(am.GetPlanoRP_Virada(u"2.1.3.1.1.02.00"_s), QString()); // alone; the next row is group 3's
    EXPECT_EQ(am.GetPlanoRP_Virada(u"2.1.3.1.1.04.00"_s), QString()); // alone and last
    // Rows of 2025, of the SP plan and of another event are not read.
    EXPECT_EQ(am.GetPlanoRP_Virada(u"2.1.3.1.1.05.00"_s), QString());
    EXPECT_EQ(am.GetPlanoRP_Virada(u"2.1.3.1.1.06.00"_s), QString());
    EXPECT_EQ(am.GetPlanoRP_Virada(u"2.1.3.1.1.07.00"_s), QString());
    TPCASP am26(u"AM"_s, u"2026"_s, access);
    EXPECT_EQ(am26.GetPlanoRP_Virada(u"2.1.3.1.1.05.00"_s), u"2.1.3.2.1.05.00"_s);
}

// The bytes must come back exactly as stored, including CR LF, a NUL and 0xFF.
TEST_F(PCASPRegrasOnDatabases, ArqAuxReturnsTheStoredBytes)
{
    TPCASP am(u"AM"_s, u"2025"_s, access);
    const Value v = am.GetArqAux(u"layout.txt"_s);
    ASSERT_TRUE(v.holds<QByteArray>());
    // The explicit size of 10 is needed because the literal holds a NUL. Without it, QByteArray
    // would stop at six letters plus CR LF and lose the last two bytes.
    EXPECT_EQ(v.get<QByteArray>(), QByteArray("LAYOUT\r\n\0\xFF", 10));
    EXPECT_TRUE(am.GetArqAux(u"nada.txt"_s).isNull());
    // A name longer than the column matches nothing and gives a null value, not an error.
    EXPECT_TRUE(am.GetArqAux(QString(500, u'x') + u".txt"_s).isNull());
}

// The nature list is the TABCATEC rows of the object's year. The fixture has four of them for 2025
// and none for 2023.
TEST_F(PCASPRegrasOnDatabases, TabCatecMatrizIsTheNatureListOfTheYear)
{
    TPCASP am(u"AM"_s, u"2025"_s, access);
    const auto p = am.GetTabCatecMatriz();
    ASSERT_EQ(p.fields.size(), 3);
    EXPECT_EQ(p.fields[0].name, u"CATEC"_s);
    EXPECT_EQ(p.fields[1].name, u"DESCRICAO"_s);
    EXPECT_EQ(p.fields[2].name, u"TIPO"_s);
    QStringList catecs;
    for (const auto &row : p.rows)
        catecs << platform::db::valueAsString(row.values[0]);
    // The rows are sorted here because the statement has no ORDER BY, so their order from the
    // database is not fixed.
    catecs.sort();
    EXPECT_EQ(catecs, (QStringList{u"3190110000"_s, u"3390300000"_s, u"3390300100"_s, u"3390390000"_s}));
    TPCASP am23(u"AM"_s, u"2023"_s, access);
    EXPECT_TRUE(am23.GetTabCatecMatriz().rows.isEmpty());
}

// `todas` is the result for a blank unit, which means any unit. `unidade1` and `unidade2` are the
// results when the unit is restricted.
TEST_F(PCASPRegrasOnDatabases, ObrigaMovimentoDiarioByMonthAndUnit)
{
    TPCASP am(u"AM"_s, u"2025"_s, access);
    struct Case {
        TypeMeses mes;
        bool todas, unidade1, unidade2;
    };
    const Case cases[] = {
        {TypeMeses::TpAbertura, true, true, false},  // unit 2 does not open its journal
        {TypeMeses::TpJaneiro, false, false, false}, // only bank entries of 1 January
        {TypeMeses::TpFevereiro, true, true, false}, // commitment
        {TypeMeses::TpMarco, true, false, true},     // bank entry
        {TypeMeses::TpAbril, true, false, true},     // liquidation
        {TypeMeses::TpMaio, true, false, true},      // budget change
        {TypeMeses::TpJunho, true, true, false},     // revenue
        {TypeMeses::TpJulho, false, false, false},   // a bank entry without amounts
        {TypeMeses::TpAgosto, false, false, false},  // an extra-budgetary commitment
        {TypeMeses::Tp13, false, false, false},
    };
    for (const auto &c : cases) {
        // The month's numeric value is traced so that a failed expectation names its case.
        SCOPED_TRACE(int(c.mes));
        EXPECT_EQ(am.GetObrigaMovimentoDiario(c.mes, QString()), c.todas);
        EXPECT_EQ(am.GetObrigaMovimentoDiario(c.mes, u"1"_s), c.unidade1);
        EXPECT_EQ(am.GetObrigaMovimentoDiario(c.mes, u"2"_s), c.unidade2);
    }
    // An unknown unit gives false even for the opening, where both real units were asked.
    EXPECT_FALSE(am.GetObrigaMovimentoDiario(TypeMeses::TpAbertura, u"999"_s));
}
