// The script runner: connection texts, connection parameters, scripts with several
// statements and terminators, versions, connected programs.
#include "app/Voverer_FDScripts_Utils.h"
#include "support/instalacao_teste.h"
#include "platform/db/fieldconv.h"

#include <firebird/Interface.h>

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using platform::db::Params;
using platform::db::Value;

namespace {

// Fixture pointing the script runner at the installation's exercise database with the test login.
class ScriptsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        r._paramsConfig.Server_Port_Database = inst.exercicio();
        r._paramsConfig.User_Name = QString::fromLatin1(testsupport::kDbUser);
        r._paramsConfig.Password = QString::fromLatin1(testsupport::kDbPassword);
        r.setParamsConfig();
    }
    // Returns every row's first column as text, with NULL shown as "<null>".
    QStringList valores(const QString &sql)
    {
        Intercept_FireDAC::TFDConnection c;
        c.params().database = inst.exercicio();
        c.params().user = QString::fromLatin1(testsupport::kDbUser);
        const auto rows = c.select(sql);
        QStringList l;
        for (platform::db::RowId i = 0; i < rows->rowCount(); ++i)
            l << (rows->isNull(i, 0) ? QStringLiteral("<null>") : platform::db::valueAsString(rows->value(i, 0)));
        return l;
    }

    testapp::Instalacao inst;
    QObject dm;
    TFDScripts r{&dm};
};

// An attachment outside the data layer that tells the engine a program name.
class Anexo {
public:
    // Attaches through the engine's own API with a process name in the DPB, so the engine's list
    // of connected programs shows that name. ThrowStatusWrapper turns any failure into an
    // exception. The builder, provider and status are released here; the attachment is kept until
    // the destructor.
    Anexo(const QString &banco, const QByteArray &processo)
    {
        using namespace Firebird;
        IMaster *m = fb_get_master_interface();
        IStatus *status = m->getStatus();
        ThrowStatusWrapper st(status);
        IXpbBuilder *dpb = m->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, testsupport::kDbUser);
        dpb->insertString(&st, isc_dpb_process_name, processo.constData());
        IProvider *prov = m->getDispatcher();
        att = prov->attachDatabase(&st, banco.toUtf8().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        dpb->dispose();
        prov->release();
        status->dispose();
    }
    // Detaches the attachment. If detach throws, the handle is released instead so it is not
    // leaked.
    ~Anexo()
    {
        using namespace Firebird;
        IStatus *status = fb_get_master_interface()->getStatus();
        ThrowStatusWrapper st(status);
        try {
            att->detach(&st);
        } catch (...) {
            att->release();
        }
        status->dispose();
    }
    Firebird::IAttachment *att = nullptr;
};

} // namespace

// A text of the form server/port:database is split into its parts, with spaces around each part
// dropped. Any other text, even "a:b:c", becomes the whole database on localhost port 3050. The
// service address is "server/port:service_mgr" only when a server was written, even LOCALHOST;
// otherwise it is plain "service_mgr".
TEST(ScriptsConfig, ConnectionTextsSplitIntoServerPortAndDatabase)
{
    const struct {
        const char *texto, *servidor, *porta, *banco, *servicos;
    } casos[] = {
        {"C:\\VOVERER_8\\ARQ2025\\BASE.FDB", "localhost", "3050", "C:\\VOVERER_8\\ARQ2025\\BASE.FDB", "service_mgr"},
        {"srv/3050:C:\\VOVERER_8\\BASE.FDB", "srv", "3050", "C:\\VOVERER_8\\BASE.FDB", "srv/3050:service_mgr"},
        {"srv/3051:/opt/base.fdb", "srv", "3051", "/opt/base.fdb", "srv/3051:service_mgr"},
        {" srv / 3052 : /opt/base.fdb ", "srv", "3052", "/opt/base.fdb", "srv/3052:service_mgr"},
        {"/opt/VOVERER_8/base.fdb", "localhost", "3050", "/opt/VOVERER_8/base.fdb", "service_mgr"},
        {"a:b:c", "localhost", "3050", "a:b:c", "service_mgr"},
        {"LOCALHOST/3050:/opt/b.fdb", "LOCALHOST", "3050", "/opt/b.fdb", "LOCALHOST/3050:service_mgr"},
    };
    for (const auto &c : casos) {
        QObject dm;
        TFDScripts r(&dm);
        r._paramsConfig.Server_Port_Database = QString::fromLatin1(c.texto);
        r.setParamsConfig();
        EXPECT_EQ(r.pServer(), QString::fromLatin1(c.servidor)) << c.texto;
        EXPECT_EQ(r.pPort(), QString::fromLatin1(c.porta)) << c.texto;
        EXPECT_EQ(r.pDatabase(), QString::fromLatin1(c.banco)) << c.texto;
        EXPECT_EQ(r.enderecoServicos(), QString::fromLatin1(c.servicos)) << c.texto;
    }
    // a blank text leaves the parts as they were
    QObject dm;
    TFDScripts r(&dm);
    r._paramsConfig.Server_Port_Database = QStringLiteral("srv/3050:/x.fdb");
    r.setParamsConfig();
    r._paramsConfig.Server_Port_Database = QStringLiteral("   ");
    r.setParamsConfig();
    EXPECT_EQ(r.pServer(), QStringLiteral("srv"));
    EXPECT_EQ(r.pDatabase(), QStringLiteral("/x.fdb"));
}

