/*
 * Tests the application-wide exception handler TfrmAppException. Each test routes message boxes to
 * a recording service, passes one exception to AppException, and checks the recorded boxes and how
 * many times the main connection was asked to reconnect. A fake connection is set on the handler's
 * singleton in SetUp and cleared in TearDown; it supplies parameters that include login entries
 * and can be told to fail on reconnect. The last test starts a private database server through a
 * shell script and restarts it under an open connection, then checks the handler's single box and
 * that the connection works afterwards.
 */
#include "app/uAppException.h"
#include "app/TrataErros.h"
#include "platform/db/connection.h"
#include "support/fixture_db.h"
#include "platform/db/errors.h"
#include "platform/db/ib_error.h"
#include "platform/text/exceptions.h"
#include "platform/ui/messages.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <functional>
#include <memory>

using namespace platform;
using platform::ui::Icon;

namespace {

// Stands in for the main connection: it counts calls to reconectar and, when falha is set, throws
// the same lost-connection engine error a reconnect to a down server would raise.
struct FakeConexao : IConexaoPrincipal {
    QStringList parametrosConexao() const override
    {
        // The login appears three times (User_Name, Password and inside CAMINHO_SALVO).
        // LostConnectionReconnects searches the shown list for the user and password strings, so
        // the handler must drop or mask the CAMINHO_SALVO entry too, not only the two named keys.
        return {QStringLiteral("DriverID=FB"),           QStringLiteral("Database=/dados/ARQ2025/VOVERER2025.FDB"),
                QStringLiteral("User_Name=REVIZEDIVU8"), QStringLiteral("Password=lurn"),
                QStringLiteral("RoleName=RoleName"),     QStringLiteral("CAMINHO_SALVO=/x/REVIZEDIVU8/lurn")};
    }
    void reconectar() override
    {
        ++reconexoes;
        // Throwing from inside the reconnect lets FailedReconnectIsShownOnceAndDoesNotLoop check
        // that the handler gives up after one attempt instead of treating this new error as
        // another lost connection.
        if (falha)
            throw db::EDBEngineError(QStringLiteral("Unable to complete network request to host \"srv\"."), 335544721,
                                     QStringLiteral("08006"));
    }
    QString usuario() const override { return QStringLiteral("REVIZEDIVU8"); }
    QString senha() const override { return QStringLiteral("lurn"); }
    // Read by the tests after each call; the loop test resets it per case because the fixture
    // object lives for the whole test.
    int reconexoes = 0;
    bool falha = false;
};

class AppExceptionTest : public ::testing::Test {
protected:
    // The handler is a process-wide singleton, so each test points it at its own fake; TearDown
    // clears it so no later test reaches this fixture member after it is destroyed.
    void SetUp() override { TfrmAppException::instance().setConexaoPrincipal(&conexao); }
    void TearDown() override { TfrmAppException::instance().setConexaoPrincipal(nullptr); }

    std::vector<platform::ui::Message> trata(const std::exception &e)
    {
        // The scoped guard sends boxes to rec only while trata runs; the recorded list is taken
        // before rec and the guard go out of scope.
        ui::RecordingMessageService rec;
        ui::ScopedMessageService guard(rec);
        TfrmAppException::instance().AppException(e);
        return rec.shown();
    }

    FakeConexao conexao;
};

} // namespace

