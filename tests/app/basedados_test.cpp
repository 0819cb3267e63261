// The main data module on fixture installations: the normal start and the start-up failures.
#include "app/BaseDados.h"
#include "app/encerra_programa.h"
#include "app/erro_banco.h"
#include "app/lock_folder.h"
#include "app/login_banco.h"
#include "app/uDm_Base.h"
#include "support/instalacao_teste.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/file/accounts.h"
#include "platform/file/lockfiles.h"
#include "platform/ui/messages.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <QFileInfo>
#include <QRegularExpression>

using platform::ui::Icon;

namespace {

class BaseDadosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setEncerraPrograma([this](int codigo) { encerrou = codigo; });
        TDM::setVerificaBibliotecaCliente(nullptr);
    }
    void TearDown() override
    {
        setEncerraPrograma(nullptr);
        TDM::setVerificaBibliotecaCliente(nullptr);
        ASSERT_EQ(DM, nullptr);
    }

    platform::ui::RecordingMessageService rec;
    platform::ui::ScopedMessageService guard{rec};
    int encerrou = -1;
};

// Files that are not a database this engine opens: empty, garbage, and a copy of a real
// database whose header page names another on-disk structure (ODS 11, Firebird 2.x).
void esvazia(const QString &f) { ASSERT_TRUE(QFile(f).resize(0)); }
void enche(const QString &f)
{
    QFile q(f);
    ASSERT_TRUE(q.open(QIODevice::WriteOnly | QIODevice::Truncate));
    q.write(QByteArray(100000, 'x'));
}
void outraVersao(const QString &f)
{
    // the header page: a 16-byte page header, the page size (2 bytes), then the ODS version
    // with the Firebird flag 0x8000, little-endian (12 for Firebird 3)
    QFile q(f);
    ASSERT_TRUE(q.open(QIODevice::ReadWrite));
    ASSERT_TRUE(q.seek(18));
    const QByteArray ods = q.read(2);
    ASSERT_EQ(ods, QByteArray("\x0c\x80", 2));
    ASSERT_TRUE(q.seek(18));
    ASSERT_EQ(q.write(QByteArray("\x0b\x80", 2)), 2);
}

struct ArquivoRuim {
    const char *nome;
    const char *predicado; // the same words in the exercise's box and the chart's
    void (*prepara)(const QString &);
};
const ArquivoRuim kArquivosRuins[] = {
    {"vazio", "está danificado ou não é um banco de dados.", esvazia},
    {"lixo", "está danificado ou não é um banco de dados.", enche},
    {"outra versão", "é de outra versão do Firebird e não pode ser aberto por esta.", outraVersao},
};

// Something on a loopback port that is not a Firebird server: it reads what comes, answers
// with an HTTP line and hangs up.
class OuvinteNaoFirebird {
public:
    OuvinteNaoFirebird()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_fd, 8) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &n) != 0)
            return;
        m_porta = ntohs(a.sin_port);
        m_fio = std::thread([this] { atende(); });
    }
    ~OuvinteNaoFirebird()
    {
        m_parar = true;
        if (m_fio.joinable())
            m_fio.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int porta() const { return m_porta; }
    int atendidas() const { return m_atendidas; }

private:
    void atende()
    {
        while (!m_parar) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int c = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0)
                continue;
            ++m_atendidas;
            pollfd q{c, POLLIN, 0};
            char buf[512];
            if (::poll(&q, 1, 2000) > 0)
                (void)!::read(c, buf, sizeof buf);
            static const char resposta[] = "HTTP/1.0 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
            (void)!::write(c, resposta, sizeof resposta - 1);
            ::close(c);
        }
    }
    int m_fd = -1;
    int m_porta = 0;
    std::atomic<bool> m_parar{false};
    std::atomic<int> m_atendidas{0};
    std::thread m_fio;
};

} // namespace

