// The embedded engine's lock folder: which private folder a user gets where the engine's mode
// keeps each file to one process, when the environment is left alone, which shared folder a local
// database may be opened with where the mode shares files between processes, the folder or lock
// file named when the engine refuses it, and an engine configuration it cannot read.
#include "app/BaseDados.h"
#include "app/lock_folder.h"
#include "platform/file/privatefolder.h"
#include "support/fixture_db.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets the variables for one case and puts the test process's own back afterwards: its engine
// keeps the lock folder the test runner gave it.
class Environment {
public:
    Environment()
    {
        for (const char *v : kVariables)
            m_saved.push_back(qEnvironmentVariableIsSet(v) ? std::optional(qgetenv(v)) : std::nullopt);
    }
    ~Environment()
    {
        for (size_t i = 0; i < std::size(kVariables); ++i)
            if (m_saved[i])
                qputenv(kVariables[i], *m_saved[i]);
            else
                qunsetenv(kVariables[i]);
    }
    static void set(const char *name, const QString &value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(value));
    }

private:
    static constexpr const char *kVariables[] = {"FIREBIRD_LOCK", "FIREBIRD_TMP", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME",
                                                 "HOME",          "TMPDIR",       "FIREBIRD"};
    std::vector<std::optional<QByteArray>> m_saved;
};

mode_t modeOf(const QString &p)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

struct Case {
    const char *name;
    // "@" stands for the case's own folder; nullptr leaves the variable unset
    const char *lock;
    const char *tmp;
    const char *runtime;
    const char *cache;
    const char *home;
    std::function<void(const QString &d)> prepare;
    const char *expected;         // folder set, "" for none
    const char *tmpAfter;         // FIREBIRD_TMP afterwards
    bool freshWithPrefix = false; // a fresh folder whose name starts with `expected` + "-"
};

EngineConfig engineConfig(const QString &serverMode, bool read = true)
{
    EngineConfig c;
    c.read = read;
    c.serverMode = serverMode;
    c.file = QStringLiteral("/etc/firebird/3.0/firebird.conf");
    return c;
}

const EngineConfig kSuper = engineConfig(QStringLiteral("Super"));

QString substitute(const char *s, const QString &d) { return s ? QString::fromUtf8(s).replace(u'@', d) : QString(); }

} // namespace

TEST(LockFolder, FolderByEnvironment)
{
    const QString uid = QString::number(::geteuid());
    const std::string tmpUid = "@/tmp/vazerav-firebird-" + uid.toStdString();
    const std::string ownFolder = "@/tmp/" + platform::privateFolderPrefix().chopped(1).toStdString();
    const Case cases[] = {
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
             const QString taken = QString::fromStdString(tmpUid).replace(u'@', d);
             QDir().mkpath(taken);
             if (::geteuid() == 0)
                 ASSERT_EQ(::chown(QFile::encodeName(taken).constData(), 65534, 65534), 0);
             else // not ours either way: a link in its place
                 ASSERT_TRUE(QDir(taken).removeRecursively() && QFile::link(d, taken));
         },
         ownFolder.c_str(), ownFolder.c_str(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const QString d = dir.path();
        QDir().mkpath(d + QStringLiteral("/run"));
        QDir().mkpath(d + QStringLiteral("/tmp"));
        if (c.prepare)
            c.prepare(d);
        Environment env;
        Environment::set("FIREBIRD_LOCK", substitute(c.lock, d));
        Environment::set("FIREBIRD_TMP", substitute(c.tmp, d));
        Environment::set("XDG_RUNTIME_DIR", substitute(c.runtime, d));
        Environment::set("XDG_CACHE_HOME", substitute(c.cache, d));
        Environment::set("HOME", substitute(c.home, d));
        Environment::set("TMPDIR", d + QStringLiteral("/tmp"));

        const LockFolder r = prepareLockFolder(kSuper);
        const QString folder = r.privateFolder;
        if (c.freshWithPrefix) {
            EXPECT_TRUE(folder.startsWith(substitute(c.expected, d) + u'-')) << folder.toStdString();
            EXPECT_EQ(qEnvironmentVariable("FIREBIRD_TMP"), folder);
        } else {
            EXPECT_EQ(folder, substitute(c.expected, d));
            EXPECT_EQ(qEnvironmentVariable("FIREBIRD_TMP"), substitute(c.tmpAfter, d));
        }
        if (folder.isEmpty()) {
            EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), substitute(c.lock, d));
        } else {
            EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), folder);
            EXPECT_TRUE(QFileInfo(folder).isDir());
            EXPECT_FALSE(QFileInfo(folder).isSymLink());
            EXPECT_EQ(modeOf(folder), mode_t(0700));
        }
        // whatever a symbolic link pointed at is left as it was
        if (QFileInfo::exists(d + QStringLiteral("/alheia"))) {
            EXPECT_EQ(modeOf(d + QStringLiteral("/alheia")), mode_t(0755));
        }
    }
}

