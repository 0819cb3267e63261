// The checked save: every byte in order, a line cut off, a full disk or a failing sync reported
// in Portuguese with nothing under the final name (or the older file as it was), the private
// folder gone however the file ends, the older file's group and mode kept, no link of another
// user followed, and of the leftovers in the folder only a killed run's own removed.
#include "platform/file/safefile.h"
#include "platform/text/exceptions.h"
#include "platform/file/privatefolder.h"

#include "support/fixture_db.h"
#include "support/file_size_limit.h"
#include "support/fixed_mode_folder.h"
#include "support/qt_print.h"
#include "support/link_swapper.h"
#include "support/effective_user.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using platform::SafeFile;

namespace {

class SafeFileTest : public ::testing::Test {
protected:
    QString caminho() const { return pasta.file(u"saida.json"_s); }
    QByteArray conteudo() const
    {
        QFile f(caminho());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    // every entry of the folder, a hidden private folder included
    QStringList arquivos() const
    {
        return QDir(pasta.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    void escreve(const QString &nome, const QByteArray &bytes) const
    {
        QFile f(pasta.file(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // distinct bytes, so that a piece out of place or twice shows
    static QByteArray pedaco(qsizetype tamanho, int semente)
    {
        QByteArray b(tamanho, Qt::Uninitialized);
        for (qsizetype i = 0; i < tamanho; ++i)
            b[i] = char('!' + (semente * 31 + i) % 90);
        return b;
    }

    testsupport::TempDir pasta;
};

TEST_F(SafeFileTest, EveryByteReachesTheFileInOrder)
{
    const struct Caso {
        const char *nome;
        std::vector<qsizetype> pedacos;
    } casos[] = {
        {"vazio", {}},
        {"pedaços pequenos", {0, 1, 5, 100000, 2}},
        {"pedaços que enchem o buffer exatamente", {SafeFile::kBuffer / 2, SafeFile::kBuffer / 2, 7}},
        {"um pedaço maior que o buffer entre pequenos", {10, SafeFile::kBuffer * 3 + 5, 10}},
        {"muitos pedaços", std::vector<qsizetype>(50000, 37)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QByteArray esperado;
        SafeFile a(caminho());
        ASSERT_TRUE(a.open());
        int semente = 0;
        for (qsizetype n : c.pedacos) {
            const QByteArray p = pedaco(n, ++semente);
            esperado += p;
            ASSERT_TRUE(a.write(p));
            EXPECT_EQ(a.pos(), esperado.size());
        }
        // nothing under the name before the commit
        EXPECT_EQ(arquivos().contains(u"saida.json"_s), false);
        EXPECT_TRUE(a.commit()) << qPrintable(a.errorString());
        EXPECT_EQ(arquivos(), QStringList({u"saida.json"_s}));
        EXPECT_TRUE(conteudo() == esperado) << conteudo().size() << " bytes, esperados " << esperado.size();
        QFile::remove(caminho());
    }
}

TEST_F(SafeFileTest, ALineCutOffLeavesWhatCameBeforeIt)
{
    // the cut inside the kept bytes, and after they went to the file
    for (const qsizetype antesTamanho : {qsizetype(1000), SafeFile::kBuffer * 2 + 100}) {
        SCOPED_TRACE(antesTamanho);
        SafeFile a(caminho());
        ASSERT_TRUE(a.open());
        const QByteArray antes = pedaco(antesTamanho, 1);
        ASSERT_TRUE(a.write(antes));
        const qint64 inicio = a.pos();
        ASSERT_TRUE(a.write(pedaco(333, 2)));
        EXPECT_TRUE(a.truncate(inicio));
        EXPECT_TRUE(a.commit());
        EXPECT_TRUE(conteudo() == antes) << conteudo().size();
    }
}

// Nothing takes the name and no temporary file stays, however the file ends short of its
// commit; an older file of the name stays as it was.
TEST_F(SafeFileTest, AFileNotCommittedLeavesNothingBehind)
{
    for (const bool cancela : {true, false}) {
        SCOPED_TRACE(cancela ? "cancelado" : "destruído");
        escreve(u"saida.json"_s, "antigo");
        {
            SafeFile a(caminho());
            ASSERT_TRUE(a.open());
            for (int i = 0; i < 200; ++i)
                ASSERT_TRUE(a.write(pedaco(10000, i)));
            if (cancela)
                a.cancel();
        }
        EXPECT_EQ(arquivos(), QStringList({u"saida.json"_s}));
        EXPECT_EQ(conteudo(), QByteArray("antigo"));
    }
}

// A disk that fills up: at a write, at the flush before the commit (the bytes all kept in
// memory until then: Qt's commit would report success here) or at the sync. The failure is
// kept and said in Portuguese, nothing more is written, the older file stays as it was and
// no temporary file is left.
struct Falsa {
    static inline int erro = 0;
    static int fdatasync(int)
    {
        errno = erro;
        return -1;
    }
};

TEST_F(SafeFileTest, AFullDiskOrAFailedSyncIsReportedAndNeverCommitted)
{
    const struct Caso {
        const char *nome;
        rlim_t limite;     // 0: no limit
        qsizetype pedacos; // of 1000 bytes
        int erroSincronia; // 0: the real sync
        const char *motivo;
    } casos[] = {
        {"numa escrita, muitos buffers depois", 3 * SafeFile::kBuffer + 10, 10000, 0,
         "o arquivo excede o tamanho máximo permitido"},
        {"na descarga antes da confirmação", 100, 200, 0, "o arquivo excede o tamanho máximo permitido"},
        {"na sincronia: disco cheio", 0, 200, ENOSPC, "não há espaço livre no disco"},
        {"na sincronia: erro de E/S", 0, 200, EIO, "erro de leitura ou gravação no disco"},
        {"na sincronia: cota", 0, 200, EDQUOT, "a cota de disco do usuário foi excedida"},
    };
    const SafeFile::System real = SafeFile::system();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        escreve(u"saida.json"_s, "antigo");
        testsupport::FileSizeLimit limite;
        SafeFile a(caminho());
        ASSERT_TRUE(a.open());
        if (c.limite)
            limite.apply(c.limite);
        Falsa::erro = c.erroSincronia;
        if (c.erroSincronia)
            SafeFile::system().fdatasync = &Falsa::fdatasync;
        qsizetype aceitos = 0;
        while (aceitos < c.pedacos && a.write(pedaco(1000, int(aceitos))))
            ++aceitos;
        EXPECT_FALSE(a.commit());
        limite.restore();
        SafeFile::system() = real;
        EXPECT_TRUE(a.failed());
        EXPECT_EQ(a.errorString(), QString::fromUtf8(c.motivo));
        // a failure is never taken back
        EXPECT_FALSE(a.write("x"));
        EXPECT_FALSE(a.commit());
        a.cancel();
        EXPECT_EQ(arquivos(), QStringList({u"saida.json"_s}));
        EXPECT_EQ(conteudo(), QByteArray("antigo"));
    }
}

// The whole-file save raises EFileError with the file's name and the reason; the older file
// stays as it was.
TEST_F(SafeFileTest, SaveFileRaisesOnAFullDiskAndKeepsTheOlderFile)
{
    escreve(u"saida.json"_s, "antigo");
    platform::saveFile(caminho(), "novo");
    EXPECT_EQ(conteudo(), QByteArray("novo"));
    testsupport::FileSizeLimit limite;
    limite.apply(2);
    try {
        platform::saveFile(caminho(), "maior que o limite");
        ADD_FAILURE() << "sem erro";
    } catch (const platform::EFileError &e) {
        EXPECT_EQ(e.message(),
                  u"Não foi possível gravar o arquivo \"%1\": o arquivo excede o tamanho máximo permitido"_s.arg(caminho()));
    }
    limite.restore();
    EXPECT_EQ(conteudo(), QByteArray("novo"));
    EXPECT_EQ(arquivos(), QStringList({u"saida.json"_s}));
}

// Copies the user made by hand beside the files, whatever their suffix, survive every save and
// the clean-up at a run's start.
TEST_F(SafeFileTest, TheUsersOwnCopiesSurviveEverySave)
{
    const QStringList copias = {u"saida.json.copiaA"_s, u"saida.json.JanFev"_s,    u"saida.json.bkpOLD"_s,
                                u"saida.json.v2Copy"_s, u"LOG_ERROS.XML.BkpJan"_s, u"saida.json.AFvkTJ"_s};
    for (const QString &n : copias)
        escreve(n, "cópia do usuário");
    platform::removeStaleTemporaries(pasta.path());
    for (int i = 0; i < 2; ++i) {
        platform::saveFile(caminho(), "novo");
        platform::saveFile(pasta.file(u"LOG_ERROS.XML"_s), "<log/>");
    }
    QStringList esperados = copias;
    esperados << u"saida.json"_s << u"LOG_ERROS.XML"_s;
    esperados.sort();
    EXPECT_EQ(arquivos(), esperados);
    for (const QString &n : copias) {
        QFile f(pasta.file(n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(n);
        EXPECT_EQ(f.readAll(), QByteArray("cópia do usuário")) << qPrintable(n);
    }
}

// A run of this program killed while it wrote leaves its private folder; the next run removes
// it. Entries of the same shape that another computer or another user made, a folder of a
// process still running, a folder of the user's merely named like one, a link and a plain file
// of that name all stay (the link's folder too).
TEST_F(SafeFileTest, AKilledRunsFolderGoesAndNothingElse)
{
    if (qEnvironmentVariableIsSet("SAFEFILE_FILHO")) {
        // the killed run: the file half written, then waits for its end
        SafeFile a(qEnvironmentVariable("SAFEFILE_FILHO"));
        ASSERT_TRUE(a.open());
        ASSERT_TRUE(a.write(pedaco(SafeFile::kBuffer + 10, 1)));
        std::fputs("pronto\n", stdout);
        std::fflush(stdout);
        ::sleep(120);
        return;
    }
    escreve(u"saida.json"_s, "antigo");
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(u"SAFEFILE_FILHO"_s, caminho());
    // the killed run's own temporary folders (its test folder, its lock folder) inside one of
    // this test's, which goes with it
    testsupport::TempDir temporariaDoFilho;
    ambiente.insert(u"TMPDIR"_s, temporariaDoFilho.path());
    filho.setProcessEnvironment(ambiente);
    filho.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_filter=SafeFileTest.AKilledRunsFolderGoesAndNothingElse"_s});
    ASSERT_TRUE(filho.waitForStarted());
    const qint64 pid = filho.processId();
    // bounded: a loaded machine may take a while to start it, a broken one never says it
    QByteArray saida;
    const QDeadlineTimer prazo(std::chrono::seconds(90));
    while (!(saida += filho.readAllStandardOutput()).contains("pronto") && filho.state() == QProcess::Running
           && !prazo.hasExpired())
        filho.waitForReadyRead(1000);
    ASSERT_TRUE(saida.contains("pronto")) << filho.readAllStandardError().constData();
    ASSERT_EQ(filho.state(), QProcess::Running) << filho.readAllStandardError().constData();
    filho.kill();
    ASSERT_TRUE(filho.waitForFinished());

    // the killed run's folder, named after this computer and its process
    const QString meu = platform::privateFolderPrefix();
    const QString desteComputador = meu.chopped(QString::number(QCoreApplication::applicationPid()).size() + 1);
    QStringList restos;
    for (const QString &n : arquivos())
        if (n.startsWith(desteComputador + QString::number(pid) + u'-'))
            restos << n;
    ASSERT_EQ(restos.size(), 1) << arquivos().join(u' ').toStdString();

    const QString morto = QString::number(pid);
    const QString outroComputador = u".vazerav-tmp-outro-computador-%1-Ab12Cd"_s.arg(morto);
    const QString deOutroUsuario = desteComputador + morto + u"-Zz98Yy"_s;
    const QString vivo = desteComputador + QString::number(::getppid()) + u"-Vi12vo"_s;
    const QString link = desteComputador + morto + u"-Li12nk"_s;
    const QString arquivo = desteComputador + morto + u"-Ar12qv"_s;
    for (const QString &n : {outroComputador, deOutroUsuario, vivo}) {
        ASSERT_TRUE(QDir(pasta.path()).mkdir(n));
        escreve(n + u"/dentro"_s, "x");
    }
    const bool raiz = ::geteuid() == 0;
    if (raiz) {
        ASSERT_EQ(::chown(QFile::encodeName(pasta.file(deOutroUsuario)).constData(), 65534, 65534), 0);
    }
    testsupport::TempDir outra;
    ASSERT_TRUE(QFile(outra.file(u"guardado"_s)).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(outra.path(), pasta.file(link)));
    escreve(arquivo, "x");

    EXPECT_EQ(platform::removeStaleTemporaries(pasta.path()), 1);
    QStringList ficam = {u"saida.json"_s, outroComputador, vivo, link, arquivo, deOutroUsuario};
    ficam.sort();
    EXPECT_EQ(arquivos(), ficam);
    EXPECT_EQ(conteudo(), QByteArray("antigo"));
    EXPECT_TRUE(QFileInfo::exists(outra.file(u"guardado"_s)));
    EXPECT_TRUE(QFileInfo::exists(pasta.file(outroComputador + u"/dentro"_s)));
}

// The file that takes the name keeps the older file's group and mode (a group-shared log or
// settings file stays the group's), and a new file is made as the user's mask says.
TEST_F(SafeFileTest, TheOlderFilesGroupAndModeAreKept)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "dar o arquivo a outro grupo pede o superusuário";
    escreve(u"saida.json"_s, "antigo");
    const QByteArray nome = QFile::encodeName(caminho());
    const gid_t grupo = ::getegid() + 4242;
    ASSERT_EQ(::chown(nome.constData(), uid_t(-1), grupo), 0);
    ASSERT_EQ(::chmod(nome.constData(), 0640), 0);
    platform::saveFile(caminho(), "novo");
    struct stat st {};
    ASSERT_EQ(::stat(nome.constData(), &st), 0);
    EXPECT_EQ(conteudo(), QByteArray("novo"));
    EXPECT_EQ(st.st_gid, grupo);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_uid, ::geteuid());

    const mode_t mascara = ::umask(027);
    platform::saveFile(pasta.file(u"novo.json"_s), "x");
    ::umask(mascara);
    ASSERT_EQ(::stat(QFile::encodeName(pasta.file(u"novo.json"_s)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_gid, ::getegid());
}

// What the new file takes from the file it replaces, the one under the name at the commit or
// the one a run removed before it: the group and the owner's and group's bits; the others' bits
// only within the user's umask (a colleague's file open to everyone does not open the user's
// content); as the superuser, the owner only when it owned the file seen at the open (a
// colleague's file put under the name meanwhile does not get root's content) and may replace
// root's file in that folder anyway (not in a sticky folder of root's, nor in one closed to it).
TEST_F(SafeFileTest, WhatTheNewFileTakesFromTheFileItReplaces)
{
    const uid_t eu = ::geteuid();
    const gid_t outroGrupo = ::getegid() + 4242;
    const struct Caso {
        const char *nome;
        bool raiz;     // needs the superuser
        bool antes;    // the file there at the open (else it comes between open and commit)
        bool removido; // removed through removeReplacedFile before the open
        uid_t dono;
        gid_t grupo;
        mode_t modo;
        uid_t donoDepois;
        mode_t modoDepois;
        mode_t modoPasta = 0700; // the folder's, root's
    } casos[] = {
        {"o arquivo do usuário, aberto a todos", false, true, false, eu, ::getegid(), 0666, eu, 0664},
        {"o arquivo do usuário, removido antes", false, false, true, eu, ::getegid(), 0660, eu, 0660},
        {"de outro grupo, 0640, removido antes (a execução)", true, false, true, eu, outroGrupo, 0640, eu, 0640},
        {"de outro grupo, 0660, presente", true, true, false, eu, outroGrupo, 0660, eu, 0660},
        {"de um colega, 0666, posto durante a gravação", true, false, false, 65534, 65534, 0666, eu, 0664},
        {"de um colega, 0600, posto durante a gravação", true, false, false, 65534, 65534, 0600, eu, 0600},
        {"de um colega, 0640, já presente na abertura, numa pasta aberta a ele", true, true, false, 65534, 65534, 0640,
         65534, 0640, 0777},
        {"de um colega, 0640, removido antes, numa pasta aberta a ele", true, false, true, 65534, 65534, 0640, 65534, 0640,
         0777},
        {"de um colega, 0640, já presente, numa pasta fechada a ele", true, true, false, 65534, 65534, 0640, eu, 0640},
        {"de um colega, 0600, removido antes, numa pasta do root com sticky bit", true, false, true, 65534, 65534, 0600, eu,
         0600, 01777},
        {"de um colega, 0600, já presente, numa pasta do root com sticky bit", true, true, false, 65534, 65534, 0600, eu,
         0600, 01777},
    };
    const mode_t mascara = ::umask(022);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.raiz && eu != 0)
            continue;
        QFile::remove(caminho());
        ASSERT_EQ(::chmod(QFile::encodeName(pasta.path()).constData(), c.modoPasta), 0);
        const QByteArray nome = QFile::encodeName(caminho());
        const auto poe = [&] {
            escreve(u"saida.json"_s, "antigo");
            ASSERT_EQ(::chown(nome.constData(), c.dono, c.grupo) == 0 || eu != 0, true);
            ASSERT_EQ(::chmod(nome.constData(), c.modo), 0);
        };
        if (c.antes || c.removido)
            poe();
        if (c.removido)
            ASSERT_TRUE(platform::removeReplacedFile(caminho()));
        SafeFile a(caminho());
        ASSERT_TRUE(a.open()) << qPrintable(a.errorString());
        if (!c.antes && !c.removido)
            poe();
        ASSERT_TRUE(a.write("novo"));
        ASSERT_TRUE(a.commit()) << qPrintable(a.errorString());
        struct stat st {};
        ASSERT_EQ(::stat(nome.constData(), &st), 0);
        EXPECT_EQ(conteudo(), QByteArray("novo"));
        EXPECT_EQ(st.st_uid, c.donoDepois);
        EXPECT_EQ(st.st_gid, c.grupo);
        EXPECT_EQ(st.st_mode & 07777, c.modoDepois);
    }
    ::umask(mascara);
    ASSERT_EQ(::chmod(QFile::encodeName(pasta.path()).constData(), 0700), 0);
    // what a removal remembers serves its path's next save once
    QFile::remove(caminho());
    platform::saveFile(caminho(), "x");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(caminho()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~mascara);
}

// A disk whose folders show 0700 and the user's but that cannot store a mode or an owner (the
// desktop's gvfs view of a Windows share refuses with EOPNOTSUPP, a FAT FUSE driver with ENOSYS):
// a second save of one name works, over the older file or after a run removed it, and loses
// nothing. A refusal by permission stays a failure where the disk keeps modes.
struct SemModos {
    static inline int erro = 0;
    static int fchmod(int, mode_t)
    {
        errno = erro;
        return -1;
    }
    static int fchown(int, uid_t, gid_t)
    {
        errno = erro;
        return -1;
    }
};

TEST_F(SafeFileTest, ADiskThatCannotStoreModesTakesEverySave)
{
    const struct Caso {
        const char *nome;
        int erro;
        bool removido;     // the older file removed first, as a run does
        const char *falha; // nullptr: the save works
    } casos[] = {
        {"EOPNOTSUPP, sobre o arquivo anterior", EOPNOTSUPP, false, nullptr},
        {"EOPNOTSUPP, arquivo anterior removido antes", EOPNOTSUPP, true, nullptr},
        {"ENOSYS, sobre o arquivo anterior", ENOSYS, false, nullptr},
        {"ENOSYS, arquivo anterior removido antes", ENOSYS, true, nullptr},
        {"EPERM num disco que guarda modos", EPERM, false, "a operação não é permitida ao usuário"},
    };
    const SafeFile::System real = SafeFile::system();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(caminho());
        platform::saveFile(caminho(), "primeiro");
        // another group, where the superuser can give it: the group is kept too
        if (::geteuid() == 0)
            ASSERT_EQ(::chown(QFile::encodeName(caminho()).constData(), uid_t(-1), ::getegid() + 4242), 0);
        if (c.removido)
            ASSERT_TRUE(platform::removeReplacedFile(caminho()));
        SemModos::erro = c.erro;
        SafeFile::system().fchmod = &SemModos::fchmod;
        SafeFile::system().fchown = &SemModos::fchown;
        SafeFile a(caminho());
        const bool aberto = a.open();
        const bool gravado = aberto && a.write("segundo") && a.commit();
        SafeFile::system() = real;
        EXPECT_TRUE(aberto) << qPrintable(a.errorString());
        if (c.falha) {
            EXPECT_FALSE(gravado);
            EXPECT_EQ(a.errorString(), QString::fromUtf8(c.falha));
            a.cancel();
        } else {
            EXPECT_TRUE(gravado) << qPrintable(a.errorString());
        }
        EXPECT_EQ(arquivos(), QStringList({u"saida.json"_s}));
        EXPECT_EQ(conteudo(), c.falha ? QByteArray(c.removido ? "<ausente>" : "primeiro") : QByteArray("segundo"));
    }
}

// A file the user may not replace (a colleague's in a sticky folder, one the user may not write,
// a folder closed to the user): the save says why at open(), before anything is written, and
// leaves nothing behind (no private folder; the colleague's file as it was).
TEST_F(SafeFileTest, ASaveThatMayNotReplaceTheFileFailsAtOpen)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "arquivos de um colega pedem o superusuário";
    constexpr uid_t kColega = 4242;
    const struct Caso {
        const char *nome;
        mode_t modoPasta;   // root's
        mode_t modoArquivo; // the colleague's, or the user's own
        const char *motivo;
        uid_t dono = kColega;
    } casos[] = {
        {"arquivo de um colega aberto a todos, numa pasta com sticky bit", 01777, 0666,
         "a pasta tem o sticky bit, e só o dono do arquivo ou o da pasta pode substituir o arquivo"},
        {"arquivo de um colega só de leitura", 0777, 0644, "o usuário não tem permissão de gravação no arquivo"},
        {"pasta fechada ao usuário", 0755, 0666, "o usuário não tem permissão de gravação na pasta"},
        // the user's own file made read-only: the reason says how to free it
        {"arquivo do próprio usuário só de leitura", 0777, 0444,
         "o arquivo, do próprio usuário, está protegido contra gravação: para liberá-lo, use chmod u+w no arquivo ou "
         "apague-o",
         65534},
    };
    ASSERT_EQ(::chmod(QFile::encodeName(pasta.path()).constData(), 0755), 0);
    const QString compartilhada = pasta.file(u"compartilhada"_s);
    const QString alvo = compartilhada + u"/empenho.json"_s;
    ASSERT_TRUE(QDir().mkdir(compartilhada));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        escreve(u"compartilhada/empenho.json"_s, "do colega");
        ASSERT_EQ(::chown(QFile::encodeName(alvo).constData(), c.dono, c.dono), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), c.modoArquivo), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(compartilhada).constData(), c.modoPasta), 0);
        {
            testsupport::EffectiveUser nobody(65534, 65534, {65534});
            ASSERT_TRUE(nobody.ok());
            SafeFile a(alvo);
            EXPECT_FALSE(a.open());
            EXPECT_EQ(a.errorString(), QString::fromUtf8(c.motivo));
            EXPECT_FALSE(a.write("do usuário"));
            EXPECT_FALSE(a.commit());
        }
        EXPECT_EQ(QDir(compartilhada).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{u"empenho.json"_s});
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("do colega"));
        EXPECT_EQ(QFileInfo(alvo).ownerId(), c.dono);
    }
}