TEST_F(BaseDadosTest, NormalStartConnectsReadsTheEntityAndBuildsTheChartOfAccounts)
{
    testapp::Instalacao inst;
    {
        TDM dm;
        EXPECT_EQ(DM, &dm);
        EXPECT_TRUE(rec.shown().empty()) << (rec.shown().empty() ? "" : rec.shown()[0].text.toStdString());
        EXPECT_TRUE(dm.Conexao.connected());
        EXPECT_TRUE(dm.Conexao.params().database.endsWith(QStringLiteral("ARQ2025/VOVERER2025.FDB")));
        EXPECT_TRUE(dm.Conexao.params().trimChar);
        ASSERT_NE(dm.CadCli, nullptr);
        EXPECT_EQ(dm.CadCli->Exercicio(), QStringLiteral("2025"));
        EXPECT_EQ(dm.CadCli->Estado(), QStringLiteral("AM"));
        EXPECT_EQ(dm.CadCli->CIDADE(), QStringLiteral("São João do Igarapé"));
        EXPECT_TRUE(dm.CadCli->PCASP());
        EXPECT_EQ(dm.CadCli->DB(), -1);
        EXPECT_EQ(DBEntidade(), -1);
        EXPECT_TRUE(dm.QRCliente.active());
        dm.RelLogBeforePrint();
        EXPECT_EQ(dm.CdsCliente.recordCount(), 1);
        EXPECT_TRUE(dm.CdsCliente.store()->fieldDef(dm.CdsCliente.fieldByName(QStringLiteral("CGC")).index()).inKey);
        EXPECT_TRUE(dm.CdsLogo.active());
        EXPECT_EQ(dm.QRCliente.fieldByName(QStringLiteral("MEXER")).asString(), QStringLiteral("2025"));
        ASSERT_NE(dm.PCASP_OBJ, nullptr);
        EXPECT_TRUE(dm.ConexaoPCASP.connected());
        EXPECT_TRUE(dm.ConexaoPCASP.params().database.endsWith(QStringLiteral("TABDEF/TCE_PCASP.FDB")));
        EXPECT_EQ(dm.VarLocalServidor, inst.servidor() + QStringLiteral("VIDIVOD2014/"));
        EXPECT_TRUE(QFileInfo(dm.VarLocalServidor).isDir());
        EXPECT_TRUE(appExceptionInstalada());
        EXPECT_EQ(TfrmAppException::instance().conexaoPrincipal(), &dm);

        // the context variable names the entity the connection works for
        const auto ctx =
            dm.Conexao.select(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') FROM RDB$DATABASE"));
        EXPECT_EQ(ctx->value(0, 0), platform::db::Value(QStringLiteral("-1")));
    }
    EXPECT_EQ(encerrou, -1);
    EXPECT_EQ(TfrmAppException::instance().conexaoPrincipal(), nullptr);
}

TEST_F(BaseDadosTest, MissingClientLibraryEndsTheProgramBeforeAnyStep)
{
    testapp::Instalacao inst;
    TDM::setVerificaBibliotecaCliente([] { return false; });
    EXPECT_THROW(TDM dm, EProgramaEncerrado);
    EXPECT_EQ(encerrou, 1);
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(rec.shown()[0].icon, Icon::Error);
    EXPECT_EQ(
        rec.shown()[0].text,
        QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado "
                       "(libfbclient.so.2) !!! \n\nSOLUÇÃO:\nFaça atualização do sistema utilizando o atualizador "
                       "automático e marque a opção \"Biblioteca para Conexão Nova\" .\n\nO Sistema será finalizado."));
    // nothing after the check ran: the working folder was not made
    EXPECT_FALSE(QFileInfo(inst.servidor() + QStringLiteral("VIDIVOD2014")).exists());
}

TEST_F(BaseDadosTest, TheLinkedClientLibraryIsFound) { EXPECT_TRUE(TDM::BibliotecaClienteDisponivel()); }

