// The Anexo XV fill with the real engine: LibreOffice, started once for the whole program
// (it is slow to come up), on a template workbook that the office converts from the flat
// XML fixture at test time. Also the engine's own failures (office missing, silent, dying)
// with stand-in programs, and the window opened from the main window's side bar.
#include "screens/UAnexo15.h"
#include "screens/anexo15.h"
#include "screens/officelock.h"
#include "screens/workbook.h"

#include "app/BaseDados.h"
#include "app/UPrincipal.h"
#include "app/encerra_programa.h"
#include "support/instalacao_teste.h"
#include "app/uDMImg.h"
#include "platform/file/accounts.h"
#include "platform/file/privatefolder.h"
#include "platform/file/safefile.h"
#include "platform/ui/messages.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"
#include "support/link_swapper.h"
#include "support/effective_user.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QProcess>
#include <QSet>
#include <QToolButton>
#include <QUrl>
#include <atomic>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <chrono>
#include <thread>
#include <unistd.h>

using anexo15::Resultado;
using platform::ui::Icon;

namespace {

// ---- the shared office and the template ------------------------------------------------------

std::unique_ptr<screens::WorkbookEngine> g_motor;
std::unique_ptr<testsupport::TempDir> g_pasta;
QString g_modelo;

// Ends the office before the program's own end.
class OfficeEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        g_motor.reset();
        g_pasta.reset();
    }
};
const auto *const g_ambiente = ::testing::AddGlobalTestEnvironment(new OfficeEnvironment);

screens::WorkbookEngine &motor()
{
    if (!g_motor) {
        try {
            // a generous start for a machine busy with the other tests
            g_motor = screens::createOfficeEngine({QString(), 300});
        } catch (const screens::EngineUnavailable &e) {
            ADD_FAILURE() << "LibreOffice indisponível (bash scripts/deps.sh instala libreoffice-calc-nogui, ou "
                             "libreoffice-calc numa sessão gráfica, e libreoffice-dev): "
                          << e.what();
            throw;
        }
    }
    return *g_motor;
}

// The court's workbook as the tests know it: the flat XML fixture saved as Excel 97-2003.
const QString &modelo()
{
    if (g_modelo.isEmpty()) {
        g_pasta = std::make_unique<testsupport::TempDir>();
        const QString destino = g_pasta->file(QStringLiteral("modelo.xls"));
        auto pasta = motor().open(testsupport::fixture(QStringLiteral("screens/anexo15_modelo.fods")));
        pasta->saveAsExcel97(destino);
        g_modelo = destino;
    }
    return g_modelo;
}

// The accounting database with the demo's first bimester and the tests' fifth.
const QString &contabilAnexo()
{
    static testsupport::TempDir dir;
    static const QString p = [] {
        const QString caminho = dir.file(QStringLiteral("contabil_anexo15.fdb"));
        testsupport::createDatabase(caminho, testsupport::accountingSql()
                                                 << testsupport::fixture(QStringLiteral("accounting/seed_anexo15.sql"))
                                                 << testsupport::fixture(QStringLiteral("screens/anexo15_fonte.sql")));
        return caminho;
    }();
    return p;
}

// The shared engine, lent to each fill, or an engine of the fill's own; a hook may stand in
// front of the save.
class Emprestado : public screens::WorkbookEngine {
public:
    explicit Emprestado(std::function<void(const QString &)> antesDeSalvar = {},
                        std::unique_ptr<screens::WorkbookEngine> proprio = nullptr)
        : m_antes(std::move(antesDeSalvar)), m_proprio(std::move(proprio))
    {}
    std::unique_ptr<screens::Workbook> open(const QString &path) override
    {
        auto pasta = m_proprio ? m_proprio->open(path) : motor().open(path);
        if (!m_antes)
            return pasta;
        return std::make_unique<Interceptada>(std::move(pasta), m_antes);
    }

private:
    class Interceptada : public screens::Workbook {
    public:
        Interceptada(std::unique_ptr<screens::Workbook> p, std::function<void(const QString &)> antes)
            : m_p(std::move(p)), m_antes(std::move(antes))
        {}
        bool isExcel97() const override { return m_p->isExcel97(); }
        int sheetCount() const override { return m_p->sheetCount(); }
        QString sheetName(int s) const override { return m_p->sheetName(s); }
        void activateSheet(int s) override { m_p->activateSheet(s); }
        std::optional<double> number(int s, int r, int c) const override { return m_p->number(s, r, c); }
        bool hasFormula(int s, int r, int c) const override { return m_p->hasFormula(s, r, c); }
        QString formatCode(int s, int r, int c) const override { return m_p->formatCode(s, r, c); }
        void setNumber(int s, int r, int c, double v) override { m_p->setNumber(s, r, c, v); }
        void recalculate() override { m_p->recalculate(); }
        void saveAsExcel97(const QString &path) override
        {
            m_antes(path);
            m_p->saveAsExcel97(path);
        }

    private:
        std::unique_ptr<screens::Workbook> m_p;
        std::function<void(const QString &)> m_antes;
    };
    std::function<void(const QString &)> m_antes;
    std::unique_ptr<screens::WorkbookEngine> m_proprio;
};

int aba(const screens::Workbook &p, const char *nome)
{
    for (int i = 0; i < p.sheetCount(); ++i)
        if (p.sheetName(i) == QString::fromUtf8(nome))
            return i;
    return -1;
}

QByteArray le(const QString &p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

class Anexo15Office : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_THROW(modelo());
        screens::setEngineFactory([this] { return std::make_unique<Emprestado>(antesDeSalvar); });
        caminho = dir.file(QStringLiteral("Anexo XV 2025.xls"));
        ASSERT_TRUE(QFile::copy(modelo(), caminho));
        conn.params().database = contabilAnexo();
        conn.params().user = QString::fromLatin1(testsupport::kDbUser);
        conn.params().password = QString::fromLatin1(testsupport::kDbPassword);
        conn.open();
        ambiente.exercicio = [] { return QStringLiteral("2025"); };
        ambiente.fonte = [this](int b) { return anexo15::LeFonte(conn, b); };
        ambiente.abre = [this](const QString &p, std::function<void()>) { abertos << p; };
    }
    void TearDown() override { screens::setEngineFactory(nullptr); }

    QStringList mensagens() const
    {
        QStringList t;
        for (const auto &m : rec.shown())
            t << m.text;
        return t;
    }
    QStringList arquivosDaPasta() const
    {
        QStringList l = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        l.sort();
        return l;
    }

    platform::ui::RecordingMessageService rec;
    platform::ui::ScopedMessageService guarda{rec};
    testsupport::TempDir dir;
    QString caminho;
    Intercept_FireDAC::TFDConnection conn;
    anexo15::Ambiente ambiente;
    QStringList abertos;
    std::function<void(const QString &)> antesDeSalvar;
};

TEST_F(Anexo15Office, TemplateConvertedByTheOfficeHoldsTheSheetsFormatsAndFormula)
{
    auto p = motor().open(modelo());
    EXPECT_TRUE(p->isExcel97());
    ASSERT_EQ(p->sheetCount(), 3);
    const int fev = aba(*p, "Relação DC-RC Fev 2025");
    ASSERT_GE(fev, 0);
    EXPECT_TRUE(p->hasFormula(fev, 24, 3));
    EXPECT_TRUE(p->hasFormula(fev, 12, 3));
    EXPECT_FALSE(p->hasFormula(fev, 13, 3));
    EXPECT_EQ(p->number(fev, 24, 3), 0.0);
    EXPECT_EQ(p->number(fev, 28, 3), 95.0);
    EXPECT_EQ(p->number(fev, 13, 3), std::nullopt); // empty
    EXPECT_EQ(p->number(fev, 13, 2), std::nullopt); // text
    EXPECT_EQ(p->formatCode(fev, 13, 3), QStringLiteral("#,##0.00"));
    EXPECT_EQ(p->formatCode(fev, 28, 4), QStringLiteral("0.00"));
    EXPECT_EQ(p->formatCode(fev, 24, 3), QStringLiteral("0.00%"));
}

