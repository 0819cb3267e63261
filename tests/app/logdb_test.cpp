// The database audit session on a fixture installation: SET_CONTEXTO variables of the
// connection's session and the rows ADDLOG leaves in TESTE_ADDLOG.
#include "app/Intercept_FireDAC.h"
#include "app/Funcoes.h"
#include "app/LogDB_Classe.h"
#include "support/instalacao_teste.h"
#include "platform/db/fieldconv.h"

#include <gtest/gtest.h>

using platform::db::Params;
using platform::db::Value;

namespace {

// Fixture for the audit session: each test gets a fresh fixture installation and a connection that
// points at that installation's exercise database with the test user, but is not yet opened.
class LogDBTest : public ::testing::Test {
protected:
    // Only the parameters are filled here and the connection stays closed, so each test decides
    // whether _LogDB receives a closed or an already open connection; the tests below show that
    // this choice decides whether the session start runs.
    void SetUp() override
    {
        conexao.params().database = inst.exercicio();
        conexao.params().user = QString::fromLatin1(testsupport::kDbUser);
        conexao.params().password = QString::fromLatin1(testsupport::kDbPassword);
    }
    // The program path given to setCaminhoPrograma is static state shared by every session, so it
    // is reset to a null QString after each test; otherwise a path set in one test would reach the
    // SESSION_PROCESSO_* values of the next.
    void TearDown() override { TLogDB::setCaminhoPrograma(QString()); }

    // A context variable of the connection's session; "<null>" when unset.
    QString contexto(const QString &nome)
    {
        // USER_SESSION context variables belong to one attachment, so this query on conexao sees
        // exactly what the TLogDB sessions built on conexao have set; the variable name is bound
        // as parameter N and cast to VARCHAR(80) for RDB$GET_CONTEXT.
        const auto r = conexao.select(
            QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', CAST(:N AS VARCHAR(80))) FROM RDB$DATABASE"),
            Params{{QStringLiteral("N"), Value(nome)}});
        // A null result becomes "<null>" so an unset variable differs from an empty one: after the
        // table list is emptied, SESSION_EXCEPT_TABLES reads "" rather than "<null>".
        return r->isNull(0, 0) ? QStringLiteral("<null>") : platform::db::valueAsString(r->value(0, 0));
    }

    // One TESTE_ADDLOG row: the logged text, the action name, the table and the number stored in
    // DB.
    struct LinhaAddLog {
        QString log, acao, tabela;
        qint64 db;
    };
    QList<LinhaAddLog> addlog()
    {
        // ORDER BY ID returns the rows in insertion order, so they line up with the order of the
        // addTextoLog calls.
        const auto r = conexao.select(QStringLiteral("SELECT LOG, ACAO, TABELA, DB FROM TESTE_ADDLOG ORDER BY ID"));
        QList<LinhaAddLog> l;
        for (platform::db::RowId i = 0; i < r->rowCount(); ++i)
            l.append({platform::db::valueAsString(r->value(i, 0)), platform::db::valueAsString(r->value(i, 1)),
                      r->isNull(i, 2) ? QStringLiteral("<null>") : platform::db::valueAsString(r->value(i, 2)),
                      platform::db::valueAsInteger(r->value(i, 3))});
        return l;
    }

    // The fixture installation provides the exercise database and settings such as Tipo, which the
    // session start reads.
    testapp::Instalacao inst;
    // The single connection of the test; _LogDB receives it and both helpers query through it.
    Intercept_FireDAC::TFDConnection conexao;
};

} // namespace

// Both ways of getting a session without the factory are refused with a platform::Exception: a
// null connection given to _LogDB, and a direct TLogDB construction; each FAIL is reached only if
// the line before it did not throw.
TEST(LogDBSemBanco, MissingConnectionAndDirectConstructionAreRefused)
{
    try {
        _LogDB(nullptr);
        FAIL() << "no error";
    } catch (const platform::Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Obrigado informar a conexão!!!"));
    }
    try {
        TLogDB direto;
        FAIL() << "no error";
    } catch (const platform::Exception &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral(
                      "Não use o constructor da classe diretamente, recupere a instância ativa com TLogDB.GetInstance"));
    }
}

