// The program's private folders: the clean-up after a killed run removes only what the program
// put there (never a folder of the user's merely named like one, nor one whose owner still holds
// it), the temporary folder chosen only where no one else may rename entries, and folders made
// on a disk that shows one fixed mode.
#include "platform/file/privatefolder.h"
#include "platform/file/safefile.h"
#include "platform/text/exceptions.h"

#include "support/fixture_db.h"
#include "support/fixed_mode_folder.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <functional>
#include <optional>
#include <dlfcn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using platform::PrivateFolder;

namespace {
// What a colleague does in the instant after mkdtemp made a folder, before the program opens it.
std::function<void(const char *)> depoisDoMkdtemp;
} // namespace

// The program's mkdtemp, as the C library's, with the colleague's move after it: this test program
// holds the definition the private folders are linked against.
extern "C" char *mkdtemp(char *modelo)
{
    using Mkdtemp = char *(*)(char *);
    static const auto real = reinterpret_cast<Mkdtemp>(::dlsym(RTLD_NEXT, "mkdtemp"));
    char *feita = real(modelo);
    if (feita && depoisDoMkdtemp)
        depoisDoMkdtemp(feita);
    return feita;
}

namespace {

// a process number that no longer runs: a child that has ended
qint64 processoMorto()
{
    QProcess p;
    p.start(u"true"_s, {});
    if (!p.waitForStarted())
        return 0;
    const qint64 pid = p.processId();
    EXPECT_TRUE(p.waitForFinished());
    return pid;
}

QString nomeMorto(qint64 pid, const char *aleatorio)
{
    const QString meu = platform::privateFolderPrefix();
    const QString desteComputador = meu.chopped(QString::number(QCoreApplication::applicationPid()).size() + 1);
    return desteComputador + QString::number(pid) + u'-' + QString::fromLatin1(aleatorio);
}

void escreve(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(caminho);
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList conteudo(const QString &pasta)
{
    QStringList r;
    for (const QString &n :
         QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        r << n;
        if (QFileInfo(pasta + u'/' + n).isDir() && !QFileInfo(pasta + u'/' + n).isSymLink())
            for (const QString &m : conteudo(pasta + u'/' + n))
                r << n + u'/' + m;
    }
    return r;
}

} // namespace

// A colleague who may rename entries of a shared folder gives a folder of the user's the name of
// a killed run's private folder, even with a file of the user's under the mark's name in it: it
// stays with everything in it (an empty one may go). A killed save's folder (its one file) goes;
// a killed office's (marked, any files in it) goes only from a folder no one else may rename
// entries in, where the program makes them; a folder whose owner still holds its lock (another
// computer of the same name on a share) stays.
TEST(PrivateFolderTest, TheCleanUpRemovesOnlyWhatTheProgramMade)
{
    const qint64 morto = processoMorto();
    ASSERT_GT(morto, 0);
    testsupport::TempDir pasta;
    // a shared folder without the sticky bit
    ASSERT_EQ(::chmod(QFile::encodeName(pasta.path()).constData(), 0777), 0);

    const struct Caso {
        const char *nome;
        const char *aleatorio;
        mode_t modo;
        QStringList dentro; // files, and folders ending in "/"
        bool vai;
    } casos[] = {
        {"uma pasta do usuário, 0700, renomeada",
         "Us0700",
         0700,
         {u"empenho.json"_s, u"dezembro/"_s, u"dezembro/a.json"_s},
         false},
        {"uma pasta do usuário, 0775, renomeada",
         "Us0775",
         0775,
         {u"pasta.xls"_s, u"bimestre1/"_s, u"bimestre1/b.xls"_s},
         false},
        {"uma pasta do usuário só com um nome como o do programa",
         "Us0701",
         0700,
         {u".vazerav-privada/"_s, u".vazerav-privada/x"_s},
         false},
        {"uma pasta do usuário, 0700, com um arquivo do nome da marca",
         "Mk0700",
         0700,
         {u"empenho.json"_s, u".vazerav-privada"_s, u"dezembro/"_s, u"dezembro/a.json"_s},
         false},
        {"uma pasta do usuário, 0775, com um arquivo do nome da marca",
         "Mk0775",
         0775,
         {u"pasta.xls"_s, u".vazerav-privada"_s, u"bimestre1/"_s, u"bimestre1/b.xls"_s},
         false},
        {"a pasta de uma gravação morta", "Gr1234", 0700, {QString::fromLatin1(PrivateFolder::fileName())}, true},
        {"uma pasta vazia", "Va1234", 0700, {}, true},
    };
    for (const Caso &c : casos) {
        const QString p = pasta.file(nomeMorto(morto, c.aleatorio));
        ASSERT_TRUE(QDir().mkdir(p));
        for (const QString &n : c.dentro)
            if (n.endsWith(u'/'))
                ASSERT_TRUE(QDir().mkdir(p + u'/' + n));
            else
                escreve(p + u'/' + n, "do usuário");
        ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), c.modo), 0);
    }
    // a killed office's folder, made by the program in a folder of the user's alone: one left
    // there, one moved into the shared folder (as a colleague's forged one would stand)
    testsupport::TempDir sua;
    const QStringList doEscritorio = {u".vazerav-privada"_s,    u"perfil"_s,      u"perfil/user"_s, u"perfil/user/cache"_s,
                                      u"perfil/user/cache/x"_s, u"planilha.xls"_s};
    const auto escritorioMorto = [&](const QString &destino) {
        std::optional<PrivateFolder> f(std::in_place, sua.path(), PrivateFolder::OtherPrograms);
        ASSERT_TRUE(f->isValid()) << qPrintable(f->errorString());
        ASSERT_TRUE(QDir().mkpath(f->path() + u"/perfil/user/cache"_s));
        escreve(f->path() + u"/perfil/user/cache/x"_s, "do escritório");
        escreve(f->path() + u"/planilha.xls"_s, "cópia");
        ASSERT_EQ(conteudo(f->path()), doEscritorio);
        ASSERT_EQ(::rename(QFile::encodeName(f->path()).constData(), QFile::encodeName(destino).constData()), 0);
        f.reset();
    };
    const QString marcada = pasta.file(nomeMorto(morto, "Of1234"));
    const QString marcadaNaSua = sua.file(nomeMorto(morto, "Of5678"));
    escritorioMorto(marcada);
    escritorioMorto(marcadaNaSua);
    // a folder whose owner lives on another computer of the same name: it holds the lock
    const QString viva = pasta.file(nomeMorto(morto, "Vi1234"));
    ASSERT_TRUE(QDir().mkdir(viva));
    escreve(viva + u'/' + QString::fromLatin1(PrivateFolder::fileName()), "sendo gravado");
    const int trava = ::open(QFile::encodeName(viva).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(trava, 0);
    ASSERT_EQ(::flock(trava, LOCK_SH), 0);
    // the same through a network folder, whose server keeps the lock on the file being saved
    const QString vivaNaRede = pasta.file(nomeMorto(morto, "Re1234"));
    ASSERT_TRUE(QDir().mkdir(vivaNaRede));
    const QString sendoGravado = vivaNaRede + u'/' + QString::fromLatin1(PrivateFolder::fileName());
    escreve(sendoGravado, "sendo gravado");
    const int travaNaRede = ::open(QFile::encodeName(sendoGravado).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(travaNaRede, 0);
    ASSERT_EQ(::flock(travaNaRede, LOCK_EX), 0);

    EXPECT_EQ(platform::removeStaleTemporaries(pasta.path()), 2);
    EXPECT_EQ(platform::removeStaleTemporaries(sua.path()), 1);
    ::close(trava);
    ::close(travaNaRede);
    EXPECT_EQ(conteudo(vivaNaRede), QStringList({QString::fromLatin1(PrivateFolder::fileName())}));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString p = pasta.file(nomeMorto(morto, c.aleatorio));
        EXPECT_EQ(QFileInfo::exists(p), !c.vai);
        if (!c.vai) {
            QStringList esperado = c.dentro;
            for (QString &n : esperado)
                if (n.endsWith(u'/'))
                    n.chop(1);
            esperado.sort();
            EXPECT_EQ(conteudo(p), esperado);
            QFile f(p + u'/' + c.dentro.first());
            if (f.open(QIODevice::ReadOnly)) {
                EXPECT_EQ(f.readAll(), QByteArray("do usuário"));
            }
        }
    }
    EXPECT_EQ(conteudo(marcada), doEscritorio);
    EXPECT_FALSE(QFileInfo::exists(marcadaNaSua));
    EXPECT_EQ(conteudo(viva), QStringList({QString::fromLatin1(PrivateFolder::fileName())}));
}

