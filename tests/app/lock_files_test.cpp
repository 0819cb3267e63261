// The engine's lock files in a shared lock folder (Classic, SuperClassic): an entry at a name the
// engine will open for the database that is not a plain file refuses the attach, naming it, and
// changes nothing where a link leads; root is refused with a lock folder someone else may change.
#include "app/lock_files.h"
#include "app/lock_folder.h"
#include "platform/file/lockfiles.h"
#include "support/fixture_db.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <acl/libacl.h>
#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// FIREBIRD_LOCK for one case; the test process's own afterwards
class LockVariable {
public:
    explicit LockVariable(const QString &folder) : m_saved(qgetenv("FIREBIRD_LOCK"))
    {
        qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
    }
    ~LockVariable() { qputenv("FIREBIRD_LOCK", m_saved); }

private:
    QByteArray m_saved;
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

        LockVariable lock(folder);
        // the engine's default mode keeps each file to one process: no shared names to check
        EXPECT_EQ(lockFilesRefusal(engineConfig("Super"), database), QString());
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
// write bit with or without the sticky bit, an access list, a folder or link on its path) is
// refused, told to run the program as a user of the database; a folder only root may change
// passes, and the engine's default mode asks nothing.
TEST(LockFiles, RootRefusedWithALockFolderOthersMayChange)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the program is run as root";
    const std::optional<uid_t> daemon = uidOf("daemon");
    const group *nogroup = ::getgrnam("nogroup");
    if (!daemon || !nogroup)
        GTEST_SKIP() << "needs the user daemon and the group nogroup";
    const gid_t shared = nogroup->gr_gid;
    const QByteArray daemonText = "u:daemon:rwx";

    struct Case {
        const char *name;
        // makes the lock folder "travas" (mode 0755 root:root before) and answers its path
        std::function<QString(const QString &d)> prepare;
        const char *fault; // "" when accepted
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
        {"only root may change it", [](const QString &d) { return d + QStringLiteral("/travas"); }, ""},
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
        LockVariable lock(folder);
        EXPECT_EQ(lockFilesRefusal(engineConfig("Super"), database), QString());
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
