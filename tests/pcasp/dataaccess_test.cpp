// The service on real connections: embedded accounting and reference databases built from
// the fixtures.
#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASPDataVoverer.h"
#include "platform/db/connection.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace pcasp;
using namespace Qt::StringLiterals;
using platform::db::Connection;
using platform::db::Params;
using platform::db::Value;

namespace {

// Only fills in the connection parameters; nothing here opens the connection.
void connectTo(Connection &c, const QString &path, bool trimChar)
{
    c.params().database = path;
    c.params().user = QString::fromLatin1(testsupport::kDbUser);
    c.params().password = QString::fromLatin1(testsupport::kDbPassword);
    // The caller chooses per database: the accounting connection trims CHAR values, the reference
    // one does not.
    c.params().trimChar = trimChar;
}

// The two database files are built once per suite and shared by its tests. Each test gets fresh
// Connection objects in SetUp, so no connection state passes from one test to the next.
class PCASPOnDatabases : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The accounting fixture is built from accountingSql under the file name VOVERER2025.FDB,
        // and the reference fixture from referenceSql as TCE_PCASP.FDB.
        accounting = new testsupport::FixtureDb(testsupport::accountingSql(), u"VOVERER2025.FDB"_s);
        reference = new testsupport::FixtureDb(testsupport::referenceSql(), u"TCE_PCASP.FDB"_s);
    }
    static void TearDownTestSuite()
    {
        delete accounting;
        delete reference;
        // Reset after deletion so the static pointers never outlive the files they name.
        accounting = reference = nullptr;
    }
    void SetUp() override
    {
        connectTo(conexao, accounting->path(), true);
        connectTo(conexaoPCASP, reference->path(), false);
    }
    // Clears the default connection providers after each test. One test installs lambdas that
    // capture its own locals, and leaving them in place would point later tests at destroyed
    // Connections.
    void TearDown() override { TPCASPDataVoverer::setDefaultConnections(nullptr, nullptr); }

    static testsupport::FixtureDb *accounting;
    static testsupport::FixtureDb *reference;
    Connection conexao;
    Connection conexaoPCASP;
};
testsupport::FixtureDb *PCASPOnDatabases::accounting = nullptr;
testsupport::FixtureDb *PCASPOnDatabases::reference = nullptr;

} // namespace

TEST_F(PCASPOnDatabases, TheAMEntityGetsItsOwnPlanAndLists)
{
    auto access = std::make_shared<TPCASPDataVoverer>(&conexao, &conexaoPCASP);
    TPCASP obj(u"AM"_s, u"2024"_s, access);
    EXPECT_TRUE(obj.PCASPAtivo());
    EXPECT_EQ(obj.GetReceitaUFPadrao(), u"AM"_s);
    EXPECT_EQ(obj.GetDespesaUFPadrao(), u"AM"_s);
    EXPECT_EQ(obj.GetPlanoUFPadrao(), u"AM"_s);
    EXPECT_FALSE(obj.GetEstadoUtilizaPlanoPadrao());
    EXPECT_TRUE(obj.GetEstadoUtilizaPcasp()); // exerc_inicial 2015
    EXPECT_EQ(obj.GetVersaoEvento(), 12);
    EXPECT_TRUE(obj.GetValidaVersaoEvento(12));
    EXPECT_EQ(obj.GetCampos_ContaCorrente(15, u"S"_s).text(),
              u" CONDIA_TCE.UG, CONDIA_TCE.CODRE, RECTAB.NOMRE AS RECTAB_NOME "_s);

    // SP uses the default plan, so its plan state is its own code and its default-plan flag is
    // set.
    TPCASP sp(u"SP"_s, u"2024"_s, access);
    EXPECT_EQ(sp.GetPlanoUFPadrao(), u"SP"_s);
    EXPECT_TRUE(sp.GetEstadoUtilizaPlanoPadrao());
    TPCASP go(u"GO"_s, u"2024"_s, access);
    // GO takes its expense state from SP but keeps GO as its plan state.
    EXPECT_EQ(go.GetDespesaUFPadrao(), u"SP"_s);
    EXPECT_EQ(go.GetPlanoUFPadrao(), u"GO"_s);
}

TEST_F(PCASPOnDatabases, StateValuesNeverBecomeSql)
{
    auto access = std::make_shared<TPCASPDataVoverer>(&conexao, &conexaoPCASP);
    // A quote in a bound value is just a character: the row of "M'" does not exist.
    const auto none = access->getData(u"select UF from ESTADOS_PCASP where uf = :UF"_s, Params{{u"UF"_s, Value(u"M'"_s)}});
    EXPECT_TRUE(none.rows.isEmpty());
    // A state code carrying SQL text finds no row and raises EPCASPError during construction.
    EXPECT_THROW(TPCASP(u"AM' OR '1'='1"_s, u"2024"_s, access), EPCASPError);
    // A lower-case code is taken in upper case: "sp" finds the SP row and the default plan.
    TPCASP lower(u"sp"_s, u"2024"_s, access);
    EXPECT_EQ(lower.GetPlanoUFPadrao(), u"SP"_s);
    EXPECT_TRUE(lower.GetEstadoUtilizaPlanoPadrao());
}