// The suite's sentence, then the path the program looked for: with the folder spelt voverer_8
// the table-definition folder is looked for under VOVERER_8, and the box must say so.
TEST_F(BaseDadosTest, MissingChartOfAccountsDatabaseEndsTheProgramNamingThePath)
{
    testapp::Instalacao inst(false);
    EXPECT_THROW(TDM dm, EProgramaEncerrado);
    EXPECT_EQ(encerrou, 1);
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(rec.shown()[0].icon, Icon::Error);
    const QString texto = rec.shown()[0].text;
    EXPECT_TRUE(texto.startsWith(QStringLiteral(
        "Base de Dados com o plano de contas TCE/AM não encontrada TCE_PCASP.FDB!!! O Sistema será finalizado.\n\n")))
        << texto.toStdString();
    EXPECT_TRUE(
        texto.contains(QStringLiteral("\nCaminho procurado: ") + inst.base() + QStringLiteral("TABDEF/TCE_PCASP.FDB\n")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Caminho_Base_Dados_TABDEF")));
}

TEST_F(BaseDadosTest, MissingAccountingDatabaseIsOnePortugueseBoxThatEndsTheProgram)
{
    testapp::Instalacao inst;
    inst.set(QStringLiteral("Ano"), QStringLiteral("2031"));
    EXPECT_THROW(TDM dm, EProgramaEncerrado); // no later step meets the same failure
    EXPECT_EQ(encerrou, 1);
    EXPECT_EQ(DM, nullptr);
    ASSERT_EQ(rec.shown().size(), 1u);
    const auto &m = rec.shown()[0];
    EXPECT_EQ(m.caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(m.icon, Icon::Error);
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Não foi possível conectar à base de dados do exercício.")));
    static const QRegularExpression arquivo(QStringLiteral("\nArquivo da base de dados: /\\S*/ARQ2031/VOVERER2031\\.FDB\n"));
    EXPECT_TRUE(arquivo.match(m.text).hasMatch()) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QStringLiteral("o arquivo da base de dados não foi encontrado"))) << m.text.toStdString();
    EXPECT_TRUE(m.text.endsWith(QStringLiteral("O Sistema será finalizado.")));
    EXPECT_FALSE(m.text.contains(LoginConfigurado().usuario));
}

// A chart-of-accounts database that is there but cannot be opened is not "não encontrada":
// the message says what is wrong (in use by another program, damaged or not a database, of
// another on-disk version), with the engine's text after it.
TEST_F(BaseDadosTest, AChartOfAccountsDatabaseThatCannotBeOpenedSaysWhy)
{
    struct Caso {
        const char *nome;
        const char *motivo;
        std::function<void(const QString &)> prepara;
    };
    std::vector<Caso> todos;
    for (const ArquivoRuim &r : kArquivosRuins)
        todos.push_back({r.nome, r.predicado, r.prepara});
    // another program's engine (isql with a lock folder of its own) holds the file open
    std::unique_ptr<QProcess> outro;
    testsupport::TempDir travasDoOutro;
    const auto emUso = [&](const QString &f) {
        const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
        ASSERT_FALSE(isql.isEmpty());
        outro = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD_LOCK"), travasDoOutro.path());
        outro->setProcessEnvironment(env);
        outro->setProcessChannelMode(QProcess::MergedChannels);
        outro->start(isql, {QStringLiteral("-user"), QString::fromLatin1(testsupport::kDbUser), QStringLiteral("-password"),
                            QString::fromLatin1(testsupport::kDbPassword), f});
        ASSERT_TRUE(outro->waitForStarted());
        // attached once its engine has made the database's lock table in its lock folder
        const QDir travas(travasDoOutro.path());
        for (int i = 0; i < 400 && travas.entryList({QStringLiteral("fb_lock_*")}, QDir::Files).isEmpty(); ++i)
            outro->waitForFinished(50);
        ASSERT_FALSE(travas.entryList({QStringLiteral("fb_lock_*")}, QDir::Files).isEmpty())
            << outro->readAll().toStdString();
    };
    todos.push_back({"em uso por outro programa", "está em uso por outro programa", emUso});
    for (const Caso &c : todos) {
        SCOPED_TRACE(c.nome);
        rec.clear();
        encerrou = -1;
        testapp::Instalacao inst;
        const QString arquivo = inst.base() + QStringLiteral("TABDEF/TCE_PCASP.FDB");
        ASSERT_NO_FATAL_FAILURE(c.prepara(arquivo));
        EXPECT_THROW(TDM dm, EProgramaEncerrado);
        if (outro) {
            outro->closeWriteChannel();
            outro->waitForFinished(10000);
            outro.reset();
        }
        EXPECT_EQ(encerrou, 1);
        ASSERT_EQ(rec.shown().size(), 1u);
        EXPECT_EQ(rec.shown()[0].caption, QStringLiteral("Erro na Base de Dados"));
        const QString texto = rec.shown()[0].text;
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Base de Dados com o plano de contas TCE/AM TCE_PCASP.FDB não pôde "
                                                    "ser aberta!!! O Sistema será finalizado.\n\nO banco de dados \"")
                                     + arquivo + QStringLiteral("\" ") + QString::fromUtf8(c.motivo)))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("\n\nDetalhe: "))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("não encontrada")));
    }
}