TEST_F(AppExceptionTest, TranslatesEachKindOfFailure)
{
    // make builds a fresh exception per case, and trata receives it through a std::exception
    // reference, so the handler must pick its message from the dynamic type. startsWith marks
    // texts whose tail the test leaves open.
    struct Case {
        std::function<std::unique_ptr<std::exception>()> make;
        QString caption;
        QString text; // whole text, or its start when startsWith
        Icon icon;
        bool startsWith = false;
    };
    const QString atencao = QStringLiteral("Atenção");
    const QString estrutura = QStringLiteral("ERRO DE ESTRUTURA");
    // The lambda captures only a pointer to a UTF-16 string literal, which lives for the whole
    // program, so the factory can run after dbe returns.
    auto dbe = [](const char16_t *m) { return [m] { return std::make_unique<db::EDatabaseError>(QString::fromUtf16(m)); }; };
    // the engine's errors on opening a database or running a statement: what is wrong in
    // Portuguese, the engine's text as the detail
    const QString base = QStringLiteral("Erro na Base de Dados");
    // The first code of the list becomes the primary error code and the whole list is kept as
    // well, with SQLSTATE HY000; codes must not be empty because front() is read.
    auto eng = [](const QString &m, std::vector<long> codes) {
        return [m, codes] { return std::make_unique<db::EDBEngineError>(m, codes.front(), QStringLiteral("HY000"), codes); };
    };
    const QString ausente = QStringLiteral("I/O error during \"open\" operation for file \"/nao/existe/VOVERER2025.FDB\"\n"
                                           "-Error while trying to open file\n-No such file or directory");
    const QString tabela = QStringLiteral("Dynamic SQL Error\n-SQL error code = -204\n-Table unknown\n-CONPLA_TCE\n"
                                          "-At line 1, column 15");
    const QString coluna = QStringLiteral("Dynamic SQL Error\n-SQL error code = -206\n-Column unknown\n-C.NAO_EXISTE\n"
                                          "-At line 1, column 8");
    const QString danificado = QStringLiteral("file /dados/TCE_PCASP.FDB is not a valid database");
    const QString versao =
        QStringLiteral("unsupported on-disk structure for file /dados/TCE_PCASP.FDB; found 11.2, support 12.0");
    // The two Key violation cases differ only by a suffix, yet the bare text gets a warning icon
    // and its own sentence while the longer one gets an error icon and repeats the original text.
    const Case cases[] = {
        {eng(ausente, {335544344, 335544734}), base,
         QStringLiteral("O banco de dados \"/nao/existe/VOVERER2025.FDB\" não foi encontrado.\n\nDetalhe: ") + ausente,
         Icon::Error},
        {eng(danificado, {335544323}), base,
         QStringLiteral("O banco de dados \"/dados/TCE_PCASP.FDB\" está danificado ou não é um banco de dados.\n\n"
                        "Detalhe: ")
             + danificado,
         Icon::Error},
        {eng(versao, {335544379}), base,
         QStringLiteral("O banco de dados \"/dados/TCE_PCASP.FDB\" é de outra versão do Firebird e não pode ser aberto por "
                        "esta.\n\nDetalhe: ")
             + versao,
         Icon::Error},
        {eng(QStringLiteral("connection rejected by remote interface"), {335544421}), base,
         QStringLiteral("O servidor nesse endereço não respondeu como um servidor Firebird: a porta pode ser de outro "
                        "programa.\n\nDetalhe: connection rejected by remote interface"),
         Icon::Error},
        {eng(tabela, {335544569, 335544436, 335544580}), base,
         QStringLiteral("A tabela CONPLA_TCE não existe no banco de dados. Atualize a estrutura do banco de dados.\n\n"
                        "Detalhe: ")
             + tabela,
         Icon::Error},
        {eng(coluna, {335544569, 335544436, 335544578}), base,
         QStringLiteral("A coluna C.NAO_EXISTE não existe no banco de dados. Atualize a estrutura do banco de dados.\n\n"
                        "Detalhe: ")
             + coluna,
         Icon::Error},
        {dbe(u"QRCliente: Field 'EST' not found"), estrutura,
         QStringLiteral("O Campo \"EST\" não foi encontrado na tabela QRCliente!! \nAtualize a estrutura dos arquivos!!!\n"),
         Icon::Error, true},
        {dbe(u"CdsX: Field 'VALOR' is not of the expected type"), estrutura,
         QStringLiteral("O Tipo do Campo \"VALOR\" foi modificado !!  \n"), Icon::Error, true},
        {dbe(u"Key violation"), atencao, QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"),
         Icon::Warning},
        {dbe(u"Key violation in table X"), atencao,
         QStringLiteral("Violação de chave primária! Código já existe! Verifique! \nKey violation in table X"), Icon::Error},
        {dbe(u"'31/02/2025' is not a valid date"), atencao, QStringLiteral("Data inválida, favor redigitá-la."),
         Icon::Error},
        {dbe(u"Field 'NOME' must have a value"), atencao, QStringLiteral("O Campo 'NOME' deve ser preenchido!!"),
         Icon::Error},
        {dbe(u"CdsCliente: Field 'CGC' must have a value"), atencao, QStringLiteral("O Campo 'CGC' deve ser preenchido!!"),
         Icon::Error},
        {dbe(u"Cannot perform this operation on a closed dataset"), atencao,
         QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!"), Icon::Error},
        {dbe(u"'1' is not a valid value for field 'PercPerda'. The allowed range is 0 to 100"), atencao,
         QStringLiteral("O Valor Informado de: <'1'%> é Inválido!!  O Valor do Campo  <Percentual da Perda>  deve estar "
                        "entre  <0>  e  <100%>"),
         Icon::Error},
        {dbe(u"alguma coisa"), atencao, QStringLiteral("alguma coisa"), Icon::Error},
        {[] { return std::make_unique<EConvertError>(QStringLiteral("'x' is not a valid integer value")); }, atencao,
         QStringLiteral("Data ou Número Inválido.\n Verifique se os dados digitados estão dentro da faixa permitida! O "
                        "seguinte Erro Ocorreu:'x' is not a valid integer value"),
         Icon::Error},
        {[] { return std::make_unique<db::EIBInterBaseError>(QStringLiteral("violation of PRIMARY"), 335544665); }, atencao,
         QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado"), Icon::Error},
        // a code outside the table shows the database's own message
        {[] {
             // A code that the handler does not translate falls back to the exception's own
             // message.
             return std::make_unique<db::EIBInterBaseError>(QStringLiteral("lock time-out on wait transaction"), 335544336);
         },
         atencao, QStringLiteral("lock time-out on wait transaction"), Icon::Error},
        {[] {
             // A plain Exception carrying the dynamic SQL column text still gets the structure
             // caption, so this branch matches on the text, not on the exception type.
             return std::make_unique<Exception>(
                 QStringLiteral("Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nNOME\nAt line 1, column 8"));
         },
         estrutura, QStringLiteral("O Campo \"NOME\" não foi encontrado na tabela !! \n"), Icon::Error, true},
        {[] { return std::make_unique<std::runtime_error>("boom"); }, atencao,
         QStringLiteral("O seguinte erro ocorreu...\nErro: boom"), Icon::Error},
    };
    for (const auto &c : cases) {
        const auto e = c.make();
        const auto shown = trata(*e);
        // Exactly one box per case; the message in the stream names the failing case.
        ASSERT_EQ(shown.size(), 1u) << e->what();
        EXPECT_EQ(shown[0].caption, c.caption) << e->what();
        if (c.startsWith)
            EXPECT_TRUE(shown[0].text.startsWith(c.text)) << shown[0].text.toStdString();
        else
            EXPECT_EQ(shown[0].text, c.text);
        EXPECT_EQ(shown[0].icon, c.icon) << e->what();
    }
    // No error in the table counts as a lost connection, so across all cases the fake was never
    // asked to reconnect.
    EXPECT_EQ(conexao.reconexoes, 0);
}

// An abort is handled without showing any box.
TEST_F(AppExceptionTest, AbortIsSilent) { EXPECT_TRUE(trata(db::EAbort()).empty()); }

TEST_F(AppExceptionTest, LostConnectionReconnects)
{
    // an engine error of a lost connection: one Portuguese box, no parameter list, reconnect
    auto shown = trata(db::EDBEngineError(QStringLiteral("Unable to complete network request to host \"srv\"."), 335544721,
                                          QStringLiteral("08006")));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("A conexão com o servidor de banco de dados foi perdida")));
    // The engine error with the lost-connection code triggers exactly one reconnect and shows no
    // parameter list.
    EXPECT_EQ(conexao.reconexoes, 1);

    // a plain database error: the parameter list first, without the login
    shown = trata(db::EDatabaseError(QStringLiteral("Unable to complete network request")));
    // A plain database error with similar text is handled differently: the parameter list comes
    // before the message box, so shown[1] holds it.
    ASSERT_EQ(shown.size(), 2u);
    const QString params = shown[1].text;
    EXPECT_TRUE(params.contains(QStringLiteral("Database=/dados/ARQ2025/VOVERER2025.FDB")));
    EXPECT_FALSE(params.contains(QStringLiteral("REVIZEDIVU8")));
    EXPECT_FALSE(params.contains(QStringLiteral("lurn")));
    EXPECT_FALSE(params.contains(QStringLiteral("User_Name")));
    EXPECT_FALSE(params.contains(QStringLiteral("Password")));
    // The count is cumulative: one reconnect from each of the two calls in this test.
    EXPECT_EQ(conexao.reconexoes, 2);
}