TEST(LockFolder, PrivateFolderRefusesWhatItCannotMakePrivate)
{
    testsupport::TempDir dir;
    const QString d = dir.path();
    EXPECT_TRUE(makePrivateFolder(d + QStringLiteral("/nova")));
    EXPECT_EQ(modeOf(d + QStringLiteral("/nova")), mode_t(0700));
    EXPECT_TRUE(makePrivateFolder(d + QStringLiteral("/nova"))); // again: the same folder
    // one level only
    EXPECT_FALSE(makePrivateFolder(d + QStringLiteral("/falta/nova")));
    QFile f(d + QStringLiteral("/arquivo"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(makePrivateFolder(d + QStringLiteral("/arquivo")));
    QFile::link(d + QStringLiteral("/nova"), d + QStringLiteral("/elo"));
    EXPECT_FALSE(makePrivateFolder(d + QStringLiteral("/elo")));
}

TEST(LockFolder, ExclusiveModes)
{
    const struct {
        EngineConfig c;
        bool exclusive;
    } cases[] = {
        {engineConfig(QString()), true}, // the engine's default
        {engineConfig(QStringLiteral("Super")), true},
        {engineConfig(QStringLiteral("super")), true},
        {engineConfig(QStringLiteral("ThreadedDedicated")), true},
        {engineConfig(QStringLiteral("Classic")), false},
        {engineConfig(QStringLiteral("MultiProcess")), false},
        {engineConfig(QStringLiteral("SuperClassic")), false},
        {engineConfig(QStringLiteral("ThreadedShared")), false},
        {engineConfig(QStringLiteral("Turbo")), false}, // unknown: the safe side
        {engineConfig(QString(), false), false},        // unread: the safe side
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.c.serverMode.toStdString() + (c.c.read ? "" : " (unread)"));
        EXPECT_EQ(exclusiveMode(c.c), c.exclusive);
    }
}

// Classic and SuperClassic: never a private folder (two processes would write one file unaware
// of each other), and nothing set.
TEST(LockFolder, SharedModesSetNothing)
{
    for (const char *serverMode : {"Classic", "SuperClassic"}) {
        SCOPED_TRACE(serverMode);
        testsupport::TempDir dir;
        Environment env;
        Environment::set("FIREBIRD_LOCK", QString());
        Environment::set("FIREBIRD_TMP", QString());
        Environment::set("XDG_RUNTIME_DIR", dir.path());
        const LockFolder r = prepareLockFolder(engineConfig(QString::fromLatin1(serverMode)));
        EXPECT_TRUE(r.privateFolder.isEmpty());
        EXPECT_FALSE(qEnvironmentVariableIsSet("FIREBIRD_LOCK"));
        EXPECT_FALSE(qEnvironmentVariableIsSet("FIREBIRD_TMP"));
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
        EXPECT_EQ(engineLockFolder(), QStringLiteral("/tmp/firebird"));
    }
}

namespace {

// The effective user and group of the process for a while (root only), without supplementary
// groups: the check asks the kernel for this process's own rights.
class AsUser {
public:
    AsUser(uid_t uid, gid_t gid)
    {
        m_groups.resize(size_t(::getgroups(0, nullptr)));
        m_groups.resize(size_t(::getgroups(int(m_groups.size()), m_groups.data())));
        ok = ::setgroups(0, nullptr) == 0 && ::setegid(gid) == 0 && ::seteuid(uid) == 0;
    }
    ~AsUser()
    {
        if (::seteuid(0) != 0 || ::setegid(0) != 0 || ::setgroups(m_groups.size(), m_groups.data()) != 0)
            std::abort(); // the rest of the suite would run as another user
    }
    bool ok = false;

private:
    std::vector<gid_t> m_groups;
};

struct Account {
    uid_t uid;
    gid_t gid;
};

std::optional<Account> account(const char *name)
{
    const passwd *p = ::getpwnam(name);
    if (!p)
        return std::nullopt;
    return Account{p->pw_uid, p->pw_gid};
}

std::optional<gid_t> groupNamed(const char *name)
{
    const group *g = ::getgrnam(name);
    return g ? std::optional(g->gr_gid) : std::nullopt;
}

} // namespace

// The shared folder's rule, for a local database: the folder exists, is no link, only the
// database's writers (or root and the engine's user and group) may change it, and every writer
// of the database may use it; else a refusal naming the folder, its owner and mode and the way
// out, before the engine is touched. Users of a Debian system: nobody (group nogroup), daemon
// (group daemon, not in nogroup), firebird.
TEST(LockFolder, SharedFolderOnlyTheDatabasesUsersMayChange)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the cases hand folders and files to other users";
    const auto nobody = account("nobody"), daemon = account("daemon"), firebird = account("firebird");
    const auto nogroup = groupNamed("nogroup"), gDaemon = groupNamed("daemon"), gFirebird = groupNamed("firebird");
    if (!nobody || !daemon || !firebird || !nogroup || !gDaemon || !gFirebird)
        GTEST_SKIP() << "needs the users nobody, daemon and firebird and the groups nogroup, daemon and firebird";

    struct Owner {
        uid_t uid;
        gid_t gid;
        mode_t mode;
    };
    enum Kind { Made, Missing, Link, File };
    struct Case {
        const char *name;
        bool asNobody; // else as root
        Kind folder;
        Owner lockDir;
        Owner database;
        std::vector<QString> refusal; // texts the refusal holds ("@" the case's folder); empty: accepted
    };
    const QString onlyItsUsers = QStringLiteral("só os usuários dessa base de dados possam alterar");
    const Case cases[] = {
        {"a folder of root and the database's group, 2770",
         true,
         Made,
         {0, *nogroup, 02770},
         {nobody->uid, *nogroup, 0660},
         {}},
        {"the engine's user and group, 0770, on root's database",
         false,
         Made,
         {firebird->uid, *gFirebird, 0770},
         {0, 0, 0660},
         {}},
        {"the user's own 0700 folder while nobody else may write the database",
         true,
         Made,
         {nobody->uid, *nogroup, 0700},
         {nobody->uid, *nogroup, 0640},
         {}},
        {"everyone may write the database and the folder", true, Made, {0, 0, 01777}, {nobody->uid, *nogroup, 0666}, {}},
        {"missing: never made in this user's name",
         true,
         Missing,
         {0, 0, 0},
         {nobody->uid, *nogroup, 0660},
         {QStringLiteral("Pasta de travas: @/travas (indicada na variável de ambiente FIREBIRD_LOCK)"),
          QStringLiteral("a pasta de travas não existe")}},
        {"a symbolic link to a good folder",
         true,
         Link,
         {0, *nogroup, 02770},
         {nobody->uid, *nogroup, 0660},
         {QStringLiteral("é um link simbólico (para @/alvo)")}},
        {"a file",
         true,
         File,
         {nobody->uid, *nogroup, 0600},
         {nobody->uid, *nogroup, 0660},
         {QStringLiteral("não é uma pasta")}},
        {"a folder this user cannot use",
         true,
         Made,
         {0, 0, 0700},
         {nobody->uid, *nogroup, 0660},
         {QStringLiteral("Dono: root, grupo root, modo 0700"), QStringLiteral("não pode ler e gravar")}},
        {"a colleague's 0777 folder",
         true,
         Made,
         {daemon->uid, *gDaemon, 0777},
         {nobody->uid, *nogroup, 0660},
         {QStringLiteral("Dono: daemon, grupo daemon, modo 0777"), QStringLiteral("pertence a outro usuário (daemon)")}},
        {"the user's own 0700 folder, the database writable by its group",
         true,
         Made,
         {nobody->uid, *nogroup, 0700},
         {nobody->uid, *gDaemon, 0660},
         {QStringLiteral("modo 0700"), QStringLiteral("outros usuários também podem gravar a base de dados")}},
        {"root's folder that anyone may write",
         true,
         Made,
         {0, *nogroup, 01777},
         {nobody->uid, *nogroup, 0660},
         {QStringLiteral("modo 1777"), QStringLiteral("qualquer usuário pode alterar a pasta")}},
        {"a group that may change the folder and not write the database",
         false,
         Made,
         {0, *gDaemon, 02770},
         {nobody->uid, *nogroup, 0660},
         {QStringLiteral("o grupo daemon pode alterar a pasta de travas")}},
        {"a writer of the database who cannot use the folder",
         true,
         Made,
         {0, *nogroup, 02770},
         {daemon->uid, *nogroup, 0660},
         {QStringLiteral("daemon pode gravar a base de dados e não pode usar")}},
        {"the engine's folder, the database's writers outside its group",
         false,
         Made,
         {firebird->uid, *gFirebird, 0770},
         {nobody->uid, *nogroup, 0660},
         {QStringLiteral("pode gravar a base de dados e não pode usar a pasta de travas")}},
    };
    for (const char *serverMode : {"Classic", "SuperClassic"}) {
        const EngineConfig config = engineConfig(QString::fromLatin1(serverMode));
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(serverMode) + ": " + c.name);
            testsupport::TempDir dir;
            const QString d = dir.path();
            ASSERT_EQ(::chmod(QFile::encodeName(d).constData(), 0755), 0);
            const QString lockDir = d + QStringLiteral("/travas");
            const QString database = d + QStringLiteral("/BANCO.FDB");
            const auto give = [](const QString &p, const Owner &o) {
                const QByteArray n = QFile::encodeName(p);
                ASSERT_EQ(::lchown(n.constData(), o.uid, o.gid), 0);
                ASSERT_EQ(::chmod(n.constData(), o.mode), 0);
            };
            {
                QFile f(database);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("0123456789");
            }
            give(database, c.database);
            switch (c.folder) {
            case Made:
                ASSERT_TRUE(QDir().mkdir(lockDir));
                give(lockDir, c.lockDir);
                break;
            case Link:
                ASSERT_TRUE(QDir().mkdir(d + QStringLiteral("/alvo")));
                give(d + QStringLiteral("/alvo"), c.lockDir);
                ASSERT_TRUE(QFile::link(d + QStringLiteral("/alvo"), lockDir));
                break;
            case File: {
                QFile f(lockDir);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.close();
                give(lockDir, c.lockDir);
                break;
            }
            case Missing:
                break;
            }
            Environment env;
            Environment::set("FIREBIRD_LOCK", lockDir);
            QString r;
            if (c.asNobody) {
                AsUser as(nobody->uid, *nogroup);
                ASSERT_TRUE(as.ok);
                r = lockFolderRefusal(config, database);
            } else {
                r = lockFolderRefusal(config, database);
            }
            if (c.refusal.empty()) {
                EXPECT_TRUE(r.isEmpty()) << r.toStdString();
                continue;
            }
            for (const QString &t : c.refusal)
                EXPECT_TRUE(r.contains(QString(t).replace(u'@', d))) << t.toStdString() << "\n" << r.toStdString();
            // the setting, the database and the way out; never a user's personal group
            for (const QString &t :
                 {QStringLiteral("ServerMode = ") + QString::fromLatin1(serverMode), onlyItsUsers,
                  QStringLiteral("Base de dados: ") + database, QStringLiteral("d /run/vazerav-firebird 2770 root "),
                  QStringLiteral("o que também lhes dá acesso às bases de dados do servidor"),
                  QStringLiteral("O Sistema será finalizado.")})
                EXPECT_TRUE(r.contains(t)) << t.toStdString() << "\n" << r.toStdString();
            EXPECT_FALSE(r.contains(QStringLiteral("grupo daemon)"))) << r.toStdString();
            EXPECT_FALSE(QFileInfo::exists(lockDir) && c.folder == Missing) << "the folder was made";
        }
    }

    // the mode that keeps each file to one process: no check at all
    testsupport::TempDir dir;
    Environment env;
    Environment::set("FIREBIRD_LOCK", dir.file(QStringLiteral("falta")));
    EXPECT_TRUE(lockFolderRefusal(kSuper, dir.file(QStringLiteral("BANCO.FDB"))).isEmpty());
}