TEST_F(Anexo15Office, FillsBothHalvesOfTheYearKeepingFormatsAndUpdatingTheFormula)
{
    EXPECT_EQ(anexo15::Preenche(caminho, 1, ambiente), Resultado::Preenchida);
    EXPECT_EQ(anexo15::Preenche(caminho, 5, ambiente), Resultado::Preenchida);
    EXPECT_EQ(mensagens(), (QStringList{QStringLiteral("Planilha preenchida com Sucesso!"),
                                        QStringLiteral("Planilha preenchida com Sucesso!")}));
    EXPECT_EQ(abertos, (QStringList{caminho, caminho}));
    EXPECT_EQ(arquivosDaPasta(), QStringList{QStringLiteral("Anexo XV 2025.xls")});

    auto p = motor().open(caminho);
    EXPECT_TRUE(p->isExcel97());
    const int fev = aba(*p, "Relação DC-RC Fev 2025"), jun = aba(*p, "Relação DC-RC Jun 2025"),
              out = aba(*p, "Relação DC-RC Out 2025");
    ASSERT_GE(fev, 0);
    ASSERT_GE(out, 0);
    auto n = [&](int s, int r, int c) { return p->number(s, r, c).value_or(-1); };

    // first bimester: B1..B6 and TOTAL of a revenue line
    const double r13[] = {207, 211, 215, 219, 223, 203, 203};
    for (int c = 3; c <= 9; ++c)
        EXPECT_DOUBLE_EQ(n(fev, 13, c), r13[c - 3]) << c;
    EXPECT_EQ(p->number(fev, 13, 10), std::nullopt);
    // an expense line of rows 19 and 20 has J to L, the next ones do not
    EXPECT_DOUBLE_EQ(n(fev, 19, 10), 500);
    EXPECT_DOUBLE_EQ(n(fev, 19, 11), 20);
    EXPECT_DOUBLE_EQ(n(fev, 19, 12), 676.91);
    EXPECT_DOUBLE_EQ(n(fev, 20, 10), 300);
    EXPECT_DOUBLE_EQ(n(fev, 21, 9), 19.40);
    EXPECT_EQ(p->number(fev, 21, 10), std::nullopt);
    // the report's totals (CODIGO 1 and 4) did not replace the sheet's own
    EXPECT_TRUE(p->hasFormula(fev, 12, 3));
    EXPECT_TRUE(p->hasFormula(fev, 18, 3));
    EXPECT_DOUBLE_EQ(n(fev, 12, 3), 207 + 100 + 20);
    // the ratio of what was written, and its excess over the 95 % limit
    EXPECT_NEAR(n(fev, 24, 3), 0.97, 1e-12);
    for (int c = 4; c <= 6; ++c)
        EXPECT_NEAR(n(fev, 28, c), 2, 1e-9) << c;
    // formats kept
    EXPECT_EQ(p->formatCode(fev, 13, 3), QStringLiteral("#,##0.00"));
    EXPECT_EQ(p->formatCode(fev, 19, 12), QStringLiteral("#,##0.00"));
    EXPECT_EQ(p->formatCode(fev, 28, 4), QStringLiteral("0.00"));

    // fifth bimester, three rows higher: revenue line 13 on row 10, expense line 19 on row 16
    const double r10[] = {2023, 2003, 2007, 2011, 2015, 2019, 9078};
    for (int c = 3; c <= 9; ++c)
        EXPECT_DOUBLE_EQ(n(out, 10, c), r10[c - 3]) << c;
    EXPECT_DOUBLE_EQ(n(out, 16, 3), 2300);
    EXPECT_DOUBLE_EQ(n(out, 16, 12), 2025);
    EXPECT_EQ(p->number(out, 13, 3), std::nullopt);
    // well below the limit: nothing beside it
    EXPECT_LT(n(out, 21, 3), 0.95);
    EXPECT_EQ(p->number(out, 25, 4), std::nullopt);
    // the sheet of another bimester is untouched
    EXPECT_EQ(p->number(jun, 13, 3), std::nullopt);
}

TEST_F(Anexo15Office, NoDataAndMissingSheetSaveTheWorkbookUnchangedAndOpenIt)
{
    EXPECT_EQ(anexo15::Preenche(caminho, 3, ambiente), Resultado::SemDados);
    EXPECT_EQ(anexo15::Preenche(caminho, 2, ambiente), Resultado::SemAba);
    EXPECT_EQ(mensagens(), (QStringList{anexo15::kMsgSemDados,
                                        QStringLiteral("A aba \"Relação DC-RC Ab 2025\" não foi encontrada na planilha.")}));
    EXPECT_EQ(abertos, (QStringList{caminho, caminho}));
    auto p = motor().open(caminho);
    EXPECT_TRUE(p->isExcel97());
    EXPECT_EQ(p->sheetCount(), 3);
    const int jun = aba(*p, "Relação DC-RC Jun 2025");
    for (int r = 13; r <= 23; ++r)
        if (r != 18) {
            EXPECT_EQ(p->number(jun, r, 3), std::nullopt) << r;
        }
    EXPECT_EQ(p->number(jun, 24, 3), 0.0);
    EXPECT_EQ(p->number(jun, 28, 4), std::nullopt);
}

// The office's own pipe of a profile, which an office that ends without closing leaves in /tmp:
// named after the MD5 of the profile's URL in UTF-16, each byte in hex without its leading zero.
void removePipeDoPerfil(const QString &url)
{
    const QByteArray md5 = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char *>(url.utf16()), url.size() * qsizetype(sizeof(char16_t))),
        QCryptographicHash::Md5);
    QString nome = QStringLiteral("OSL_PIPE_%1_SingleOfficeIPC_").arg(::geteuid());
    for (const char b : md5)
        nome += QString::number(uchar(b), 16);
    for (const char *raiz : {"/tmp", "/var/tmp"}) {
        const QByteArray caminho = QFile::encodeName(QString::fromLatin1(raiz) + u'/' + nome);
        struct stat st {};
        if (::lstat(caminho.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(caminho.constData());
    }
}

// The office the desktop's opener starts on a machine with only the office without a window
// loads the workbook, writes its lock beside it, cannot show it and aborts, leaving the lock (an
// office with windows, here without a screen, is ended once its lock is there). The next fill
// runs all the same, as the office would open the workbook, and the lock goes.
TEST_F(Anexo15Office, TheLockAnOfficeLeftWhenItEndedWithTheWorkbookOpenDoesNotStopTheNextFill)
{
    testsupport::TempDir perfil;
    const QString url = QUrl::fromLocalFile(perfil.file(QStringLiteral("perfil"))).toString(QUrl::FullyEncoded);
    const QString trava = anexo15::ArquivoDeTrava(caminho);
    QElapsedTimer relogio;
    relogio.start();
    // a new profile makes the office ask to be started again (81)
    for (int inicio = 0; inicio < 3 && !QFileInfo::exists(trava); ++inicio) {
        QProcess office;
        office.setProgram(QStringLiteral(ANEXO15_SOFFICE));
        office.setArguments({QStringLiteral("-env:UserInstallation=") + url, QStringLiteral("--norestore"),
                             QStringLiteral("--nologo"), caminho});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // as the office's own start script
        env.insert(QStringLiteral("SAL_ENABLE_FILE_LOCKING"), QStringLiteral("1"));
        env.insert(QStringLiteral("SAL_USE_VCLPLUGIN"), QStringLiteral("svp"));
        env.insert(QStringLiteral("TMPDIR"), perfil.path());
        office.setProcessEnvironment(env);
        office.setWorkingDirectory(perfil.path());
        office.setStandardOutputFile(QProcess::nullDevice());
        office.setStandardErrorFile(QProcess::nullDevice());
        office.setChildProcessModifier([] {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const rlimit semCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &semCore);
        });
        office.start();
        ASSERT_TRUE(office.waitForStarted(10000));
        while (office.state() != QProcess::NotRunning && !QFileInfo::exists(trava) && relogio.elapsed() < 300000)
            office.waitForFinished(100);
        if (office.state() != QProcess::NotRunning) {
            office.kill();
            office.waitForFinished(30000);
        }
    }
    removePipeDoPerfil(url);
    ASSERT_TRUE(QFileInfo::exists(trava)) << "o LibreOffice não deixou a trava da planilha";
    // the office's line names this user and this computer
    const std::optional<screens::OfficeLockEntry> linha = screens::parseOfficeLock(le(trava));
    ASSERT_TRUE(linha.has_value()) << le(trava).toStdString();
    EXPECT_EQ(linha->userName, platform::userName(::geteuid()));

    // the other tests' offices run meanwhile, none of them on this workbook
    screens::setRunningOfficesForTests([] { return QStringList(); });
    EXPECT_EQ(anexo15::Preenche(caminho, 1, ambiente), Resultado::Preenchida);
    screens::setRunningOfficesForTests(nullptr);
    EXPECT_EQ(mensagens(), QStringList{anexo15::kMsgSucesso});
    EXPECT_EQ(abertos, QStringList{caminho});
    EXPECT_EQ(arquivosDaPasta(), QStringList{QStringLiteral("Anexo XV 2025.xls")});
}

TEST_F(Anexo15Office, AFailedSaveLeavesTheOriginalByteForByte)
{
    const QByteArray antes = le(caminho);
    // the office's target turns into a folder just before it writes
    QString alvo;
    antesDeSalvar = [&](const QString &p) {
        alvo = p;
        QFile::remove(p);
        QDir().mkpath(p);
    };
    EXPECT_EQ(anexo15::Preenche(caminho, 1, ambiente), Resultado::Erro);
    ASSERT_EQ(rec.shown().size(), 1u);
    // the reason below the message, in the program's words, the office's own text after them
    EXPECT_TRUE(rec.shown()[0].text.startsWith(
        anexo15::kMsgErro + QStringLiteral("\n\nSalvar a planilha: o LibreOffice recusou a operação (")))
        << rec.shown()[0].text.toStdString();
    EXPECT_EQ(rec.shown()[0].icon, Icon::Error);
    EXPECT_EQ(le(caminho), antes);
    EXPECT_TRUE(abertos.isEmpty());
    // the office wrote inside a private folder of the temporary folder, gone with what it held
    EXPECT_EQ(QFileInfo(QFileInfo(alvo).absolutePath()).absolutePath(), QDir::tempPath());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(alvo).absolutePath()));
    EXPECT_EQ(arquivosDaPasta(), QStringList{QStringLiteral("Anexo XV 2025.xls")});
}

