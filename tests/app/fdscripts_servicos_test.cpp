// The runner's maintenance services on fixture databases, through the local engine's service
// manager: backup and restore round trip, validation, sweep, progress lines and errors.
#include "app/Voverer_FDScripts_Utils.h"
#include "support/instalacao_teste.h"
#include "platform/db/fieldconv.h"
#include "platform/db/ib_error.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Fixture running the maintenance services against the test installation's exercise database.
// Backup and restore files go into a temporary folder.
class ServicosTest : public ::testing::Test {
protected:
    void SetUp() override { configura(inst.exercicio()); }
    // Sets the connection text and login, then calls setParamsConfig so the runner picks up the
    // new values. Each test repeats this order after changing _paramsConfig.
    void configura(const QString &banco)
    {
        r._paramsConfig.Server_Port_Database = banco;
        r._paramsConfig.User_Name = QString::fromLatin1(testsupport::kDbUser);
        r._paramsConfig.Password = QString::fromLatin1(testsupport::kDbPassword);
        r.setParamsConfig();
    }
    // Reads the first column of the first row of a query through a separate connection,
    // independent of the runner's own.
    QString valor(const QString &banco, const QString &sql)
    {
        Intercept_FireDAC::TFDConnection c;
        c.params().database = banco;
        c.params().user = QString::fromLatin1(testsupport::kDbUser);
        return platform::db::valueAsString(c.select(sql)->value(0, 0));
    }

    testapp::Instalacao inst;
    testsupport::TempDir dir;
    QObject dm;
    // dm is declared before r, so the parent object outlives the runner during destruction.
    TFDScripts r{&dm};
};

} // namespace

// The same "tables/rows" text, for example "12/3/40", is computed before the backup and after each
// restore. A change in any count shows up as a mismatch.
TEST_F(ServicosTest, BackupAndRestoreRoundTrip)
{
    const QString contagem =
        QStringLiteral("SELECT (SELECT COUNT(*) FROM CADCLI) || '/' || (SELECT COUNT(*) FROM SENHA) || '/' || "
                       "(SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0) FROM RDB$DATABASE");
    const QString original = valor(inst.exercicio(), contagem);
    const QString copia = dir.file(QStringLiteral("copia.fbk"));
    QStringList linhas;
    // The surrounding spaces are trimmed from the path. The true asks for names to appear in the
    // progress lines.
    EXPECT_TRUE(r.execBackup(QStringLiteral("  ") + copia + QStringLiteral("  "), true, &linhas));
    EXPECT_TRUE(QFileInfo(copia).size() > 0);
    EXPECT_TRUE(r.pErrorBackupExec().isEmpty());
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_TRUE(linhas.filter(QStringLiteral("gbak:")).size() > 0);
    EXPECT_TRUE(linhas.filter(QStringLiteral("LOG_DB")).size() > 0); // names shown when asked

    // restore into a new file with another page size
    const QString restaurado = dir.file(QStringLiteral("restaurado.fdb"));
    // Switches the runner's target to the new file and asks for a page size of 16384 before
    // restoring into it.
    configura(restaurado);
    r._paramsConfig.PageSize = QStringLiteral("16384");
    r.setParamsConfig();
    QStringList linhasRestore;
    EXPECT_TRUE(r.execRestore(copia, false, &linhasRestore));
    EXPECT_FALSE(linhasRestore.isEmpty());
    EXPECT_EQ(valor(restaurado, contagem), original);
    // getVrsDB also fills _getParams, which is where the restored file's page size is read from.
    EXPECT_EQ(r.getVrsDB(), QStringLiteral("FireBird 3.0"));
    EXPECT_EQ(r._getParams.GetPageSize, QStringLiteral("16384"));
    // Closes the runner's connection before the same file is restored over again.
    r.closeCnx();

    // restoring again replaces the file
    EXPECT_TRUE(r.execRestore(copia));
    EXPECT_EQ(valor(restaurado, contagem), original);

    // a blank path does nothing
    EXPECT_FALSE(r.execBackup(QStringLiteral("   ")));
    EXPECT_FALSE(r.execRestore(QString()));
}

