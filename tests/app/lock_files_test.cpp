// The engine's lock files in a shared lock folder (Classic, SuperClassic): an entry at a name the
// engine will open for the database that is not a plain file refuses the attach, naming it, also
// one put there while the check makes the names, and changes nothing where a link leads; root is
// refused with a lock folder someone else may change. Where the engine keeps each file to one
// process (Super) it is given the user's private folder instead of such a shared one.
#include "app/lock_files.h"
#include "app/lock_folder.h"
#include "platform/db/connection.h"
#include "platform/file/accounts.h"
#include "platform/file/lockfiles.h"
#include "support/fixture_db.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <iostream>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/acl.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// FIREBIRD_LOCK for one case (FIREBIRD_TMP unset, the runtime folder the case's own when given),
// and the working folder; the test process's own afterwards: its engine keeps the lock folder
// the test runner gave it
class LockVariable {
public:
    explicit LockVariable(const QString &folder, const QString &runtime = QString()) : m_here(QDir::currentPath())
    {
        for (const char *v : kVariables)
            m_saved.push_back(qEnvironmentVariableIsSet(v) ? std::optional(qgetenv(v)) : std::nullopt);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
        qunsetenv("FIREBIRD_TMP");
        if (!runtime.isEmpty())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    ~LockVariable()
    {
        for (size_t i = 0; i < std::size(kVariables); ++i)
            if (m_saved[i])
                qputenv(kVariables[i], *m_saved[i]);
            else
                qunsetenv(kVariables[i]);
        QDir::setCurrent(m_here);
    }

private:
    static constexpr const char *kVariables[] = {"FIREBIRD_LOCK", "FIREBIRD_TMP", "XDG_RUNTIME_DIR"};
    std::vector<std::optional<QByteArray>> m_saved;
    QString m_here;
};

EngineConfig engineConfig(const char *mode)
{
    EngineConfig c;
    c.read = true;
    c.serverMode = QString::fromLatin1(mode);
    c.file = QStringLiteral("/etc/firebird/3.0/firebird.conf");
    return c;
}

struct stat statOf(const QString &path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(não lido)");
}

bool writeFile(const QString &path, const QByteArray &data, mode_t mode)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return false;
    f.close();
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
}

std::optional<uid_t> uidOf(const char *name)
{
    const passwd *p = ::getpwnam(name);
    return p ? std::optional(p->pw_uid) : std::nullopt;
}

} // namespace

// The names are the engine's own: its lock table and the others of a database carry the bytes
// of the file's device and inode numbers, least significant first (as seen running Firebird 3
// under Classic with a lock folder of the test's).
TEST(LockFiles, NamesFromTheDatabaseFilesDeviceAndInode)
{
    EXPECT_EQ(platform::firebirdFileKey(0xfe00, 0xa7236c), QStringLiteral("00fe0000000000006c23a70000000000"));
    EXPECT_EQ(platform::firebirdFileKey(0x1c, 3), QStringLiteral("1c000000000000000300000000000000"));
    testsupport::TempDir dir;
    ASSERT_TRUE(writeFile(dir.file(QStringLiteral("BANCO.FDB")), "x", 0600));
    const struct stat st = statOf(dir.file(QStringLiteral("BANCO.FDB")));
    const QString key = platform::firebirdFileKey(st.st_dev, st.st_ino);
    const QStringList names = platform::firebirdLockFileNames(dir.file(QStringLiteral("BANCO.FDB")));
    for (const QString &name :
         {QStringLiteral("fb_init"), QStringLiteral("fb12_trace"), QStringLiteral("fb_lock_") + key,
          QStringLiteral("fb_event_") + key, QStringLiteral("fb12_monitor_") + key, QStringLiteral("fb_user_mapping")})
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
    EXPECT_TRUE(platform::firebirdLockFileNames(dir.file(QStringLiteral("FALTA.FDB"))).isEmpty());
}