// The processes that hold a file open, as "<process number> <program>", read from /proc.
QStringList quemAbre(dev_t dispositivo, ino_t inode)
{
    QStringList quem;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numero = false;
        pid.toInt(&numero);
        if (!numero)
            continue;
        const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
        for (const QString &fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            struct stat st {};
            if (::stat(QFile::encodeName(fds + u'/' + fd).constData(), &st) == 0 && st.st_dev == dispositivo
                && st.st_ino == inode)
                quem << pid + u' ' + QString::fromUtf8(le(QStringLiteral("/proc/%1/comm").arg(pid)).trimmed());
        }
    }
    return quem;
}

// Who holds the workbook open when the checked save's rename replaces it: a Windows share
// refuses to replace a file that is still open (EBUSY).
struct AbertosNoCommit {
    static inline dev_t dispositivo = 0;
    static inline ino_t inode = 0;
    static inline int commits = 0;
    static inline QStringList quem;
    static int fdatasync(int fd)
    {
        ++commits;
        quem << quemAbre(dispositivo, inode);
        return ::fdatasync(fd);
    }
};

TEST_F(Anexo15Office, NothingHoldsTheOriginalOpenWhenTheSaveReplacesIt)
{
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(caminho).constData(), &st), 0);
    AbertosNoCommit::dispositivo = st.st_dev;
    AbertosNoCommit::inode = st.st_ino;
    AbertosNoCommit::commits = 0;
    AbertosNoCommit::quem.clear();
    const auto anterior = platform::SafeFile::system().fdatasync;
    platform::SafeFile::system().fdatasync = &AbertosNoCommit::fdatasync;
    const Resultado r = anexo15::Preenche(caminho, 1, ambiente);
    platform::SafeFile::system().fdatasync = anterior;
    EXPECT_EQ(r, Resultado::Preenchida);
    EXPECT_EQ(AbertosNoCommit::commits, 1);
    EXPECT_EQ(AbertosNoCommit::quem, QStringList());
    auto p = motor().open(caminho);
    EXPECT_DOUBLE_EQ(p->number(aba(*p, "Relação DC-RC Fev 2025"), 13, 3).value_or(-1), 207);
}

// The save held at its commit until the colleague below has swapped what the fill made in the
// folder (bounded): so the swap always lands while the save is under way, however fast the disk.
struct ColegaNoCommit {
    static inline const testsupport::LinkSwapper *colega = nullptr;
    static int fdatasync(int fd)
    {
        const auto ate = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (colega && colega->swaps() < 1 && std::chrono::steady_clock::now() < ate)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return ::fdatasync(fd);
    }
};