TEST_F(AppExceptionTest, FailedReconnectIsShownOnceAndDoesNotLoop)
{
    // Every reconnect attempt now throws, so the handler has to report that the connection is
    // still down.
    conexao.falha = true;
    const auto shown = trata(db::EDBEngineError(QStringLiteral("Unable to complete network request"), 335544721, QString()));
    // one box that says the connection is not back; no retries
    EXPECT_EQ(conexao.reconexoes, 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("ainda não pôde ser refeita"))) << shown[0].text.toStdString();
    // A failed reconnect is shown as a warning, not as an error.
    EXPECT_EQ(shown[0].icon, Icon::Warning);
}

TEST_F(AppExceptionTest, EveryLostConnectionCodeGivesOnePortugueseBoxAndOneReconnect)
{
    // codigo is the primary code and codigos the full list; the last case shows that a
    // lost-connection code anywhere in the list is enough, not only the first one.
    struct Caso {
        const char *mensagem;
        long codigo;
        std::vector<long> codigos;
    };
    const Caso casos[] = {
        {"Error reading data from the connection.", 335544726, {335544726}},
        {"Error writing data to the connection.", 335544727, {335544727}},
        {"Unable to complete network request to host \"localhost\".", 335544721, {335544721, 335544726}},
        {"connection shutdown", 335544856, {335544856}},
        // the lost connection behind another first code
        {"Error reading data from the connection.", 335544722, {335544722, 335544726}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem);
        // Reset per case so each case must cause exactly one reconnect on its own.
        conexao.reconexoes = 0;
        const auto shown =
            trata(db::EDBEngineError(QString::fromUtf8(c.mensagem), c.codigo, QStringLiteral("08006"), c.codigos));
        EXPECT_EQ(conexao.reconexoes, 1);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text,
                  QStringLiteral("A conexão com o servidor de banco de dados foi perdida (o servidor pode ter sido "
                                 "reiniciado ou a rede caiu) e foi refeita.\n\nA última operação não foi concluída: "
                                 "repita-a."));
        // The text is fixed Portuguese; the engine's English message must not leak into the box.
        EXPECT_FALSE(shown[0].text.contains(QStringLiteral("connection"))); // no English
    }
    // an engine error of another kind reconnects nothing
    conexao.reconexoes = 0;
    // Only the lost-connection codes reconnect; a lock conflict must leave the count at zero.
    trata(db::EDBEngineError(QStringLiteral("lock conflict on no wait transaction"), 335544345, QString(), {335544345}));
    EXPECT_EQ(conexao.reconexoes, 0);
}