// Every reason a save fails reaches the user in Portuguese: no system or Qt text in English.
TEST_F(SafeFileTest, EveryReasonIsGivenInPortuguese)
{
    const QString longo(300, u'a');
    ASSERT_TRUE(QDir(pasta.path()).mkdir(u"pasta"_s));
    const struct Caso {
        const char *nome;
        QString caminho;
        const char *motivo;
    } casos[] = {
        {"uma pasta que não existe", pasta.file(u"falta/saida.json"_s), "a pasta ou o arquivo não existe"},
        {"um nome longo demais", pasta.file(longo), "o nome do arquivo ou o caminho é longo demais"},
        {"uma pasta sob o nome", pasta.file(u"pasta"_s), "o nome é de uma pasta"},
        {"um arquivo no lugar da pasta", pasta.file(u"saida.json/x"_s), "uma parte do caminho não é uma pasta"},
    };
    escreve(u"saida.json"_s, "antigo");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            platform::saveFile(c.caminho, "novo");
            ADD_FAILURE() << "sem erro";
        } catch (const platform::EFileError &e) {
            EXPECT_EQ(e.message(),
                      u"Não foi possível criar o arquivo \"%1\": %2"_s.arg(c.caminho, QString::fromUtf8(c.motivo)));
        }
    }
    const struct {
        int codigo;
        const char *motivo;
    } codigos[] = {
        {EPERM, "a operação não é permitida ao usuário"},
        {EACCES, "o usuário não tem permissão de acesso à pasta ou ao arquivo"},
        {EEXIST, "já existe um arquivo com esse nome"},
        {ENOSPC, "não há espaço livre no disco"},
        {ESTALE, "o disco ou a pasta de rede não está mais disponível"},
        {ENOTCONN, "o disco ou a pasta de rede não está mais disponível"},
        {ENOSYS, "o disco não aceita essa operação"},
        {ENOTSUP, "o disco não aceita essa operação"},
        {EHWPOISON, "erro do sistema número 133"},
    };
    for (const auto &c : codigos)
        EXPECT_EQ(platform::systemErrorReason(c.codigo), QString::fromUtf8(c.motivo)) << c.codigo;
}