TEST_F(PCASPOnDatabases, PacketsHoldTheColumnsAlsoWithoutRows)
{
    TPCASPDataVoverer access(&conexao, &conexaoPCASP);
    const auto none =
        access.getData(u"select UF, EXERC_INICIAL from ESTADOS_PCASP where uf = :UF"_s, Params{{u"UF"_s, Value(u"XX"_s)}});
    // The column descriptions are filled even when no row matches.
    ASSERT_EQ(none.fields.size(), 2);
    EXPECT_EQ(none.fields[0].name, u"UF"_s);
    EXPECT_EQ(none.fields[1].name, u"EXERC_INICIAL"_s);
    EXPECT_TRUE(none.rows.isEmpty());

    const auto all = access.getData(u"select UF from ESTADOS_PCASP order by UF"_s);
    QStringList ufs;
    for (const auto &r : all.rows)
        ufs << r.values[0].get<QString>();
    EXPECT_EQ(ufs, (QStringList{u"AM"_s, u"GO"_s, u"MA"_s, u"PE"_s, u"RJ"_s, u"SP"_s}));

    // Reads from the accounting connection, where cadcli lives; getData reads the reference
    // database.
    const auto cli = access.getDataVoverer(u"select EST, MEXER from cadcli"_s);
    ASSERT_EQ(cli.rows.size(), 1);
    EXPECT_EQ(cli.rows[0].values[0], Value(u"AM"_s));
}

TEST_F(PCASPOnDatabases, AFailingStatementRaisesAndLeavesTheConnectionUsable)
{
    TPCASPDataVoverer access(&conexao, &conexaoPCASP);
    EXPECT_THROW(access.getData(u"select NO_SUCH_COLUMN from ESTADOS_PCASP"_s), platform::db::EDatabaseError);
    EXPECT_THROW(access.getDataVoverer(u"select * from NO_SUCH_TABLE"_s), platform::db::EDatabaseError);
    // After two failed statements, the same object still runs a query: count(*) gives exactly one
    // row.
    EXPECT_EQ(access.getData(u"select count(*) from ESTADOS_PCASP"_s).rows.size(), 1);
}

TEST_F(PCASPOnDatabases, WithoutConnectionsTheMainModuleOnesAreLookedUpAtEachCall)
{
    TPCASPDataVoverer unbound;
    // With no connections and no providers installed, the call raises EPCASPError.
    EXPECT_THROW(unbound.getData(u"select 1 from rdb$database"_s), EPCASPError);

    Connection *current = &conexaoPCASP;
    // The providers are functions that are called again on every getData, so changing current
    // later redirects later calls.
    TPCASPDataVoverer::setDefaultConnections([&] { return &conexao; }, [&] { return current; });
    EXPECT_EQ(unbound.getData(u"select count(*) from ESTADOS_PCASP"_s).rows.size(), 1);
    // Now the "reference" provider points at the accounting database: the next call follows.
    current = &conexao;
    // cadcli exists only in the accounting database, so this query succeeding shows the provider
    // was asked again.
    EXPECT_EQ(unbound.getData(u"select CGC from cadcli"_s).rows.size(), 1);

    // Given only the accounting connection, the reference statements go to the main module's.
    current = &conexaoPCASP;
    Connection other;
    connectTo(other, accounting->path(), true);
    // A null reference connection falls back to the reference provider, which current points back
    // at conexaoPCASP.
    TPCASPDataVoverer half(&other, nullptr);
    EXPECT_EQ(half.getconexao(), &other);
    EXPECT_EQ(half.getconexaopcasp(), &conexaoPCASP);
    EXPECT_EQ(half.getData(u"select count(*) from ESTADOS_PCASP"_s).rows.size(), 1);
}

TEST_F(PCASPOnDatabases, TwoEntitiesWithACnpjNeedTheEntityNumber)
{
    // A private copy of the accounting database, so the extra entity row does not reach the shared
    // fixture.
    testsupport::FixtureDb two(testsupport::accountingSql());
    const QString out = testsupport::isql(
        two.path(),
        u"INSERT INTO CADCLI (CGC, EST, MEXER, PCASP) VALUES ('04.312.402/0001-85', 'AM', '2025', 'N'); COMMIT;"_s);
    // The isql helper returns its output as text, so failure is detected by searching that text.
    ASSERT_FALSE(out.contains(u"Statement failed"_s)) << out.toStdString();
    Connection c;
    connectTo(c, two.path(), true);
    auto access = std::make_shared<TPCASPDataVoverer>(&c, &conexaoPCASP);
    try {
        TPCASP obj(u"AM"_s, u"2025"_s, access);
        // FAIL() records a fatal failure and returns; it does not throw, so the catch below cannot
        // swallow it.
        FAIL() << "created without the entity number";
    } catch (const platform::Exception &e) {
        EXPECT_EQ(e.message(), u"Necessário informar o DB no construtor da classe “TPCASP” do Projeto!"_s);
    }
}
