// The embedded engine's lock folder: which private folder a user gets where the engine's mode
// keeps each file to one process, when the environment is left alone, the refusal where the mode
// shares files between processes, and the folder named when the engine refuses it.
#include "app/BaseDados.h"
#include "app/pasta_travas.h"
#include "platform/file/privatefolder.h"
#include "support/fixture_db.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets the variables for one case and puts the test process's own back afterwards: its engine
// keeps the lock folder the test runner gave it.
class Ambiente {
public:
    // Records, for each variable, either its current value or the fact that it is unset, so the
    // destructor can tell the two apart.
    Ambiente()
    {
        for (const char *v : kVariaveis)
            m_salvas.push_back(qEnvironmentVariableIsSet(v) ? std::optional(qgetenv(v)) : std::nullopt);
    }
    // Restores the variables in the same order they were saved, setting or unsetting each one;
    // without this, a case's folders would stay in the environment of the test process's own
    // engine.
    ~Ambiente()
    {
        for (size_t i = 0; i < std::size(kVariaveis); ++i)
            if (m_salvas[i])
                qputenv(kVariaveis[i], *m_salvas[i]);
            else
                qunsetenv(kVariaveis[i]);
    }
    // A null QString unsets the variable while an empty one sets it to empty; the case "an empty
    // FIREBIRD_LOCK counts as unset" depends on that difference, since troca("") gives an empty
    // string and not a null one.
    static void define(const char *nome, const QString &valor)
    {
        if (valor.isNull())
            qunsetenv(nome);
        else
            qputenv(nome, QFile::encodeName(valor));
    }

private:
    // The six variables these tests set, and therefore the ones each Ambiente saves and restores.
    static constexpr const char *kVariaveis[] = {"FIREBIRD_LOCK",  "FIREBIRD_TMP", "XDG_RUNTIME_DIR",
                                                 "XDG_CACHE_HOME", "HOME",         "TMPDIR"};
    std::vector<std::optional<QByteArray>> m_salvas;
};

// lstat does not follow a symbolic link, so a link reports its own mode; the mask keeps the
// permission, setuid, setgid and sticky bits, and a missing path gives 0.
mode_t modo(const QString &p)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// One row of the folder table; each case runs in its own temporary folder, which "@" stands for.
struct Caso {
    const char *nome;
    // "@" stands for the case's own folder; nullptr leaves the variable unset
    const char *lock;
    const char *tmp;
    const char *runtime;
    const char *cache;
    const char *home;
    std::function<void(const QString &d)> prepara;
    const char *esperada;        // folder set, "" for none
    const char *tmpDepois;       // FIREBIRD_TMP afterwards
    bool novaComPrefixo = false; // a fresh folder whose name starts with `esperada` + "-"
};

// A configuration that was read and names Super, an exclusive mode, so PreparaPastaTravas takes
// the private-folder path.
const ConfiguracaoMotor kSuper{true, QStringLiteral("Super"), QStringLiteral("/etc/firebird/3.0/firebird.conf")};

// nullptr gives a null QString (the variable is unset), "" stays empty, and with d = /tmp/x the
// pattern "@/run" becomes "/tmp/x/run".
QString troca(const char *s, const QString &d) { return s ? QString::fromUtf8(s).replace(u'@', d) : QString(); }

} // namespace