// A configuration the engine cannot read leaves it on its defaults: named, with its folder or
// file, before any local database is opened, whatever the mode read.
TEST(LockFolder, UnreadableConfigurationIsNamed)
{
    testsupport::TempDir dir;
    const QString d = dir.path();
    Environment env;
    qputenv("FIREBIRD", QFile::encodeName(d + QStringLiteral("/nao_existe")));
    const QString missing = engineConfigProblem(d + QStringLiteral("/nao_existe"));
    EXPECT_TRUE(missing.contains(QStringLiteral("a pasta de configuração do Firebird ") + d
                                 + QStringLiteral("/nao_existe, indicada na variável de ambiente FIREBIRD,")))
        << missing.toStdString();

    QDir().mkdir(d + QStringLiteral("/raiz"));
    // the system's firebird.conf is a link into /etc: one whose target is gone
    QFile::link(d + QStringLiteral("/sumiu.conf"), d + QStringLiteral("/raiz/firebird.conf"));
    const QString unreadable = engineConfigProblem(d + QStringLiteral("/raiz"));
    EXPECT_TRUE(unreadable.contains(QStringLiteral("o arquivo de configuração do Firebird ") + d
                                    + QStringLiteral("/raiz/firebird.conf")))
        << unreadable.toStdString();

    QFile conf(d + QStringLiteral("/sumiu.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.close();
    EXPECT_TRUE(engineConfigProblem(d + QStringLiteral("/raiz")).isEmpty());

    EngineConfig c = engineConfig(QString(), false);
    c.problem = missing;
    const QString r = lockFolderRefusal(c, d + QStringLiteral("/BANCO.FDB"));
    for (const QString &t : {missing, QStringLiteral("Corrija ou remova a variável de ambiente FIREBIRD"),
                             QStringLiteral("O Sistema será finalizado.")})
        EXPECT_TRUE(r.contains(t)) << t.toStdString() << "\n" << r.toStdString();
    qunsetenv("FIREBIRD");
}

// The engine's refusal of its lock folder ("operating system directive access failed") or of a
// lock file in it (one an administrator's isql-fb or gfix run as root left to firebird:firebird
// 0660) is about the folder, not the database file: the message names the folder or the file.
TEST(LockFolder, EngineRefusingTheLockFolderIsNamed)
{
    using platform::db::EDBEngineError;
    auto refusal = [](const QString &folder, long code = 335544373) {
        return EDBEngineError(QStringLiteral("operating system directive access failed\n-Permission denied\n-") + folder
                                  + u'/',
                              code, QString(), {code, 335544355});
    };
    auto lockFileError = [](const QString &name) {
        return EDBEngineError(QStringLiteral("I/O error during \"open\" operation for file \"") + name
                                  + QStringLiteral("\"\n-Error while trying to open file\n-Permission denied"),
                              335544344, QStringLiteral("08001"), {335544344, 335544734});
    };
    Environment env;
    Environment::set("FIREBIRD_LOCK", QStringLiteral("/srv/travas"));
    EXPECT_EQ(lockFolderFailure(refusal(QStringLiteral("/srv/travas"))),
              QStringLiteral("o Firebird não pôde usar a sua pasta de travas /srv/travas (indicada na variável de "
                             "ambiente FIREBIRD_LOCK)."));
    EXPECT_TRUE(lockFolderFailure(refusal(QStringLiteral("/srv/outra"))).isEmpty());
    EXPECT_TRUE(lockFolderFailure(refusal(QStringLiteral("/srv/travas"), 335544472)).isEmpty());
    EXPECT_TRUE(lockFolderFailure(lockFileError(QStringLiteral("/srv/travasX/fb_init"))).isEmpty());
    EXPECT_TRUE(lockFolderFailure(lockFileError(QStringLiteral("/home/contador/BANCO.FDB"))).isEmpty());
    EXPECT_EQ(lockFolderFailure(lockFileError(QStringLiteral("/srv/travas/fb_init"))),
              QStringLiteral("o Firebird não pôde abrir o arquivo de travas /srv/travas/fb_init, da sua pasta de "
                             "travas /srv/travas (indicada na variável de ambiente FIREBIRD_LOCK)."));

    const QString database = QStringLiteral("/home/contador/VOVERER_8/ARQ2025/VOVERER2025.FDB");
    for (const auto &[error, named] :
         {std::pair{refusal(QStringLiteral("/srv/travas")), QStringLiteral("pasta de travas /srv/travas")},
          std::pair{lockFileError(QStringLiteral("/srv/travas/fb_init")),
                    QStringLiteral("arquivo de travas /srv/travas/fb_init")}}) {
        const QString t = MensagemFalhaConexao(QString(), database, error);
        SCOPED_TRACE(t.toStdString());
        EXPECT_TRUE(t.contains(QStringLiteral("Arquivo da base de dados: ") + database));
        EXPECT_TRUE(t.contains(named));
        EXPECT_FALSE(t.contains(QStringLiteral("335544")));
        EXPECT_FALSE(t.contains(QStringLiteral("lê-lo e gravá-lo")));
        EXPECT_FALSE(t.contains(QStringLiteral("não foi encontrado ou não pôde ser aberto")));
    }

    // a lock file that exists: its owner and mode
    testsupport::TempDir dir;
    Environment::set("FIREBIRD_LOCK", dir.path());
    QFile lockFile(dir.file(QStringLiteral("fb_init")));
    ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
    lockFile.close();
    ::chmod(QFile::encodeName(lockFile.fileName()).constData(), 0660);
    EXPECT_TRUE(lockFolderFailure(lockFileError(lockFile.fileName()))
                    .contains(QStringLiteral(", grupo ") + QString::fromLocal8Bit(::getgrgid(::getegid())->gr_name)
                              + QStringLiteral(", modo 0660)")));

    // the engine's own folder
    Environment::set("FIREBIRD_LOCK", QString());
    EXPECT_TRUE(lockFolderFailure(refusal(QStringLiteral("/tmp/firebird")))
                    .contains(QStringLiteral("pasta de travas /tmp/firebird (a do próprio Firebird")));
}