// Another member of a group-shared folder replaces whatever the fill makes there with a link
// to a private file of the user's: the fill refuses or succeeds, the private file stays byte
// for byte with its mode, and the workbook is a workbook, never the link.
TEST_F(Anexo15Office, AnEntrySwappedForALinkInTheFolderIsNeverFollowed)
{
    testsupport::TempDir casa;
    const QString segredo = casa.file(QStringLiteral(".profile"));
    {
        QFile f(segredo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PATH=$HOME/bin:$PATH\n");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(segredo).constData(), 0600), 0);
    const QByteArray antes = le(segredo);
    QByteArray planilha = le(caminho);
    int preenchidas = 0;
    const auto anterior = platform::SafeFile::system().fdatasync;
    platform::SafeFile::system().fdatasync = &ColegaNoCommit::fdatasync;
    // a colleague faster than the save makes the fill fail, and safely: on a loaded machine that
    // may happen a few times running, so the fills go on (bounded) until one got through
    for (int vez = 0; vez < 12 && (vez < 3 || preenchidas == 0); ++vez) {
        SCOPED_TRACE(vez);
        rec.clear();
        testsupport::LinkSwapper colega(dir.path(), segredo, arquivosDaPasta());
        ASSERT_TRUE(colega.watching());
        ColegaNoCommit::colega = &colega;
        const Resultado r = anexo15::Preenche(caminho, 1, ambiente);
        ColegaNoCommit::colega = nullptr;
        colega.stop();
        EXPECT_GE(colega.swaps(), 1);
        EXPECT_EQ(le(segredo), antes);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(segredo).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_FALSE(QFileInfo(caminho).isSymLink());
        if (r == Resultado::Preenchida) {
            ++preenchidas;
            EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Planilha preenchida com Sucesso!")});
            auto p = motor().open(caminho);
            EXPECT_TRUE(p->isExcel97());
            EXPECT_DOUBLE_EQ(p->number(aba(*p, "Relação DC-RC Fev 2025"), 13, 3).value_or(-1), 207);
        } else {
            EXPECT_EQ(r, Resultado::Erro);
            EXPECT_EQ(le(caminho), planilha);
        }
        // the links and what the colleague took aside
        for (const QString &n : arquivosDaPasta())
            if (n != QFileInfo(caminho).fileName()) {
                const QFileInfo fi(dir.file(n));
                if (fi.isDir() && !fi.isSymLink())
                    QDir(fi.filePath()).removeRecursively();
                else
                    QFile::remove(fi.filePath());
            }
        planilha = le(caminho);
    }
    platform::SafeFile::system().fdatasync = anterior;
    EXPECT_GT(preenchidas, 0);
}

TEST_F(Anexo15Office, OnlyAnExcel97WorkbookIsWrittenWhateverTheCaseOfItsExtension)
{
    // a text file that the office would gladly open as a document
    const QString texto = dir.file(QStringLiteral("texto.xls"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RECEITA;DESPESA\n1;2\n");
    }
    // a spreadsheet of another format under the expected extension
    const QString ods = dir.file(QStringLiteral("outra.xls"));
    ASSERT_TRUE(QFile::copy(testsupport::fixture(QStringLiteral("screens/anexo15_modelo.fods")), ods));
    // an empty file, which the office would take for a new workbook
    const QString vazio = dir.file(QStringLiteral("vazia.xls"));
    {
        QFile f(vazio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (const QString &p : {texto, ods, vazio}) {
        SCOPED_TRACE(p.toStdString());
        rec.clear();
        const QByteArray antes = le(p);
        EXPECT_EQ(anexo15::Preenche(p, 1, ambiente), Resultado::Erro);
        EXPECT_EQ(mensagens(), QStringList{anexo15::MsgErro(anexo15::kMotivoNaoExcel97)});
        EXPECT_EQ(le(p), antes);
    }
    EXPECT_TRUE(abertos.isEmpty());

    rec.clear();
    const QString maiusculas = dir.file(QStringLiteral("ANEXO.XLS"));
    ASSERT_TRUE(QFile::copy(modelo(), maiusculas));
    EXPECT_EQ(anexo15::Preenche(maiusculas, 1, ambiente), Resultado::Preenchida);
    auto p = motor().open(maiusculas);
    EXPECT_TRUE(p->isExcel97());
    EXPECT_DOUBLE_EQ(p->number(aba(*p, "Relação DC-RC Fev 2025"), 13, 3).value_or(-1), 207);
    EXPECT_EQ(arquivosDaPasta(),
              (QStringList{QStringLiteral("ANEXO.XLS"), QStringLiteral("Anexo XV 2025.xls"), QStringLiteral("outra.xls"),
                           QStringLiteral("texto.xls"), QStringLiteral("vazia.xls")}));
    EXPECT_EQ(QFileInfo(vazio).size(), 0);
}

// An office that stops answering after it took the connection is ended when a call has waited
// the limit: the fill fails with the reason, the original stays byte for byte and nothing of
// the fill is left beside it.
TEST_F(Anexo15Office, AnOfficeThatStopsAnsweringIsEndedAndTheOriginalStays)
{
    const QByteArray antes = le(caminho);
    const QString pid = dir.file(QStringLiteral("office.pid"));
    struct Caso {
        const char *nome;
        QString programa;
        int segundos;
        int sinalAoSalvar; // sent to the real office when the fill saves; 0 for none
        QString motivo;    // the start of the reason shown
    };
    // the real office behind a script that records its process number
    const QString roteiro = dir.file(QStringLiteral("soffice.sh"));
    {
        QFile f(roteiro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho $$ > '%1'\nexec '%2' \"$@\"\n")
                    .arg(pid, QStringLiteral(ANEXO15_SOFFICE))
                    .toUtf8());
    }
    QFile::setPermissions(roteiro, QFile::permissions(roteiro) | QFileDevice::ExeOwner);
    const auto naoRespondeu = [](int segundos) {
        return QStringLiteral("O LibreOffice não respondeu em %1 segundos e foi encerrado; a planilha não foi alterada.")
            .arg(segundos);
    };
    // A limit holds for each call of the office, its first load of a workbook too (slow on a busy
    // machine): the stopped office's is waited in full, the killed one's never.
    const Caso casos[] = {
        // takes the connection and stops before it says a word
        {"mudo desde a conexão", QStringLiteral(ANEXO15_OFFICE_MUDO), 2, 0, naoRespondeu(2)},
        {"parado ao salvar", roteiro, 30, SIGSTOP, naoRespondeu(30)},
        // the program lives on, and says it in its words (the office's own text after them)
        {"morto ao salvar", roteiro, 300, SIGKILL,
         QStringLiteral("Salvar a planilha: a conexão com o LibreOffice foi interrompida")},
    };
    // the office's pipes of this program: the shared office's only
    const auto pipes = [] {
        return QDir(QStringLiteral("/tmp"))
            .entryList({QStringLiteral("OSL_PIPE_%1_vazerav_%2_*").arg(::geteuid()).arg(QCoreApplication::applicationPid())},
                       QDir::System | QDir::Files | QDir::Hidden);
    };
    const QStringList pipesAntes = pipes();
    // the shared office's: another user may not connect (that needs write access)
    EXPECT_FALSE(pipesAntes.isEmpty());
    for (const QString &p : pipesAntes) {
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(QStringLiteral("/tmp/") + p).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0022, 0u) << qPrintable(p);
    }
    qputenv("ANEXO15_MUDO_PID", QFile::encodeName(pid));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        rec.clear();
        QFile::remove(pid);
        bool sinalizado = false;
        // from the moment the office stops answering: the real one's start, slow on a busy
        // machine, apart (the stand-in, a small program, stops as it starts)
        QElapsedTimer desdeQueParou;
        desdeQueParou.start();
        screens::setEngineFactory([&]() -> std::unique_ptr<screens::WorkbookEngine> {
            auto proprio = screens::createOfficeEngine({c.programa, 300, c.segundos});
            std::function<void(const QString &)> antes;
            if (c.sinalAoSalvar)
                antes = [&](const QString &) {
                    sinalizado = ::kill(pid_t(le(pid).trimmed().toInt()), c.sinalAoSalvar) == 0;
                    desdeQueParou.restart();
                };
            return std::make_unique<Emprestado>(antes, std::move(proprio));
        });
        EXPECT_EQ(anexo15::Preenche(caminho, 1, ambiente), Resultado::Erro);
        // the limit (none for a killed office), and what it takes to end the office: not the
        // start's limit (300 s)
        const int limite = c.sinalAoSalvar == SIGKILL ? 0 : c.segundos;
        EXPECT_LT(desdeQueParou.elapsed(), (limite + 120) * 1000);
        EXPECT_EQ(sinalizado, c.sinalAoSalvar != 0);
        ASSERT_EQ(mensagens().size(), 1);
        EXPECT_TRUE(mensagens()[0].startsWith(anexo15::kMsgErro + QStringLiteral("\n\n") + c.motivo))
            << mensagens()[0].toStdString();
        EXPECT_EQ(le(caminho), antes);
        QStringList esperado{QStringLiteral("Anexo XV 2025.xls"), QStringLiteral("office.pid"),
                             QStringLiteral("soffice.sh")};
        EXPECT_EQ(arquivosDaPasta(), esperado);
        // nor in the temporary folder, where the office read its copy and wrote (its profile, a
        // private folder of the program's too, may stay for the next fill)
        for (const QString &n :
             QDir::temp().entryList({platform::privateFolderPrefix() + u'*'}, QDir::AllEntries | QDir::Hidden))
            for (const char *copia : {"original.xls", "preenchida.xls"})
                EXPECT_FALSE(QFileInfo::exists(QDir::temp().filePath(n + u'/' + QLatin1String(copia))))
                    << qPrintable(n) << ' ' << copia;
        const int processo = le(pid).trimmed().toInt();
        ASSERT_GT(processo, 0);
        EXPECT_NE(::kill(processo, 0), 0) << "o LibreOffice ficou rodando";
        EXPECT_EQ(pipes(), pipesAntes);
    }
    qunsetenv("ANEXO15_MUDO_PID");
    EXPECT_TRUE(abertos.isEmpty());
}

// ---- the engine's own failures, with stand-in office programs -----------------------------------

class OfficeFalha : public ::testing::Test {
protected:
    // A stand-in for soffice.bin: a shell script with the given body.
    QString programa(const QString &corpo)
    {
        const QString p = dir.file(QStringLiteral("soffice.bin"));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\n" + corpo + "\n").toUtf8());
        f.close();
        QFile::setPermissions(p, QFile::permissions(p) | QFileDevice::ExeOwner);
        return p;
    }
    // The message of the engine that cannot run.
    static QString falha(const QString &programa, int segundos = 5)
    {
        try {
            auto m = screens::createOfficeEngine({programa, segundos});
            m->open(testsupport::fixture(QStringLiteral("screens/anexo15_modelo.fods")));
        } catch (const screens::EngineUnavailable &e) {
            return QString::fromUtf8(e.what());
        } catch (const std::exception &e) {
            return QStringLiteral("outro erro: ") + QString::fromUtf8(e.what());
        }
        return QStringLiteral("abriu");
    }
    testsupport::TempDir dir;
};

TEST_F(OfficeFalha, MissingSilentAndDyingOfficesGiveClearMessages)
{
    EXPECT_EQ(falha(dir.file(QStringLiteral("nao_instalado/soffice.bin"))),
              QStringLiteral("O LibreOffice Calc não está instalado neste computador; ele é necessário para preencher a "
                             "planilha."));

    // never listens: waited for up to the limit, then ended
    const QString pid = dir.file(QStringLiteral("pid"));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(falha(programa(QStringLiteral("echo $$ > '%1'\nexec sleep 300").arg(pid)), 2),
              QStringLiteral("O LibreOffice não respondeu em 2 segundos; a planilha não foi alterada."));
    EXPECT_LT(t.elapsed(), 30000);
    const int processo = le(pid).trimmed().toInt();
    ASSERT_GT(processo, 0);
    EXPECT_NE(::kill(processo, 0), 0) << "o programa ficou rodando";

    // asks for the restart after setting up its profile, then fails: started twice
    const QString vezes = dir.file(QStringLiteral("vezes"));
    EXPECT_EQ(falha(programa(QStringLiteral("echo x >> '%1'\n[ $(wc -l < '%1') -ge 2 ] && exit 3\nexit 81").arg(vezes))),
              QStringLiteral("O LibreOffice encerrou ao iniciar (código 3); a planilha não foi alterada."));
    EXPECT_EQ(le(vezes), QByteArray("x\nx\n"));

    // hangs up as soon as it has the connection: the program goes on, and says so in its words
    // (the office's own text, in English, only after them)
    const QString desligou =
        falha(programa(QStringLiteral("ANEXO15_MUDO_DESLIGA=1 exec '%1' \"$@\"").arg(QStringLiteral(ANEXO15_OFFICE_MUDO))));
    EXPECT_TRUE(desligou.startsWith(QStringLiteral("O LibreOffice não pôde ser usado: a conexão com ele foi interrompida")))
        << desligou.toStdString();
}

// The office runs with a umask of its own (what it creates for all users stays readable to
// them; its pipe takes connections from the user alone), and a fill removes
// what a killed program left in the temporary folder: its office profile and the office's
// pipe, only those of a process that no longer runs.
TEST_F(OfficeFalha, TheOfficeRunsPrivateAndAKilledProgramsLeftoversGo)
{
    // a process that ran and ended
    const pid_t morto = ::fork();
    if (morto == 0)
        ::_exit(0);
    ASSERT_GT(morto, 0);
    ASSERT_EQ(::waitpid(morto, nullptr, 0), morto);
    const qint64 vivo = QCoreApplication::applicationPid();

    const QString tmp = QDir::tempPath();
    const QString desteComputador = platform::privateFolderPrefix().chopped(QString::number(vivo).size() + 1);
    const QString perfilMorto = tmp + u'/' + desteComputador + QString::number(morto) + QStringLiteral("-Ab12Cd");
    const QString perfilVivo = tmp + u'/' + platform::privateFolderPrefix() + QStringLiteral("Ef34Gh");
    {
        // the profile of a killed program: a private folder of the program's, under its number
        platform::PrivateFolder perfil(tmp, platform::PrivateFolder::OtherPrograms);
        ASSERT_TRUE(perfil.isValid()) << perfil.errorString().toStdString();
        ASSERT_TRUE(QDir().mkpath(perfil.path() + QStringLiteral("/user")));
        ASSERT_TRUE(QDir().rename(perfil.path(), perfilMorto));
    }
    ASSERT_TRUE(QDir().mkpath(perfilVivo));
    // an office's pipe is a socket in /tmp named after the user and the pipe
    const auto socketEm = [](const QString &caminho) {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, QFile::encodeName(caminho).constData(), sizeof(a.sun_path) - 1);
        const bool ok = s >= 0 && ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof(a)) == 0;
        ::close(s);
        return ok;
    };
    const QString pipeMorto = QStringLiteral("/tmp/OSL_PIPE_%1_vazerav_%2_00ff00ff00ff00ff").arg(::geteuid()).arg(morto);
    const QString pipeVivo = QStringLiteral("/tmp/OSL_PIPE_%1_vazerav_%2_11ff00ff00ff00ff").arg(::geteuid()).arg(vivo);
    ASSERT_TRUE(socketEm(pipeMorto));
    ASSERT_TRUE(socketEm(pipeVivo));

    // the stand-in tells the umask it was given, whatever the program's, its temporary folder
    // and its profile
    const QString mascara = dir.file(QStringLiteral("umask"));
    const QString temporaria = dir.file(QStringLiteral("tmpdir"));
    const QString perfil = dir.file(QStringLiteral("perfil"));
    const mode_t anterior = ::umask(0);
    const QString texto = falha(programa(QStringLiteral("umask > '%1'\nprintf %s \"$TMPDIR\" > '%2'\n"
                                                        "printf %s \"$1\" > '%3'\nexit 3")
                                             .arg(mascara, temporaria, perfil)));
    ::umask(anterior);
    EXPECT_EQ(texto, QStringLiteral("O LibreOffice encerrou ao iniciar (código 3); a planilha não foi alterada."));
    EXPECT_EQ(le(mascara).trimmed(), QByteArray("0022"));
    // its temporaries go into its private profile, and with it
    const QString pastaTemporaria = QFile::decodeName(le(temporaria));
    EXPECT_EQ(QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(pastaTemporaria).toString(QUrl::FullyEncoded),
              QFile::decodeName(le(perfil)));
    EXPECT_FALSE(pastaTemporaria.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pastaTemporaria));

    EXPECT_FALSE(QFileInfo::exists(perfilMorto));
    EXPECT_FALSE(QFileInfo::exists(pipeMorto));
    EXPECT_TRUE(QFileInfo::exists(perfilVivo));
    EXPECT_TRUE(QFileInfo::exists(pipeVivo));
    QDir(perfilMorto).removeRecursively();
    QDir(perfilVivo).removeRecursively();
    QFile::remove(pipeMorto);
    QFile::remove(pipeVivo);
}