// In the engine's own mode (Super) no check runs before the attach, and the process's engine meets
// a link at a database's lock table at its open: the guard keeps it from the file the link leads
// to, and the start-up box names the entry in the check's words, for the exercise's database and
// for the chart's.
TEST_F(BaseDadosTest, ALinkAtALockTableIsNamedInTheBoxAndLeadsNowhere)
{
    if (!exclusiveMode(readEngineConfig()))
        GTEST_SKIP() << "the engine's ServerMode here shares files: the check before the attach answers first";
    const QString travas = qEnvironmentVariable("FIREBIRD_LOCK");
    ASSERT_FALSE(travas.isEmpty());
    struct Caso {
        const char *nome;
        const char *banco; // under the installation's VOVERER_8
        const char *inicio;
    };
    const Caso casos[] = {
        {"exercise", "ARQ2025/VOVERER2025.FDB",
         "Não foi possível conectar à base de dados do exercício.\n\nArquivo da base de dados: "},
        {"chart of accounts", "TABDEF/TCE_PCASP.FDB",
         "Base de Dados com o plano de contas TCE/AM TCE_PCASP.FDB não pôde ser aberta!!! O Sistema será "
         "finalizado.\n\nA entrada "},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        rec.clear();
        encerrou = -1;
        testapp::Instalacao inst;
        testsupport::TempDir casa;
        const QString segredo = casa.file(QStringLiteral("segredo"));
        {
            QFile f(segredo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("0123456789") == 10);
        }
        ASSERT_TRUE(QFile::setPermissions(segredo, QFile::ReadOwner | QFile::WriteOwner));
        struct stat db {};
        ASSERT_EQ(::stat(QFile::encodeName(inst.base() + QString::fromLatin1(c.banco)).constData(), &db), 0);
        const QString entrada = travas + QStringLiteral("/fb_lock_") + platform::firebirdFileKey(db.st_dev, db.st_ino);
        ASSERT_TRUE(QFile::link(segredo, entrada));

        EXPECT_THROW(TDM dm, EProgramaEncerrado);
        QFile::remove(entrada);
        {
            // the file the link led to, as it was
            QFile f(segredo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("0123456789"));
            EXPECT_EQ(f.permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther),
                      QFile::ReadOwner | QFile::WriteOwner);
        }
        EXPECT_EQ(encerrou, 1);
        ASSERT_EQ(rec.shown().size(), 1u);
        const QString texto = rec.shown()[0].text;
        EXPECT_TRUE(texto.startsWith(QString::fromUtf8(c.inicio))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(entrada
                                   + QStringLiteral(", no nome de um arquivo de travas do Firebird, é um link "
                                                    "simbólico para ")
                                   + segredo + QStringLiteral(" (dono ")))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("O sistema não deixou o Firebird usá-la, e a base de dados não foi "
                                                  "aberta.\n\nPeça ao administrador do computador que apague essa entrada")))
            << texto.toStdString();
    }
}

// The exercise's database that is there but is no database this engine opens: the start-up box
// gives the chart's reason in the same words, and no advice to look for the file.
TEST_F(BaseDadosTest, AnExerciseDatabaseThatIsNotOneSaysWhyInTheChartsWords)
{
    for (const ArquivoRuim &r : kArquivosRuins) {
        SCOPED_TRACE(r.nome);
        rec.clear();
        encerrou = -1;
        testapp::Instalacao inst;
        ASSERT_NO_FATAL_FAILURE(r.prepara(inst.exercicio()));
        EXPECT_THROW(TDM dm, EProgramaEncerrado);
        EXPECT_EQ(encerrou, 1);
        ASSERT_EQ(rec.shown().size(), 1u);
        const QString texto = rec.shown()[0].text;
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Não foi possível conectar à base de dados do exercício.\n\n"
                                                    "Arquivo da base de dados: ")
                                     + inst.exercicio() + QStringLiteral("\n\nMotivo: o arquivo da base de dados ")
                                     + QString::fromUtf8(r.predicado)
                                     + QStringLiteral("\n\nVerifique se as chaves "
                                                      "Caminho_Base_Dados e Ano")))
            << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("recusou a conexão"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("se o arquivo existe"))) << texto.toStdString();
        EXPECT_TRUE(texto.endsWith(QStringLiteral("\n\nO Sistema será finalizado.")));
    }
}