TEST(ScriptsConfig, ConnectionParametersAndProtocol)
{
    const struct {
        const char *texto, *protocolo;
    } casos[] = {
        {"LOCALHOST/3050:/opt/b.fdb", "Protocol=Local"},
        {"127.0.0.1/3050:/opt/b.fdb", "Protocol=Local"},
        {"srv/3050:/opt/b.fdb", "Protocol=TCPIP"},
    };
    for (const auto &c : casos) {
        QObject dm;
        TFDScripts r(&dm);
        r._paramsConfig.Server_Port_Database = QString::fromLatin1(c.texto);
        r._paramsConfig.User_Name = QStringLiteral(" USUARIO ");
        r._paramsConfig.Password = QStringLiteral("segredo");
        r.setParamsConfig();
        EXPECT_EQ(r.parametrosConexao().mid(0, 3),
                  (QStringList{QStringLiteral("DriverID=FB"), QStringLiteral("DriverName=Firebird"),
                               QStringLiteral("Database=") + QString::fromLatin1(c.texto)}));
        r.setParamsFDConnection(true);
        const QStringList p = r.parametrosConexao();
        EXPECT_EQ(p.mid(2, 4), (QStringList{QStringLiteral("Database=/opt/b.fdb"), QString::fromLatin1(c.protocolo),
                                            QStringLiteral("Server=") + r.pServer(), QStringLiteral("Port=3050")}))
            << c.texto;
        EXPECT_TRUE(p.contains(QStringLiteral("User_Name=USUARIO")));
        EXPECT_TRUE(p.contains(QStringLiteral("CharacterSet=WIN1252")));
        EXPECT_TRUE(p.contains(QStringLiteral("SQLDialect=3")));
        for (const QString &linha : p)
            EXPECT_FALSE(linha.contains(QLatin1String("segredo")));
        EXPECT_TRUE(r.AutoCommit());
    }
}