// A writer of the database (daemon, as root runs the test; the test's own user elsewhere) puts an
// entry at a name the engine will open; the user's attach is refused before the engine runs, the
// box names the entry, what it is and its owner, and the file a link leads to stays as it was (a
// missing one is not made). Plain files, another user's too, are the engine's own and pass.
TEST(LockFiles, EntryAtALockFileNameRefusesTheAttach)
{
    const bool root = ::geteuid() == 0;
    const std::optional<uid_t> daemon = uidOf("daemon");
    const std::optional<uid_t> nobody = uidOf("nobody");
    if (root && (!daemon || !nobody))
        GTEST_SKIP() << "needs the users daemon and nobody";
    // the writer who planted the entries: daemon where root can hand them over
    const uid_t writer = root ? *daemon : ::geteuid();
    const QString writerName = QString::fromLocal8Bit(::getpwuid(writer)->pw_name);

    struct Case {
        const char *name;
        // plants the entry in lock folder `f` for key `k`, with the victim's private files in `v`
        std::function<void(const QString &f, const QString &k, const QString &v)> plant;
        const char *entry; // the entry named ("" when accepted), "@" for the key
        const char *what;
    };
    const auto link = [writer](const QString &target, const QString &at) {
        ASSERT_TRUE(QFile::link(target, at));
        ::lchown(QFile::encodeName(at).constData(), writer, gid_t(-1));
    };
    const Case cases[] = {
        {"a link at the lock table's name to another user's private file",
         [&](const QString &f, const QString &k, const QString &v) {
             link(v + QStringLiteral("/segredo"), f + QStringLiteral("/fb_lock_") + k);
         },
         "fb_lock_@", "é um link simbólico para "},
        {"a link at the lock table's name to a file that does not exist",
         [&](const QString &f, const QString &k, const QString &v) {
             link(v + QStringLiteral("/ainda_nao_existe"), f + QStringLiteral("/fb_lock_") + k);
         },
         "fb_lock_@", "mesmo um que ainda não existe"},
        {"a link at fb_init",
         [&](const QString &f, const QString &, const QString &v) {
             link(v + QStringLiteral("/segredo"), f + QStringLiteral("/fb_init"));
         },
         "fb_init", "é um link simbólico"},
        {"a link at the events' table",
         [&](const QString &f, const QString &k, const QString &v) {
             link(v + QStringLiteral("/segredo"), f + QStringLiteral("/fb_event_") + k);
         },
         "fb_event_@", "é um link simbólico"},
        {"a link at a trace session's file",
         [&](const QString &f, const QString &, const QString &v) {
             link(v + QStringLiteral("/segredo"), f + QStringLiteral("/fb_trace_Ab12Cd"));
         },
         "fb_trace_Ab12Cd", "é um link simbólico"},
        {"a named pipe at the monitoring table",
         [](const QString &f, const QString &k, const QString &) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(f + QStringLiteral("/fb12_monitor_") + k).constData(), 0666), 0);
         },
         "fb12_monitor_@", "pipe nomeado (FIFO)"},
        {"a folder at the trace table",
         [](const QString &f, const QString &, const QString &) {
             ASSERT_TRUE(QDir(f).mkdir(QStringLiteral("fb12_trace")));
         },
         "fb12_trace", "é uma pasta"},
        {"a hard link to another file at the mappings' table",
         [](const QString &f, const QString &, const QString &v) {
             ASSERT_EQ(::link(QFile::encodeName(v + QStringLiteral("/segredo")).constData(),
                              QFile::encodeName(f + QStringLiteral("/fb_user_mapping")).constData()),
                       0);
         },
         "fb_user_mapping", "link físico"},
        {"another user's plain lock files are the engine's own",
         [writer](const QString &f, const QString &k, const QString &) {
             for (const QString &n : {QStringLiteral("/fb_lock_") + k, QStringLiteral("/fb_init")}) {
                 ASSERT_TRUE(writeFile(f + n, "trava", 0660));
                 ASSERT_EQ(::chown(QFile::encodeName(f + n).constData(), writer, gid_t(-1)), 0);
             }
         },
         "", ""},
        {"a link at another database's name is none of this attach's",
         [&](const QString &f, const QString &, const QString &v) {
             link(v + QStringLiteral("/segredo"), f + QStringLiteral("/fb_lock_00fe0000000000000100000000000000"));
         },
         "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const QString d = dir.path();
        // the lock folder only root may change when root runs: root's own refusal is tested below
        const QString folder = d + QStringLiteral("/travas");
        const QString victim = d + QStringLiteral("/casa");
        ASSERT_TRUE(QDir().mkdir(folder) && QDir().mkdir(victim));
        ::chmod(QFile::encodeName(d).constData(), 0755);
        ::chmod(QFile::encodeName(folder).constData(), root ? 0755 : 0700);
        const QString database = d + QStringLiteral("/BANCO.FDB");
        ASSERT_TRUE(writeFile(database, "base", 0660));
        ASSERT_TRUE(writeFile(victim + QStringLiteral("/segredo"), "0123456789", 0600));
        if (root) {
            ASSERT_EQ(::chown(QFile::encodeName(victim + QStringLiteral("/segredo")).constData(), *nobody, gid_t(-1)), 0);
        }
        const struct stat before = statOf(victim + QStringLiteral("/segredo"));
        const struct stat db = statOf(database);
        const QString key = platform::firebirdFileKey(db.st_dev, db.st_ino);
        c.plant(folder, key, victim);
        const QStringList planted = entries(folder);

        // (the engine's default mode gives such a folder no lock file at all: see below)
        LockVariable lock(folder);
        for (const char *mode : {"Classic", "SuperClassic"}) {
            SCOPED_TRACE(mode);
            const QString t = lockFilesRefusal(engineConfig(mode), database);
            if (!*c.entry) {
                EXPECT_EQ(t, QString());
                continue;
            }
            const QString entry = folder + u'/' + QString::fromLatin1(c.entry).replace(u'@', key);
            EXPECT_TRUE(t.contains(QStringLiteral("a entrada ") + entry
                                   + QStringLiteral(", no nome de um arquivo de "
                                                    "travas do Firebird, ")))
                << t.toStdString();
            EXPECT_TRUE(t.contains(QString::fromUtf8(c.what))) << t.toStdString();
            EXPECT_TRUE(t.contains(QStringLiteral("ServerMode = ") + QString::fromLatin1(mode))) << t.toStdString();
            // the first paragraph: what the program lets the engine do there, not what the engine would
            EXPECT_TRUE(
                t.section(QStringLiteral("\n\n"), 0, 0)
                    .contains(QStringLiteral(
                        "o sistema só deixa o Firebird usar ali arquivos comuns, com um só nome, sem seguir links.")))
                << t.toStdString();
            EXPECT_FALSE(t.contains(QStringLiteral("seguindo links"))) << t.toStdString();
            if (QString::fromUtf8(c.what).contains(QStringLiteral("link simbólico"))) {
                EXPECT_TRUE(t.contains(QStringLiteral("(dono ") + writerName)) << t.toStdString();
            }
            EXPECT_TRUE(t.contains(QStringLiteral("A base de dados não foi aberta."))) << t.toStdString();
            EXPECT_TRUE(t.endsWith(QStringLiteral("O Sistema será finalizado."))) << t.toStdString();
            // a refused attach leaves the folder as it was
            EXPECT_EQ(entries(folder), planted);
        }
        const struct stat after = statOf(victim + QStringLiteral("/segredo"));
        EXPECT_EQ(contents(victim + QStringLiteral("/segredo")), QByteArray("0123456789"));
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_FALSE(QFileInfo::exists(victim + QStringLiteral("/ainda_nao_existe")));
        if (!*c.entry) {
            // the names of every attach are made first, plain files of this user's, as the engine leaves them
            for (const QString &n :
                 {QStringLiteral("fb12_trace"), QStringLiteral("fb_lock_") + key, QStringLiteral("fb_init")}) {
                const struct stat st = statOf(folder + u'/' + n);
                EXPECT_TRUE(S_ISREG(st.st_mode)) << n.toStdString();
                EXPECT_EQ(st.st_mode & 0777, mode_t(0660)) << n.toStdString();
            }
        }
    }
}