// A port where something other than Firebird answers: the box names the address and says it
// did not answer as a Firebird server. The port after a colon is the same port.
TEST_F(BaseDadosTest, AServerThatIsNotFirebirdIsNamedAsSuch)
{
    OuvinteNaoFirebird ouvinte;
    ASSERT_GT(ouvinte.porta(), 0);
    const QString porta = QString::number(ouvinte.porta());
    for (const QString &servidor : {QStringLiteral("127.0.0.1/") + porta, QStringLiteral("127.0.0.1:") + porta}) {
        SCOPED_TRACE(servidor.toStdString());
        rec.clear();
        encerrou = -1;
        const int antes = ouvinte.atendidas();
        testapp::Instalacao inst;
        inst.set(QStringLiteral("Servidor"), servidor);
        inst.set(QStringLiteral("SO_Servidor"), QStringLiteral("LINUX"));
        inst.set(QStringLiteral("Caminho_Base_Dados"), QStringLiteral("/dados/VOVERER_8/"));
        EXPECT_THROW(TDM dm, EProgramaEncerrado);
        EXPECT_EQ(encerrou, 1);
        EXPECT_GT(ouvinte.atendidas(), antes);
        ASSERT_EQ(rec.shown().size(), 1u);
        const QString texto = rec.shown()[0].text;
        const QString esperado = QStringLiteral("127.0.0.1/") + porta;
        EXPECT_TRUE(
            texto.contains(QStringLiteral("Servidor: ") + esperado
                           + QStringLiteral("\nBase de dados no servidor: /dados/VOVERER_8/ARQ2025/VOVERER2025.FDB\n")))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Motivo: o servidor no endereço ") + esperado
                                   + QStringLiteral(" não respondeu como um servidor Firebird")))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("porta padrão do Firebird é 3050")));
        EXPECT_FALSE(texto.contains(QStringLiteral("erro 335544421")));
    }
}

// The desktop's view of a Windows share puts a ':' in a folder's name, which the engine reads as
// "server:path". A database there is refused before any attach with a box that names the folder,
// the share and the way out, never a server; a server written in front of the path (no leading
// "/") still gets the connection.
TEST_F(BaseDadosTest, ADatabaseOnTheDesktopsWindowsShareIsNotTakenForAServer)
{
    {
        SCOPED_TRACE("gvfs");
        testapp::Instalacao inst;
        const QString programa = QDir::cleanPath(inst.base() + QStringLiteral(".."));
        const QString share = programa + QStringLiteral("/gvfs/smb-share:server=contabil,share=dados");
        ASSERT_TRUE(QDir().mkpath(share));
        ASSERT_TRUE(QDir().rename(QDir::cleanPath(inst.base()), share + QStringLiteral("/VOVERER_8")));
        inst.set(QStringLiteral("Caminho_Base_Dados"), share + QStringLiteral("/VOVERER_8/"));
        EXPECT_THROW(TDM dm, EProgramaEncerrado);
        EXPECT_EQ(encerrou, 1);
        ASSERT_EQ(rec.shown().size(), 1u);
        const QString texto = rec.shown()[0].text;
        for (const QString &parte :
             {QStringLiteral("Arquivo da base de dados: ") + share + QStringLiteral("/VOVERER_8/ARQ2025/VOVERER2025.FDB"),
              QStringLiteral("dois-pontos (\":\") no nome da pasta \"smb-share:server=contabil,share=dados\""),
              QStringLiteral("compartilhamento do Windows //contabil/dados"), QStringLiteral("/mnt/dados"),
              QStringLiteral("Caminho_Base_Dados"), QStringLiteral("copie a pasta das bases de dados")})
            EXPECT_TRUE(texto.contains(parte)) << parte.toStdString() << "\n" << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("servidor não respondeu"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("network"), Qt::CaseInsensitive)) << texto.toStdString();
    }
    {
        SCOPED_TRACE("servidor antes do caminho");
        rec.clear();
        encerrou = -1;
        OuvinteNaoFirebird ouvinte;
        ASSERT_GT(ouvinte.porta(), 0);
        testapp::Instalacao inst;
        inst.set(QStringLiteral("Caminho_Base_Dados"),
                 QStringLiteral("127.0.0.1/%1:/dados/VOVERER_8/").arg(ouvinte.porta()));
        EXPECT_THROW(TDM dm, EProgramaEncerrado);
        EXPECT_EQ(encerrou, 1);
        EXPECT_GT(ouvinte.atendidas(), 0);
        ASSERT_EQ(rec.shown().size(), 1u);
        EXPECT_FALSE(rec.shown()[0].text.contains(QStringLiteral("dois-pontos"))) << rec.shown()[0].text.toStdString();
    }
}