// Pins the name and the ordinal of each of the twenty TAcaoLogDB values; the ordinals run 0 to 19
// in declaration order, so a value inserted in the middle would shift every later number.
TEST(LogDBSemBanco, ActionNamesAndOrdinals)
{
    const struct {
        TAcaoLogDB acao;
        const char *nome;
        int ordem;
    } casos[] = {
        {TAcaoLogDB::INCLUIU, "INCLUIU", 0},
        {TAcaoLogDB::ALTEROU, "ALTEROU", 1},
        {TAcaoLogDB::EXCLUIU, "EXCLUIU", 2},
        {TAcaoLogDB::EXECUTOU, "EXECUTOU", 3},
        {TAcaoLogDB::ENTROU, "ENTROU", 4},
        {TAcaoLogDB::SAIU, "SAIU", 5},
        {TAcaoLogDB::SQL, "SQL", 6},
        {TAcaoLogDB::ERRO, "ERRO", 7},
        {TAcaoLogDB::MSG, "MSG", 8},
        {TAcaoLogDB::BACKUP, "BACKUP", 9},
        {TAcaoLogDB::IMPLANTA, "IMPLANTA", 10},
        {TAcaoLogDB::REIMPL, "REIMPL", 11},
        {TAcaoLogDB::ACESSO, "ACESSO", 12},
        {TAcaoLogDB::TERMO, "TERMO", 13},
        {TAcaoLogDB::AUTORIZA, "AUTORIZA", 14},
        {TAcaoLogDB::LAYOUT, "LAYOUT", 15},
        {TAcaoLogDB::INCORPDE, "INCORPDE", 16},
        {TAcaoLogDB::DESINCDE, "DESINCDE", 17},
        {TAcaoLogDB::DESINCLE, "DESINCLE", 18},
        {TAcaoLogDB::TABDEF, "TABDEF", 19},
    };
    // Each action is checked through both converters; the action name is streamed on failure so
    // the failing row can be identified.
    for (const auto &c : casos) {
        EXPECT_EQ(TEnumConverter::EnumAcaoLogDBToString(c.acao), QString::fromLatin1(c.nome));
        EXPECT_EQ(TEnumConverter::EnumAcaoLogDBToInt(c.acao), c.ordem) << c.nome;
    }
}

// Given a closed connection, _LogDB opens it and runs the session start, which fills the SESSION_*
// variables checked below.
TEST_F(LogDBTest, SessionOnAClosedConnectionOpensItAndStartsTheSession)
{
    // The surrounding spaces show that Tipo is trimmed: "  SERVIDOR " becomes SESSION_TIPOCNX
    // "SERVIDOR".
    inst.set(QStringLiteral("Tipo"), QStringLiteral("  SERVIDOR "));
    // The whole path goes to SESSION_PROCESSO_CAM and only its last segment, "dazezud8", goes to
    // SESSION_PROCESSO_NOME.
    TLogDB::setCaminhoPrograma(QStringLiteral("/opt/VOVERER_8/contab/dazezud8"));
    ASSERT_FALSE(conexao.connected());
    _LogDB(&conexao);
    ASSERT_TRUE(conexao.connected());

    EXPECT_EQ(contexto(QStringLiteral("SESSION_WEB")), QStringLiteral("N"));
    EXPECT_EQ(contexto(QStringLiteral("SESSION_PROCESSO_CAM")), QStringLiteral("/opt/VOVERER_8/contab/dazezud8"));
    EXPECT_EQ(contexto(QStringLiteral("SESSION_PROCESSO_NOME")), QStringLiteral("dazezud8"));
    EXPECT_EQ(contexto(QStringLiteral("SESSION_PROCESSO_VRS")), GetBuildInfo());
    EXPECT_EQ(contexto(QStringLiteral("SESSION_TIPOCNX")), QStringLiteral("SERVIDOR"));
    EXPECT_EQ(contexto(QStringLiteral("SESSION_USER_SO")), TLogDB::getUserFromWindows());
    const QString maquina = TLogDB::nomeComputador(), ip = TLogDB::IPComputador();
    // The machine name is stored alone when there is no IP, and as "name (ip)" when there is one.
    EXPECT_EQ(contexto(QStringLiteral("SESSION_COMPUTADOR")),
              ip.isEmpty() ? maquina : maquina + QStringLiteral(" (") + ip + u')');
    // the server version as the service manager of the local engine reports it
    EXPECT_TRUE(contexto(QStringLiteral("SESSION_CONECTADO_FB")).contains(QLatin1String("Firebird 3.0")))
        << contexto(QStringLiteral("SESSION_CONECTADO_FB")).toStdString();
    // Only the fixed prefix is checked because the rest of the header depends on the machine that
    // runs the test.
    EXPECT_TRUE(contexto(QStringLiteral("SESSION_ADD_HEADER_LOG")).startsWith(QStringLiteral("Versão SO: Linux ")));
    // The start leaves SESSION_LOG unset; only logLigado or logDesligado write it.
    EXPECT_EQ(contexto(QStringLiteral("SESSION_LOG")), QStringLiteral("<null>"));
}