// Root, under a shared mode, with a lock folder anyone else may change (its owner, its group's
// write bit with or without the sticky bit, an access list or default list, a folder or link on
// its path, a group's write bit there too, whoever its members are; a relative name judged from
// the working folder) is refused, told to run the program as a user of the database; a folder
// only root may change passes. Under the engine's default mode root gets its private folder
// instead of the refused ones and keeps the others. The accounts are the test's own: a group
// "vazia" with no member but root's runs.
TEST(LockFiles, RootRefusedWithALockFolderOthersMayChange)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the program is run as root";
    const std::optional<uid_t> daemon = uidOf("daemon");
    const group *nogroup = ::getgrnam("nogroup");
    if (!daemon || !nogroup)
        GTEST_SKIP() << "needs the user daemon and the group nogroup";
    const gid_t shared = nogroup->gr_gid, empty = 4242;
    const QByteArray daemonText = "u:daemon:rwx";
    testsupport::TempDir accounts;
    const QByteArray passwdFile = QFile::encodeName(accounts.file(QStringLiteral("passwd")));
    const QByteArray groupFile = QFile::encodeName(accounts.file(QStringLiteral("group")));
    ASSERT_TRUE(writeFile(QFile::decodeName(passwdFile),
                          "root:x:0:0::/root:/bin/sh\ndaemon:x:" + QByteArray::number(*daemon) + ":"
                              + QByteArray::number(*daemon) + "::/:/bin/false\n",
                          0644));
    ASSERT_TRUE(writeFile(
        QFile::decodeName(groupFile),
        "root:x:0:\nnogroup:x:" + QByteArray::number(shared) + ":\nvazia:x:" + QByteArray::number(empty) + ":\n", 0644));
    const platform::AccountFilesForTests users(passwdFile, groupFile);

    struct Case {
        const char *name;
        // makes the lock folder "travas" (mode 0755 root:root before) and answers its path
        std::function<QString(const QString &d)> prepare;
        const char *fault;     // "" when accepted
        bool relative = false; // FIREBIRD_LOCK its name alone, from its folder
    };
    const auto mode = [](const QString &p, mode_t m) { ::chmod(QFile::encodeName(p).constData(), m); };
    const Case cases[] = {
        {"the administrator's folder of the database's group",
         [&](const QString &d) {
             const QString f = d + QStringLiteral("/travas");
             ::chown(QFile::encodeName(f).constData(), 0, shared);
             mode(f, 02770);
             return f;
         },
         "pode ser alterada pelo grupo nogroup"},
        {"the same with the sticky bit",
         [&](const QString &d) {
             const QString f = d + QStringLiteral("/travas");
             ::chown(QFile::encodeName(f).constData(), 0, shared);
             mode(f, 03770);
             return f;
         },
         "pode ser alterada pelo grupo nogroup"},
        {"a folder of another user's, as the engine's own folder of the firebird user",
         [&](const QString &d) {
             const QString f = d + QStringLiteral("/travas");
             ::chown(QFile::encodeName(f).constData(), *daemon, shared);
             mode(f, 0700);
             return f;
         },
         "pertence a daemon, não ao root"},
        {"an access list that lets a user write",
         [&](const QString &d) {
             const QString f = d + QStringLiteral("/travas");
             acl_t acl = ::acl_from_text(("u::rwx,g::r-x,o::r-x," + daemonText + ",m::rwx").constData());
             EXPECT_TRUE(acl && ::acl_set_file(QFile::encodeName(f).constData(), ACL_TYPE_ACCESS, acl) == 0);
             ::acl_free(acl);
             return f;
         },
         "lista de acesso (ACL)"},
        {"a folder on the path another user owns",
         [&](const QString &d) {
             QDir().mkdir(d + QStringLiteral("/alheia"));
             ::chown(QFile::encodeName(d + QStringLiteral("/alheia")).constData(), *daemon, 0);
             QDir().mkdir(d + QStringLiteral("/alheia/travas"));
             mode(d + QStringLiteral("/alheia/travas"), 0755);
             return d + QStringLiteral("/alheia/travas");
         },
         "no caminho da pasta de travas"},
        {"another user's link on the path",
         [&](const QString &d) {
             const QString at = d + QStringLiteral("/atalho");
             QFile::link(d, at);
             ::lchown(QFile::encodeName(at).constData(), *daemon, gid_t(-1));
             return at + QStringLiteral("/travas");
         },
         "o link simbólico"},
        {"a default access list that lets a user write the lock files made in it",
         [&](const QString &d) {
             const QString f = d + QStringLiteral("/travas");
             acl_t acl = ::acl_from_text(("u::rwx,g::r-x,o::r-x," + daemonText + ",m::rwx").constData());
             EXPECT_TRUE(acl && ::acl_set_file(QFile::encodeName(f).constData(), ACL_TYPE_DEFAULT, acl) == 0);
             ::acl_free(acl);
             return f;
         },
         "lista de acesso padrão (ACL default) que deixa daemon alterar os arquivos de travas"},
        {"a folder on the path that a group may write, none but root in it",
         [&](const QString &d) {
             QDir().mkdir(d + QStringLiteral("/grupo"));
             ::chown(QFile::encodeName(d + QStringLiteral("/grupo")).constData(), 0, empty);
             mode(d + QStringLiteral("/grupo"), 0775);
             QDir().mkdir(d + QStringLiteral("/grupo/travas"));
             mode(d + QStringLiteral("/grupo/travas"), 0755);
             return d + QStringLiteral("/grupo/travas");
         },
         "pode ser alterada pelo grupo vazia, no caminho da pasta de travas"},
        {"a relative name inside a folder another user owns",
         [&](const QString &d) {
             QDir().mkdir(d + QStringLiteral("/alheia"));
             ::chown(QFile::encodeName(d + QStringLiteral("/alheia")).constData(), *daemon, 0);
             QDir().mkdir(d + QStringLiteral("/alheia/travas"));
             mode(d + QStringLiteral("/alheia/travas"), 0755);
             return d + QStringLiteral("/alheia/travas");
         },
         "pertence a daemon, não ao root, no caminho da pasta de travas", true},
        {"only root may change it", [](const QString &d) { return d + QStringLiteral("/travas"); }, ""},
        {"only root, by a relative name", [](const QString &d) { return d + QStringLiteral("/travas"); }, "", true},
        {"only root, under a sticky folder anyone may write",
         [&](const QString &d) {
             QDir().mkdir(d + QStringLiteral("/comum"));
             mode(d + QStringLiteral("/comum"), 01777);
             QDir().mkdir(d + QStringLiteral("/comum/travas"));
             mode(d + QStringLiteral("/comum/travas"), 0755);
             return d + QStringLiteral("/comum/travas");
         },
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const QString d = dir.path();
        mode(d, 0755);
        ASSERT_TRUE(QDir().mkdir(d + QStringLiteral("/travas")));
        mode(d + QStringLiteral("/travas"), 0755);
        const QString database = d + QStringLiteral("/BANCO.FDB");
        ASSERT_TRUE(writeFile(database, "base", 0660));
        const QString folder = c.prepare(d);
        const QString run = d + QStringLiteral("/run");
        ASSERT_TRUE(QDir().mkdir(run));
        mode(run, 0700);
        LockVariable lock(c.relative ? QFileInfo(folder).fileName() : folder, run);
        if (c.relative) {
            ASSERT_TRUE(QDir::setCurrent(QFileInfo(folder).path()));
        }
        for (const char *m : {"Classic", "SuperClassic"}) {
            SCOPED_TRACE(m);
            const QString t = lockFilesRefusal(engineConfig(m), database);
            if (!*c.fault) {
                EXPECT_EQ(t, QString());
                continue;
            }
            EXPECT_TRUE(t.contains(QStringLiteral("Pasta de travas: ") + folder)) << t.toStdString();
            EXPECT_TRUE(t.contains(QStringLiteral("Motivo: este programa está sendo executado como root, e ")))
                << t.toStdString();
            EXPECT_TRUE(t.contains(QString::fromUtf8(c.fault))) << t.toStdString();
            EXPECT_TRUE(t.contains(QStringLiteral("Execute o sistema como um dos usuários da base de dados, não como "
                                                  "root")))
                << t.toStdString();
            // nothing is made in a folder root may not use
            EXPECT_TRUE(entries(folder).isEmpty());
        }
        // the mode that keeps each file to one process needs no shared folder
        const LockFolder r = prepareLockFolder(engineConfig("Super"));
        if (*c.fault) {
            EXPECT_EQ(r.privateFolder, run + QStringLiteral("/vazerav-firebird"));
            EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), r.privateFolder);
        } else {
            EXPECT_TRUE(r.privateFolder.isEmpty()) << r.privateFolder.toStdString();
            EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), folder);
        }
    }
}