// ---------------------------------------------------------------- a real server restarting

namespace {

// A private Firebird server of the test (scripts/firebird_server.sh), stopped at the end.
class ServidorPrivado {
public:
    // pasta is the server's working folder; the destructor stops the server even when an assertion
    // ends the test early.
    explicit ServidorPrivado(QString pasta) : m_pasta(std::move(pasta)) {}
    ~ServidorPrivado() { para(); }
    bool inicia(int porta = 0)
    {
        // Calls the script with start and the folder, and adds a port only when one is asked for;
        // with 0 the script chooses the port.
        QStringList args{script(), QStringLiteral("start"), m_pasta};
        if (porta > 0)
            args << QString::number(porta);
        QProcess p;
        p.start(QStringLiteral("bash"), args);
        // Waits up to 180 seconds. Both output streams are kept in m_saida so a failed start can
        // be printed by the test.
        p.waitForFinished(180000);
        m_saida = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return false;
        // The first space-separated word of the output is read as the port; output that does not
        // parse gives 0, so inicia returns false.
        m_porta = m_saida.section(u' ', 0, 0).toInt();
        return m_porta > 0;
    }
    // true once the server is gone (the script waits for it, bounded)
    bool para()
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), {script(), QStringLiteral("stop"), m_pasta});
        // Waits up to 120 seconds; a timeout, crash or nonzero exit all count as failure.
        const bool terminou = p.waitForFinished(120000);
        m_saida = QString::fromUtf8(p.readAll());
        return terminou && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    int porta() const { return m_porta; }
    const QString &saida() const { return m_saida; }

