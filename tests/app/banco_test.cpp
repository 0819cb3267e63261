// Routines that reach a database: the test connection and the one-statement executor.
#include "app/Funcoes.h"
#include "app/TrataErros.h"
#include "platform/db/connection.h"
#include "platform/text/inifile.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QDir>

using platform::db::Connection;
using platform::db::Params;

namespace {

// A local installation: the exercise database in C/ARQ2025/, the reference database in
// C/TABDEF/.
class BancoTest : public ::testing::Test {
protected:
    // Runs once for the whole suite. Both databases are created from the reference SQL under
    // VOVERER_8 in one temporary folder that every test shares.
    static void SetUpTestSuite()
    {
        s_dir = new testsupport::TempDir;
        const QString c = s_dir->path() + QStringLiteral("/VOVERER_8/");
        testsupport::createDatabase(c + QStringLiteral("ARQ2025/VOVERER2025.FDB"), testsupport::referenceSql());
        testsupport::createDatabase(c + QStringLiteral("TABDEF/TCE_PCASP.FDB"), testsupport::referenceSql());
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        // Each test starts from the same three settings keys, so a test that breaks Ano or sets
        // Servidor does not leak into the next one.
        setPastaPrograma(s_dir->path());
        set(QStringLiteral("Ano"), QStringLiteral("2025"));
        set(QStringLiteral("Servidor"), QString());
        set(QStringLiteral("Caminho_Base_Dados"), s_dir->path() + QStringLiteral("/VOVERER_8/"));
    }
    void TearDown() override { setPastaPrograma(QString()); }

    static void set(const QString &key, const QString &value)
    {
        // Writes one key in the VOVERER section of VOVERER.INI in the suite's folder, the same
        // folder SetUp makes the program folder.
        platform::IniFile(s_dir->path() + QStringLiteral("/VOVERER.INI")).writeString(QStringLiteral("VOVERER"), key, value);
    }
    static QString db() { return s_dir->path() + QStringLiteral("/VOVERER_8/ARQ2025/VOVERER2025.FDB"); }

    static testsupport::TempDir *s_dir;
};

testsupport::TempDir *BancoTest::s_dir = nullptr;

} // namespace

TEST_F(BancoTest, StatusConexaoOpensTheDatabaseOfTheCode)
{
    EXPECT_TRUE(StatusConexao(QStringLiteral("VOVERER2025.FDB"), QStringLiteral("B")));
    EXPECT_TRUE(StatusConexao(QStringLiteral("VOVERER2025.FDB"), QStringLiteral("D")));
    EXPECT_TRUE(StatusConexao(QStringLiteral("TCE_PCASP.FDB"), QStringLiteral("TD")));
    EXPECT_FALSE(StatusConexao(QStringLiteral("NAO_EXISTE.FDB"), QStringLiteral("B")));
    // By these expectations, codes B and D look under ARQ2025 and TD under TABDEF, so
    // TCE_PCASP.FDB under code D is not found.
    EXPECT_FALSE(StatusConexao(QStringLiteral("TCE_PCASP.FDB"), QStringLiteral("D")));
    // A broken settings file answers false as well.
    set(QStringLiteral("Ano"), QStringLiteral("x"));
    EXPECT_FALSE(StatusConexao(QStringLiteral("VOVERER2025.FDB"), QStringLiteral("BA")));
    // A server that refuses the connection.
    set(QStringLiteral("Ano"), QStringLiteral("2025"));
    set(QStringLiteral("Servidor"), QStringLiteral("127.0.0.1/1"));
    // Nothing is expected to listen on port 1 of the loopback address, so the connection is
    // refused and the routine answers false.
    EXPECT_FALSE(StatusConexao(QStringLiteral("VOVERER2025.FDB"), QStringLiteral("B")));
}

TEST_F(BancoTest, ExecutaSQLRunsWithBoundValuesAndNeverRaises)
{
    Connection cnx;
    cnx.params().database = db();
    cnx.params().user = LoginPadrao().usuario;
    cnx.params().password = LoginPadrao().senha;
    // The connection is opened when closed.
    ASSERT_FALSE(cnx.connected());
    // The connection is closed at this point, so this call must open it before running the
    // statement.
    ASSERT_TRUE(ExecutaSQL(cnx, QStringLiteral("CREATE TABLE EXECUTA_T (ID INTEGER, NOME VARCHAR(40))")));
    EXPECT_TRUE(cnx.connected());

    // The quotes and statement terminator are bound through :NOME, so they are stored verbatim;
    // the read-back below checks this, and that both rows still exist.
    const QString hostil = QStringLiteral("O'Brien'); DELETE FROM EXECUTA_T; --");
    EXPECT_TRUE(ExecutaSQL(cnx, QStringLiteral("INSERT INTO EXECUTA_T (ID, NOME) VALUES (:ID, :NOME)"),
                           Params{{QStringLiteral("ID"), 1}, {QStringLiteral("NOME"), hostil}}));
    EXPECT_TRUE(ExecutaSQL(cnx, QStringLiteral("INSERT INTO EXECUTA_T (ID, NOME) VALUES (2, 'ação')")));
    auto rows = cnx.select(QStringLiteral("SELECT NOME FROM EXECUTA_T ORDER BY ID"));
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->value(0, 0).get<QString>(), hostil);
    EXPECT_EQ(rows->value(1, 0).get<QString>(), QStringLiteral("ação"));

    // A missing table and a value of the wrong type both return false instead of throwing.
    EXPECT_FALSE(ExecutaSQL(cnx, QStringLiteral("UPDATE TABELA_QUE_NAO_EXISTE SET X = 1")));
    EXPECT_FALSE(ExecutaSQL(cnx, QStringLiteral("INSERT INTO EXECUTA_T (ID) VALUES ('abc')")));
    // Still usable after the failures.
    EXPECT_TRUE(ExecutaSQL(cnx, QStringLiteral("DELETE FROM EXECUTA_T WHERE ID = :ID"), Params{{QStringLiteral("ID"), 2}}));
    // Only row 1 is left after row 2 is deleted, which shows the connection still works after the
    // two failures.
    EXPECT_EQ(cnx.select(QStringLiteral("SELECT COUNT(*) FROM EXECUTA_T"))->value(0, 0).get<qint64>(), 1);

    Connection nowhere;
    nowhere.params().database = s_dir->path() + QStringLiteral("/NADA.FDB");
    // No file exists at this path, so opening fails and the call answers false.
    EXPECT_FALSE(ExecutaSQL(nowhere, QStringLiteral("DELETE FROM EXECUTA_T")));
}