// The folder the administrator makes for the database's users keeps its lock files with the
// sticky bit (no writer may replace a lock file another made): the lock folder's rule takes it.
TEST(LockFiles, StickyGroupFolderIsASharedLockFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the folder and the database belong to a group of other users";
    const std::optional<uid_t> nobody = uidOf("nobody");
    const group *nogroup = ::getgrnam("nogroup");
    if (!nobody || !nogroup)
        GTEST_SKIP() << "needs the user nobody and the group nogroup";
    testsupport::TempDir dir;
    const QString d = dir.path();
    ::chmod(QFile::encodeName(d).constData(), 0755);
    const QString database = d + QStringLiteral("/BANCO.FDB");
    ASSERT_TRUE(writeFile(database, "base", 0660));
    ASSERT_EQ(::chown(QFile::encodeName(database).constData(), *nobody, nogroup->gr_gid), 0);
    const QString folder = d + QStringLiteral("/travas");
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, nogroup->gr_gid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 03770), 0);
    LockVariable lock(folder);
    for (const char *m : {"Classic", "SuperClassic"})
        EXPECT_EQ(lockFolderRefusal(engineConfig(m), database), QString()) << m;
}

namespace {

// The engine's installation folder
QString installedRoot()
{
    for (const char *c : {"/usr/lib/x86_64-linux-gnu/firebird/3.0", "/usr/lib/aarch64-linux-gnu/firebird/3.0",
                          "/usr/lib/firebird/3.0", "/opt/firebird"})
        if (QDir(QString::fromLatin1(c) + QStringLiteral("/plugins")).exists())
            return QString::fromLatin1(c);
    return QString();
}

// A configuration folder of the engine's in `folder` with `mode` as its ServerMode: the
// installation's entries linked, its character sets copied (the engine finds their module beside
// their configuration, which Debian keeps in /etc), its firebird.conf with the mode added
::testing::AssertionResult makeEngineRoot(const QString &folder, const char *mode)
{
    const QString installed = installedRoot();
    if (installed.isEmpty())
        return ::testing::AssertionFailure() << "no Firebird 3 installation";
    if (!QDir().mkpath(folder + QStringLiteral("/intl")))
        return ::testing::AssertionFailure() << "mkpath " << folder.toStdString();
    const QDir from(installed);
    for (const QString &n : from.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (n == QStringLiteral("firebird.conf") || n == QStringLiteral("intl"))
            continue;
        if (!QFile::link(QFileInfo(from.filePath(n)).canonicalFilePath(), folder + u'/' + n))
            return ::testing::AssertionFailure() << "link " << n.toStdString();
    }
    const QDir intl(from.filePath(QStringLiteral("intl")));
    for (const QString &n : intl.entryList(QDir::Files))
        if (!QFile::copy(intl.filePath(n), folder + QStringLiteral("/intl/") + n))
            return ::testing::AssertionFailure() << "copy intl/" << n.toStdString();
    QFile conf(from.filePath(QStringLiteral("firebird.conf")));
    if (!conf.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "read " << conf.fileName().toStdString();
    if (!writeFile(folder + QStringLiteral("/firebird.conf"), conf.readAll() + "\nServerMode = " + mode + '\n', 0644))
        return ::testing::AssertionFailure() << "write firebird.conf";
    return ::testing::AssertionSuccess();
}

} // namespace

// Under the engine's modes that keep each database file to one process, a FIREBIRD_LOCK that
// others may change (the README's folder of the database's group, as /etc/environment gives it
// to root's sessions too; for another user, a folder anyone may add entries to) gives way to the
// user's private folder before the engine reads its configuration: with links planted there at
// the names of the database's lock files, a real attach (in a process of its own, started as the
// program starts) uses the private folder, and the files the links lead to stay as they were.
TEST(LockFiles, ExclusiveModeGivesTheEngineThePrivateFolderForASharedOne)
{
    if (qEnvironmentVariableIsSet("LOCKFILES_FILHO")) {
        // the program's start, then an attach: the lock table and the monitoring table
        const LockFolder r = prepareLockFolder();
        ASSERT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
        platform::db::Connection c;
        c.params().database = qEnvironmentVariable("LOCKFILES_FILHO");
        c.params().user = QString::fromLatin1(testsupport::kDbUser);
        c.params().password = QString::fromLatin1(testsupport::kDbPassword);
        c.select(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS"));
        // the engine removes its tables at the detach: what it holds now
        std::cout << "travas: " << qgetenv("FIREBIRD_LOCK").constData()
                  << "\nem uso: " << entries(qEnvironmentVariable("FIREBIRD_LOCK")).join(u' ').toStdString() << std::endl;
        c.close();
        return;
    }
    const bool root = ::geteuid() == 0;
    const std::optional<uid_t> daemon = uidOf("daemon");
    const std::optional<uid_t> nobody = uidOf("nobody");
    const group *nogroup = ::getgrnam("nogroup");
    if (root && (!daemon || !nobody || !nogroup))
        GTEST_SKIP() << "needs the users daemon and nobody and the group nogroup";
    for (const char *mode : {"Super", "ThreadedDedicated"}) {
        SCOPED_TRACE(mode);
        testsupport::TempDir dir;
        const QString d = dir.path();
        ::chmod(QFile::encodeName(d).constData(), 0755);
        const QString shared = d + QStringLiteral("/travas");
        const QString victim = d + QStringLiteral("/casa");
        const QString run = d + QStringLiteral("/run");
        ASSERT_TRUE(QDir().mkdir(shared) && QDir().mkdir(victim) && QDir().mkdir(run));
        ::chmod(QFile::encodeName(run).constData(), 0700);
        if (root) {
            ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), 0, nogroup->gr_gid), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), root ? 03770 : 01777), 0);
        const QString database = d + QStringLiteral("/BANCO.FDB");
        testsupport::copyDatabase(testsupport::prebuiltDb(QStringLiteral("referencia")), database);
        ASSERT_TRUE(makeEngineRoot(d + QStringLiteral("/raiz"), mode));

        const struct stat db = statOf(database);
        const QString key = platform::firebirdFileKey(db.st_dev, db.st_ino);
        const QStringList targets{QStringLiteral("segredo_init"), QStringLiteral("segredo_trace"),
                                  QStringLiteral("segredo_trava"), QStringLiteral("ainda_nao_existe")};
        const QStringList names{QStringLiteral("fb_init"), QStringLiteral("fb12_trace"), QStringLiteral("fb_lock_") + key,
                                QStringLiteral("fb12_monitor_") + key};
        std::vector<struct stat> before;
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString target = victim + u'/' + targets[i];
            if (i < 3) {
                ASSERT_TRUE(writeFile(target, "0123456789", 0600));
                if (root) {
                    ASSERT_EQ(::chown(QFile::encodeName(target).constData(), *nobody, gid_t(-1)), 0);
                }
                before.push_back(statOf(target));
            }
            ASSERT_TRUE(QFile::link(target, shared + u'/' + names[i]));
            if (root)
                ::lchown(QFile::encodeName(shared + u'/' + names[i]).constData(), *daemon, gid_t(-1));
        }
        const QStringList planted = entries(shared);

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LOCKFILES_FILHO"), database);
        env.insert(QStringLiteral("VAZERAV_KEEP_FIREBIRD_LOCK"), QStringLiteral("1"));
        env.insert(QStringLiteral("FIREBIRD_LOCK"), shared);
        env.remove(QStringLiteral("FIREBIRD_TMP"));
        env.insert(QStringLiteral("FIREBIRD"), d + QStringLiteral("/raiz"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=LockFiles.ExclusiveModeGivesTheEngineThePrivateFolderForASharedOne")});
        ASSERT_TRUE(child.waitForStarted());
        // bounded: a loaded machine may take a while
        const bool finished = child.waitForFinished(180000);
        if (!finished)
            child.kill();
        const QByteArray out = child.readAll();
        ASSERT_TRUE(finished) << out.constData();
        EXPECT_EQ(child.exitCode(), 0) << out.constData();
        const QString privateFolder = run + QStringLiteral("/vazerav-firebird");
        EXPECT_TRUE(out.contains("travas: " + QFile::encodeName(privateFolder) + '\n')) << out.constData();
        // the engine's lock files in the private folder, nothing made or changed in the shared one
        for (const QString &n :
             {QStringLiteral("fb_init"), QStringLiteral("fb_lock_") + key, QStringLiteral("fb12_monitor_") + key}) {
            static const QRegularExpression inUse(QStringLiteral("\nem uso: ([^\n]*)\n"));
            EXPECT_TRUE(inUse.match(QString::fromUtf8(out)).captured(1).split(u' ').contains(n))
                << n.toStdString() << ": " << out.constData();
        }
        EXPECT_EQ(entries(shared), planted);
        for (qsizetype i = 0; i < 3; ++i) {
            SCOPED_TRACE(targets[i].toStdString());
            const QString target = victim + u'/' + targets[i];
            const struct stat after = statOf(target);
            EXPECT_EQ(contents(target), QByteArray("0123456789"));
            EXPECT_EQ(after.st_size, before[size_t(i)].st_size);
            EXPECT_EQ(after.st_mode, before[size_t(i)].st_mode);
            EXPECT_EQ(after.st_uid, before[size_t(i)].st_uid);
            EXPECT_EQ(after.st_gid, before[size_t(i)].st_gid);
        }
        EXPECT_FALSE(QFileInfo::exists(victim + QStringLiteral("/ainda_nao_existe")));
    }
}