// A disk that shows one fixed mode for every entry (a FAT pen drive, a Windows share without
// Unix extensions): the save works there, keeps nothing it cannot, and leaves nothing behind.
TEST_F(SafeFileTest, ASaveWorksOnADiskWithFixedModes)
{
    for (const char *modo : {"0755", "0777"}) {
        SCOPED_TRACE(modo);
        testsupport::FixedModeFolder disco(QString::fromLatin1(modo));
        if (!disco.mounted())
            GTEST_SKIP() << qPrintable(disco.reason());
        const QString alvo = disco.path() + u"/acaogoverno.json"_s;
        platform::saveFile(alvo, "primeiro");
        ASSERT_TRUE(platform::removeReplacedFile(alvo));
        platform::saveFile(alvo, "segundo");
        platform::saveFile(alvo, "terceiro");
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("terceiro"));
        EXPECT_EQ(QDir(disco.backing()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{u"acaogoverno.json"_s});
    }
}

// A link under the name: the user's own is followed (the file it names is replaced, the link
// stays); one another user planted in a shared folder is refused, and the file it names stays
// byte for byte with its mode.
TEST_F(SafeFileTest, ALinkIsFollowedOnlyWhenItIsTheUsersOwn)
{
    testsupport::TempDir privada;
    const QString segredo = privada.file(u"segredo"_s);
    const auto prepara = [&] {
        QFile::remove(segredo);
        QFile f(segredo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("segredo do usuário");
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(segredo).constData(), 0600), 0);
        QFile::remove(caminho());
        ASSERT_TRUE(QFile::link(segredo, caminho()));
    };
    prepara();
    platform::saveFile(caminho(), "novo");
    EXPECT_TRUE(QFileInfo(caminho()).isSymLink());
    EXPECT_EQ(conteudo(), QByteArray("novo"));
    EXPECT_EQ(arquivos(), QStringList{u"saida.json"_s});

    if (::geteuid() != 0)
        GTEST_SKIP() << "um link de outro usuário pede o superusuário";
    prepara();
    ASSERT_EQ(::lchown(QFile::encodeName(caminho()).constData(), 65534, 65534), 0);
    try {
        platform::saveFile(caminho(), "novo");
        ADD_FAILURE() << "sem erro";
    } catch (const platform::EFileError &e) {
        EXPECT_EQ(e.message(),
                  u"Não foi possível criar o arquivo \"%1\": o nome é um link simbólico de outro usuário"_s.arg(caminho()));
    }
    QFile f(segredo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("segredo do usuário"));
    EXPECT_EQ(QFileInfo(segredo).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_TRUE(QFileInfo(caminho()).isSymLink());
    EXPECT_EQ(arquivos(), QStringList{u"saida.json"_s});
}