// Without a configured connection the runner starts with the defaults shown. A client library is
// kept only if the file exists; otherwise the default is used, and setClientLibDefault forces it
// back.
TEST(ScriptsConfig, DefaultsClientLibraryAndAdministratorSetting)
{
    {
        testapp::Instalacao inst;
        QObject dm;
        TFDScripts r(&dm);
        EXPECT_TRUE(r._paramsConfig.Server_Port_Database.isEmpty());
        EXPECT_EQ(r._paramsConfig.PageSize, QStringLiteral("8192"));
        EXPECT_EQ(r._paramsConfig.DefaultCharacter, QStringLiteral("WIN1252"));
        EXPECT_EQ(r._paramsConfig.Default_User_Name, QStringLiteral("SYSDBA"));
        // Only checked as present; the value comes from the installation.
        EXPECT_FALSE(r._paramsConfig.Default_Password.isEmpty());
        EXPECT_EQ(r.getNroScriptExec(), -1);
        EXPECT_EQ(r.pServer(), QStringLiteral("localhost"));
        EXPECT_EQ(r.pPort(), QStringLiteral("3050"));
        EXPECT_TRUE(r._paramsConfig.ClientLib.endsWith(QLatin1String("/libfbclient.so")));
        EXPECT_EQ(r._paramsConfig.ClientLib, BibliotecaClientePadrao());

        testsupport::TempDir dir;
        const QString existente = dir.file(QStringLiteral("libfbclient.so.3.0.11"));
        QFile f(existente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        const struct {
            QString dado, esperado;
        } casos[] = {
            {QString(), BibliotecaClientePadrao()},
            {QStringLiteral("fbclient.dll"), BibliotecaClientePadrao()},
            {QStringLiteral("/nao/existe/libfbclient.so.2"), BibliotecaClientePadrao()},
            {existente, existente},
        };
        for (const auto &c : casos) {
            r._paramsConfig.ClientLib = c.dado;
            r.setParamsConfig();
            EXPECT_EQ(r._paramsConfig.ClientLib, c.esperado) << c.dado.toStdString();
        }
        r._paramsConfig.ClientLib = existente;
        r.setClientLibDefault();
        EXPECT_EQ(r._paramsConfig.ClientLib, BibliotecaClientePadrao());
    }
    {
        // Administrator login and password set in the installation replace the defaults when the
        // runner is built.
        testapp::Instalacao inst;
        inst.set(QStringLiteral("Usuario_Administrador"), QStringLiteral("ADMIN_LOCAL"));
        inst.set(QStringLiteral("Senha_Administrador"), QStringLiteral("outra"));
        QObject dm;
        TFDScripts r(&dm);
        EXPECT_EQ(r._paramsConfig.Default_User_Name, QStringLiteral("ADMIN_LOCAL"));
        EXPECT_EQ(r._paramsConfig.Default_Password, QStringLiteral("outra"));
    }
}

// divide drops comments, SET SQL DIALECT, SET NAMES and SET TERM, and strips each terminator.
// Semicolons inside quotes, doubled quotes and comments do not split a statement. Under SET TERM ^
// the procedure body keeps its semicolons, commit stays as a statement, and a last statement
// without a terminator is still returned.
TEST(ScriptsConfig, StatementsOfAScript)
{
    const QString script =
        QStringLiteral("-- cabeçalho; com ponto e vírgula\n"
                       "SET SQL DIALECT 3;\n"
                       "SET NAMES WIN1252;\n"
                       "CREATE TABLE T (A VARCHAR(20));\n"
                       "INSERT INTO T VALUES ('x;y'); /* comentário; */ INSERT INTO T VALUES ('it''s;');\n"
                       "SET TERM ^ ;\n"
                       "CREATE PROCEDURE P AS DECLARE V INTEGER; BEGIN V = 1; INSERT INTO T VALUES (:V); END^\n"
                       "SET TERM ; ^\n"
                       "commit;\n"
                       "SET GENERATOR G TO 5;\n"
                       "SELECT 'fim' FROM RDB$DATABASE");
    const QStringList esperado{
        QStringLiteral("CREATE TABLE T (A VARCHAR(20))"),
        QStringLiteral("INSERT INTO T VALUES ('x;y')"),
        QStringLiteral("INSERT INTO T VALUES ('it''s;')"),
        QStringLiteral("CREATE PROCEDURE P AS DECLARE V INTEGER; BEGIN V = 1; INSERT INTO T VALUES (:V); END"),
        QStringLiteral("commit"),
        QStringLiteral("SET GENERATOR G TO 5"),
        QStringLiteral("SELECT 'fim' FROM RDB$DATABASE"),
    };
    EXPECT_EQ(TFDScript::divide(script), esperado);
    // An unclosed quote or an unclosed comment makes divide throw instead of guessing where the
    // statement ends.
    EXPECT_THROW(TFDScript::divide(QStringLiteral("INSERT INTO T VALUES ('aberto);")), platform::db::EDatabaseError);
    EXPECT_THROW(TFDScript::divide(QStringLiteral("/* sem fim; INSERT")), platform::db::EDatabaseError);
}

// Runs the script under a transaction and records its number, 41. The ! and & characters pass
// through untouched, and COMMIT^ is accepted while ^ is the terminator.
TEST_F(ScriptsTest, AScriptWithSeveralStatementsAndTerminators)
{
    const QString script = QStringLiteral("CREATE TABLE TESTE_SCRIPT (ID INTEGER, TEXTO VARCHAR(60));\n"
                                          "COMMIT WORK;\n"
                                          "INSERT INTO TESTE_SCRIPT VALUES (1, 'ponto; e vírgula');\n"
                                          "INSERT INTO TESTE_SCRIPT VALUES (2, 'Olá! &nome !! &&');\n"
                                          "SET TERM ^ ;\n"
                                          "CREATE PROCEDURE TESTE_SCRIPT_P (N INTEGER) AS\n"
                                          "DECLARE V INTEGER;\n"
                                          "BEGIN\n"
                                          "  V = :N * 10;\n"
                                          "  INSERT INTO TESTE_SCRIPT VALUES (:V, 'proc');\n"
                                          "END^\n"
                                          "COMMIT^\n"
                                          "SET TERM ; ^\n"
                                          "EXECUTE PROCEDURE TESTE_SCRIPT_P(3);\n"
                                          "COMMIT;\n");
    EXPECT_TRUE(r.execScripts(script, 41, true, true, QString()));
    EXPECT_EQ(r.pErrorScriptExec(), QString());
    EXPECT_EQ(r.getNroScriptExec(), 41);
    EXPECT_EQ(valores(QStringLiteral("SELECT TEXTO FROM TESTE_SCRIPT ORDER BY ID")),
              (QStringList{QStringLiteral("ponto; e vírgula"), QStringLiteral("Olá! &nome !! &&"), QStringLiteral("proc")}));
    // after success the connection is back to the plain form
    EXPECT_TRUE(r.parametrosConexao().contains(QStringLiteral("Database=") + inst.exercicio()));
    EXPECT_FALSE(r._FDConnection.connected());
    // a blank script does nothing
    EXPECT_FALSE(r.execScripts(QStringLiteral("  \n "), 42, true, true, QString()));
    EXPECT_EQ(r.getNroScriptExec(), 41);
}

// Without a run transaction, each statement commits by itself unless the script contains COMMIT in
// any case. In that case the script runs as one transaction until its own COMMIT or ROLLBACK: b1
// is rolled back and only b2 is committed.
TEST_F(ScriptsTest, CommitInTheScriptSwitchesAutoCommitOff)
{
    r.execScripts(QStringLiteral("CREATE TABLE TESTE_AC (A VARCHAR(10));"), 1, false, true, QString());
    const struct {
        const char *script;
        QStringList linhas;
    } casos[] = {
        // auto-commit: the first insert commits by itself, the rollback finds nothing
        {"INSERT INTO TESTE_AC VALUES ('a1'); ROLLBACK; INSERT INTO TESTE_AC VALUES ('a2');",
         {QStringLiteral("a1"), QStringLiteral("a2")}},
        // "commit;" in lower case: one transaction until the rollback
        {"INSERT INTO TESTE_AC VALUES ('b1'); rollback; INSERT INTO TESTE_AC VALUES ('b2'); commit;",
         {QStringLiteral("b2")}},
        {"INSERT INTO TESTE_AC VALUES ('c1'); ROLLBACK WORK; INSERT INTO TESTE_AC VALUES ('c2'); COMMIT WORK;",
         {QStringLiteral("c2")}},
    };
    for (const auto &c : casos) {
        // Empties the table before each case so each result lists only that case's rows.
        r.execScripts(QStringLiteral("DELETE FROM TESTE_AC;"), 2, false, true, QString());
        EXPECT_TRUE(r.execScripts(QString::fromLatin1(c.script), 3, false, true, QString()))
            << r.pErrorScriptExec().toStdString();
        EXPECT_EQ(valores(QStringLiteral("SELECT A FROM TESTE_AC ORDER BY A")), c.linhas) << c.script;
    }
}

// Under a transaction, a failing statement makes the run return false. The error names the missing
// table and ends with "\rErro script" plus the run's number, and the connection stays in the
// script form until closeCnx.
TEST_F(ScriptsTest, ErrorsUnderATransactionRollBackAndNameTheScript)
{
    r.execScripts(QStringLiteral("CREATE TABLE TESTE_ERR (A INTEGER NOT NULL);"), 1, false, true, QString());
    const QString ruim = QStringLiteral("INSERT INTO TESTE_ERR VALUES (1);\nINSERT INTO TABELA_QUE_NAO_EXISTE VALUES (2);\n"
                                        "INSERT INTO TESTE_ERR VALUES (3);\n");
    EXPECT_FALSE(r.execScripts(ruim, 77, true, true, QString()));
    EXPECT_TRUE(r.pErrorScriptExec().contains(QLatin1String("TABELA_QUE_NAO_EXISTE")));
    EXPECT_TRUE(r.pErrorScriptExec().endsWith(QLatin1String("\rErro script 77"))) << r.pErrorScriptExec().toStdString();
    // left in the script form
    EXPECT_TRUE(r.parametrosConexao().contains(QStringLiteral("Protocol=Local")));
    r.closeCnx();
    // Once the connection is closed, the first insert is gone too.
    EXPECT_TRUE(valores(QStringLiteral("SELECT A FROM TESTE_ERR")).isEmpty());

    // after a failed statement the script's own COMMIT or ROLLBACK is refused: the run fails
    // and nothing of it is committed
    for (const char *fim : {"COMMIT;", "COMMIT WORK;", "ROLLBACK;"}) {
        const QString comFim = QStringLiteral("INSERT INTO TESTE_ERR VALUES (1);\n"
                                              "INSERT INTO TABELA_QUE_NAO_EXISTE VALUES (2);\n")
                               + QString::fromLatin1(fim);
        EXPECT_FALSE(r.execScripts(comFim, 80, true, true, QString())) << fim;
        EXPECT_TRUE(r.pErrorScriptExec().endsWith(QLatin1String("\rErro script 80"))) << r.pErrorScriptExec().toStdString();
        r.closeCnx();
        EXPECT_TRUE(valores(QStringLiteral("SELECT A FROM TESTE_ERR")).isEmpty()) << fim;
    }
    // a COMMIT before the failure keeps what the script committed (new tables need it); what
    // follows stays in the run's transaction, even after a ROLLBACK of the script, and goes
    r.closeCnx();
    // Only 1, committed before the failure, remains; 2 is lost with the failed part.
    EXPECT_FALSE(r.execScripts(QStringLiteral("INSERT INTO TESTE_ERR VALUES (1); COMMIT; INSERT INTO TESTE_ERR VALUES (2); "
                                              "INSERT INTO TABELA_QUE_NAO_EXISTE VALUES (2); COMMIT;"),
                               81, true, true, QString()));
    EXPECT_TRUE(r.pErrorScriptExec().endsWith(QLatin1String("\rErro script 81"))) << r.pErrorScriptExec().toStdString();
    r.closeCnx();
    EXPECT_EQ(valores(QStringLiteral("SELECT A FROM TESTE_ERR")), QStringList{QStringLiteral("1")});
    // Neither 3, from before the script's ROLLBACK, nor 4, from after it, survives the later
    // failure, so only 1 remains.
    EXPECT_FALSE(
        r.execScripts(QStringLiteral("INSERT INTO TESTE_ERR VALUES (3); ROLLBACK; INSERT INTO TESTE_ERR VALUES (4); "
                                     "INSERT INTO TABELA_QUE_NAO_EXISTE VALUES (2);"),
                      82, true, true, QString()));
    r.closeCnx();
    EXPECT_EQ(valores(QStringLiteral("SELECT A FROM TESTE_ERR")), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(r.execScripts(QStringLiteral("DELETE FROM TESTE_ERR;"), 83, true, true, QString()));

    // without a transaction the errors only collect
    EXPECT_TRUE(r.execScripts(ruim, 78, false, true, QString()));
    EXPECT_TRUE(r.pErrorScriptExec().contains(QLatin1String("TABELA_QUE_NAO_EXISTE")));
    EXPECT_FALSE(r.pErrorScriptExec().contains(QLatin1String("Erro script")));
    EXPECT_EQ(valores(QStringLiteral("SELECT A FROM TESTE_ERR ORDER BY A")),
              (QStringList{QStringLiteral("1"), QStringLiteral("3")}));

    // the next run clears the errors
    EXPECT_TRUE(r.execScripts(QStringLiteral("DELETE FROM TESTE_ERR;"), 79, true, true, QString()));
    EXPECT_EQ(r.pErrorScriptExec(), QString());
}

// A database that cannot be reached fails the run, with or without a transaction.
TEST_F(ScriptsTest, ARunThatNeverReachesItsDatabaseFails)
{
    // A suffix on the path makes the database unreachable, and both modes then fail with an error
    // text.
    r._paramsConfig.Server_Port_Database = inst.exercicio() + QStringLiteral(".nao_existe");
    r.setParamsConfig();
    for (bool transacao : {false, true}) {
        EXPECT_FALSE(r.execScripts(QStringLiteral("SELECT 1 FROM RDB$DATABASE;"), 90, transacao, true, QString()))
            << transacao;
        EXPECT_FALSE(r.pErrorScriptExec().isEmpty());
    }
}

// With false and a name, the run stores the trimmed name, quote kept, as SESSION_USER and 'N' as
// SESSION_LOG. With true and no name, neither variable is set, so the second row reads "-/-".
TEST_F(ScriptsTest, TheAuditSessionOfAScriptRun)
{
    r.execScripts(QStringLiteral("CREATE TABLE TESTE_CTX (U VARCHAR(255), L VARCHAR(255));"), 1, false, true, QString());
    const QString copia = QStringLiteral("INSERT INTO TESTE_CTX SELECT RDB$GET_CONTEXT('USER_SESSION', 'SESSION_USER'), "
                                         "RDB$GET_CONTEXT('USER_SESSION', 'SESSION_LOG') FROM RDB$DATABASE;");
    EXPECT_TRUE(r.execScripts(copia, 2, true, false, QStringLiteral(" O'Neil ")));
    EXPECT_TRUE(r.execScripts(copia, 3, true, true, QString()));
    EXPECT_EQ(valores(QStringLiteral("SELECT COALESCE(U, '-') || '/' || COALESCE(L, '-') FROM TESTE_CTX")),
              (QStringList{QStringLiteral("O'Neil/N"), QStringLiteral("-/-")}));
}

// getVrsDB fills the structure fields for the 8192-page fixture. getVrsFD fills the server fields,
// and no client library is required for 3.0. getCaminhoFD returns an existing folder.
TEST_F(ScriptsTest, DatabaseStructureAndServerVersion)
{
    EXPECT_EQ(r.getVrsDB(), QStringLiteral("FireBird 3.0"));
    EXPECT_EQ(r._getParams.GetODS, QStringLiteral("12.0"));
    EXPECT_EQ(r._getParams.GetSiglaODS, QStringLiteral("FB30"));
    EXPECT_EQ(r._getParams.GetPageSize, QStringLiteral("8192"));
    EXPECT_EQ(r._getParams.GetDescPageSize, QStringLiteral("Pag. 8192"));

    const QString v = r.getVrsFD();
    EXPECT_TRUE(v.contains(QLatin1String("Firebird 3.0"))) << v.toStdString();
    EXPECT_EQ(r._getParams.GetDescFD, QStringLiteral("FireBird 3.0"));
    EXPECT_EQ(r._getParams.GetSiglaFD, QStringLiteral("FB30"));
    EXPECT_EQ(r._getParams.GetVrsFBClientRequired, QString());

    const QString raiz = r.getCaminhoFD();
    EXPECT_TRUE(QFileInfo(raiz).isDir()) << raiz.toStdString();
}

// nomeiaODS maps known structure numbers to a name and code. An unknown one, such as 12.2, becomes
// "FireBird OSD 12.2" with the number itself as the code.
TEST(ScriptsConfig, NamesOfStructuresAndServers)
{
    const struct {
        const char *ods, *desc, *sigla;
    } estruturas[] = {
        {"10.0", "FireBird 1.0", "FB10"},      {"10.1", "FireBird 1.5", "FB15"}, {"11.0", "FireBird 2.0", "FB20"},
        {"11.1", "FireBird 2.1", "FB21"},      {"11.2", "FireBird 2.5", "FB25"}, {"12.0", "FireBird 3.0", "FB30"},
        {"13.0", "FireBird 4.0", "FB40"},      {"13.1", "FireBird 5.0", "FB50"}, {"12.2", "FireBird OSD 12.2", "12.2"},
        {"14.0", "FireBird OSD 14.0", "14.0"},
    };
    for (const auto &c : estruturas) {
        TGetParams p;
        p.GetODS = QString::fromLatin1(c.ods);
        TFDScripts::nomeiaODS(p);
        EXPECT_EQ(p.GetDescODS, QString::fromLatin1(c.desc)) << c.ods;
        EXPECT_EQ(p.GetSiglaODS, QString::fromLatin1(c.sigla)) << c.ods;
    }
    const struct {
        const char *versao, *desc, *sigla, *cliente;
    } servidores[] = {
        {"LI-V3.0.11.33637 Firebird 3.0", "FireBird 3.0", "FB30", ""},
        {"WI-V2.5.9.27139 Firebird 2.5", "FireBird 2.5", "FB25", "2.5.9.27139"},
        {"LI-V5.0.1.1469 Firebird 5.0", "FireBird 5.0", "FB50", "5.0.1.1469"},
        {"WI-V4.0.2.2816 Firebird 4.0", "FireBird 4.0", "FB40", ""},
        {"LI-V6.0.0.1 Firebird 6.0", "12.0", "12.0", ""},
    };
    // classificaFD names the server from its version text. For 2.5 and 5.0 the build number after
    // "-V" becomes the required client version, for example 2.5.9.27139. An unknown 6.0 falls back
    // to the structure number, 12.0, for both name and code.
    for (const auto &c : servidores) {
        TGetParams p;
        p.GetODS = QStringLiteral("12.0");
        p.GetFD = QString::fromLatin1(c.versao);
        TFDScripts::classificaFD(p);
        EXPECT_EQ(p.GetDescFD, QString::fromLatin1(c.desc)) << c.versao;
        EXPECT_EQ(p.GetSiglaFD, QString::fromLatin1(c.sigla)) << c.versao;
        EXPECT_EQ(p.GetVrsFBClientRequired, QString::fromLatin1(c.cliente)) << c.versao;
    }
}

// DAZEZUD8.EXE and the application's own name are left out wherever their folder is. Other names
// are listed sorted, each preceded by a space and followed by \r, with quotes kept as they are.
TEST_F(ScriptsTest, ConnectedProgramsLeaveOutTheSuiteOnThisMachine)
{
    EXPECT_EQ(r.getListaProcessosConectados(), QString());
    {
        Anexo a(inst.exercicio(), "/opt/VOVERER_8/outro_b");
        Anexo b(inst.exercicio(), "/opt/VOVERER_8/outro_a");
        Anexo c(inst.exercicio(), "/opt/VOVERER_8/DAZEZUD8.EXE");
        Anexo d(inst.exercicio(), ("/opt/x/" + TFDScripts::GetNomeAplicacao()).toUtf8());
        Anexo e(inst.exercicio(), "/opt/x/it's");
        EXPECT_EQ(r.getListaProcessosConectados(),
                  QStringLiteral(" /opt/VOVERER_8/outro_a\r /opt/VOVERER_8/outro_b\r /opt/x/it's\r"));
    }
    // With 22 attachments the list stops after 20 entries and ends with "...". The names are
    // zero-padded so p00 and p01 sort first.
    std::vector<std::unique_ptr<Anexo>> muitos;
    for (int i = 0; i < 22; ++i)
        muitos.push_back(
            std::make_unique<Anexo>(inst.exercicio(), QStringLiteral("/opt/p%1").arg(i, 2, 10, QLatin1Char('0')).toUtf8()));
    const QString lista = r.getListaProcessosConectados();
    EXPECT_TRUE(lista.endsWith(QLatin1String("\r...")));
    EXPECT_EQ(lista.count(u'\r'), 20);
    EXPECT_TRUE(lista.startsWith(QLatin1String(" /opt/p00\r /opt/p01\r")));
}