namespace {

#if defined(__x86_64__)
constexpr __u32 kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr __u32 kAuditArch = AUDIT_ARCH_AARCH64;
#else
constexpr __u32 kAuditArch = 0;
#endif

// Runs `check` in a child process whose every exclusive create (openat with O_EXCL) stops until
// `atCreate` has run here, with the number of the create (0 the first); the child's answer, or
// nullopt where the kernel offers no such stop (seccomp's user notification), with the reason in
// `why`. Bounded: a child that does not answer within a minute is killed.
std::optional<QString> withCreatesStopped(const std::function<QString()> &check, const std::function<void(int)> &atCreate,
                                          std::string &why)
{
    if (!kAuditArch) {
        why = "no seccomp architecture known for this machine";
        return std::nullopt;
    }
    int sv[2], answer[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0 || ::pipe2(answer, O_CLOEXEC) != 0) {
        why = "socketpair or pipe";
        return std::nullopt;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(sv[0]);
        ::close(answer[0]);
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            // the flags' low word (little-endian)
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
            BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_EXCL, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
            ::_exit(77);
        const int listener =
            int(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program));
        if (listener < 0)
            ::_exit(77);
        // the listener to the parent
        char data = 'l';
        iovec io{&data, 1};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        msghdr msg{};
        msg.msg_iov = &io;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        cmsghdr *cm = CMSG_FIRSTHDR(&msg);
        cm->cmsg_level = SOL_SOCKET;
        cm->cmsg_type = SCM_RIGHTS;
        cm->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(cm), &listener, sizeof(int));
        if (::sendmsg(sv[1], &msg, 0) != 1)
            ::_exit(1);
        ::close(listener);
        ::close(sv[1]);
        const QByteArray r = check().toUtf8();
        for (qsizetype written = 0; written < r.size();) {
            const ssize_t n = ::write(answer[1], r.constData() + written, size_t(r.size() - written));
            if (n <= 0)
                ::_exit(1);
            written += n;
        }
        ::_exit(0);
    }
    ::close(sv[1]);
    ::close(answer[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto left = [&deadline] {
        return int(std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count()));
    };
    int listener = -1;
    {
        char data = 0;
        iovec io{&data, 1};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        msghdr msg{};
        msg.msg_iov = &io;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        pollfd p{sv[0], POLLIN, 0};
        if (::poll(&p, 1, left()) > 0 && ::recvmsg(sv[0], &msg, MSG_CMSG_CLOEXEC) == 1)
            if (const cmsghdr *cm = CMSG_FIRSTHDR(&msg); cm && cm->cmsg_type == SCM_RIGHTS)
                std::memcpy(&listener, CMSG_DATA(cm), sizeof(int));
    }
    ::close(sv[0]);
    // every create the child makes, until it ends (its filter gone, the listener hangs up)
    for (int n = 0; listener >= 0;) {
        pollfd p{listener, POLLIN, 0};
        if (::poll(&p, 1, left()) <= 0 || !(p.revents & POLLIN))
            break;
        seccomp_notif request{};
        if (::ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0)
            continue; // the child went away meanwhile
        atCreate(n++);
        seccomp_notif_resp response{};
        response.id = request.id;
        response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        ::ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &response);
    }
    if (listener >= 0)
        ::close(listener);
    QByteArray r;
    for (;;) {
        pollfd p{answer[0], POLLIN, 0};
        if (::poll(&p, 1, left()) <= 0)
            break;
        char buf[4096];
        const ssize_t n = ::read(answer[0], buf, sizeof buf);
        if (n <= 0)
            break;
        r.append(buf, n);
    }
    ::close(answer[0]);
    if (left() == 0)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
        why = "the kernel offers no seccomp user notification here";
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = "the child process failed";
        return QStringLiteral("(falhou)");
    }
    return QString::fromUtf8(r);
}

} // namespace