// The sockets a process listens on, by their paths: its descriptors' socket numbers, named in
// the kernel's table of Unix sockets.
QStringList socketsDe(pid_t pid)
{
    QSet<QByteArray> numeros;
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString &fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char destino[256] = {};
        const ssize_t n = ::readlink(QFile::encodeName(fds + u'/' + fd).constData(), destino, sizeof destino - 1);
        const QByteArray texto(destino, n > 0 ? n : 0);
        if (texto.startsWith("socket:[") && texto.endsWith(']'))
            numeros.insert(texto.mid(8, texto.size() - 9));
    }
    QStringList caminhos;
    for (const QByteArray &linha : le(QStringLiteral("/proc/net/unix")).split('\n')) {
        const QList<QByteArray> campos = linha.simplified().split(' ');
        // Num RefCount Protocol Flags Type St Inode Path
        if (campos.size() >= 8 && numeros.contains(campos[6]) && campos[7].startsWith('/'))
            caminhos << QFile::decodeName(campos[7]);
    }
    // a connection it accepted shows its listener's path too
    caminhos.removeDuplicates();
    return caminhos;
}

// The process number of this process's child, 0 for none.
pid_t filhoDeste()
{
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QByteArray estado = le(QStringLiteral("/proc/%1/stat").arg(pid));
        // pid (comm) state ppid ...
        const QList<QByteArray> resto = estado.mid(estado.lastIndexOf(')') + 2).split(' ');
        if (resto.size() > 1 && resto[1].toInt() == ::getpid())
            return pid_t(pid.toInt());
    }
    return 0;
}

// A fill killed while its office runs leaves the office's pipes (its connection's, and the one
// the office names after its profile) and its profile; the next fill removes them all. The
// killed fill is a copy of this program, which kills itself once the office is up; both run on
// a temporary folder of their own, which no other test's fill cleans meanwhile.
TEST_F(OfficeFalha, AKilledFillsPipesGoWithTheNextFill)
{
    if (const QByteArray lista = qgetenv("ANEXO15_MORTO"); !lista.isEmpty()) {
        auto motor = screens::createOfficeEngine({QStringLiteral(ANEXO15_SOFFICE), 300});
        auto pasta = motor->open(testsupport::fixture(QStringLiteral("screens/anexo15_modelo.fods")));
        const pid_t office = filhoDeste();
        QFile f(QFile::decodeName(lista));
        if (office > 0 && f.open(QIODevice::WriteOnly)) {
            f.write(QByteArray::number(office) + '\n');
            for (const QString &p : socketsDe(office))
                f.write(QFile::encodeName(p) + '\n');
            f.close();
        }
        ::kill(::getpid(), SIGKILL);
    }

    testsupport::TempDir temporaria;
    const QString lista = dir.file(QStringLiteral("pipes"));
    QProcess morto;
    QProcessEnvironment variaveis = QProcessEnvironment::systemEnvironment();
    variaveis.insert(QStringLiteral("TMPDIR"), temporaria.path());
    variaveis.insert(QStringLiteral("ANEXO15_MORTO"), lista);
    variaveis.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    morto.setProcessEnvironment(variaveis);
    morto.setProcessChannelMode(QProcess::MergedChannels);
    morto.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=OfficeFalha.AKilledFillsPipesGoWithTheNextFill")});
    // its office may take its whole start limit (300 s) on a busy machine
    ASSERT_TRUE(morto.waitForFinished(600000));
    ASSERT_EQ(morto.exitStatus(), QProcess::CrashExit) << morto.readAll().constData();
    QList<QByteArray> linhas = le(lista).trimmed().split('\n');
    ASSERT_GE(linhas.size(), 2) << "o LibreOffice do preenchimento morto não abriu pipes: " << morto.readAll().constData();
    const pid_t doMorto = pid_t(linhas.takeFirst().toInt());
    QStringList pipes;
    for (const QByteArray &l : linhas)
        pipes << QFile::decodeName(l);
    // the office goes with the program that started it
    QElapsedTimer t;
    t.start();
    while (QFileInfo::exists(QStringLiteral("/proc/%1").arg(doMorto)) && t.elapsed() < 180000)
        ::poll(nullptr, 0, 50);
    ASSERT_FALSE(QFileInfo::exists(QStringLiteral("/proc/%1").arg(doMorto))) << "o LibreOffice ficou rodando";
    const auto restos = [&] {
        QStringList r;
        for (const QString &p : pipes)
            if (QFileInfo::exists(p) || QFileInfo(p).isSymLink())
                r << p;
        // the killed fill's private folders: its profile
        const QString desteComputador =
            platform::privateFolderPrefix().chopped(QString::number(QCoreApplication::applicationPid()).size() + 1);
        r << QDir(temporaria.path()).entryList({desteComputador + u'*'}, QDir::AllEntries | QDir::Hidden | QDir::System);
        return r;
    };
    // the killed fill left its profile and its pipes (a fill of another program of this user
    // may have removed meanwhile the connection's, whose name tells that its process is gone)
    const QStringList deixados = restos();
    EXPECT_TRUE(deixados.size() >= 2 && QFileInfo(temporaria.file(deixados.constLast())).isDir())
        << qPrintable(deixados.join(u' '));

    // the next fill, on the same temporary folder, with an office that fails at its start; the
    // workbook lies in that folder too
    const QString caminho = temporaria.file(QStringLiteral("anexo.xls"));
    ASSERT_TRUE(QFile::copy(testsupport::fixture(QStringLiteral("screens/anexo15_modelo.fods")), caminho));
    const QString office = programa(QStringLiteral("exit 3"));
    screens::setEngineFactory([&] { return screens::createOfficeEngine({office, 60, 60}); });
    anexo15::Ambiente ambiente;
    ambiente.exercicio = [] { return QStringLiteral("2025"); };
    ambiente.fonte = [](int) { return std::vector<anexo15::LinhaFonte>(); };
    platform::ui::RecordingMessageService rec;
    const QByteArray tmpdir = qgetenv("TMPDIR");
    const bool tinha = qEnvironmentVariableIsSet("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporaria.path()));
    {
        platform::ui::ScopedMessageService guarda{rec};
        EXPECT_EQ(anexo15::Preenche(caminho, 1, ambiente), Resultado::Erro);
    }
    if (tinha)
        qputenv("TMPDIR", tmpdir);
    else
        qunsetenv("TMPDIR");
    screens::setEngineFactory(nullptr);
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].text,
              QStringLiteral("O LibreOffice encerrou ao iniciar (código 3); a planilha não foi alterada."));
    EXPECT_EQ(restos(), QStringList());
    for (const QString &p : pipes)
        ::unlink(QFile::encodeName(p).constData());
}