// The folder for the office's and the database engine's private folders: the temporary folder
// only where no one else may rename entries in it, else the session's runtime folder, else the
// cache folder (made when missing), else a refusal in Portuguese.
TEST(PrivateFolderTest, ATemporaryFolderOthersMayWriteIsNotUsed)
{
    const struct Caso {
        const char *nome;
        mode_t modoTmp;
        bool deOutro; // the temporary folder another user's (as root only)
        bool runtime;
        mode_t modoRuntime;
        bool cache;
        bool casa;
        const char *esperada; // under the case's folder; nullptr: refused
    } casos[] = {
        {"só do usuário", 0700, false, true, 0700, true, true, "tmp"},
        {"de todos, com o bit de permanência", 01777, false, true, 0700, true, true, "tmp"},
        {"só leitura para os outros", 0755, false, true, 0700, true, true, "tmp"},
        {"de todos, sem o bit de permanência", 0777, false, true, 0700, true, true, "run"},
        {"do grupo, sem o bit de permanência", 0770, false, true, 0700, true, true, "run"},
        {"de outro usuário", 0755, true, true, 0700, true, true, "run"},
        {"a pasta de execução também aberta: a de cache", 0777, false, true, 0777, true, true, "cache"},
        {"sem pasta de execução nem XDG_CACHE_HOME: a de cache da casa, criada", 0777, false, false, 0, false, true,
         "casa/.cache"},
        {"nenhuma", 0777, false, false, 0, false, false, nullptr},
    };
    const QByteArray antigas[] = {qgetenv("TMPDIR"), qgetenv("XDG_RUNTIME_DIR"), qgetenv("XDG_CACHE_HOME"), qgetenv("HOME")};
    const char *nomes[] = {"TMPDIR", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME"};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.deOutro && ::geteuid() != 0)
            continue;
        testsupport::TempDir d;
        const auto prepara = [&](const char *nome, mode_t modo) {
            const QString p = d.file(QString::fromLatin1(nome));
            EXPECT_TRUE(QDir().mkpath(p));
            EXPECT_EQ(::chmod(QFile::encodeName(p).constData(), modo), 0);
            return p;
        };
        const QString tmp = prepara("tmp", c.modoTmp);
        if (c.deOutro)
            ASSERT_EQ(::chown(QFile::encodeName(tmp).constData(), 65534, 65534), 0);
        qputenv("TMPDIR", QFile::encodeName(tmp));
        if (c.runtime)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(prepara("run", c.modoRuntime)));
        else
            qunsetenv("XDG_RUNTIME_DIR");
        if (c.cache)
            qputenv("XDG_CACHE_HOME", QFile::encodeName(prepara("cache", 0700)));
        else
            qunsetenv("XDG_CACHE_HOME");
        if (c.casa)
            qputenv("HOME", QFile::encodeName(prepara("casa", 0700)));
        else
            qunsetenv("HOME");
        const platform::TemporaryFolder t = platform::safeTemporaryFolder();
        if (c.esperada) {
            EXPECT_EQ(t.path, d.file(QString::fromLatin1(c.esperada)));
            EXPECT_TRUE(t.refusal.isEmpty());
        } else {
            EXPECT_TRUE(t.path.isEmpty()) << qPrintable(t.path);
            EXPECT_TRUE(t.refusal.contains(u"pode ser alterada por outros usuários"_s)) << qPrintable(t.refusal);
        }
        // a folder for other programs' files is never made where others may rename entries
        PrivateFolder f(tmp, PrivateFolder::OtherPrograms);
        EXPECT_EQ(f.isValid(), c.esperada && QByteArray(c.esperada) == "tmp") << qPrintable(f.errorString());
    }
    for (size_t i = 0; i < std::size(nomes); ++i)
        if (antigas[i].isNull())
            qunsetenv(nomes[i]);
        else
            qputenv(nomes[i], antigas[i]);
}