// Another user of the folder replaces whatever the save makes there with a link to a file of
// the user's: the save is refused or done through its descriptors, never through the link.
TEST_F(SafeFileTest, AnEntrySwappedForALinkIsNeverFollowed)
{
    testsupport::TempDir privada;
    const QString segredo = privada.file(u"segredo"_s);
    {
        QFile f(segredo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("segredo do usuário");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(segredo).constData(), 0600), 0);
    escreve(u"saida.json"_s, "antigo");
    int feitas = 0;
    QByteArray esperado = "antigo";
    for (int i = 0; i < 20; ++i) {
        testsupport::LinkSwapper outro(pasta.path(), segredo, {u"saida.json"_s});
        ASSERT_TRUE(outro.watching());
        const QByteArray novo = "novo " + QByteArray::number(i);
        SafeFile a(caminho());
        // the swap comes before the open ends (refused) or after it, while the file is written
        if (a.open()) {
            for (int espera = 0; espera < 200 && outro.swaps() == 0; ++espera)
                ::usleep(10000);
            EXPECT_EQ(outro.swaps(), 1);
            EXPECT_TRUE(a.write(novo));
            EXPECT_TRUE(a.commit()) << qPrintable(a.errorString());
            esperado = novo;
            ++feitas;
        }
        EXPECT_EQ(conteudo(), esperado);
        a.cancel();
        outro.stop();
        EXPECT_FALSE(QFileInfo(caminho()).isSymLink());
        QFile f(segredo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("segredo do usuário"));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(segredo).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        // what the other user took aside goes, and the links
        for (const QString &n : arquivos())
            if (n != u"saida.json"_s) {
                QFileInfo fi(pasta.file(n));
                if (fi.isSymLink() || !fi.isDir())
                    QFile::remove(pasta.file(n));
                else
                    QDir(pasta.file(n)).removeRecursively();
            }
    }
    EXPECT_GT(feitas, 0);
}