// Which database names hold a folder with ':' (a local path, from "/") and which name a server.
TEST(MotivoCaminhoComDoisPontos, OnlyALocalPathWithAColonInAFolder)
{
    const struct {
        const char *caminho;
        const char *pasta; // the folder the reason names; nullptr: no reason
    } casos[] = {
        {"/run/user/1000/gvfs/smb-share:server=srv,share=c/VOVERER_8/ARQ2025/VOVERER2025.FDB",
         "smb-share:server=srv,share=c"},
        {"/media/pen/copia:2025/VOVERER2025.FDB", "copia:2025"},
        {"/dados/VOVERER_8/ARQ2025/VOVERER2025.FDB", nullptr},
        {"srv/3050:/dados/VOVERER_8/ARQ2025/VOVERER2025.FDB", nullptr},
        {"srv:/dados/VOVERER_8/ARQ2025/VOVERER2025.FDB", nullptr},
        {"[::1]/3050:/dados/VOVERER2025.FDB", nullptr},
        {"C:\\VOVERER_8\\ARQ2025\\VOVERER2025.FDB", nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caminho);
        const QString motivo = motivoCaminhoComDoisPontos(QString::fromUtf8(c.caminho));
        if (!c.pasta) {
            EXPECT_TRUE(motivo.isEmpty()) << motivo.toStdString();
            continue;
        }
        EXPECT_TRUE(motivo.contains(QStringLiteral("no nome da pasta \"") + QString::fromUtf8(c.pasta) + u'"'))
            << motivo.toStdString();
        EXPECT_TRUE(motivo.contains(QStringLiteral("Caminho_Base_Dados")));
    }
}