// On a disk that shows one fixed mode (0755 or 0777) for every entry, a private folder is made
// and taken as it shows, and goes at its end; on a disk that keeps modes it is 0700. A folder
// that shows the mode mkdtemp gave but another owner is not taken, and does not stay either.
TEST(PrivateFolderTest, ADiskWithFixedModesTakesPrivateFolders)
{
    {
        testsupport::TempDir comum;
        PrivateFolder f(comum.path());
        ASSERT_TRUE(f.isValid());
        EXPECT_TRUE(f.keepsModes());
    }
    const struct Caso {
        const char *modo;
        QStringList opcoes;
        bool feita;
    } casos[] = {
        {"0755", {}, true},
        {"0777", {}, true},
        {"0700", {u"--force-user=nobody"_s}, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.modo);
        testsupport::FixedModeFolder disco(QString::fromLatin1(c.modo), c.opcoes);
        if (!disco.mounted())
            GTEST_SKIP() << qPrintable(disco.reason());
        {
            PrivateFolder f(disco.path());
            ASSERT_EQ(f.isValid(), c.feita) << qPrintable(f.errorString());
            if (c.feita) {
                EXPECT_FALSE(f.keepsModes());
                escreve(f.path() + u'/' + QString::fromLatin1(PrivateFolder::fileName()), "x");
            } else {
                EXPECT_EQ(f.errorString(), u"a pasta temporária do programa não ficou só do usuário"_s);
            }
        }
        EXPECT_EQ(conteudo(disco.path()), QStringList());
        EXPECT_EQ(conteudo(disco.backing()), QStringList());
    }
}