// A Windows share reached through a FUSE client (smbnetfs) shows fixed modes and refuses, for a
// moment, to delete a file just closed: its close reaches the server later. A stand-in for the
// delete answers EBUSY at the first try of each removal. Two months into one folder there, each
// with its older files removed first, a save cancelled halfway and a killed run's leftover
// cleaned up before it: every file written, and no entry of the program's left.
struct CompartilhamentoLento {
    static inline bool recusou = false;
    static inline int recusas = 0;
    static int unlinkat(int pasta, const char *nome, int flags)
    {
        if (!recusou) {
            recusou = true;
            ++recusas;
            errno = EBUSY;
            return -1;
        }
        recusou = false;
        return ::unlinkat(pasta, nome, flags);
    }
};

TEST_F(SafeFileTest, AShareThatDeletesAFileJustClosedLateTakesEveryMonth)
{
    QProcess fim;
    fim.start(u"true"_s, {});
    ASSERT_TRUE(fim.waitForStarted());
    const qint64 morto = fim.processId();
    ASSERT_TRUE(fim.waitForFinished());
    const QString meu = platform::privateFolderPrefix();
    const QString desteComputador = meu.chopped(QString::number(QCoreApplication::applicationPid()).size() + 1);
    const QStringList nomes = {u"acaogoverno.json"_s, u"empenho.json"_s, u"transferenciavoluntaria.json"_s,
                               u"LOG_ERROS.XML"_s};
    const auto doPrograma = [](const QString &pasta) {
        QStringList r;
        for (const QString &n : QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            if (n.startsWith(u".vazerav-"_s))
                r << n;
        return r;
    };
    // the real calls again however the test ends
    const struct Restaura {
        SafeFile::System real = SafeFile::system();
        ~Restaura() { SafeFile::system() = real; }
    } restaura;
    for (const char *modo : {"0755", "0777"}) {
        SCOPED_TRACE(modo);
        testsupport::FixedModeFolder disco(QString::fromLatin1(modo));
        if (!disco.mounted())
            GTEST_SKIP() << qPrintable(disco.reason());
        CompartilhamentoLento::recusas = 0;
        CompartilhamentoLento::recusou = false;
        SafeFile::system().unlinkat = &CompartilhamentoLento::unlinkat;
        for (int mes = 1; mes <= 2; ++mes) {
            SCOPED_TRACE(mes);
            if (mes == 2) {
                const QString restos = disco.path() + u'/' + desteComputador + QString::number(morto) + u"-Ab12Cd"_s;
                ASSERT_TRUE(QDir().mkdir(restos));
                QFile meio(restos + u'/' + QString::fromLatin1(platform::PrivateFolder::fileName()));
                ASSERT_TRUE(meio.open(QIODevice::WriteOnly));
                meio.close();
                EXPECT_EQ(platform::removeStaleTemporaries(disco.path()), 1);
                for (const QString &n : nomes)
                    EXPECT_TRUE(platform::removeReplacedFile(disco.path() + u'/' + n)) << qPrintable(n);
            }
            {
                SafeFile cancelado(disco.path() + u"/cancelado.json"_s);
                ASSERT_TRUE(cancelado.open()) << qPrintable(cancelado.errorString());
                ASSERT_TRUE(cancelado.write("pela metade"));
            }
            for (const QString &n : nomes) {
                SafeFile a(disco.path() + u'/' + n);
                ASSERT_TRUE(a.open()) << qPrintable(n + u": "_s + a.errorString());
                ASSERT_TRUE(a.write("mês " + QByteArray::number(mes) + ": " + n.toLatin1()));
                ASSERT_TRUE(a.commit()) << qPrintable(n + u": "_s + a.errorString());
            }
        }
        SafeFile::system() = restaura.real;
        EXPECT_GT(CompartilhamentoLento::recusas, 0);
        for (const QString &n : nomes) {
            QFile f(disco.path() + u'/' + n);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(n);
            EXPECT_EQ(f.readAll(), "mês 2: " + n.toLatin1());
        }
        EXPECT_EQ(doPrograma(disco.path()), QStringList());
        EXPECT_EQ(doPrograma(disco.backing()), QStringList());
        EXPECT_FALSE(QFileInfo::exists(disco.path() + u"/cancelado.json"_s));
    }
}

} // namespace