// With no Tipo in the installation the connection type is TERMINAL; the value returned by the
// replaced server-version lookup is stored verbatim, and the lookup is reset to nullptr at once so
// later tests use the real one.
TEST_F(LogDBTest, ConnectionTypeDefaultsToTerminal)
{
    TLogDB::setVersaoServidor([](platform::db::Connection *) { return QStringLiteral("LI-V3.0 teste"); });
    _LogDB(&conexao);
    TLogDB::setVersaoServidor(nullptr);
    EXPECT_EQ(contexto(QStringLiteral("SESSION_TIPOCNX")), QStringLiteral("TERMINAL"));
    EXPECT_EQ(contexto(QStringLiteral("SESSION_CONECTADO_FB")), QStringLiteral("LI-V3.0 teste"));
}

TEST_F(LogDBTest, WebFlagFromLibraryNamesAndNetworkPaths)
{
    TLogDB::setVersaoServidor([](platform::db::Connection *) { return QStringLiteral("x"); });
    const struct {
        const char *caminho, *web, *nome;
    } casos[] = {
        {"/opt/VOVERER_8/prog", "N", "prog"},
        {"//servidor/publico/VOVERER_8/prog", "S", "prog"},
        {"\\\\servidor\\publico\\PROG.EXE", "S", "PROG.EXE"},
        {"/opt/web/modulo.dll", "S", "modulo.dll"},
        {"/opt/web/libmodulo.so", "S", "libmodulo.so"},
        {"/opt/a//b/prog", "N", "prog"},
    };
    for (const auto &c : casos) {
        TLogDB::setCaminhoPrograma(QString::fromLatin1(c.caminho));
        conexao.open(); // an open connection: the start runs only when asked
        // iniciaLog runs the start explicitly, because on an already open connection _LogDB does
        // not run it.
        _LogDB(&conexao)->iniciaLog();
        EXPECT_EQ(contexto(QStringLiteral("SESSION_WEB")), QString::fromLatin1(c.web)) << c.caminho;
        EXPECT_EQ(contexto(QStringLiteral("SESSION_PROCESSO_NOME")), QString::fromLatin1(c.nome)) << c.caminho;
        // Closing ends the attachment, and the next open begins a new one with no session
        // variables, so no value can carry over into the next case.
        conexao.close();
    }
    TLogDB::setVersaoServidor(nullptr);
}

// An already open connection is taken as it is: SESSION_WEB stays unset, which shows the start did
// not run, while logLigado still works.
TEST_F(LogDBTest, AnOpenConnectionIsTakenWithoutStartingTheSession)
{
    conexao.open();
    _LogDB(&conexao)->logLigado();
    EXPECT_EQ(contexto(QStringLiteral("SESSION_WEB")), QStringLiteral("<null>"));
    EXPECT_EQ(contexto(QStringLiteral("SESSION_LOG")), QStringLiteral("S"));
}

// The values reach the session as bound parameters, so quotes and SQL-like text are stored
// verbatim, and surrounding spaces are trimmed.
TEST_F(LogDBTest, SessionVariablesAreSetWithTheValueBound)
{
    conexao.open();
    const ILogDBPtr s = _LogDB(&conexao);
    const struct {
        std::function<void()> chamada;
        const char *variavel;
        QString esperado;
    } casos[] = {
        {[&] { s->logLigado(); }, "SESSION_LOG", QStringLiteral("S")},
        {[&] { s->logDesligado(); }, "SESSION_LOG", QStringLiteral("N")},
        {[&] { s->logNomeUsuarioVoverer(QStringLiteral("  Ana D'Ávila  ")); }, "SESSION_USER",
         QStringLiteral("Ana D'Ávila")},
        {[&] { s->logNomeUsuarioVoverer(QStringLiteral("x'); DELETE FROM LOG_DB; --")); }, "SESSION_USER",
         QStringLiteral("x'); DELETE FROM LOG_DB; --")},
        {[&] { s->logCpfUsuarioVoverer(QStringLiteral(" 123.456.789-09 ")); }, "SESSION_CPF",
         QStringLiteral("123.456.789-09")},
        {[&] { s->logAddHeaderLog(QStringLiteral(" cabeçalho ")); }, "SESSION_ADD_HEADER_LOG", QStringLiteral("cabeçalho")},
    };
    // Each setter is called and its variable is read back at once, so a later case overwriting the
    // same variable does not hide an earlier failure.
    for (const auto &c : casos) {
        c.chamada();
        EXPECT_EQ(contexto(QString::fromLatin1(c.variavel)), c.esperado) << c.variavel;
    }
    // calls chain on the same session
    s->logLigado().logNomeUsuarioVoverer(QStringLiteral("B")).logCpfUsuarioVoverer(QStringLiteral("1"));
    // Each chained call returns the same session, so every link of the chain is applied.
    EXPECT_EQ(contexto(QStringLiteral("SESSION_USER")), QStringLiteral("B"));
    EXPECT_EQ(contexto(QStringLiteral("SESSION_CPF")), QStringLiteral("1"));
    // two sessions on one connection share the variables
    _LogDB(&conexao)->logDesligado();
    EXPECT_EQ(contexto(QStringLiteral("SESSION_LOG")), QStringLiteral("N"));
}