// The desktop names a share's folder by its keys in any order (sorted, in fact), the domain, the
// port and the user among them where it connected with them, each value escaped as %XX: any such
// name gives the share and the cifs mount with what the desktop connected with, as mount.cifs
// takes it, a user to fill in where the name has none (mount.cifs would log in as root), and the
// mount's files given to this user and group (else they are root's and the engine cannot write
// the database); a name without server or share is no share.
TEST(MotivoCaminhoComDoisPontos, TheDesktopsWindowsShareByItsKeysInAnyOrder)
{
    const struct {
        const char *pasta;
        const char *compartilhamento; // nullptr: not a share
        const char *montagem;         // where the advice mounts it
        const char *opcoes;           // mount.cifs options before uid= and gid=
    } casos[] = {
        {"smb-share:server=srv,share=c", "//srv/c", "/mnt/c", "username=CONTA"},
        {"smb-share:domain=EMPRESA,server=contabil,share=dados", "//contabil/dados", "/mnt/dados",
         "domain=EMPRESA,username=CONTA"},
        {"smb-share:domain=EMPRESA,server=contabil,share=dados,user=maria", "//contabil/dados", "/mnt/dados",
         "domain=EMPRESA,username=maria"},
        {"smb-share:port=4450,server=contabil,share=dados", "//contabil/dados", "/mnt/dados", "username=CONTA,port=4450"},
        {"smb-share:share=dados,user=joao,server=contabil,domain=CONTAB", "//contabil/dados", "/mnt/dados",
         "domain=CONTAB,username=joao"},
        {"smb-share:server=contabil,share=Dados%20Cont%C3%A1beis", "//contabil/Dados Contábeis", "/mnt/Dados Contábeis",
         "username=CONTA"},
        {"smb-share:domain=EMPRESA,share=dados", nullptr, nullptr, nullptr},
        {"smb-share:server=contabil", nullptr, nullptr, nullptr},
        {"smb-share:server=contabil,share=dados,soltos", nullptr, nullptr, nullptr},
        {"sftp:host=contabil,user=maria", nullptr, nullptr, nullptr},
    };
    const QString usuario = platform::userName(::geteuid()), grupo = platform::groupName(::getegid());
    for (const auto &c : casos) {
        SCOPED_TRACE(c.pasta);
        const QString pasta = QString::fromUtf8(c.pasta);
        const QString motivo = motivoCaminhoComDoisPontos(QStringLiteral("/run/user/1000/gvfs/") + pasta
                                                          + QStringLiteral("/VOVERER_8/ARQ2025/VOVERER2025.FDB"));
        EXPECT_TRUE(motivo.contains(QStringLiteral("no nome da pasta \"") + pasta + u'"')) << motivo.toStdString();
        if (!c.compartilhamento) {
            EXPECT_FALSE(compartilhamentoGvfs(pasta));
            EXPECT_TRUE(motivo.contains(QStringLiteral("use um caminho sem dois-pontos"))) << motivo.toStdString();
            EXPECT_FALSE(motivo.contains(QStringLiteral("mount"))) << motivo.toStdString();
            continue;
        }
        const QString opcoes = QString::fromUtf8(c.opcoes) + QStringLiteral(",uid=%1,gid=%2").arg(usuario, grupo);
        for (const QString &parte :
             {QStringLiteral("ao abrir o compartilhamento do Windows ") + QString::fromUtf8(c.compartilhamento) + u'.',
              QStringLiteral("monte o compartilhamento ") + QString::fromUtf8(c.compartilhamento)
                  + QStringLiteral(" num caminho sem dois-pontos"),
              QStringLiteral("o monta em ") + QString::fromUtf8(c.montagem)
                  + QStringLiteral(" com mount -t cifs, do pacote cifs-utils, com as opções -o ") + opcoes
                  + QStringLiteral(", ou por uma linha no /etc/fstab; uid e gid dão os arquivos da montagem a este "
                                   "usuário, sem eles seriam do root e a base de dados não poderia ser gravada")})
            EXPECT_TRUE(motivo.contains(parte)) << parte.toStdString() << "\n" << motivo.toStdString();
        // the placeholder is explained where it stands, and only there
        EXPECT_EQ(motivo.contains(QStringLiteral("; CONTA é a conta do Windows com que a área de trabalho abriu o "
                                                 "compartilhamento)")),
                  opcoes.contains(QStringLiteral("username=CONTA")))
            << motivo.toStdString();
    }
}

TEST(MensagemFalhaConexao, NamesServerAndPathAndTheReasonNeverTheLogin)
{
    using platform::db::EDBEngineError;
    struct Caso {
        const char *nome;
        EDBEngineError erro;
        const char *motivo;
    };
    const Caso casos[] = {
        {"servidor desligado",
         EDBEngineError(QStringLiteral("Unable to complete network request to host"), 335544721, QString(),
                        {335544721, 335544703}),
         "o servidor não respondeu"},
        {"senha errada",
         EDBEngineError(QStringLiteral("Your user name and password are not defined"), 335544472, QString(), {335544472}),
         "recusou o usuário ou a senha"},
        {"caminho errado",
         EDBEngineError(QStringLiteral("I/O error during \"open\" operation"), 335544344, QString(), {335544344, 335544734}),
         "não foi encontrado ou não pôde ser aberto"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString t = MensagemFalhaConexao(QStringLiteral("srv/3051"),
                                               QStringLiteral("srv/3051:/dados/ARQ2025/VOVERER2025.FDB"), c.erro);
        EXPECT_TRUE(t.contains(QStringLiteral("Servidor: srv/3051\n"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Base de dados no servidor: /dados/ARQ2025/VOVERER2025.FDB\n")));
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.motivo))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Caminho_Base_Dados")));
        EXPECT_FALSE(t.contains(c.erro.message())); // no English
    }
}

// The server as the connection names it, whatever the key's spelling: an IPv6 address in
// brackets keeps its colons, a port after a colon is shown after the "/".
TEST(MensagemFalhaConexao, SplitsServerAndPathAtTheServerName)
{
    const platform::db::EDBEngineError erro(QStringLiteral("connection rejected by remote interface"), 335544421,
                                            QStringLiteral("08004"), {335544421});
    const struct {
        const char *chave, *database, *servidor;
    } casos[] = {
        {"[::1]/3051", "[::1]/3051:/dados/ARQ2025/VOVERER2025.FDB", "[::1]/3051"},
        {"[::1]:3051", "[::1]/3051:/dados/ARQ2025/VOVERER2025.FDB", "[::1]/3051"},
        {"srv:3051", "srv/3051:/dados/ARQ2025/VOVERER2025.FDB", "srv/3051"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.chave);
        const QString t = MensagemFalhaConexao(QString::fromLatin1(c.chave), QString::fromLatin1(c.database), erro);
        EXPECT_TRUE(t.contains(QStringLiteral("Servidor: ") + QString::fromLatin1(c.servidor)
                               + QStringLiteral("\nBase de dados no servidor: /dados/ARQ2025/VOVERER2025.FDB\n")))
            << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("não respondeu como um servidor Firebird"))) << t.toStdString();
    }
}