// Someone who reads the connection's name off the office's command line (here: a file the
// stand-in office writes) and puts an entry of theirs at the office's pipe first: a socket that
// counts and hangs up every connection made to it, or a plain file. The entry is given to
// `dono` and `grupo` when set (the superuser's test stands in for a colleague) and takes
// `modo` when set; it goes with the object.
class IntrusoNaConexao {
public:
    struct Entrada {
        bool socket = true;
        std::optional<uid_t> dono;
        gid_t grupo = 0;
        mode_t modo = 0;
    };
    IntrusoNaConexao(QString arquivoDoNome, Entrada entrada)
        : m_arquivo(std::move(arquivoDoNome)), m_entrada(entrada), m_linha([this] { escuta(); })
    {}
    ~IntrusoNaConexao()
    {
        m_fim = true;
        m_linha.join();
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_caminho.isEmpty())
            ::unlink(m_caminho.constData());
    }
    IntrusoNaConexao(const IntrusoNaConexao &) = delete;
    IntrusoNaConexao &operator=(const IntrusoNaConexao &) = delete;

    // The entry's path once made.
    QString caminho() const { return m_pronto ? QFile::decodeName(m_caminho) : QString(); }
    int conexoes() const { return m_conexoes; }

private:
    void escuta()
    {
        QElapsedTimer t;
        t.start();
        QByteArray nome;
        while (!m_fim && nome.isEmpty() && t.elapsed() < 120000) {
            QFile f(m_arquivo);
            if (f.open(QIODevice::ReadOnly))
                nome = f.readAll();
            else
                ::poll(nullptr, 0, 20);
        }
        if (nome.isEmpty())
            return;
        m_caminho = "/tmp/OSL_PIPE_" + QByteArray::number(::getuid()) + '_' + nome;
        bool feito = false;
        if (m_entrada.socket) {
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            std::strncpy(a.sun_path, m_caminho.constData(), sizeof(a.sun_path) - 1);
            m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            feito = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof(a)) == 0 && ::listen(m_fd, 8) == 0;
        } else {
            const int f = ::open(m_caminho.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            feito = f >= 0 && ::close(f) == 0;
        }
        if (feito && m_entrada.dono)
            feito = ::lchown(m_caminho.constData(), *m_entrada.dono, m_entrada.grupo) == 0;
        if (feito && m_entrada.modo)
            feito = ::chmod(m_caminho.constData(), m_entrada.modo) == 0;
        if (!feito) {
            ADD_FAILURE() << "a entrada não foi criada: " << m_caminho.constData() << ": " << std::strerror(errno);
            return;
        }
        m_pronto = true;
        while (!m_fim) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, m_fd >= 0 ? 1 : 0, 50) > 0) {
                const int c = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (c >= 0) {
                    ++m_conexoes;
                    ::close(c);
                }
            }
        }
    }

    const QString m_arquivo;
    const Entrada m_entrada;
    QByteArray m_caminho;
    int m_fd = -1;
    std::atomic<bool> m_fim{false};
    std::atomic<bool> m_pronto{false};
    std::atomic<int> m_conexoes{0};
    std::thread m_linha;
};

// An entry that is not the office's at its pipe when the program would connect: another user's
// socket, or one of the user's that others may write to, or no socket at all. The fill stops
// with a message that names it, nothing connects to it, and the entry stays.
TEST_F(OfficeFalha, AnEntryAtTheConnectionsNameThatIsNotTheOfficesIsRefused)
{
    const passwd *nobody = ::getpwnam("nobody");
    const bool raiz = ::geteuid() == 0 && nobody;
    const QString deOutro = QStringLiteral("é de outro usuário (nobody).");
    const QString aberta = QStringLiteral("não é uma conexão só deste usuário.");
    struct Caso {
        const char *nome;
        IntrusoNaConexao::Entrada entrada;
        QString motivo;
    };
    std::vector<Caso> casos = {
        {"um socket do usuário aberto a todos", {true, std::nullopt, 0, 0777}, aberta},
        {"um arquivo do usuário", {false, std::nullopt, 0, 0}, aberta},
    };
    if (raiz)
        casos.push_back({"um socket de outro usuário", {true, nobody->pw_uid, nobody->pw_gid, 0}, deOutro});
    else
        std::cout << "ignorado: o socket de outro usuário (só como root, com o usuário nobody)\n";
    const QString nome = dir.file(QStringLiteral("conexao"));
    // an office that never listens, but tells its connection's name
    const QString office = programa(QStringLiteral("for a in \"$@\"; do case $a in --accept=pipe,name=*)\n"
                                                   "  n=${a#--accept=pipe,name=}; printf %s \"${n%%;*}\" > '%1.tmp'\n"
                                                   "  mv '%1.tmp' '%1';; esac; done\nexec sleep 300")
                                        .arg(nome));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(nome);
        IntrusoNaConexao intruso(nome, c.entrada);
        const QString texto = falha(office, 60);
        const QString caminho = intruso.caminho();
        ASSERT_FALSE(caminho.isEmpty()) << "a entrada não chegou a ser criada: " << texto.toStdString();
        EXPECT_EQ(texto, QStringLiteral("O LibreOffice não foi usado: \"%1\", o nome da conexão deste programa com ele, "
                                        "%2 A planilha não foi alterada; se voltar a acontecer, avise o administrador do "
                                        "computador.")
                             .arg(caminho, c.motivo));
        EXPECT_EQ(intruso.conexoes(), 0);
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(caminho).constData(), &st), 0) << "a entrada foi apagada";
    }
}

// The refusal of the module at `caminho` for `motivo`, as the fill shows it: the user's own file
// the user sets right alone (`proprio`), any other is the administrator's.
QString recusaDoModulo(const QString &caminho, const QString &motivo, bool proprio = false)
{
    return QStringLiteral("O módulo de planilhas \"%1\" não foi carregado: %2. Por segurança, o programa só carrega um "
                          "módulo que pertença ao root ou ao próprio usuário e que ninguém mais possa alterar; %3. A "
                          "planilha não foi alterada.")
        .arg(caminho, motivo,
             proprio ? QStringLiteral("o arquivo é deste usuário, que pode corrigi-lo sozinho com o comando chmod go-w "
                                      "\"%1\"")
                           .arg(caminho)
                     : QStringLiteral("peça ao administrador do computador que o corrija (chown root:root e chmod 755 "
                                      "no arquivo)"));
}

const QString kSemOffice =
    QStringLiteral("O LibreOffice Calc não está instalado neste computador; ele é necessário para preencher a planilha.");