// A shared folder, open to everyone without the sticky bit, on a FUSE disk that keeps modes and
// owners (bindfs without fixed modes, as sshfs): a colleague moves the user's fresh private folder
// aside and puts an empty folder of theirs, open to everyone, under its name. The save is refused
// at once, nothing of the user's goes into the colleague's folder, which stays theirs, and the
// file the save would replace stays as it was. Without the colleague the save works there, with
// the older file's mode kept.
TEST(PrivateFolderTest, AColleaguesFolderPutInPlaceOfTheFreshOneIsRefused)
{
    testsupport::FixedModeFolder disco(QString{});
    if (!disco.mounted())
        GTEST_SKIP() << qPrintable(disco.reason());
    constexpr uid_t kColega = 4242;
    const QByteArray raiz = QFile::encodeName(disco.path());
    ASSERT_EQ(::chmod(raiz.constData(), 0777), 0);
    const QString alvo = disco.path() + u"/empenho.json"_s;
    escreve(alvo, "do usuário");
    ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), 0600), 0);

    platform::saveFile(alvo, "segundo");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(alvo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(conteudo(disco.path()), QStringList{u"empenho.json"_s});

    QByteArray daColega;
    int trocas = 0;
    depoisDoMkdtemp = [&](const char *feita) {
        const QByteArray nome(feita);
        if (!nome.startsWith(raiz + '/'))
            return;
        const QByteArray afastada = raiz + "/afastada-" + QByteArray::number(trocas);
        if (std::rename(feita, afastada.constData()) != 0 || ::mkdir(feita, 0777) != 0 || ::chmod(feita, 0777) != 0
            || ::chown(feita, kColega, kColega) != 0)
            return;
        daColega = nome;
        ++trocas;
    };
    {
        platform::SafeFile a(alvo);
        const bool aberto = a.open();
        depoisDoMkdtemp = nullptr;
        EXPECT_FALSE(aberto);
        EXPECT_EQ(a.errorString(), u"a pasta temporária do programa não ficou só do usuário"_s);
        if (aberto) {
            EXPECT_TRUE(a.write("terceiro"));
            a.commit();
        }
    }
    ASSERT_EQ(trocas, 1);
    // the colleague's folder stays theirs, and empty
    ASSERT_EQ(::stat(daColega.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, kColega);
    EXPECT_EQ(st.st_mode & 07777, 0777u);
    EXPECT_EQ(conteudo(QFile::decodeName(daColega)), QStringList());
    QFile f(alvo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("segundo"));
    ASSERT_EQ(::stat(QFile::encodeName(alvo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A group share on a FUSE disk that keeps modes and gives new entries group bits (bindfs
// --create-with-perms=g+rwD,o+rD over a 2775 folder of the group's): the fresh private folder shows
// 2775 and the user as its owner. It is narrowed to 0700, keeping the group bit, and used: two
// months into one folder write every file, in the share's group, and leave nothing else. A
// colleague's folder put in place of the fresh one is still refused, and the save leaves nothing
// of the user's, in it or beside it.
TEST(PrivateFolderTest, AGroupShareThatGivesNewEntriesGroupBitsTakesEverySave)
{
    testsupport::FixedModeFolder disco(QString{}, {u"--create-with-perms=g+rwD,o+rD"_s});
    if (!disco.mounted())
        GTEST_SKIP() << qPrintable(disco.reason());
    constexpr uid_t kColega = 4242;
    constexpr gid_t kGrupo = 4243;
    const QByteArray raiz = QFile::encodeName(disco.path());
    ASSERT_EQ(::chown(raiz.constData(), uid_t(-1), kGrupo), 0);
    ASSERT_EQ(::chmod(raiz.constData(), 02775), 0);
    {
        PrivateFolder f(disco.path());
        ASSERT_TRUE(f.isValid()) << qPrintable(f.errorString());
        EXPECT_TRUE(f.keepsModes());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(f.path()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(st.st_gid, kGrupo);
    }
    const QStringList nomes = {u"acaogoverno.json"_s, u"empenho.json"_s, u"LOG_ERROS.XML"_s};
    for (int mes = 1; mes <= 2; ++mes)
        for (const QString &n : nomes) {
            SCOPED_TRACE(mes);
            if (mes == 2)
                ASSERT_TRUE(platform::removeReplacedFile(disco.path() + u'/' + n));
            platform::saveFile(disco.path() + u'/' + n, "mês " + QByteArray::number(mes));
        }
    for (const QString &n : nomes) {
        QFile f(disco.path() + u'/' + n);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(n);
        EXPECT_EQ(f.readAll(), QByteArray("mês 2"));
        EXPECT_EQ(QFileInfo(f).groupId(), kGrupo) << qPrintable(n);
    }
    QStringList esperado = nomes;
    esperado.sort();
    EXPECT_EQ(conteudo(disco.path()), esperado);

    // the colleague, in the group, takes the fresh folder's name for a folder of theirs
    QByteArray daColega;
    depoisDoMkdtemp = [&](const char *feita) {
        const QByteArray nome(feita);
        if (!nome.startsWith(raiz + '/') || ::rmdir(feita) != 0 || ::mkdir(feita, 0777) != 0
            || ::chown(feita, kColega, kGrupo) != 0)
            return;
        daColega = nome;
    };
    try {
        platform::saveFile(disco.path() + u"/empenho.json"_s, "do colega?");
        ADD_FAILURE() << "sem erro";
    } catch (const platform::EFileError &e) {
        EXPECT_TRUE(e.message().endsWith(u"a pasta temporária do programa não ficou só do usuário"_s))
            << qPrintable(e.message());
    }
    depoisDoMkdtemp = nullptr;
    ASSERT_FALSE(daColega.isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(daColega.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, kColega);
    EXPECT_EQ(conteudo(QFile::decodeName(daColega)), QStringList());
    esperado << QFile::decodeName(daColega.mid(daColega.lastIndexOf('/') + 1));
    esperado.sort();
    EXPECT_EQ(conteudo(disco.path()), esperado);
    QFile f(disco.path() + u"/empenho.json"_s);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("mês 2"));
}

// A view that shows every entry as the user's and 0700 (the desktop's view of a Windows share;
// bindfs -u USER -p 0700) while colleagues on other computers may rename in it: a folder of the
// user's renamed into a killed run's shape, with a file of the user's moved in under the mark's
// name, keeps every file the program did not make. A killed save's folder there still goes.
TEST(PrivateFolderTest, AViewThatShowsEverythingAsTheUsersNeverHonoursTheMark)
{
    testsupport::FixedModeFolder disco(u"0700"_s, {u"--force-user="_s + QString::number(::geteuid())});
    if (!disco.mounted())
        GTEST_SKIP() << qPrintable(disco.reason());
    const qint64 morto = processoMorto();
    ASSERT_GT(morto, 0);
    const struct Caso {
        const char *nome;
        const char *aleatorio;
        QStringList dentro; // files, and folders ending in "/"
        bool vai;
    } casos[] = {
        {"a pasta dezembro renomeada, com um arquivo do nome da marca",
         "Mk0700",
         {u".vazerav-privada"_s, u"anexos/"_s, u"anexos/planilha.xls"_s, u"empenho.json"_s},
         false},
        {"só a marca e uma subpasta", "Mk0701", {u".vazerav-privada"_s, u"perfil/"_s, u"perfil/x"_s}, false},
        {"a pasta de uma gravação morta", "Gr1234", {QString::fromLatin1(PrivateFolder::fileName())}, true},
    };
    for (const Caso &c : casos) {
        const QString p = disco.path() + u'/' + nomeMorto(morto, c.aleatorio);
        ASSERT_TRUE(QDir().mkdir(p));
        for (const QString &n : c.dentro) {
            if (n.endsWith(u'/')) {
                ASSERT_TRUE(QDir().mkdir(p + u'/' + n));
            } else {
                escreve(p + u'/' + n, "do usuário");
            }
        }
    }
    EXPECT_EQ(platform::removeStaleTemporaries(disco.path()), 1);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString p = disco.path() + u'/' + nomeMorto(morto, c.aleatorio);
        EXPECT_EQ(QFileInfo::exists(p), !c.vai);
        if (c.vai)
            continue;
        QStringList esperado = c.dentro;
        for (QString &n : esperado)
            if (n.endsWith(u'/'))
                n.chop(1);
        esperado.sort();
        EXPECT_EQ(conteudo(p), esperado);
    }
}