// The cases spell out the order of choices: a non-empty FIREBIRD_LOCK is kept; otherwise
// vazerav-firebird goes under an absolute, usable XDG_RUNTIME_DIR, then XDG_CACHE_HOME, then
// HOME/.cache, then TMPDIR with the user id; last comes a fresh private folder. FIREBIRD_TMP
// follows the chosen folder unless it is already set.
TEST(PastaTravas, FolderByEnvironment)
{
    const QString uid = QString::number(::geteuid());
    // With an effective uid of 1000 this is "@/tmp/vazerav-firebird-1000"; TMPDIR is always set to
    // the case's tmp folder below.
    const std::string tmpUid = "@/tmp/vazerav-firebird-" + uid.toStdString();
    // The private-folder prefix without its last character; the matching case expects a name that
    // starts with this followed by "-".
    const std::string privada = "@/tmp/" + platform::privateFolderPrefix().chopped(1).toStdString();
    const Caso casos[] = {
        {"a lock folder named by the environment is kept, FIREBIRD_TMP untouched", "@/dada", nullptr, "@/run", nullptr,
         "@/home", nullptr, "", nullptr},
        {"the runtime folder", nullptr, nullptr, "@/run", nullptr, "@/home", nullptr, "@/run/vazerav-firebird",
         "@/run/vazerav-firebird"},
        {"FIREBIRD_TMP already set is kept", nullptr, "@/temporarios", "@/run", nullptr, "@/home", nullptr,
         "@/run/vazerav-firebird", "@/temporarios"},
        {"an empty FIREBIRD_LOCK counts as unset", "", nullptr, "@/run", nullptr, "@/home", nullptr,
         "@/run/vazerav-firebird", "@/run/vazerav-firebird"},
        {"a folder made before with a wider mode is narrowed", nullptr, nullptr, "@/run", nullptr, "@/home",
         [](const QString &d) {
             // The folder exists beforehand with mode 0777, and the loop expects it narrowed to
             // 0700 rather than refused.
             QDir().mkpath(d + QStringLiteral("/run/vazerav-firebird"));
             ::chmod(QFile::encodeName(d + QStringLiteral("/run/vazerav-firebird")).constData(), 0777);
         },
         "@/run/vazerav-firebird", "@/run/vazerav-firebird"},
        {"a symbolic link in its place is never followed: the cache folder", nullptr, nullptr, "@/run", nullptr, "@/home",
         [](const QString &d) {
             QDir().mkpath(d + QStringLiteral("/alheia"));
             ::chmod(QFile::encodeName(d + QStringLiteral("/alheia")).constData(), 0755);
             QFile::link(d + QStringLiteral("/alheia"), d + QStringLiteral("/run/vazerav-firebird"));
         },
         "@/home/.cache/vazerav-firebird", "@/home/.cache/vazerav-firebird"},
        {"a runtime folder that is a file: the cache folder", nullptr, nullptr, "@/arquivo", nullptr, "@/home",
         [](const QString &d) {
             // A plain file stands at the path given as XDG_RUNTIME_DIR, so that folder cannot be
             // used.
             QFile f(d + QStringLiteral("/arquivo"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         "@/home/.cache/vazerav-firebird", "@/home/.cache/vazerav-firebird"},
        {"no runtime folder: XDG_CACHE_HOME", nullptr, nullptr, nullptr, "@/cache", "@/home", nullptr,
         "@/cache/vazerav-firebird", "@/cache/vazerav-firebird"},
        {"a relative runtime folder is ignored", nullptr, nullptr, "run", nullptr, "@/home", nullptr,
         "@/home/.cache/vazerav-firebird", "@/home/.cache/vazerav-firebird"},
        {"no runtime folder nor home: the temporary folder, by user", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
         tmpUid.c_str(), tmpUid.c_str()},
        // never the engine's shared folder, where this user's attach would fail
        {"the name in the temporary folder taken by another user: a private folder of the program's", nullptr, nullptr,
         nullptr, nullptr, nullptr,
         [tmpUid](const QString &d) {
             // As root the folder is handed to another owner; otherwise a link takes its place;
             // either way the name in TMPDIR is not usable by this user, so a fresh private folder
             // must be chosen.
             const QString tomada = QString::fromStdString(tmpUid).replace(u'@', d);
             QDir().mkpath(tomada);
             if (::geteuid() == 0)
                 ASSERT_EQ(::chown(QFile::encodeName(tomada).constData(), 65534, 65534), 0);
             else // not ours either way: a link in its place
                 ASSERT_TRUE(QDir(tomada).removeRecursively() && QFile::link(d, tomada));
         },
         privada.c_str(), privada.c_str(), true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        testsupport::TempDir dir;
        const QString d = dir.path();
        // run and tmp are made before prepara so that prepara can place links, files or folders
        // inside them.
        QDir().mkpath(d + QStringLiteral("/run"));
        QDir().mkpath(d + QStringLiteral("/tmp"));
        if (c.prepara)
            c.prepara(d);
        // Constructed after the folders are made and destroyed at the end of each iteration, so
        // every case starts from the test process's own environment.
        Ambiente amb;
        Ambiente::define("FIREBIRD_LOCK", troca(c.lock, d));
        Ambiente::define("FIREBIRD_TMP", troca(c.tmp, d));
        Ambiente::define("XDG_RUNTIME_DIR", troca(c.runtime, d));
        Ambiente::define("XDG_CACHE_HOME", troca(c.cache, d));
        Ambiente::define("HOME", troca(c.home, d));
        // TMPDIR always points into the case's folder, so the temporary-folder fallback never
        // touches the real /tmp.
        Ambiente::define("TMPDIR", d + QStringLiteral("/tmp"));

        // Super is exclusive, so no case may produce a refusal; definida holds the folder that was
        // set, or is empty when nothing was set.
        const PastaTravas r = PreparaPastaTravas(kSuper);
        const QString pasta = r.definida;
        EXPECT_TRUE(r.recusa.isEmpty());
        // A fresh private folder has a name that cannot be predicted, so only its prefix is
        // checked, along with FIREBIRD_TMP following it.
        if (c.novaComPrefixo) {
            EXPECT_TRUE(pasta.startsWith(troca(c.esperada, d) + u'-')) << pasta.toStdString();
            EXPECT_EQ(qEnvironmentVariable("FIREBIRD_TMP"), pasta);
        } else {
            EXPECT_EQ(pasta, troca(c.esperada, d));
            EXPECT_EQ(qEnvironmentVariable("FIREBIRD_TMP"), troca(c.tmpDepois, d));
        }
        // When no folder was set, FIREBIRD_LOCK is still exactly what the case gave it.
        if (pasta.isEmpty()) {
            EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), troca(c.lock, d));
        } else {
            // A chosen folder is exported as FIREBIRD_LOCK and must be a real directory, not a
            // link, with mode 0700.
            EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), pasta);
            EXPECT_TRUE(QFileInfo(pasta).isDir());
            EXPECT_FALSE(QFileInfo(pasta).isSymLink());
            EXPECT_EQ(modo(pasta), mode_t(0700));
        }
        // whatever a symbolic link pointed at is left as it was
        if (QFileInfo::exists(d + QStringLiteral("/alheia"))) {
            EXPECT_EQ(modo(d + QStringLiteral("/alheia")), mode_t(0755));
        }
    }
}