private:
    // The source-tree macro must expand to a string literal so it joins with the relative path at
    // compile time.
    static QString script() { return QStringLiteral(VAZERAV_SOURCE_DIR "/scripts/firebird_server.sh"); }
    QString m_pasta;
    QString m_saida;
    int m_porta = 0;
};

// The handler's view of a real connection through the server.
struct ConexaoServidor : IConexaoPrincipal {
    // Only the database entry is reported, so the real login never reaches the parameter list.
    QStringList parametrosConexao() const override { return {QStringLiteral("Database=") + c.params().database}; }
    // Closes and reopens the same Connection object, so later selects through c go over the new
    // link.
    void reconectar() override
    {
        ++reconexoes;
        c.close();
        c.open();
    }
    QString usuario() const override { return c.params().user; }
    QString senha() const override { return c.params().password; }
    platform::db::Connection c;
    int reconexoes = 0;
};

} // namespace

TEST(ConexaoPerdida, AServerRestartIsOnePortugueseBoxAndTheNextStatementWorks)
{
    testsupport::TempDir dir;
    testsupport::FixtureDb db(testsupport::Recipe{"contabil"});
    ServidorPrivado servidor(dir.path() + QStringLiteral("/fb"));
    ASSERT_TRUE(servidor.inicia()) << servidor.saida().toStdString();
    const int porta = servidor.porta();

    ConexaoServidor con;
    // The database string is host/port:path, using the port the script chose for the first start.
    con.c.params().database = QStringLiteral("localhost/%1:%2").arg(porta).arg(db.path());
    con.c.params().user = LoginPadrao().usuario;
    con.c.params().password = LoginPadrao().senha;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE");
    // The connection is opened and used before the restart, so the restart drops a live link.
    ASSERT_NO_THROW(con.c.select(sql));

    // the server restarts under the open program
    ASSERT_TRUE(servidor.para()) << servidor.saida().toStdString();
    // The restart reuses the same port so that reopening with unchanged parameters reaches the new
    // server.
    ASSERT_TRUE(servidor.inicia(porta)) << servidor.saida().toStdString();

    // The handler is pointed at con only after the restart; until then no handler call could
    // reconnect it.
    TfrmAppException::instance().setConexaoPrincipal(&con);
    ui::RecordingMessageService rec;
    ui::ScopedMessageService guard(rec);
    bool falhou = false;
    try {
        // The first statement after the restart fails on the dead link; the engine error is caught
        // and passed to the handler, as the program would do.
        con.c.select(sql);
    } catch (const db::EDBEngineError &e) {
        falhou = true;
        // The error the real driver raised must be classified as a lost connection, or the handler
        // would show a general box instead.
        EXPECT_TRUE(conexaoPerdida(e)) << e.errorCode() << " " << e.message().toStdString();
        TfrmAppException::instance().AppException(e);
    }
    // Cleared before the assertions, because an ASSERT failure returns at once and would otherwise
    // leave the singleton pointing at the local con.
    TfrmAppException::instance().setConexaoPrincipal(nullptr);
    ASSERT_TRUE(falhou);
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_TRUE(rec.shown()[0].text.contains(QStringLiteral("foi refeita"))) << rec.shown()[0].text.toStdString();
    // One reconnect, done by the handler; the failed statement itself is not repeated.
    EXPECT_EQ(con.reconexoes, 1);
    // nothing was repeated; the next action works
    EXPECT_NO_THROW(con.c.select(sql));
}