// The administrator name appears in the lines only when mostra is true; otherwise each occurrence
// becomes *****. Every line is trimmed either way.
TEST_F(ServicosTest, ProgressLinesHideTheLoginsUnlessAsked)
{
    // the administrator login, as a table name, shows up in the backup's lines
    r._paramsConfig.Default_User_Name = QStringLiteral("LOG_DB");
    r.setParamsConfig();
    const struct {
        bool mostra;
        bool comNome;
    } casos[] = {{false, false}, {true, true}};
    for (const auto &c : casos) {
        QStringList linhas;
        r.execBackup(dir.file(QStringLiteral("p.fbk")), c.mostra, &linhas);
        EXPECT_EQ(linhas.filter(QStringLiteral("LOG_DB")).isEmpty(), !c.comNome) << c.mostra;
        EXPECT_EQ(linhas.filter(QStringLiteral("*****")).isEmpty(), c.comNome) << c.mostra;
        for (const QString &l : linhas)
            EXPECT_EQ(l, l.trimmed());
        // Removes the backup so each case writes a fresh file.
        QFile::remove(dir.file(QStringLiteral("p.fbk")));
    }
    // without a line list nothing is collected and nothing fails
    EXPECT_TRUE(r.execBackup(dir.file(QStringLiteral("q.fbk"))));
}

// Validation and sweep both succeed on the live database, record no error, and leave its data
// readable.
TEST_F(ServicosTest, ValidationAndSweep)
{
    QStringList linhas;
    EXPECT_TRUE(r.execAnalyze(false, &linhas));
    EXPECT_TRUE(r.pErrorValidateExec().isEmpty());
    EXPECT_TRUE(r.execSweep(false, &linhas));
    EXPECT_TRUE(r.pErrorValidateExec().isEmpty());
    // the database is still usable
    EXPECT_EQ(valor(inst.exercicio(), QStringLiteral("SELECT MEXER FROM CADCLI")), QStringLiteral("2025"));
}

// Against a file that does not exist, each service throws an engine error with a nonzero code. Its
// message is also kept in that service's error text and never contains the password. Sweep and
// analyse share pErrorValidateExec.
TEST_F(ServicosTest, ServiceErrorsCarryTheEngineCode)
{
    const QString falta = dir.file(QStringLiteral("nao_existe.fdb"));
    configura(falta);
    const struct {
        const char *nome;
        std::function<void()> chamada;
        std::function<QString()> erro;
    } casos[] = {
        {"backup", [&] { r.execBackup(dir.file(QStringLiteral("x.fbk"))); }, [&] { return r.pErrorBackupExec(); }},
        {"restore", [&] { r.execRestore(dir.file(QStringLiteral("nao_existe.fbk"))); },
         [&] { return r.pErrorRestoreExec(); }},
        {"sweep", [&] { r.execSweep(); }, [&] { return r.pErrorValidateExec(); }},
        {"analyse", [&] { r.execAnalyze(); }, [&] { return r.pErrorValidateExec(); }},
    };
    for (const auto &c : casos) {
        try {
            c.chamada();
            ADD_FAILURE() << c.nome << ": no error";
        } catch (const platform::db::EIBInterBaseError &e) {
            EXPECT_NE(e.ibErrorCode(), 0) << c.nome;
            EXPECT_FALSE(e.message().isEmpty()) << c.nome;
            EXPECT_TRUE(c.erro().contains(e.message())) << c.nome;
            EXPECT_FALSE(e.message().contains(QString::fromLatin1(testsupport::kDbPassword))) << c.nome;
        }
    }
    // a connection error of the version query passes as the data layer's error
    EXPECT_THROW(r.getVrsDB(), platform::db::EDatabaseError);
    EXPECT_FALSE(r.testCnx(false));
}