// The module beside the program may be in a folder a group shares: only a regular file of root's
// or of the user's that no one else may change is loaded, judged on the descriptor that is loaded,
// never through a link; a pipe at its name holds nothing. Who may change it is the file layer's
// answer: a group by its members (the user's own group with no one else in it changes nothing, as
// a developer's build under umask 002 leaves it), an access list by the users it lets write. The
// user's own file others may change names the user's own way out (chmod go-w); another's, the
// administrator's. The installed one loads.
TEST(Anexo15Modulo, OnlyAModuleThatNoOneElseMayChangeIsLoaded)
{
    const QString instalado = screens::officeModulePath();
    ASSERT_TRUE(QFileInfo::exists(instalado)) << "o módulo não está ao lado dos testes";
    EXPECT_NE(screens::loadOfficeModule(instalado), nullptr);

    testsupport::TempDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const bool raiz = ::geteuid() == 0;
    const uid_t eu = ::geteuid();
    const gid_t meuGrupo = ::getegid();
    constexpr uid_t kColega = 65534, kOutro = 1;
    // the user database the judgement reads: this user, whose group "meu" each case fills, a
    // colleague in the group nogroup, and another user (root's cases run as that one)
    {
        QFile passwd(dir.file(QStringLiteral("passwd")));
        ASSERT_TRUE(passwd.open(QIODevice::WriteOnly));
        passwd.write(QStringLiteral("eu:x:%1:%2::/:/bin/sh\ncolega:x:%3:%3::/:/bin/sh\noutro:x:%4:%4::/:/bin/sh\n")
                         .arg(eu)
                         .arg(meuGrupo)
                         .arg(kColega)
                         .arg(kOutro)
                         .toUtf8());
    }
    struct Caso {
        const char *nome;
        mode_t modo;
        const char *membros = "";       // of the user's group, besides those whose own group it is
        const char *lista = nullptr;    // access list, "@" for the user's group's number
        std::optional<uid_t> dono;      // root's cases: the file's owner, the user's group kept
        std::optional<uid_t> comoOutro; // root's cases: run as this user
        QString motivo;                 // empty: loaded
        bool proprio = false;
    };
    const QString modo775 = QStringLiteral("(modo 0775)");
    std::vector<Caso> casos = {
        {"0755, do usuário", 0755},
        {"0775, no grupo só do usuário", 0775},
        {"0775, num grupo de outro membro também",
         0775,
         "colega",
         nullptr,
         {},
         {},
         QStringLiteral("o grupo meu pode alterá-lo (modo 0775), e colega é desse grupo"),
         true},
        {"0757, gravável por todos",
         0757,
         "",
         nullptr,
         {},
         {},
         QStringLiteral("qualquer usuário pode alterá-lo (modo 0757)"),
         true},
        {"lista de acesso para outro usuário",
         0755,
         "",
         "u::rwx,g::r-x,o::r-x,u:65534:rw-,m::rwx",
         {},
         {},
         QStringLiteral("a lista de acesso (ACL) do arquivo deixa colega alterá-lo ") + modo775,
         true},
        {"lista de acesso para um grupo de outro usuário",
         0755,
         "",
         "u::rwx,g::r-x,o::r-x,g:65534:rwx,m::rwx",
         {},
         {},
         QStringLiteral("a lista de acesso (ACL) do arquivo deixa o grupo nogroup alterá-lo (modo 0775), e colega é "
                        "desse grupo"),
         true},
        {"lista de acesso para o grupo só do usuário", 0755, "", "u::rwx,g::r-x,o::r-x,g:@:rwx,m::rwx"},
    };
    if (raiz) {
        casos.push_back({"de outro usuário", 0755, "", nullptr, kColega, {}, QStringLiteral("pertence ao usuário colega")});
        casos.push_back({"do root, num grupo de outro membro, para outro usuário", 0775, "colega", nullptr, 0, kOutro,
                         QStringLiteral("o grupo meu pode alterá-lo (modo 0775), e colega é desse grupo")});
        casos.push_back({"do root, 0755, para outro usuário", 0755, "colega", nullptr, 0, kOutro});
    } else {
        std::cout << "ignorado: os módulos de outros donos (só como root)\n";
    }
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        {
            QFile group(dir.file(QStringLiteral("group")));
            ASSERT_TRUE(group.open(QIODevice::WriteOnly | QIODevice::Truncate));
            group.write(QStringLiteral("meu:x:%1:%2\nnogroup:x:%3:\n")
                            .arg(meuGrupo)
                            .arg(QString::fromLatin1(c.membros))
                            .arg(kColega)
                            .toUtf8());
        }
        const platform::AccountFilesForTests contas(QFile::encodeName(dir.file(QStringLiteral("passwd"))),
                                                    QFile::encodeName(dir.file(QStringLiteral("group"))));
        const QString p = dir.file(QStringLiteral("modulo%1.so").arg(n++));
        ASSERT_TRUE(QFile::copy(instalado, p));
        const QByteArray nativo = QFile::encodeName(p);
        ASSERT_EQ(::chmod(nativo.constData(), c.modo), 0);
        if (c.dono) {
            ASSERT_EQ(::chown(nativo.constData(), *c.dono, meuGrupo), 0);
            ASSERT_EQ(::chmod(nativo.constData(), c.modo), 0);
        }
        if (c.lista) {
            const QByteArray texto = QByteArray(c.lista).replace('@', QByteArray::number(meuGrupo));
            acl_t acl = ::acl_from_text(texto.constData());
            ASSERT_NE(acl, nullptr);
            const int r = ::acl_set_file(nativo.constData(), ACL_TYPE_ACCESS, acl);
            ::acl_free(acl);
            if (r != 0) {
                std::cout << "ignorado: sem listas de acesso nesta pasta: " << std::strerror(errno) << '\n';
                continue;
            }
        }
        QString visto;
        bool carregado = false;
        const auto carrega = [&] {
            try {
                carregado = screens::loadOfficeModule(p) != nullptr;
            } catch (const screens::EngineUnavailable &e) {
                visto = QString::fromUtf8(e.what());
            }
        };
        if (c.comoOutro) {
            testsupport::EffectiveUser como(*c.comoOutro, *c.comoOutro);
            ASSERT_TRUE(como.ok());
            carrega();
        } else {
            carrega();
        }
        if (c.motivo.isEmpty()) {
            EXPECT_TRUE(carregado) << visto.toStdString();
            continue;
        }
        EXPECT_FALSE(carregado);
        EXPECT_EQ(visto, recusaDoModulo(p, c.motivo, c.proprio));
    }

    // what is no file of its own at the name
    const QString link = dir.file(QStringLiteral("link.so")), pipe = dir.file(QStringLiteral("pipe.so"));
    EXPECT_TRUE(QFile::link(instalado, link));
    EXPECT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const auto &[caminho, motivo] : {std::pair{link, QStringLiteral("o nome é um link simbólico")},
                                          std::pair{pipe, QStringLiteral("não é um arquivo comum")},
                                          std::pair{dir.file(QStringLiteral("ausente.so")), QString()}}) {
        SCOPED_TRACE(caminho.toStdString());
        try {
            screens::loadOfficeModule(caminho);
            ADD_FAILURE() << "carregado";
        } catch (const screens::EngineUnavailable &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), motivo.isEmpty() ? kSemOffice : recusaDoModulo(caminho, motivo));
        }
    }
}

// The engine's module is taken from the program's folder only: a copy of this program in a
// folder without the module finds no engine, though the build tree still holds one; beside a
// module that others may change (everyone, or a group with another member), or another user's,
// the fill says why it does not run and leaves the workbook as it was.
TEST_F(OfficeFalha, TheModuleIsLoadedOnlyFromTheProgramsFolderAndOnlyWhenNoOneElseMayChangeIt)
{
    if (const QByteArray esperado = qgetenv("ANEXO15_MODULO_ESPERADO"); !esperado.isEmpty()) {
        // the copy: the fill as the window runs it, on its folder's module
        platform::ui::RecordingMessageService rec;
        platform::ui::ScopedMessageService guarda{rec};
        const QString planilha = dir.file(QStringLiteral("anexo.xls"));
        {
            QFile f(planilha);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("a planilha");
        }
        anexo15::Ambiente ambiente;
        ambiente.exercicio = [] { return QStringLiteral("2025"); };
        ambiente.fonte = [](int) { return std::vector<anexo15::LinhaFonte>{}; };
        ambiente.abre = [](const QString &, std::function<void()>) { ADD_FAILURE() << "aberta"; };
        EXPECT_EQ(anexo15::Preenche(planilha, 1, ambiente), Resultado::Erro);
        ASSERT_EQ(rec.shown().size(), 1u);
        EXPECT_EQ(rec.shown()[0].text, QString::fromUtf8(esperado));
        EXPECT_EQ(rec.shown()[0].icon, Icon::Error);
        EXPECT_EQ(le(planilha), QByteArray("a planilha"));
        return;
    }
    ASSERT_TRUE(QFileInfo::exists(screens::officeModulePath())) << "o módulo não está ao lado dos testes";
    const QString programa = dir.file(QStringLiteral("anexo15_copia"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), programa));
    QFile::setPermissions(programa, QFile::permissions(programa) | QFileDevice::ExeOwner);
    const QString modulo = dir.file(QStringLiteral("anexo15_uno.so"));
    struct Caso {
        const char *nome;
        std::function<void()> prepara;
        QString mensagem;
        bool soRaiz = false;
    };
    const Caso casos[] = {
        {"sem módulo", [] {}, kSemOffice},
        {"módulo que qualquer usuário pode alterar",
         [&] {
             ASSERT_TRUE(QFile::copy(screens::officeModulePath(), modulo));
             ASSERT_EQ(::chmod(QFile::encodeName(modulo).constData(), 0757), 0);
         },
         recusaDoModulo(modulo, QStringLiteral("qualquer usuário pode alterá-lo (modo 0757)"), true)},
        // the group daemon holds the user daemon
        {"módulo que o grupo daemon pode alterar",
         [&] {
             ASSERT_TRUE(QFile::copy(screens::officeModulePath(), modulo));
             ASSERT_EQ(::chown(QFile::encodeName(modulo).constData(), 0, 1), 0);
             ASSERT_EQ(::chmod(QFile::encodeName(modulo).constData(), 0775), 0);
         },
         recusaDoModulo(modulo, QStringLiteral("o grupo daemon pode alterá-lo (modo 0775), e daemon é desse grupo"), true),
         true},
        {"módulo de outro usuário",
         [&] {
             ASSERT_TRUE(QFile::copy(screens::officeModulePath(), modulo));
             ASSERT_EQ(::chmod(QFile::encodeName(modulo).constData(), 0755), 0);
             ASSERT_EQ(::chown(QFile::encodeName(modulo).constData(), 65534, 65534), 0);
         },
         recusaDoModulo(modulo, QStringLiteral("pertence ao usuário %1").arg(platform::userName(65534))), true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.soRaiz && ::geteuid() != 0)
            continue;
        QFile::remove(modulo);
        c.prepara();
        QProcess filho;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("ANEXO15_MODULO_ESPERADO"), c.mensagem);
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        filho.setProcessEnvironment(ambiente);
        filho.setProcessChannelMode(QProcess::MergedChannels);
        filho.start(programa, {QStringLiteral("--gtest_filter=OfficeFalha."
                                              "TheModuleIsLoadedOnlyFromTheProgramsFolderAndOnlyWhenNoOneElseMayChangeIt")});
        ASSERT_TRUE(filho.waitForFinished(120000));
        const QByteArray saida = filho.readAll();
        EXPECT_EQ(filho.exitCode(), 0) << saida.constData();
        EXPECT_TRUE(saida.contains("[  PASSED  ] 1 test")) << saida.constData();
    }
}