// The check before a local attach runs again in the connection itself, after the data module's
// own: an entry a writer puts at a lock file's name between the two is refused there, and the
// start-up box is that refusal, naming the entry, never the box about a file that cannot be found.
TEST(MensagemFalhaConexao, TheCheckBeforeTheAttachRefusingIsTheBox)
{
    const QString recusa = QStringLiteral(
        "O Firebird deste computador está configurado com ServerMode = Classic (arquivo firebird.conf).\n\nMotivo: a "
        "entrada /run/vazerav-firebird/fb_lock_00fe, no nome de um arquivo de travas do Firebird, é um link simbólico "
        "para /home/maria/segredo (dono jose, grupo contab). A base de dados não foi aberta.\n\nO Sistema será "
        "finalizado.");
    platform::db::Connection::setLocalAttachCheck([&](const QString &) { return recusa; });
    platform::db::Connection c;
    c.params().database = QStringLiteral("/dados/ARQ2025/VOVERER2025.FDB");
    QString t;
    try {
        c.open();
        ADD_FAILURE() << "attached";
    } catch (const std::exception &e) {
        t = MensagemFalhaConexao(QString(), c.params().database, e);
    }
    platform::db::Connection::setLocalAttachCheck(nullptr);
    EXPECT_FALSE(c.connected());
    EXPECT_EQ(t, recusa);
}

TEST_F(BaseDadosTest, LostConnectionReconnectsWithoutShowingTheLogin)
{
    testapp::Instalacao inst;
    inst.set(QStringLiteral("Senha_Banco"), QStringLiteral("segredo-da-suite"));
    TDM dm;
    ASSERT_TRUE(dm.Conexao.connected());
    rec.clear();
    TfrmAppException::instance().AppException(
        platform::db::EDatabaseError(QStringLiteral("Unable to complete network request")));
    ASSERT_EQ(rec.shown().size(), 2u);
    EXPECT_EQ(rec.shown()[0].text, QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request"));
    const QString params = rec.shown()[1].text;
    EXPECT_TRUE(params.contains(QStringLiteral("Database=") + dm.Conexao.params().database));
    EXPECT_FALSE(params.contains(QStringLiteral("segredo-da-suite")));
    EXPECT_FALSE(params.contains(LoginConfigurado().usuario));
    EXPECT_TRUE(dm.Conexao.connected());
    EXPECT_EQ(dm.Conexao.params().password, QStringLiteral("segredo-da-suite"));
}

TEST(LoginBanco, SettingsWithTheSuiteDefaults)
{
    testapp::Instalacao inst(false, testapp::Modelos::contabil());
    EXPECT_EQ(LoginConfigurado().usuario, LoginPadrao().usuario);
    EXPECT_EQ(LoginConfigurado().senha, LoginPadrao().senha);
    EXPECT_EQ(LoginAdministrador().usuario, QStringLiteral("SYSDBA"));
    inst.set(QStringLiteral("Usuario_Banco"), QStringLiteral("OUTRO"));
    inst.set(QStringLiteral("Senha_Administrador"), QStringLiteral("adm"));
    EXPECT_EQ(LoginConfigurado().usuario, QStringLiteral("OUTRO"));
    EXPECT_EQ(LoginAdministrador().senha, QStringLiteral("adm"));
}