// addTabelaIgnoraLog keeps SESSION_EXCEPT_TABLES as a ";"-separated list; the steps run in order
// and each result depends on the list the previous step left behind.
TEST_F(LogDBTest, TablesLeftOutOfTheAudit)
{
    conexao.open();
    const ILogDBPtr s = _LogDB(&conexao);
    const struct {
        const char *argumento, *lista;
    } passos[] = {
        {"Cadcli", "Cadcli"},            // added to an empty list
        {"cadcli", "Cadcli"},            // already there, compared in capitals
        {" EMPENHO ", "Cadcli;EMPENHO"}, // appended, trimmed
        {"Liquida", "Cadcli;EMPENHO;Liquida"},
        {"-CADCLI", "EMPENHO;Liquida"}, // removed without regard to case
        {"-empenho", "Liquida"},
        {"-liquida", ""},
        {"A", "A"},
        {"  ", ""}, // a blank argument empties the list
    };
    // The list is read back after each call and the argument is streamed on failure.
    for (const auto &p : passos) {
        s->addTabelaIgnoraLog(QString::fromLatin1(p.argumento));
        const QString v = contexto(QStringLiteral("SESSION_EXCEPT_TABLES"));
        EXPECT_EQ(v, QString::fromLatin1(p.lista)) << p.argumento;
    }
}

// addTextoLog writes one TESTE_ADDLOG row with the text, the action name, the table and the given
// number.
TEST_F(LogDBTest, TextsGoToAddlogWithActionTableAndEntity)
{
    conexao.open();
    const ILogDBPtr s = _LogDB(&conexao);
    s->addTextoLog(QStringLiteral("   "), -1); // blank: nothing runs
    // An empty text writes no row either, with or without an action and with or without a table.
    s->addTextoLog(QString(), TAcaoLogDB::ENTROU, -1);
    s->addTextoLog(QString(), TAcaoLogDB::ENTROU, QStringLiteral("CADCLI"), -1);
    EXPECT_TRUE(addlog().isEmpty());

    // The text is trimmed to "livre", the action defaults to MSG, the table is left null, and -1
    // is stored as given.
    s->addTextoLog(QStringLiteral("  livre  "), -1);
    s->addTextoLog(QStringLiteral("Entrou no sistema."), TAcaoLogDB::ENTROU, 3);
    // The table name is trimmed and upper-cased to "EMPENHO", while the text with quotes is stored
    // unchanged.
    s->addTextoLog(QStringLiteral("O'Brien ' ; --"), TAcaoLogDB::EXCLUIU, QStringLiteral(" empenho "), -1);
    // A blank table name is stored as null, the same as when no table is passed.
    s->addTextoLog(QStringLiteral("sem tabela"), TAcaoLogDB::TABDEF, QStringLiteral("  "), 7);
    const auto l = addlog();
    // Exactly four rows are expected, which confirms that the three blank calls earlier wrote
    // nothing.
    ASSERT_EQ(l.size(), 4);
    const struct {
        const char *log, *acao, *tabela;
        qint64 db;
    } esperado[] = {
        {"livre", "MSG", "<null>", -1},
        {"Entrou no sistema.", "ENTROU", "<null>", 3},
        {"O'Brien ' ; --", "EXCLUIU", "EMPENHO", -1},
        {"sem tabela", "TABDEF", "<null>", 7},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(l[i].log, QString::fromLatin1(esperado[i].log)) << i;
        EXPECT_EQ(l[i].acao, QString::fromLatin1(esperado[i].acao)) << i;
        EXPECT_EQ(l[i].tabela, QString::fromLatin1(esperado[i].tabela)) << i;
        EXPECT_EQ(l[i].db, esperado[i].db) << i;
    }
}

// On a closed connection with no database, the variable setters do nothing: they do not throw and
// they do not open the connection. addTextoLog still tries to write and fails with EDatabaseError.
TEST_F(LogDBTest, AClosedConnectionWithoutDatabaseSkipsTheVariablesButNotAddlog)
{
    // Default-constructed with no parameters, so this connection has no database to open.
    Intercept_FireDAC::TFDConnection vazia;
    const ILogDBPtr s = _LogDB(&vazia);
    EXPECT_FALSE(vazia.connected());
    EXPECT_NO_THROW(s->logLigado().logNomeUsuarioVoverer(QStringLiteral("X")).addTabelaIgnoraLog(QStringLiteral("T")));
    EXPECT_FALSE(vazia.connected());
    EXPECT_THROW(s->addTextoLog(QStringLiteral("texto"), -1), platform::db::EDatabaseError);
}