// ---- the window from the side bar ----------------------------------------------------------------

TEST(Anexo15Janela, SideBarOpensTheWindowThatFillsTheWorkbook)
{
    platform::ui::RecordingMessageService rec;
    platform::ui::ScopedMessageService guarda{rec};
    ASSERT_NO_THROW(modelo());
    setEncerraPrograma([](int) {});
    TDM::setVerificaBibliotecaCliente(nullptr);
    testapp::Instalacao inst(true, contabilAnexo());
    testsupport::TempDir dir;
    const QString caminho = dir.file(QStringLiteral("anexo.xls"));
    ASSERT_TRUE(QFile::copy(modelo(), caminho));
    QStringList abertos;
    setAbrePlanilha([&](const QString &p) {
        abertos << p;
        return true;
    });
    screens::setEngineFactory([] { return std::make_unique<Emprestado>(); });
    {
        TDM dm;
        TDMImg img;
        TFrmPrincipal principal;
        JanelasPrincipal janelas;
        janelas.anexo15 = &AbreAnexo15;
        setJanelasPrincipal(janelas);

        struct Visto {
            QString titulo, grupo, rotulo, gerar, cancelar, pasta;
            QStringList itens;
            int item = -1;
            bool iconeGerar = false;
        } visto;
        QTimer::singleShot(0, [&] {
            TfrmAnexo15 *j = frmAnexo15;
            ASSERT_NE(j, nullptr);
            EXPECT_TRUE(j->isModal());
            visto.titulo = j->PnTitulo->text();
            visto.grupo = j->GbBimestre->title();
            visto.rotulo = j->LblCaminho->text();
            visto.gerar = j->BtnGerar->text();
            visto.cancelar = j->BtnCancelar->text();
            for (int i = 0; i < j->combobim->count(); ++i)
                visto.itens << j->combobim->itemText(i);
            visto.item = j->combobim->currentIndex();
            visto.iconeGerar = !j->BtnGerar->icon().isNull();
            // the path's button opens its dialog in the folder of the path already given
            setEscolhePlanilha([&](QWidget *, const QString &inicial) {
                visto.pasta = inicial;
                return QString();
            });
            j->EdtLocal->setText(caminho);
            j->BtnLocal->click();
            setEscolhePlanilha(nullptr);
            j->BtnGerar->click();
            j->BtnCancelar->click();
        });
        principal.btnPlanilha->click();

        EXPECT_EQ(frmAnexo15, nullptr);
        EXPECT_EQ(visto.titulo, QStringLiteral("       Art 167-A da CF - Receitas/Despesas Correntes "));
        EXPECT_EQ(visto.grupo, QStringLiteral("Bimestre de Referência"));
        EXPECT_EQ(visto.rotulo, QStringLiteral("Informe o Caminho da Planilha"));
        EXPECT_EQ(visto.gerar, QStringLiteral("&Gerar"));
        EXPECT_EQ(visto.cancelar, QStringLiteral("Cancela&r"));
        EXPECT_EQ(visto.itens,
                  (QStringList{QStringLiteral("1 - Janeiro - Fevereiro"), QStringLiteral("2 - Março - Abril"),
                               QStringLiteral("3 - Maio - Junho"), QStringLiteral("4 - Julho -  Agosto"),
                               QStringLiteral("5 - Setembro - Outubro "), QStringLiteral("6 - Novembro - Dezembro")}));
        EXPECT_EQ(visto.item, 0);
        EXPECT_TRUE(visto.iconeGerar);
        EXPECT_EQ(visto.pasta, dir.path());
    }
    setJanelasPrincipal({});
    setAbrePlanilha(nullptr);
    screens::setEngineFactory(nullptr);
    setEncerraPrograma(nullptr);

    QStringList textos;
    for (const auto &m : rec.shown())
        textos << m.text;
    EXPECT_EQ(textos, QStringList{QStringLiteral("Planilha preenchida com Sucesso!")});
    EXPECT_EQ(abertos, QStringList{caminho});
    auto p = motor().open(caminho);
    EXPECT_DOUBLE_EQ(p->number(aba(*p, "Relação DC-RC Fev 2025"), 13, 3).value_or(-1), 207);
}

// After the fill the window hands the workbook to the desktop's program for it (xdg-open).
// Where there is none (only the window-less office installed, xdg-open fails), the user is told
// that the workbook was filled and where it is, however long xdg-open took to say so (a busy
// desktop took 6 to 11 s), and the window paints and answers meanwhile. The stand-in xdg-open
// answers only on the test's signal.
TEST(Anexo15Janela, WithoutADesktopProgramForTheWorkbookTheUserIsToldWhereItIs)
{
    ASSERT_NO_THROW(modelo());
    setEncerraPrograma([](int) {});
    TDM::setVerificaBibliotecaCliente(nullptr);
    testapp::Instalacao inst(true, contabilAnexo());
    testsupport::TempDir dir, bin;
    const QString caminho = dir.file(QStringLiteral("Anexo XV 2025.xls"));
    const QString argumentos = bin.file(QStringLiteral("argumentos"));
    const QString sinal = bin.file(QStringLiteral("responda"));
    const QString xdgOpen = bin.file(QStringLiteral("xdg-open"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    screens::setEngineFactory([] { return std::make_unique<Emprestado>(); });
    struct Caso {
        const char *nome;
        const char *saida; // how xdg-open ends
        QStringList depoisDoSucesso;
    };
    const Caso casos[] = {
        {"sem programa para planilhas",
         "exit 3",
         {QStringLiteral("A planilha foi preenchida e salva em \"%1\", mas nenhum programa deste computador a abriu; "
                         "abra-a em um programa de planilhas.")
              .arg(caminho)}},
        {"com o programa", "exit 0", {}},
    };
    // the paintings of a widget
    class Pinturas : public QObject {
    public:
        int n = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++n;
            return false;
        }
    };
    {
        TDM dm;
        TDMImg img;
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.nome);
            QFile::remove(caminho);
            QFile::remove(argumentos);
            QFile::remove(sinal);
            ASSERT_TRUE(QFile::copy(modelo(), caminho));
            {
                QFile f(xdgOpen);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                // the arguments appear whole, by a rename: the test reads them as soon as they exist
                f.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + QFile::encodeName(argumentos)
                        + ".novo'\nmv '" + QFile::encodeName(argumentos) + ".novo' '" + QFile::encodeName(argumentos) + "'\n"
                        + "i=0; while [ ! -e '" + QFile::encodeName(sinal)
                        + "' ] && [ $i -lt 2400 ]; do sleep 0.05; i=$((i+1)); done\n" + c.saida + "\n");
            }
            QFile::setPermissions(xdgOpen, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            platform::ui::RecordingMessageService rec;
            platform::ui::ScopedMessageService guarda{rec};
            const auto textos = [&rec] {
                QStringList t;
                for (const auto &m : rec.shown())
                    t << m.text;
                return t;
            };
            TfrmAnexo15 janela;
            Pinturas pinturas;
            janela.PnTitulo->installEventFilter(&pinturas);
            janela.show();
            janela.EdtLocal->setText(caminho);
            janela.BtnGerar->click();
            EXPECT_EQ(textos(), QStringList{QStringLiteral("Planilha preenchida com Sucesso!")});
            // xdg-open has the workbook, as one argument, and has not answered: the window is the
            // user's again, and paints
            QElapsedTimer t;
            t.start();
            while (!QFileInfo::exists(argumentos) && t.elapsed() < 30000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            EXPECT_EQ(le(argumentos), QFile::encodeName(caminho) + '\n');
            EXPECT_TRUE(janela.BtnGerar->isEnabled());
            EXPECT_TRUE(janela.BtnCancelar->isEnabled());
            const int antes = pinturas.n;
            janela.PnTitulo->update();
            while (pinturas.n == antes && t.elapsed() < 30000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            EXPECT_GT(pinturas.n, antes);
            EXPECT_FALSE(QFileInfo::exists(sinal));
            EXPECT_EQ(textos(), QStringList{QStringLiteral("Planilha preenchida com Sucesso!")});
            // the answer, and xdg-open gone with it
            {
                QFile f(sinal);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            }
            const QStringList esperado = QStringList{QStringLiteral("Planilha preenchida com Sucesso!")} + c.depoisDoSucesso;
            while ((textos() != esperado || !qApp->findChildren<QProcess *>().isEmpty()) && t.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            EXPECT_EQ(textos(), esperado);
            EXPECT_TRUE(qApp->findChildren<QProcess *>().isEmpty());
            if (!c.depoisDoSucesso.isEmpty()) {
                EXPECT_EQ(rec.shown().back().icon, Icon::Warning);
            }
        }
    }
    qputenv("PATH", path);
    screens::setEngineFactory(nullptr);
    setEncerraPrograma(nullptr);
}

} // namespace