// PastaPrivada makes a single level with mode 0700 and accepts a folder it already made; it
// refuses a missing parent, a file and a symbolic link, even a link to a good folder.
TEST(PastaTravas, PrivateFolderRefusesWhatItCannotMakePrivate)
{
    testsupport::TempDir dir;
    const QString d = dir.path();
    EXPECT_TRUE(PastaPrivada(d + QStringLiteral("/nova")));
    EXPECT_EQ(modo(d + QStringLiteral("/nova")), mode_t(0700));
    EXPECT_TRUE(PastaPrivada(d + QStringLiteral("/nova"))); // again: the same folder
    // one level only
    EXPECT_FALSE(PastaPrivada(d + QStringLiteral("/falta/nova")));
    QFile f(d + QStringLiteral("/arquivo"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(PastaPrivada(d + QStringLiteral("/arquivo")));
    QFile::link(d + QStringLiteral("/nova"), d + QStringLiteral("/elo"));
    EXPECT_FALSE(PastaPrivada(d + QStringLiteral("/elo")));
}

// The mode name is matched without regard to case; only an empty name, Super and ThreadedDedicated
// count as exclusive, and anything unknown or unread is treated as shared.
TEST(PastaTravas, ExclusiveModes)
{
    const struct {
        ConfiguracaoMotor c;
        bool exclusivo;
    } casos[] = {
        {{true, QString(), {}}, true}, // the engine's default
        {{true, QStringLiteral("Super"), {}}, true},
        {{true, QStringLiteral("super"), {}}, true},
        {{true, QStringLiteral("ThreadedDedicated"), {}}, true},
        {{true, QStringLiteral("Classic"), {}}, false},
        {{true, QStringLiteral("MultiProcess"), {}}, false},
        {{true, QStringLiteral("SuperClassic"), {}}, false},
        {{true, QStringLiteral("ThreadedShared"), {}}, false},
        {{true, QStringLiteral("Turbo"), {}}, false}, // unknown: the safe side
        {{false, QString(), {}}, false},              // unread: the safe side
    };
    for (const auto &c : casos) {
        // The trace shows the mode name, plus " (unread)" when the configuration was not read.
        SCOPED_TRACE(c.c.modo.toStdString() + (c.c.lida ? "" : " (unread)"));
        EXPECT_EQ(ModoExclusivo(c.c), c.exclusivo);
    }
}

// Classic and SuperClassic: never a private folder (two processes would write one file unaware
// of each other); the shared one is used when this user can, else a refusal that names the
// setting and the folder.
TEST(PastaTravas, SharedModesUseOneFolderOrRefuse)
{
    // Shadows the namespace-level Caso for this test; a shared mode needs the configuration and
    // the expected refusal texts instead of the folder fields.
    struct Caso {
        const char *nome;
        ConfiguracaoMotor config;
        const char *lock; // "@" the case's folder; nullptr unset
        std::function<void(const QString &d)> prepara;
        std::vector<const char *> recusa; // texts the refusal holds; empty: no refusal
    };
    const QString conf = QStringLiteral("/etc/firebird/3.0/firebird.conf");
    const Caso casos[] = {
        {"Classic, FIREBIRD_LOCK a folder the user can use",
         {true, QStringLiteral("Classic"), conf},
         "@/comum",
         [](const QString &d) { QDir().mkpath(d + QStringLiteral("/comum")); },
         {}},
        {"SuperClassic, FIREBIRD_LOCK not made yet in a folder the user can write (the engine makes it)",
         {true, QStringLiteral("SuperClassic"), conf},
         "@/comum",
         nullptr,
         {}},
        {"Classic, FIREBIRD_LOCK a file",
         {true, QStringLiteral("Classic"), conf},
         "@/arquivo",
         [](const QString &d) {
             QFile f(d + QStringLiteral("/arquivo"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         {"ServerMode = Classic (arquivo /etc/firebird/3.0/firebird.conf)",
          "não pode usar a pasta @/arquivo, indicada na variável de ambiente FIREBIRD_LOCK",
          "ServerMode = Super no firebird.conf", "O Sistema será finalizado."}},
        {"SuperClassic, FIREBIRD_LOCK under a missing folder",
         {true, QStringLiteral("SuperClassic"), conf},
         "@/falta/travas",
         nullptr,
         {"ServerMode = SuperClassic", "não pode usar a pasta @/falta/travas"}},
        {"configuration unread: shared, to be safe",
         {false, QString(), QString()},
         "@/arquivo",
         [](const QString &d) {
             QFile f(d + QStringLiteral("/arquivo"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         {"Não foi possível ler o ServerMode", "não pode usar a pasta @/arquivo"}},
    };
    // XDG_RUNTIME_DIR and TMPDIR both point at run, so an empty run folder afterwards shows that
    // no private folder was made anywhere the fallback would place it.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        testsupport::TempDir dir;
        const QString d = dir.path();
        QDir().mkpath(d + QStringLiteral("/run"));
        if (c.prepara)
            c.prepara(d);
        Ambiente amb;
        Ambiente::define("FIREBIRD_LOCK", troca(c.lock, d));
        // FIREBIRD_TMP is unset and must still be unset afterwards: shared modes do not write it.
        Ambiente::define("FIREBIRD_TMP", QString());
        Ambiente::define("XDG_RUNTIME_DIR", d + QStringLiteral("/run"));
        Ambiente::define("HOME", d + QStringLiteral("/home"));
        Ambiente::define("TMPDIR", d + QStringLiteral("/run"));

        const PastaTravas r = PreparaPastaTravas(c.config);
        // Shared modes never set a folder themselves, whether or not they refuse.
        EXPECT_TRUE(r.definida.isEmpty());
        EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), troca(c.lock, d));
        EXPECT_FALSE(qEnvironmentVariableIsSet("FIREBIRD_TMP"));
        EXPECT_TRUE(QDir(d + QStringLiteral("/run")).isEmpty()) << "a private folder was made";
        if (c.recusa.empty())
            EXPECT_TRUE(r.recusa.isEmpty()) << r.recusa.toStdString();
        // Each expected text, with "@" replaced by the case's folder, must appear somewhere in the
        // refusal.
        for (const char *t : c.recusa)
            EXPECT_TRUE(r.recusa.contains(troca(t, d))) << t << "\n" << r.recusa.toStdString();
    }

    // without FIREBIRD_LOCK the engine's own folder, whichever this user may do there
    Ambiente amb;
    // An empty temporary folder used as XDG_RUNTIME_DIR, to check that nothing is created in it.
    testsupport::TempDir dir;
    Ambiente::define("FIREBIRD_LOCK", QString());
    Ambiente::define("XDG_RUNTIME_DIR", dir.path());
    const PastaTravas r = PreparaPastaTravas({true, QStringLiteral("Classic"), conf});
    EXPECT_TRUE(r.definida.isEmpty());
    EXPECT_FALSE(qEnvironmentVariableIsSet("FIREBIRD_LOCK"));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    // With FIREBIRD_LOCK unset, the folder checked is the engine's own, /tmp/firebird.
    EXPECT_EQ(PastaTravasMotor(), QStringLiteral("/tmp/firebird"));
    // Whether /tmp/firebird is usable depends on the machine running the test, so the refusal is
    // checked only if there is one, and then it must name the folder and the variable.
    if (!r.recusa.isEmpty()) {
        EXPECT_TRUE(r.recusa.contains(QStringLiteral("não pode usar a pasta /tmp/firebird, a do próprio Firebird")));
        EXPECT_TRUE(r.recusa.contains(QStringLiteral("FIREBIRD_LOCK")));
    }
}

// The engine's refusal of its lock folder ("operating system directive access failed") is about
// the folder, not the database file: the message names the folder.
TEST(PastaTravas, EngineRefusingTheLockFolderIsNamed)
{
    using platform::db::EDBEngineError;
    // Builds an engine error whose message ends with the folder and a trailing "/", whose main
    // code defaults to 335544373, and whose code list holds that code and 335544355.
    auto recusa = [](const QString &pasta, long codigo = 335544373) {
        return EDBEngineError(QStringLiteral("operating system directive access failed\n-Permission denied\n-") + pasta
                                  + u'/',
                              codigo, QString(), {codigo, 335544355});
    };
    Ambiente amb;
    Ambiente::define("FIREBIRD_LOCK", QStringLiteral("/srv/travas"));
    // The folder named in the message matches FIREBIRD_LOCK, so the reason names that folder and
    // the variable.
    EXPECT_EQ(MotivoFalhaPastaTravas(recusa(QStringLiteral("/srv/travas"))),
              QStringLiteral("o Firebird não pôde usar a sua pasta de travas /srv/travas (indicada na variável de "
                             "ambiente FIREBIRD_LOCK)."));
    // A different folder or a different main code gives no reason, so other failures keep their
    // own message.
    EXPECT_TRUE(MotivoFalhaPastaTravas(recusa(QStringLiteral("/srv/outra"))).isEmpty());
    EXPECT_TRUE(MotivoFalhaPastaTravas(recusa(QStringLiteral("/srv/travas"), 335544344)).isEmpty());

    const QString banco = QStringLiteral("/home/contador/VOVERER_8/ARQ2025/VOVERER2025.FDB");
    // The connection message keeps the database file line but replaces the generic text with the
    // lock-folder reason: neither the raw code nor the advice about reading and writing the file
    // may appear.
    const QString t = MensagemFalhaConexao(QString(), banco, recusa(QStringLiteral("/srv/travas")));
    EXPECT_TRUE(t.contains(QStringLiteral("Arquivo da base de dados: ") + banco)) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("pasta de travas /srv/travas"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("335544373"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("lê-lo e gravá-lo"))) << t.toStdString();

    // the engine's own folder
    Ambiente::define("FIREBIRD_LOCK", QString());
    // With FIREBIRD_LOCK unset, the reason describes /tmp/firebird as the engine's own folder.
    EXPECT_TRUE(MotivoFalhaPastaTravas(recusa(QStringLiteral("/tmp/firebird")))
                    .contains(QStringLiteral("pasta de travas /tmp/firebird (a do próprio Firebird")));
}