// The names of every attach are made before it, without following a link; one that is there by
// then (made meanwhile by another process, or planted since the names were looked at) is looked
// at again: a link or a second name put at fb_init just as the check makes it refuses the attach,
// another user's plain file there is the engine's own. The moment is held exactly: the check runs
// in a child process whose exclusive creates wait until this test has put the entry there.
TEST(LockFiles, AnEntryPutThereWhileTheNamesAreMadeIsLookedAtAgain)
{
    const bool root = ::geteuid() == 0;
    const std::optional<uid_t> daemon = uidOf("daemon");
    if (root && !daemon)
        GTEST_SKIP() << "needs the user daemon";
    const uid_t writer = root ? *daemon : ::geteuid();
    struct Case {
        const char *name;
        std::function<void(const QString &at, const QString &victim)> put;
        const char *what; // "" when accepted
    };
    const Case cases[] = {
        {"a link",
         [writer](const QString &at, const QString &victim) {
             ASSERT_TRUE(QFile::link(victim, at));
             ::lchown(QFile::encodeName(at).constData(), writer, gid_t(-1));
         },
         "é um link simbólico para "},
        {"a second name of another file",
         [](const QString &at, const QString &victim) {
             ASSERT_EQ(::link(QFile::encodeName(victim).constData(), QFile::encodeName(at).constData()), 0);
         },
         "link físico"},
        {"another user's plain lock file",
         [writer](const QString &at, const QString &) {
             ASSERT_TRUE(writeFile(at, "trava", 0660));
             ASSERT_EQ(::chown(QFile::encodeName(at).constData(), writer, gid_t(-1)), 0);
         },
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const QString folder = dir.file(QStringLiteral("travas"));
        const QString victim = dir.file(QStringLiteral("segredo"));
        const QString database = dir.file(QStringLiteral("BANCO.FDB"));
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_TRUE(writeFile(database, "base", 0660));
        ASSERT_TRUE(writeFile(victim, "0123456789", 0600));
        int creates = 0;
        std::string why;
        const std::optional<QString> seen =
            withCreatesStopped([&] { return platform::firebirdLockFilesProblem(folder, database); },
                               [&](int n) {
                                   creates = n + 1;
                                   if (n == 0) // fb_init, the first name of every attach
                                       c.put(folder + QStringLiteral("/fb_init"), victim);
                               },
                               why);
        if (!seen)
            GTEST_SKIP() << why;
        EXPECT_GE(creates, 1) << "the check made no name";
        const QString t = *seen;
        if (!*c.what) {
            EXPECT_EQ(t, QString());
        } else {
            EXPECT_TRUE(t.contains(QStringLiteral("a entrada ") + folder
                                   + QStringLiteral("/fb_init, no nome de um arquivo de travas do Firebird, ")))
                << t.toStdString();
            EXPECT_TRUE(t.contains(QString::fromUtf8(c.what))) << t.toStdString();
        }
        EXPECT_EQ(contents(victim), QByteArray("0123456789"));
    }
}
