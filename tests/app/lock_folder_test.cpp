// The embedded engine's lock folder: which private folder a user gets where the engine's mode
// keeps each file to one process, when the environment is left alone or names a folder others may
// change, which shared folder a local database may be opened with where the mode shares files
// between processes, the folder or lock file named when the engine refuses it, and an engine
// configuration it cannot read.
#include "app/BaseDados.h"
#include "app/lock_folder.h"
#include "platform/file/accounts.h"
#include "platform/file/privatefolder.h"
#include "support/effective_user.h"
#include "support/fixture_db.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <acl/libacl.h>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <iostream>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/acl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Sets the variables for one case and puts the test process's own back afterwards: its engine
// keeps the lock folder the test runner gave it.
class Environment {
public:
    // Records, for each name in kVariables and in that order, either its current value or that it
    // was unset. A variable set to an empty value is kept as an empty QByteArray, not as nullopt,
    // so the destructor can tell the two apart.
    Environment()
    {
        for (const char *v : kVariables)
            m_saved.push_back(qEnvironmentVariableIsSet(v) ? std::optional(qgetenv(v)) : std::nullopt);
    }
    // Walks kVariables by the same index the constructor used to fill m_saved. A variable that was
    // unset before is removed again, even if the case set it, so no row's setting leaks into the
    // next row or into the rest of the test process.
    ~Environment()
    {
        for (size_t i = 0; i < std::size(kVariables); ++i)
            if (m_saved[i])
                qputenv(kVariables[i], *m_saved[i]);
            else
                qunsetenv(kVariables[i]);
    }
    // A null QString unsets the variable, while an empty non-null one sets it to an empty value.
    // The row "an empty FIREBIRD_LOCK counts as unset" depends on this: substitute("") yields an
    // empty non-null string. The call is static and takes any name, but the destructor only puts
    // back the names in kVariables.
    static void set(const char *name, const QString &value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(value));
    }

private:
    // Every variable the tests below set appears here, so the Environment object of each case
    // restores all of them. A name added to a test and left out of this list would stay as that
    // case left it.
    static constexpr const char *kVariables[] = {"FIREBIRD_LOCK", "FIREBIRD_TMP", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME",
                                                 "HOME",          "TMPDIR",       "FIREBIRD"};
    std::vector<std::optional<QByteArray>> m_saved;
};

// Uses lstat, so for a symbolic link this is the link's own mode and not its target's. The mask
// keeps the permission bits plus the setuid, setgid and sticky bits: a folder made 02770 gives
// 02770. A path that does not exist gives 0, which never equals the 0700 the checks expect.
mode_t modeOf(const QString &p)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// One row of FolderByEnvironment. The path fields use "@" for the row's temporary folder and are
// expanded by substitute before the environment is set.
struct Case {
    const char *name;
    // "@" stands for the case's own folder; nullptr leaves the variable unset
    const char *lock;
    // The value for FIREBIRD_TMP before the call, with the same "@" and nullptr rules as lock.
    const char *tmp;
    // XDG_RUNTIME_DIR. A relative value such as "run" is kept as written, because substitute only
    // replaces "@".
    const char *runtime;
    const char *cache;
    const char *home;
    // Runs after @/run and @/tmp exist and before any variable is set, so it can shape the folders
    // the call will meet. ASSERT inside it returns only from the lambda.
    std::function<void(const QString &d)> prepare;
    // Compared, after "@" expansion, with LockFolder::privateFolder. The empty string means the
    // call keeps the folder FIREBIRD_LOCK names and sets no private one.
    const char *expected;         // folder set, "" for none
    const char *tmpAfter;         // FIREBIRD_TMP afterwards
    // When true, the exact name is not known in advance. The check then only requires that
    // privateFolder starts with the expanded `expected` followed by '-', and that FIREBIRD_TMP
    // equals whatever folder was made.
    bool freshWithPrefix = false; // a fresh folder whose name starts with `expected` + "-"
};

// Builds a configuration as if the engine's file had been read from the system path. With read =
// false it stands for a file that could not be read, and a null serverMode stands for a file with
// no ServerMode line.
EngineConfig engineConfig(const QString &serverMode, bool read = true)
{
    EngineConfig c;
    c.read = read;
    c.serverMode = serverMode;
    c.file = QStringLiteral("/etc/firebird/3.0/firebird.conf");
    return c;
}

// The mode that ExclusiveModes treats as exclusive. The tests that expect a private folder pass
// this mode.
const EngineConfig kSuper = engineConfig(QStringLiteral("Super"));

// nullptr becomes a null QString, which Environment::set turns into an unset variable. "" becomes
// an empty non-null string. Every '@' is replaced by d, so with d = "/tmp/x" the value
// "@/run/vazerav-firebird" becomes "/tmp/x/run/vazerav-firebird".
QString substitute(const char *s, const QString &d) { return s ? QString::fromUtf8(s).replace(u'@', d) : QString(); }

} // namespace

// For the exclusive mode, each row builds its folders in a fresh temporary folder, sets the
// engine's and the XDG variables, calls prepareLockFolder and checks three things: the folder
// chosen, what FIREBIRD_LOCK and FIREBIRD_TMP hold afterwards, and that any folder chosen is a
// real 0700 folder.
TEST(LockFolder, FolderByEnvironment)
{
    // The effective uid goes into the expected name of the last-resort folder under TMPDIR, so two
    // users never expect the same name there.
    const QString uid = QString::number(::geteuid());
    // The fallback expected under TMPDIR, which the loop always points at @/tmp. For uid 1000 it
    // reads "@/tmp/vazerav-firebird-1000".
    const std::string tmpUid = "@/tmp/vazerav-firebird-" + uid.toStdString();
    // The program's own private-folder prefix under @/tmp, minus its last character. The
    // freshWithPrefix check appends u'-' after this text.
    const std::string ownFolder = "@/tmp/" + platform::privateFolderPrefix().chopped(1).toStdString();
    // Rows whose FIREBIRD_LOCK gives way expect the runtime folder first, then the cache folder
    // (XDG_CACHE_HOME, or HOME's .cache), then the per-user name under TMPDIR, and finally a fresh
    // folder of the program's own when that name is taken.
    const Case cases[] = {
        {"a folder of the user's own named by the environment is kept, FIREBIRD_TMP untouched", "@/dada", nullptr, "@/run",
         nullptr, "@/home",
         [](const QString &d) {
             // mkdir honours the umask, so chmod sets the exact 0700 that makes the folder the
             // user's alone.
             QDir().mkdir(d + QStringLiteral("/dada"));
             ::chmod(QFile::encodeName(d + QStringLiteral("/dada")).constData(), 0700);
         },
         "", nullptr},
        // the engine needs no shared folder in this mode: one that others may change gives way
        {"a folder named by the environment that does not exist: the private one", "@/falta", nullptr, "@/run", nullptr,
         "@/home", nullptr, "@/run/vazerav-firebird", "@/run/vazerav-firebird"},
        {"a folder anyone may add entries to, sticky: the private one, FIREBIRD_TMP that named it too", "@/aberta",
         "@/aberta", "@/run", nullptr, "@/home",
         [](const QString &d) {
             // 01777 lets anyone add entries, with the sticky bit set. The row still expects the
             // private folder, and FIREBIRD_TMP, which named the same folder, is replaced along
             // with it.
             QDir().mkdir(d + QStringLiteral("/aberta"));
             ::chmod(QFile::encodeName(d + QStringLiteral("/aberta")).constData(), 01777);
         },
         "@/run/vazerav-firebird", "@/run/vazerav-firebird"},
        {"FIREBIRD_TMP naming another folder stays", "@/aberta", "@/temporarios", "@/run", nullptr, "@/home",
         [](const QString &d) {
             // The same open folder as the row before, but FIREBIRD_TMP names a different folder.
             // Only FIREBIRD_LOCK is replaced; FIREBIRD_TMP is expected to stay as @/temporarios.
             QDir().mkdir(d + QStringLiteral("/aberta"));
             ::chmod(QFile::encodeName(d + QStringLiteral("/aberta")).constData(), 01777);
         },
         "@/run/vazerav-firebird", "@/temporarios"},
        {"a link to a folder of the user's own: the private one", "@/elo", nullptr, "@/run", nullptr, "@/home",
         [](const QString &d) {
             // A 0700 folder of the user's own, but reached only through the link made next. The
             // row expects the private folder, so a link is refused even when its target would
             // pass.
             QDir().mkdir(d + QStringLiteral("/dada"));
             ::chmod(QFile::encodeName(d + QStringLiteral("/dada")).constData(), 0700);
             // QFile::link(target, linkName): @/elo points at @/dada.
             QFile::link(d + QStringLiteral("/dada"), d + QStringLiteral("/elo"));
         },
         "@/run/vazerav-firebird", "@/run/vazerav-firebird"},
        {"a folder of the user's own under one anyone may write, not sticky: the private one", "@/pai/dada", nullptr,
         "@/run", nullptr, "@/home",
         [](const QString &d) {
             // mkpath makes @/pai and @/pai/dada in one call. The parent is opened to 0777 (not
             // sticky) only after the child is narrowed, so the child is private while anyone may
             // rename or replace it through its parent.
             QDir().mkpath(d + QStringLiteral("/pai/dada"));
             ::chmod(QFile::encodeName(d + QStringLiteral("/pai/dada")).constData(), 0700);
             ::chmod(QFile::encodeName(d + QStringLiteral("/pai")).constData(), 0777);
         },
         "@/run/vazerav-firebird", "@/run/vazerav-firebird"},
        {"the runtime folder", nullptr, nullptr, "@/run", nullptr, "@/home", nullptr, "@/run/vazerav-firebird",
         "@/run/vazerav-firebird"},
        {"FIREBIRD_TMP already set is kept", nullptr, "@/temporarios", "@/run", nullptr, "@/home", nullptr,
         "@/run/vazerav-firebird", "@/temporarios"},
        {"an empty FIREBIRD_LOCK counts as unset", "", nullptr, "@/run", nullptr, "@/home", nullptr,
         "@/run/vazerav-firebird", "@/run/vazerav-firebird"},
        {"a folder made before with a wider mode is narrowed", nullptr, nullptr, "@/run", nullptr, "@/home",
         [](const QString &d) {
             // A folder already in the expected place, left 0777. The common check below requires
             // 0700 afterwards, so the call narrows an existing folder instead of refusing it.
             QDir().mkpath(d + QStringLiteral("/run/vazerav-firebird"));
             ::chmod(QFile::encodeName(d + QStringLiteral("/run/vazerav-firebird")).constData(), 0777);
         },
         "@/run/vazerav-firebird", "@/run/vazerav-firebird"},
        {"a symbolic link in its place is never followed: the cache folder", nullptr, nullptr, "@/run", nullptr, "@/home",
         [](const QString &d) {
             // A folder of 0755 that the symbolic link below points at. The end of the loop checks
             // it still has 0755, so the call never changed the mode through the link.
             QDir().mkpath(d + QStringLiteral("/alheia"));
             ::chmod(QFile::encodeName(d + QStringLiteral("/alheia")).constData(), 0755);
             // The link takes the runtime folder's expected name. The row expects the cache folder
             // under HOME, so the call neither follows nor replaces the link.
             QFile::link(d + QStringLiteral("/alheia"), d + QStringLiteral("/run/vazerav-firebird"));
         },
         "@/home/.cache/vazerav-firebird", "@/home/.cache/vazerav-firebird"},
        {"a runtime folder that is a file: the cache folder", nullptr, nullptr, "@/arquivo", nullptr, "@/home",
         [](const QString &d) {
             // XDG_RUNTIME_DIR will name this plain file, so the runtime choice fails and the
             // cache folder is expected.
             QFile f(d + QStringLiteral("/arquivo"));
             // If the open fails, ASSERT_TRUE returns from this lambda only, and the row then runs
             // without the file.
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
             // The exact name the earlier row expects under TMPDIR, expanded for this row's
             // folder.
             const QString taken = QString::fromStdString(tmpUid).replace(u'@', d);
             QDir().mkpath(taken);
             // Root can hand the folder to uid 65534, so its owner differs from the user. A
             // non-root user cannot chown, so the folder is replaced by a link, which is equally
             // not the user's own. Either way the call must move on to a fresh folder.
             if (::geteuid() == 0)
                 ASSERT_EQ(::chown(QFile::encodeName(taken).constData(), 65534, 65534), 0);
             else // not ours either way: a link in its place
                 ASSERT_TRUE(QDir(taken).removeRecursively() && QFile::link(d, taken));
         },
         ownFolder.c_str(), ownFolder.c_str(), true},
    };
    // Each row gets its own temporary folder and Environment object, so one row's folders and
    // variables are never seen by the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // TempDir provides the row's folder, d. Every path the row uses lives under it.
        testsupport::TempDir dir;
        const QString d = dir.path();
        // @/run and @/tmp exist for every row before prepare runs. Rows that point XDG_RUNTIME_DIR
        // elsewhere, or leave it unset, simply ignore @/run.
        QDir().mkpath(d + QStringLiteral("/run"));
        QDir().mkpath(d + QStringLiteral("/tmp"));
        if (c.prepare)
            c.prepare(d);
        // Constructed after prepare and before the sets, so it records the test process's own
        // values and puts them back when the iteration ends.
        Environment env;
        Environment::set("FIREBIRD_LOCK", substitute(c.lock, d));
        Environment::set("FIREBIRD_TMP", substitute(c.tmp, d));
        Environment::set("XDG_RUNTIME_DIR", substitute(c.runtime, d));
        Environment::set("XDG_CACHE_HOME", substitute(c.cache, d));
        Environment::set("HOME", substitute(c.home, d));
        // TMPDIR always points inside the row's folder, so the last-resort folder is never made in
        // the machine's real temporary folder.
        Environment::set("TMPDIR", d + QStringLiteral("/tmp"));

        // Runs with the exclusive mode, the only mode in which a private folder can be chosen.
        const LockFolder r = prepareLockFolder(kSuper);
        const QString folder = r.privateFolder;
        // For a fresh folder the name is checked only by its start, and FIREBIRD_TMP must have
        // been moved to that same folder.
        if (c.freshWithPrefix) {
            EXPECT_TRUE(folder.startsWith(substitute(c.expected, d) + u'-')) << folder.toStdString();
            EXPECT_EQ(qEnvironmentVariable("FIREBIRD_TMP"), folder);
        } else {
            EXPECT_EQ(folder, substitute(c.expected, d));
            EXPECT_EQ(qEnvironmentVariable("FIREBIRD_TMP"), substitute(c.tmpAfter, d));
        }
        // No private folder was chosen, so FIREBIRD_LOCK must still hold exactly what the row set.
        if (folder.isEmpty()) {
            EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), substitute(c.lock, d));
        } else {
            // Any folder chosen is exported as FIREBIRD_LOCK. It must be a real folder, not a
            // link, with exactly 0700 once the setuid, setgid and sticky bits are counted.
            EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), folder);
            EXPECT_TRUE(QFileInfo(folder).isDir());
            EXPECT_FALSE(QFileInfo(folder).isSymLink());
            EXPECT_EQ(modeOf(folder), mode_t(0700));
        }
        // a cache folder made for the lock folder is the user's alone, as the XDG rules say
        if (folder.endsWith(QStringLiteral("/home/.cache/vazerav-firebird")))
            EXPECT_EQ(modeOf(d + QStringLiteral("/home/.cache")), mode_t(0700));
        // whatever a symbolic link pointed at is left as it was
        if (QFileInfo::exists(d + QStringLiteral("/alheia"))) {
            // Only the symbolic-link row creates @/alheia. Its mode is unchanged, so the call did
            // not chmod through the link.
            EXPECT_EQ(modeOf(d + QStringLiteral("/alheia")), mode_t(0755));
        }
    }
}

// makePrivateFolder makes a single level. It succeeds both when it creates the folder and when a
// 0700 folder already exists. It fails for a missing parent, for a plain file, and for a link,
// even one pointing at a private folder.
TEST(LockFolder, PrivateFolderRefusesWhatItCannotMakePrivate)
{
    testsupport::TempDir dir;
    const QString d = dir.path();
    // The folder does not exist yet. It is made, and the next line checks it ends up 0700 whatever
    // the umask.
    EXPECT_TRUE(makePrivateFolder(d + QStringLiteral("/nova")));
    EXPECT_EQ(modeOf(d + QStringLiteral("/nova")), mode_t(0700));
    // A second call finds the 0700 folder made above and reports success instead of failing
    // because it exists.
    EXPECT_TRUE(makePrivateFolder(d + QStringLiteral("/nova"))); // again: the same folder
    // one level only
    EXPECT_FALSE(makePrivateFolder(d + QStringLiteral("/falta/nova")));
    // An empty file, closed before the call, so the name exists as something other than a folder.
    QFile f(d + QStringLiteral("/arquivo"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(makePrivateFolder(d + QStringLiteral("/arquivo")));
    // A link to the private folder made above. It is still refused, so the test shows a link is
    // refused for being a link.
    QFile::link(d + QStringLiteral("/nova"), d + QStringLiteral("/elo"));
    EXPECT_FALSE(makePrivateFolder(d + QStringLiteral("/elo")));
}

// exclusiveMode decides from serverMode alone when the file was read. "super" passing shows the
// match ignores case. A missing ServerMode line counts as exclusive, like the engine's default. An
// unknown mode, or a file that could not be read, counts as shared.
TEST(LockFolder, ExclusiveModes)
{
    // Each row pairs a configuration with the answer exclusiveMode must give.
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
        // The trace shows the mode and marks the unread row, whose null mode would otherwise print
        // as an empty string.
        SCOPED_TRACE(c.c.serverMode.toStdString() + (c.c.read ? "" : " (unread)"));
        EXPECT_EQ(exclusiveMode(c.c), c.exclusive);
    }
}

// Classic and SuperClassic: never a private folder (two processes would write one file unaware
// of each other), and nothing set.
TEST(LockFolder, SharedModesSetNothing)
{
    // Each shared mode runs in its own temporary folder and environment.
    for (const char *serverMode : {"Classic", "SuperClassic"}) {
        SCOPED_TRACE(serverMode);
        testsupport::TempDir dir;
        Environment env;
        // Both variables start unset, so the checks below show that prepareLockFolder set neither
        // of them.
        Environment::set("FIREBIRD_LOCK", QString());
        Environment::set("FIREBIRD_TMP", QString());
        // The runtime folder is an empty temporary folder. If any folder were made there, the
        // isEmpty check below would catch it.
        Environment::set("XDG_RUNTIME_DIR", dir.path());
        // The mode is taken from the literal and is never exclusive, so no private folder may be
        // returned.
        const LockFolder r = prepareLockFolder(engineConfig(QString::fromLatin1(serverMode)));
        EXPECT_TRUE(r.privateFolder.isEmpty());
        EXPECT_FALSE(qEnvironmentVariableIsSet("FIREBIRD_LOCK"));
        EXPECT_FALSE(qEnvironmentVariableIsSet("FIREBIRD_TMP"));
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
        // With FIREBIRD_LOCK unset, engineLockFolder reports the engine's own /tmp/firebird.
        EXPECT_EQ(engineLockFolder(), QStringLiteral("/tmp/firebird"));
    }
}

namespace {

// The accounts the shared folder's cases know, in a user database of their own, so that the
// machine's (a user of it in the firebird group, say) never change an answer: root, daemon,
// nobody and firebird, each with a group of the same name (nobody's is nogroup).
struct Account {
    // The uid and gid of one of the accounts accountFiles writes. The values match the lines of
    // its passwd text.
    uid_t uid;
    gid_t gid;
};
// The passwd and group files of those accounts in `folder`, with these member lists for nogroup
// and firebird; every user may read them
std::pair<QByteArray, QByteArray> accountFiles(const QString &folder, const char *nogroupMembers,
                                               const char *firebirdMembers)
{
    // Writes one file and returns its encoded path, or an empty QByteArray when the open or the
    // write fails. Mode 0644 lets the checks run as nobody read the file.
    const auto write = [&folder](const char *name, const QByteArray &content) {
        QFile f(folder + u'/' + QLatin1String(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            return QByteArray();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        return QFile::encodeName(f.fileName());
    };
    // Four accounts: root 0, daemon 1, firebird 2002 and nobody 65534. The tests' uid and gid
    // constants match these lines.
    const QByteArray passwd = "root:x:0:0:root:/root:/bin/sh\n"
                              "daemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n"
                              "firebird:x:2002:2002:Firebird:/var/lib/firebird:/usr/sbin/nologin\n"
                              "nobody:x:65534:65534:nobody:/nonexistent:/usr/sbin/nologin\n";
    // The member lists are inserted verbatim, so an empty string gives a group with no listed
    // members. firebirdMembers = "nobody,daemon" yields the line "firebird:x:2002:nobody,daemon".
    // Primary groups come only from the passwd lines.
    const QByteArray group = "root:x:0:\ndaemon:x:1:\nfirebird:x:2002:" + QByteArray(firebirdMembers)
                             + "\nnogroup:x:65534:" + QByteArray(nogroupMembers) + '\n';
    // The passwd path comes first and the group path second. The tests' structured bindings,
    // [passwdFile, groupFile], rely on that order.
    return {write("passwd_teste", passwd), write("group_teste", group)};
}

// Reads only the three lowest bits, so callers shift the mode first. For mode 0750, bits >> 6
// gives "rwx", >> 3 gives "r-x", and the mode itself gives "---".
QByteArray rwx(int bits) { return QByteArray(bits & 4 ? "r" : "-") + (bits & 2 ? "w" : "-") + (bits & 1 ? "x" : "-"); }

// Adds `entries` ("u:1:rwx,g:1:rwx") to the access list of `type` of a path, beside
// the entries its mode gives, the mask made to cover them (as setfacl -m does)
::testing::AssertionResult addAccessList(const QString &path, acl_type_t type, const char *entries)
{
    // stat follows links, so the base entries come from the target's mode.
    struct stat st {};
    const QByteArray p = QFile::encodeName(path);
    if (::stat(p.constData(), &st) != 0)
        return ::testing::AssertionFailure() << "stat " << p.constData();
    // The base entries come from the mode, followed by the caller's entries. For mode 0700 and
    // "u:1:rwx" the text is "u::rwx,g::---,o::---,u:1:rwx".
    const QByteArray text =
        "u::" + rwx(st.st_mode >> 6) + ",g::" + rwx(st.st_mode >> 3) + ",o::" + rwx(st.st_mode) + ',' + entries;
    // Returns null for a text it cannot parse, for example a malformed entry in `entries`.
    acl_t acl = ::acl_from_text(text.constData());
    if (!acl)
        return ::testing::AssertionFailure() << "acl_from_text " << text.constData();
    // A list with named entries needs a mask. acl_calc_mask makes it the union of the group-class
    // entries, which is what the mode's group bits then show. For a 0755 folder given "u:1:rwx",
    // the mask becomes rwx and the mode reads 0775, the "modo 0775" one refusal row expects.
    const bool ok = ::acl_calc_mask(&acl) == 0 && ::acl_set_file(p.constData(), type, acl) == 0;
    // errno is taken before acl_free, which could overwrite it, so the message names the failure
    // of the set call.
    const int error = errno;
    ::acl_free(acl);
    if (!ok)
        return ::testing::AssertionFailure() << "acl_set_file " << p.constData() << ": " << ::strerror(error);
    return ::testing::AssertionSuccess();
}

// Runs `check` in a child process that sees each file of `files` (a system path and what it
// holds) in place of the system's, through a mount namespace of its own; nullopt where no
// namespace can be made (no privilege for it). The contents are written in `scratch`.
std::optional<QString> withSystemFiles(const QString &scratch, const std::vector<std::pair<QByteArray, QByteArray>> &files,
                                       const std::function<QString()> &check)
{
    // Each content is written to scratch/sistema_N, where N is its index. sources[i] is then
    // bind-mounted over files[i].first.
    std::vector<QByteArray> sources;
    for (const auto &[target, content] : files) {
        QFile f(scratch + QStringLiteral("/sistema_") + QString::number(sources.size()));
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            return QStringLiteral("could not write ") + f.fileName();
        f.close();
        // 0644 lets a check that switches to another user still read the file mounted in place of
        // the system's.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        sources.push_back(QFile::encodeName(f.fileName()));
    }
    // O_CLOEXEC keeps the pipe from leaking into anything the check runs.
    int fd[2];
    if (::pipe2(fd, O_CLOEXEC) != 0)
        return QStringLiteral("pipe");
    // The check runs in a child, so the bind mounts and any change of the effective user inside it
    // never reach the test process.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fd[0]);
        // The child gets a mount namespace of its own, and all mounts are made private recursively
        // so its bind mounts do not propagate back. Exit code 77 means no namespace could be made,
        // which the parent turns into nullopt.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(77);
        // Each source file is bind-mounted over its system path. A single failure also exits with
        // 77.
        for (size_t i = 0; i < files.size(); ++i)
            if (::mount(sources[i].constData(), files[i].first.constData(), nullptr, MS_BIND, nullptr) != 0)
                ::_exit(77);
        // The check's answer is its text, sent back through the pipe as UTF-8.
        const QByteArray r = check().toUtf8();
        // The write may be partial, so the loop resumes at the offset reached. A failed write
        // exits with code 1, which the parent reports as a failed child.
        for (qsizetype written = 0; written < r.size();) {
            const ssize_t n = ::write(fd[1], r.constData() + written, size_t(r.size() - written));
            if (n <= 0)
                ::_exit(1);
            written += n;
        }
        ::_exit(0);
    }
    ::close(fd[1]);
    // fork failed. The write end was already closed above, and closing the read end here releases
    // the pipe.
    if (pid < 0) {
        ::close(fd[0]);
        return QStringLiteral("fork");
    }
    QByteArray answer;
    // A single 60-second budget covers the whole answer, not each read.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        // The time left, in milliseconds, recomputed before each poll.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        // Waits for data or end of file on the read end.
        pollfd p{fd[0], POLLIN, 0};
        // On timeout or a poll error the child is killed. waitpid then sees a signal instead of an
        // exit, and the call returns "the child process failed".
        if (left <= 0 || ::poll(&p, 1, int(left)) <= 0) {
            ::kill(pid, SIGKILL);
            break;
        }
        char buf[4096];
        // read returns 0 once the child has exited and its write end is closed. That ends the
        // answer.
        const ssize_t n = ::read(fd[0], buf, sizeof buf);
        if (n <= 0)
            break;
        answer.append(buf, n);
    }
    ::close(fd[0]);
    int status = 0;
    // Retries only when a signal interrupts the wait.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // 77 is the child's code for "no namespace", so the row can be skipped instead of failed.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        return std::nullopt;
    // Any other non-zero exit, or death by a signal, is an error. The returned text then fails the
    // row's expectations.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("the child process failed");
    return QString::fromUtf8(answer);
}

} // namespace

// The shared folder's rule, for a local database: the folder exists, is no link, only the
// database's writers (or root and the engine's user) may change it, by its mode, its access
// list or a folder on its path, and every writer of the database may use it; else a refusal
// naming the folder, its owner and mode and the way out, before the engine is touched. Each row
// sees a user database of its own (accountFiles: nobody in group nogroup, daemon in group daemon,
// firebird, and the members the row lists), never the machine's; rows on the kernel's links
// setting see a setting of their own, in a mount namespace.
TEST(LockFolder, SharedFolderOnlyTheDatabasesUsersMayChange)
{
    // Every row hands folders and files to other owners with lchown, which needs root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the cases hand folders and files to other users";
    // These accounts match the lines accountFiles writes: nobody 65534, daemon 1, firebird 2002.
    const Account nobody{65534, 65534}, daemon{1, 1}, firebird{2002, 2002};
    const gid_t nogroup = 65534, gDaemon = 1, gFirebird = 2002;
    // An owner, group and mode that give applies with lchown and then chmod.
    struct Owner {
        uid_t uid;
        gid_t gid;
        mode_t mode;
    };
    // Made: @/travas, or @/pai/travas under `parent`; Relative: the same by the name "travas" from
    // its folder; Link: @/travas a link to @/alvo; ThroughLink: @/pai/atalho/travas, @/pai/atalho a
    // link to @/real (root's, 0755)
    enum Kind { Made, Missing, Link, File, ThroughLink, Relative };
    // One row: which user asks, how the lock folder is made, the database's owner and mode,
    // optional access lists, group lists and the kernel's link setting, and the texts a refusal
    // must hold.
    struct Case {
        const char *name;
        // When true, the check runs as nobody with the row's primary and supplementary groups.
        bool asNobody; // else as root
        Kind folder;
        Owner lockDir;
        Owner database;
        // Texts the refusal must contain, with "@" standing for the row's folder. When the list is
        // empty, lockFolderRefusal must return an empty string.
        std::vector<QString> refusal; // texts the refusal holds ("@" the case's folder); empty: accepted
        // When set, @/pai is made and given this owner and mode last. The lock folder goes under
        // it for every kind except ThroughLink.
        std::optional<Owner> parent = std::nullopt;
        // access list entries as setfacl writes them, added to the mode's
        const char *lockAcl = nullptr;
        const char *lockDefaultAcl = nullptr;
        const char *databaseAcl = nullptr;
        const char *parentAcl = nullptr;
        const char *firebirdMembers = "";        // the group file's lists for the firebird group
        const char *nogroupMembers = "";         // and nogroup
        // When set, the row runs in a child where this text is bind-mounted over
        // /proc/sys/fs/protected_symlinks.
        const char *protectedSymlinks = nullptr; // the kernel's setting as the check reads it
        std::vector<gid_t> groups = {};          // nobody's supplementary groups
        std::optional<gid_t> primary = {};       // nobody's group, nogroup when not given
    };
    // Common texts that several rows share.
    const QString onlyItsUsers = QStringLiteral("só os usuários dessa base de dados possam alterar");
    // Ends the refusal of the row with a world-writable, non-sticky parent.
    const QString swap = QStringLiteral("Quem altera o caminho pode trocar a pasta de travas por outra.");
    // Rows group by theme: ownership and mode, the firebird group, access lists, folders open to
    // others, and the folders on the lock folder's path.
    const Case cases[] = {
        {"a folder of root and the database's group, 2770",
         true,
         Made,
         {0, nogroup, 02770},
         {nobody.uid, nogroup, 0660},
         {}},
        {"the engine's user and group, 0770, on root's database",
         false,
         Made,
         {firebird.uid, gFirebird, 0770},
         {0, 0, 0660},
         {}},
        {"the user's own 0700 folder while nobody else may write the database",
         true,
         Made,
         {nobody.uid, nogroup, 0700},
         {nobody.uid, nogroup, 0640},
         {}},
        {"missing: never made in this user's name",
         true,
         Missing,
         {0, 0, 0},
         {nobody.uid, nogroup, 0660},
         {QStringLiteral("Pasta de travas: @/travas (indicada na variável de ambiente FIREBIRD_LOCK)"),
          QStringLiteral("a pasta de travas não existe")}},
        {"a symbolic link to a good folder",
         true,
         Link,
         {0, nogroup, 02770},
         {nobody.uid, nogroup, 0660},
         {QStringLiteral("é um link simbólico (para @/alvo)")}},
        {"a file",
         true,
         File,
         {nobody.uid, nogroup, 0600},
         {nobody.uid, nogroup, 0660},
         {QStringLiteral("não é uma pasta")}},
        {"a folder this user cannot use",
         true,
         Made,
         {0, 0, 0700},
         {nobody.uid, nogroup, 0660},
         {QStringLiteral("Dono: root, grupo root, modo 0700"), QStringLiteral("não pode ler e gravar")}},
        {"a folder this user cannot look at: the reason in Portuguese",
         true,
         Made,
         {0, nogroup, 02770},
         {nobody.uid, nogroup, 0660},
         {QStringLiteral("não pode consultar a pasta de travas (o usuário não tem permissão de acesso à pasta ou ao "
                         "arquivo)")},
         Owner{0, 0, 0700}},
        {"a colleague's 0777 folder",
         true,
         Made,
         {daemon.uid, gDaemon, 0777},
         {nobody.uid, nogroup, 0660},
         {QStringLiteral("Dono: daemon, grupo daemon, modo 0777"), QStringLiteral("pertence a outro usuário (daemon)")}},
        {"the user's own 0700 folder, the database writable by its group",
         true,
         Made,
         {nobody.uid, nogroup, 0700},
         {nobody.uid, gDaemon, 0660},
         {QStringLiteral("modo 0700"), QStringLiteral("outros usuários também podem gravar a base de dados")}},
        {"root's folder that anyone may write",
         true,
         Made,
         {0, nogroup, 01777},
         {nobody.uid, nogroup, 0660},
         {QStringLiteral("modo 1777"), QStringLiteral("qualquer usuário pode alterar a pasta")}},
        {"a group that may change the folder and not write the database",
         false,
         Made,
         {0, gDaemon, 02770},
         {nobody.uid, nogroup, 0660},
         {QStringLiteral("o grupo daemon pode alterar a pasta de travas")}},
        {"a writer of the database who cannot use the folder",
         true,
         Made,
         {0, nogroup, 02770},
         {daemon.uid, nogroup, 0660},
         {QStringLiteral("daemon pode gravar a base de dados e não pode usar")}},
        {"the engine's folder, the database's writers outside its group",
         false,
         Made,
         {firebird.uid, gFirebird, 0770},
         {nobody.uid, nogroup, 0660},
         {QStringLiteral("pode gravar a base de dados e não pode usar a pasta de travas")}},

        // the firebird group counts as any other: each member must be a writer of the database
        {.name = "the engine's folder, its group holding only the database's writers",
         .asNobody = true,
         .folder = Made,
         .lockDir = {firebird.uid, gFirebird, 0770},
         .database = {nobody.uid, nogroup, 0640},
         .refusal = {},
         .firebirdMembers = "nobody",
         .groups = {gFirebird}},
        {.name = "the engine's folder, its group holding a colleague who may not write the database",
         .asNobody = true,
         .folder = Made,
         .lockDir = {firebird.uid, gFirebird, 0770},
         .database = {nobody.uid, nogroup, 0640},
         .refusal = {QStringLiteral("Dono: firebird, grupo firebird, modo 0770"),
                     QStringLiteral("o grupo firebird pode alterar a pasta de travas, e daemon, desse grupo, não pode "
                                    "gravar a base de dados")},
         .firebirdMembers = "nobody,daemon",
         .groups = {gFirebird}},
        {.name = "root's folder of the firebird group, a colleague in it",
         .asNobody = true,
         .folder = Made,
         .lockDir = {0, gFirebird, 02770},
         .database = {nobody.uid, nogroup, 0640},
         .refusal = {QStringLiteral("o grupo firebird pode alterar a pasta de travas, e daemon")},
         .firebirdMembers = "daemon,nobody",
         .groups = {gFirebird}},

        // the engine gives the lock files a member of the firebird group makes or opens to that
        // group: in a folder of another group they would leave the database's other users out
        {.name = "a user in the firebird group, the folder of root and the database's group",
         .asNobody = true,
         .folder = Made,
         .lockDir = {0, nogroup, 02770},
         .database = {nobody.uid, nogroup, 0660},
         .refusal = {QStringLiteral("este usuário é do grupo firebird, e a pasta de travas é do grupo nogroup"),
                     QStringLiteral("os usuários da base de dados que não são do grupo firebird não poderiam mais "
                                    "abri-los"),
                     QStringLiteral("retire este usuário do grupo firebird ou que adote o outro caminho abaixo, o da "
                                    "pasta /tmp/firebird do grupo firebird")},
         .firebirdMembers = "nobody",
         .nogroupMembers = "daemon",
         .groups = {gFirebird}},
        {.name = "a user whose own group is firebird, the folder of root and the database's group",
         .asNobody = true,
         .folder = Made,
         .lockDir = {0, nogroup, 02770},
         .database = {nobody.uid, nogroup, 0660},
         .refusal = {QStringLiteral("este usuário é do grupo firebird, e a pasta de travas é do grupo nogroup")},
         .nogroupMembers = "daemon,nobody",
         .groups = {nogroup},
         .primary = gFirebird},
        {.name = "a user in the firebird group, alone with the database, in a folder of another group",
         .asNobody = true,
         .folder = Made,
         .lockDir = {0, nogroup, 02770},
         .database = {nobody.uid, nogroup, 0640},
         .refusal = {},
         .firebirdMembers = "nobody",
         .groups = {gFirebird}},

        // access lists: a named entry with write makes a writer of the database, or one who may
        // change the folder
        {.name = "the user's own folder, its inherited access list letting a colleague write",
         .asNobody = true,
         .folder = Made,
         .lockDir = {nobody.uid, 0, 0755},
         .database = {nobody.uid, nogroup, 0640},
         .refusal = {QStringLiteral("modo 0775"),
                     QStringLiteral("a lista de acesso (ACL) da pasta de travas deixa daemon alterá-la, e daemon não "
                                    "pode gravar a base de dados")},
         .lockAcl = "u:1:rwx",
         .lockDefaultAcl = "u:1:rwx"},
        {.name = "the user's own folder, a default access list giving a colleague the lock files",
         .asNobody = true,
         .folder = Made,
         .lockDir = {nobody.uid, nogroup, 0700},
         .database = {nobody.uid, nogroup, 0640},
         .refusal = {QStringLiteral("a lista de acesso padrão (ACL default) da pasta de travas deixa daemon alterar os "
                                    "arquivos de travas criados nela")},
         .lockDefaultAcl = "u:1:rw"},
        {.name = "a folder of the database's group whose access list lets another group write",
         .asNobody = true,
         .folder = Made,
         .lockDir = {0, nogroup, 02770},
         .database = {nobody.uid, nogroup, 0660},
         .refusal = {QStringLiteral("a lista de acesso (ACL) da pasta de travas deixa o grupo daemon alterá-la, e "
                                    "daemon, desse grupo, não pode gravar a base de dados")},
         .lockAcl = "g:1:rwx"},
        {.name = "the user's own folder, the database's access list letting a colleague write it",
         .asNobody = true,
         .folder = Made,
         .lockDir = {nobody.uid, nogroup, 0700},
         .database = {nobody.uid, 0, 0640},
         .refusal = {QStringLiteral("outros usuários também podem gravar a base de dados")},
         .databaseAcl = "u:1:rw"},
        {.name = "a colleague the database's access list lets write, the folder's lets in",
         .asNobody = true,
         .folder = Made,
         .lockDir = {0, nogroup, 02770},
         .database = {nobody.uid, nogroup, 0660},
         .refusal = {},
         .lockAcl = "u:1:rwx",
         .databaseAcl = "u:1:rw"},
        {.name = "a colleague the database's access list lets write, kept out of the folder",
         .asNobody = true,
         .folder = Made,
         .lockDir = {0, nogroup, 02770},
         .database = {nobody.uid, nogroup, 0660},
         .refusal = {QStringLiteral("daemon pode gravar a base de dados e não pode usar")},
         .databaseAcl = "u:1:rw"},

        // a folder open to others: only with the sticky bit, everyone a writer of the database and
        // no colleague's link followed there
        {"everyone may write the database, root's 0777 folder",
         true,
         Made,
         {0, 0, 0777},
         {nobody.uid, nogroup, 0666},
         {QStringLiteral("modo 0777"), QStringLiteral("e ela não tem o sticky bit")}},
        {.name = "everyone may write the database and the sticky folder, links protected",
         .asNobody = true,
         .folder = Made,
         .lockDir = {0, 0, 01777},
         .database = {nobody.uid, nogroup, 0666},
         .refusal = {},
         .protectedSymlinks = "1\n"},
        {.name = "everyone may write the database and the sticky folder, links followed",
         .asNobody = true,
         .folder = Made,
         .lockDir = {0, 0, 01777},
         .database = {nobody.uid, nogroup, 0666},
         .refusal = {QStringLiteral("modo 1777"), QStringLiteral("fs.protected_symlinks não é 1")},
         .protectedSymlinks = "0\n"},

        // the folders on its path: whoever may rename an entry there may swap the lock folder
        {.name = "under root's 0755 folder",
         .asNobody = true,
         .folder = Made,
         .lockDir = {0, nogroup, 02770},
         .database = {nobody.uid, nogroup, 0660},
         .refusal = {},
         .parent = Owner{0, 0, 0755}},
        {.name = "under a folder of this user and the database's group, all of its members writers",
         .asNobody = true,
         .folder = Made,
         .lockDir = {0, nogroup, 02770},
         .database = {nobody.uid, nogroup, 0660},
         .refusal = {},
         .parent = Owner{nobody.uid, nogroup, 0770}},
        {.name = "under a sticky folder open to all",
         .asNobody = true,
         .folder = Made,
         .lockDir = {0, nogroup, 02770},
         .database = {nobody.uid, nogroup, 0660},
         .refusal = {},
         .parent = Owner{0, 0, 01777}},
        {.name = "under a folder open to all without the sticky bit",
         .asNobody = true,
         .folder = Made,
         .lockDir = {0, nogroup, 02770},
         .database = {nobody.uid, nogroup, 0660},
         .refusal = {QStringLiteral("a pasta @/pai, no caminho da pasta de travas (dono root, grupo root, modo 0777), "
                                    "pode ser alterada por qualquer usuário e não tem o sticky bit. ")
                     + swap},
         .parent = Owner{0, 0, 0777}},
        {.name = "under a colleague's folder",
         .asNobody = true,
         .folder = Made,
         .lockDir = {0, nogroup, 02770},
         .database = {nobody.uid, nogroup, 0660},
         .refusal = {QStringLiteral("a pasta @/pai, no caminho da pasta de travas (dono daemon, grupo daemon, modo "
                                    "0755), pertence a daemon, que não pode gravar a base de dados")},
         .parent = Owner{daemon.uid, gDaemon, 0755}},
        {.name = "under a folder another group may write",
         .asNobody = true,
         .folder = Made,
         .lockDir = {0, nogroup, 02770},
         .database = {nobody.uid, nogroup, 0660},
         .refusal = {QStringLiteral("o grupo daemon pode alterá-la, e daemon, desse grupo, não pode gravar a base de "
                                    "dados")},
         .parent = Owner{0, gDaemon, 0775}},
        {.name = "under a folder whose access list lets a colleague write",
         .asNobody = true,
         .folder = Made,
         .lockDir = {0, nogroup, 02770},
         .database = {nobody.uid, nogroup, 0660},
         .refusal = {QStringLiteral("a pasta @/pai, no caminho"),
                     QStringLiteral("a lista de acesso (ACL) dela deixa daemon alterá-la")},
         .parent = Owner{0, 0, 0755},
         .parentAcl = "u:1:rwx"},
        {.name = "through a link in a folder open to all",
         .asNobody = true,
         .folder = ThroughLink,
         .lockDir = {0, nogroup, 02770},
         .database = {nobody.uid, nogroup, 0660},
         .refusal = {QStringLiteral("a pasta @/pai, no caminho da pasta de travas (dono root, grupo root, modo 0777)")},
         .parent = Owner{0, 0, 0777}},
        {.name = "by a relative name, under a colleague's folder",
         .asNobody = true,
         .folder = Relative,
         .lockDir = {0, nogroup, 02770},
         .database = {nobody.uid, nogroup, 0660},
         .refusal = {QStringLiteral("Pasta de travas: @/pai/travas (indicada na variável de ambiente FIREBIRD_LOCK)"),
                     QStringLiteral("a pasta @/pai, no caminho da pasta de travas (dono daemon, grupo daemon, modo "
                                    "0755), pertence a daemon, que não pode gravar a base de dados")},
         .parent = Owner{daemon.uid, gDaemon, 0755}},
        {.name = "by a relative name, under root's 0755 folder",
         .asNobody = true,
         .folder = Relative,
         .lockDir = {0, nogroup, 02770},
         .database = {nobody.uid, nogroup, 0660},
         .refusal = {},
         .parent = Owner{0, 0, 0755}},
        {.name = "through a colleague's link in a sticky folder",
         .asNobody = true,
         .folder = ThroughLink,
         .lockDir = {0, nogroup, 02770},
         .database = {nobody.uid, nogroup, 0660},
         .refusal = {QStringLiteral("o link simbólico @/pai/atalho, no caminho da pasta de travas (dono daemon), "
                                    "pertence a daemon")},
         .parent = Owner{0, 0, 01777}},
    };
    // Every row runs once in each shared mode. The expectations are the same for both, apart from
    // the ServerMode line named in the refusal.
    for (const char *serverMode : {"Classic", "SuperClassic"}) {
        const EngineConfig config = engineConfig(QString::fromLatin1(serverMode));
        for (const Case &c : cases) {
            // The trace carries the mode as well as the row, since each row appears twice.
            SCOPED_TRACE(std::string(serverMode) + ": " + c.name);
            testsupport::TempDir dir;
            const QString d = dir.path();
            // 0755 on the row's folder lets nobody reach the entries inside it.
            ASSERT_EQ(::chmod(QFile::encodeName(d).constData(), 0755), 0);
            const QString parent = d + QStringLiteral("/pai");
            // Under @/pai when a parent is given, except for ThroughLink, whose path is reassigned
            // in the switch.
            QString lockDir = (c.parent && c.folder != ThroughLink ? parent : d) + QStringLiteral("/travas");
            // The database sits directly in d, apart from the lock folder.
            const QString database = d + QStringLiteral("/BANCO.FDB");
            // lchown changes a link itself and never its target, while the chmod that follows acts
            // on the path as given. ASSERT inside the lambda returns only from the lambda.
            const auto give = [](const QString &p, const Owner &o) {
                const QByteArray n = QFile::encodeName(p);
                ASSERT_EQ(::lchown(n.constData(), o.uid, o.gid), 0);
                ASSERT_EQ(::chmod(n.constData(), o.mode), 0);
            };
            {
                // Ten bytes of content, so the database is an ordinary non-empty file.
                QFile f(database);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("0123456789");
            }
            // The owner and mode come before the access list, because addAccessList builds its
            // base entries from the mode it finds.
            give(database, c.database);
            if (c.databaseAcl) {
                ASSERT_TRUE(addAccessList(database, ACL_TYPE_ACCESS, c.databaseAcl));
            }
            // The parent is made now, while it is still root's, so the folders inside it can be
            // created. Its owner and mode are applied last, at 841.
            if (c.parent) {
                ASSERT_TRUE(QDir().mkdir(parent));
            }
            // Made and Relative build the same folder and differ only in the name FIREBIRD_LOCK
            // gets. Missing builds nothing.
            switch (c.folder) {
            case Made:
            case Relative:
                ASSERT_TRUE(QDir().mkdir(lockDir));
                give(lockDir, c.lockDir);
                break;
            case Link:
                // The target @/alvo receives the owner and mode a good folder would have. What is
                // under test is the link at lockDir.
                ASSERT_TRUE(QDir().mkdir(d + QStringLiteral("/alvo")));
                give(d + QStringLiteral("/alvo"), c.lockDir);
                ASSERT_TRUE(QFile::link(d + QStringLiteral("/alvo"), lockDir));
                break;
            case File: {
                // A plain empty file takes the lock folder's name.
                QFile f(lockDir);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.close();
                give(lockDir, c.lockDir);
                break;
            }
            case ThroughLink: {
                // @/real is made by root with the umask's mode and holds the actual folder. The
                // lock folder is reached as @/pai/atalho/travas through a link inside @/pai. Every
                // ThroughLink row gives a parent, which the dereference below depends on.
                const QString real = d + QStringLiteral("/real");
                ASSERT_TRUE(QDir().mkdir(real));
                ASSERT_TRUE(QDir().mkdir(real + QStringLiteral("/travas")));
                give(real + QStringLiteral("/travas"), c.lockDir);
                // QFile::link(target, linkName): @/pai/atalho points at @/real.
                ASSERT_TRUE(QFile::link(real, parent + QStringLiteral("/atalho")));
                // the link is the one who made it: a colleague's in a sticky folder
                ASSERT_EQ(::lchown(QFile::encodeName(parent + QStringLiteral("/atalho")).constData(),
                                   c.parent->mode & S_ISVTX ? daemon.uid : 0, 0),
                          0);
                // From here on, the access lists, FIREBIRD_LOCK and the final "folder was made"
                // check all use the path through the link.
                lockDir = parent + QStringLiteral("/atalho/travas");
                break;
            }
            case Missing:
                break;
            }
            // For Missing rows no list is given, since there is no folder to attach one to.
            if (c.lockAcl) {
                ASSERT_TRUE(addAccessList(lockDir, ACL_TYPE_ACCESS, c.lockAcl));
            }
            if (c.lockDefaultAcl) {
                ASSERT_TRUE(addAccessList(lockDir, ACL_TYPE_DEFAULT, c.lockDefaultAcl));
            }
            if (c.parent) {
                give(parent, *c.parent);
                if (c.parentAcl) {
                    ASSERT_TRUE(addAccessList(parent, ACL_TYPE_ACCESS, c.parentAcl));
                }
            }
            // Restores FIREBIRD_LOCK and the other listed variables at the end of the row.
            Environment env;
            // A Relative row gets the bare name "travas", resolved against the working folder set
            // next.
            Environment::set("FIREBIRD_LOCK", c.folder == Relative ? QStringLiteral("travas") : lockDir);
            // The test process's working folder, put back before any expectation is checked.
            const QString here = QDir::currentPath();
            ASSERT_TRUE(QDir::setCurrent(c.folder == Relative ? parent : d));
            // The user database for this row, with its member lists for nogroup and firebird.
            const auto [passwdFile, groupFile] = accountFiles(d, c.nogroupMembers, c.firebirdMembers);
            // Kept alive until the row ends, for the check to see these account files instead of
            // the machine's.
            const platform::AccountFilesForTests accounts(passwdFile, groupFile);
            // As root it calls lockFolderRefusal directly. Otherwise it calls it within
            // EffectiveUser's switch to nobody, with the row's primary group (nogroup by default)
            // and supplementary groups. A failed switch returns a non-empty text, so the row
            // cannot pass by accident.
            const auto check = [&]() -> QString {
                if (!c.asNobody)
                    return lockFolderRefusal(config, database);
                testsupport::EffectiveUser as(nobody.uid, c.primary.value_or(nogroup), c.groups);
                return as.ok() ? lockFolderRefusal(config, database) : QStringLiteral("no switch to nobody");
            };
            // System files to replace for this row. Only the kernel's link setting is ever added.
            std::vector<std::pair<QByteArray, QByteArray>> system;
            if (c.protectedSymlinks)
                system.emplace_back("/proc/sys/fs/protected_symlinks", c.protectedSymlinks);
            QString r;
            // With nothing to replace, the check runs in this process. Otherwise it runs in a
            // child with its own mount namespace.
            if (system.empty()) {
                r = check();
            } else {
                const std::optional<QString> seen = withSystemFiles(d, system, check);
                // No namespace could be made. The row is reported and skipped, and the working
                // folder is restored first because continue skips the restore below.
                if (!seen) {
                    QDir::setCurrent(here);
                    std::cout << "skipped (no mount namespace): " << c.name << '\n';
                    continue;
                }
                r = *seen;
            }
            QDir::setCurrent(here);
            // An accepted row requires an empty answer, and none of the refusal texts below are
            // checked.
            if (c.refusal.empty()) {
                EXPECT_TRUE(r.isEmpty()) << r.toStdString();
                continue;
            }
            // Each row text with '@' replaced by the row's folder. The copy keeps the row's text
            // unchanged for the next mode.
            for (const QString &t : c.refusal)
                EXPECT_TRUE(r.contains(QString(t).replace(u'@', d))) << t.toStdString() << "\n" << r.toStdString();
            // the setting, the database and the way out; never a user's personal group
            for (const QString &t :
                 {QStringLiteral("ServerMode = ") + QString::fromLatin1(serverMode), onlyItsUsers,
                  QStringLiteral("Base de dados: ") + database, QStringLiteral("d /run/vazerav-firebird 3770 root "),
                  QStringLiteral("esses usuários, e só eles, no grupo firebird"),
                  QStringLiteral("o que também lhes dá acesso às bases de dados do servidor"),
                  QStringLiteral("Ou que use ServerMode = Super no firebird.conf: nesse modo, só um programa por vez "
                                 "abre cada base de dados, e cada usuário usa uma pasta de travas só sua, mesmo com "
                                 "FIREBIRD_LOCK."),
                  QStringLiteral("O Sistema será finalizado.")})
                EXPECT_TRUE(r.contains(t)) << t.toStdString() << "\n" << r.toStdString();
            // No refusal names daemon's personal group in the "grupo daemon)" form.
            EXPECT_FALSE(r.contains(QStringLiteral("grupo daemon)"))) << r.toStdString();
            // For a Missing row the folder must still not exist, so the check never creates it.
            EXPECT_FALSE(QFileInfo::exists(lockDir) && c.folder == Missing) << "the folder was made";
            // the system's own words never reach the user
            EXPECT_FALSE(r.contains(QStringLiteral("denied"))) << r.toStdString();
        }
    }

    // the mode that keeps each file to one process: no check at all
    testsupport::TempDir dir;
    // In the exclusive mode the lock folder is not checked: a FIREBIRD_LOCK naming a folder that
    // does not exist still yields no refusal.
    Environment env;
    Environment::set("FIREBIRD_LOCK", dir.file(QStringLiteral("falta")));
    EXPECT_TRUE(lockFolderRefusal(kSuper, dir.file(QStringLiteral("BANCO.FDB"))).isEmpty());
}

// Where the engine keeps each database file to one process it needs no shared folder: a
// FIREBIRD_LOCK that someone other than the user and root may change (the README's 3770 folder of
// the database's group among them, for root as for a user) gives way to the user's private
// folder, FIREBIRD_TMP with it; one only they may change is kept, a relative name made absolute.
// Root counts a group by its write bit, whoever its members are; a user by its members. Each row
// sees a user database of its own (accountFiles).
TEST(LockFolder, ExclusiveModeKeepsOnlyAFolderNoOneElseMayChange)
{
    // Every row hands folders to other owners, which needs root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the cases hand folders to other users";
    // These values match the accounts accountFiles writes.
    const uid_t nobody = 65534, daemon = 1, firebird = 2002;
    const gid_t nogroup = 65534, gDaemon = 1, gFirebird = 2002;
    // An owner, group and mode that give applies with lchown and then chmod.
    struct Owner {
        uid_t uid;
        gid_t gid;
        mode_t mode;
    };
    // Made: @/travas, or @/pai/travas under `parent`; Relative: the same by the name "travas" from
    // its folder; Link: @/travas a link to @/alvo
    enum Kind { Made, Missing, Link, Relative };
    // kept means FIREBIRD_LOCK stays on the row's folder with no private folder returned.
    // Otherwise the private folder under the runtime folder replaces it, and FIREBIRD_TMP with it.
    struct Case {
        const char *name;
        bool asNobody;
        Kind folder;
        Owner lockDir;
        bool kept;
        std::optional<Owner> parent = std::nullopt;
        const char *lockAcl = nullptr;
        const char *lockDefaultAcl = nullptr;
        const char *nogroupMembers = "";
    };
    // As root, a group counts by its write bit whatever its members. As a user, the group's listed
    // members count, so the same 03770 folder is kept or not depending on nogroupMembers.
    const Case cases[] = {
        {"root, the README's folder of the database's group", false, Made, {0, nogroup, 03770}, false},
        {"root, its own folder", false, Made, {0, 0, 0755}, true},
        {"root, its own folder that group root may write, root its only member", false, Made, {0, 0, 0775}, false},
        {.name = "root, under a folder that group root may write",
         .asNobody = false,
         .folder = Made,
         .lockDir = {0, 0, 0755},
         .kept = false,
         .parent = Owner{0, 0, 0775}},
        {.name = "root, under a colleague's folder",
         .asNobody = false,
         .folder = Made,
         .lockDir = {0, 0, 0755},
         .kept = false,
         .parent = Owner{daemon, gDaemon, 0755}},
        {.name = "root, a relative name under a colleague's folder",
         .asNobody = false,
         .folder = Relative,
         .lockDir = {0, 0, 0755},
         .kept = false,
         .parent = Owner{daemon, gDaemon, 0755}},
        {.name = "root, a relative name of its own folder",
         .asNobody = false,
         .folder = Relative,
         .lockDir = {0, 0, 0700},
         .kept = true,
         .parent = Owner{0, 0, 0755}},
        {.name = "a user, the README's folder of the database's group, a colleague in it",
         .asNobody = true,
         .folder = Made,
         .lockDir = {0, nogroup, 03770},
         .kept = false,
         .nogroupMembers = "daemon"},
        {"a user, the README's folder, the user alone in its group", true, Made, {0, nogroup, 03770}, true},
        {"a user, the user's own folder", true, Made, {nobody, nogroup, 0700}, true},
        {"a user, the engine's folder of the firebird user", true, Made, {firebird, gFirebird, 0770}, false},
        {"a user, missing", true, Missing, {0, 0, 0}, false},
        {"a user, a link to the user's own folder", true, Link, {nobody, nogroup, 0700}, false},
        {.name = "a user, the user's own folder, its access list letting a colleague write",
         .asNobody = true,
         .folder = Made,
         .lockDir = {nobody, nogroup, 0700},
         .kept = false,
         .lockAcl = "u:1:rwx"},
        {.name = "a user, the user's own folder, a default access list giving a colleague the lock files",
         .asNobody = true,
         .folder = Made,
         .lockDir = {nobody, nogroup, 0700},
         .kept = false,
         .lockDefaultAcl = "u:1:rw"},
        {.name = "a user, the user's own folder under a sticky folder open to all",
         .asNobody = true,
         .folder = Made,
         .lockDir = {nobody, nogroup, 0700},
         .kept = true,
         .parent = Owner{0, 0, 01777}},
        {.name = "a user, a relative name under a colleague's folder",
         .asNobody = true,
         .folder = Relative,
         .lockDir = {nobody, nogroup, 0700},
         .kept = false,
         .parent = Owner{daemon, gDaemon, 0755}},
    };
    // Saved once, and restored after each row's call.
    const QString here = QDir::currentPath();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const QString d = dir.path();
        // 0755 lets nobody reach the entries inside the row's folder.
        ASSERT_EQ(::chmod(QFile::encodeName(d).constData(), 0755), 0);
        // lchown changes a link itself and never its target; chmod then acts on the path as given.
        // ASSERT inside the lambda returns only from the lambda.
        const auto give = [](const QString &p, const Owner &o) {
            const QByteArray n = QFile::encodeName(p);
            ASSERT_EQ(::lchown(n.constData(), o.uid, o.gid), 0);
            ASSERT_EQ(::chmod(n.constData(), o.mode), 0);
        };
        // Without a parent, the row's own folder serves as the parent, so lockDir is @/travas.
        const QString parent = c.parent ? d + QStringLiteral("/pai") : d;
        const QString lockDir = parent + QStringLiteral("/travas");
        if (c.parent) {
            ASSERT_TRUE(QDir().mkdir(parent));
        }
        // Made and Relative build the same folder and differ only in the name FIREBIRD_LOCK gets.
        // Link builds a link at lockDir to @/alvo.
        switch (c.folder) {
        case Made:
        case Relative:
            ASSERT_TRUE(QDir().mkdir(lockDir));
            give(lockDir, c.lockDir);
            break;
        case Link:
            ASSERT_TRUE(QDir().mkdir(d + QStringLiteral("/alvo")));
            give(d + QStringLiteral("/alvo"), c.lockDir);
            ASSERT_TRUE(QFile::link(d + QStringLiteral("/alvo"), lockDir));
            break;
        case Missing:
            break;
        }
        // For Missing rows no list is given.
        if (c.lockAcl) {
            ASSERT_TRUE(addAccessList(lockDir, ACL_TYPE_ACCESS, c.lockAcl));
        }
        if (c.lockDefaultAcl) {
            ASSERT_TRUE(addAccessList(lockDir, ACL_TYPE_DEFAULT, c.lockDefaultAcl));
        }
        // The parent's owner and mode come last, after the folder inside it is made.
        if (c.parent)
            give(parent, *c.parent);
        // the runtime folder where the private folder goes, the user's own
        const QString run = d + QStringLiteral("/run");
        // XDG_RUNTIME_DIR will point here, so the private folder has a place to be made.
        ASSERT_TRUE(QDir().mkdir(run));
        // Owned 0700 by whoever runs the call, root or nobody, so the user can create the private
        // folder in it.
        give(run, c.asNobody ? Owner{nobody, nogroup, 0700} : Owner{0, 0, 0700});

        Environment env;
        // A Relative row gets the bare name "travas", resolved against the working folder set
        // below.
        Environment::set("FIREBIRD_LOCK", c.folder == Relative ? QStringLiteral("travas") : lockDir);
        // FIREBIRD_TMP starts unset, so the kept rows can check it is still unset afterwards.
        Environment::set("FIREBIRD_TMP", QString());
        Environment::set("XDG_RUNTIME_DIR", run);
        // No member for the firebird group. Only nogroup's list changes between rows.
        const auto [passwdFile, groupFile] = accountFiles(d, c.nogroupMembers, "");
        const platform::AccountFilesForTests accounts(passwdFile, groupFile);
        ASSERT_TRUE(QDir::setCurrent(c.folder == Relative ? parent : d));
        LockFolder r;
        if (c.asNobody) {
            // Only the prepareLockFolder call runs as nobody, with nogroup as its group and no
            // supplementary groups.
            testsupport::EffectiveUser as(nobody, nogroup);
            ASSERT_TRUE(as.ok());
            r = prepareLockFolder(kSuper);
        } else {
            r = prepareLockFolder(kSuper);
        }
        // The working folder is restored before the expectations, so failures are reported from
        // the test's own folder.
        QDir::setCurrent(here);
        // In this mode prepareLockFolder either keeps the folder or replaces it. It never refuses.
        EXPECT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
        // A kept folder leaves FIREBIRD_LOCK on lockDir, which is absolute, so a Relative row's
        // "travas" must have been made absolute. FIREBIRD_TMP stays unset.
        if (c.kept) {
            EXPECT_TRUE(r.privateFolder.isEmpty()) << r.privateFolder.toStdString();
            EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), lockDir);
            EXPECT_FALSE(qEnvironmentVariableIsSet("FIREBIRD_TMP"));
        } else {
            // The replacement is always run/vazerav-firebird, and both variables point at it.
            EXPECT_EQ(r.privateFolder, run + QStringLiteral("/vazerav-firebird"));
            EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), r.privateFolder);
            EXPECT_EQ(qEnvironmentVariable("FIREBIRD_TMP"), r.privateFolder);
        }
        // nothing made in a folder that gave way
        if (c.folder != Missing) {
            // For a Link row, QDir follows the link to @/alvo, so the check also covers the
            // target.
            EXPECT_TRUE(QDir(lockDir).isEmpty());
        }
    }
}

// A configuration the engine cannot read leaves it on its defaults, and an engine that is missing
// sends a local database to a server that is not there: named, with its folder or the file its
// link points to (the system's firebird.conf is a link into /etc), in the program's words, before
// any local database is opened, with advice that fits what is missing. The server's package
// removed takes the installation's firebird.conf and its engine: the package is named, never a
// missing file to be made readable.
TEST(LockFolder, UnreadableConfigurationIsNamed)
{
    // Every file it makes holds a ServerMode = Classic line. The chmod after writing sets the
    // exact mode the row needs. ASSERT inside the lambda returns only from the lambda.
    const auto makeFile = [](const QString &path, mode_t mode) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ServerMode = Classic\n");
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    };
    // One row: the configuration folder, whether FIREBIRD names it, how it is prepared, the user
    // who reads it, and the texts expected in the problem and the refusal, or never expected
    // there.
    struct Case {
        const char *name;
        // The configuration folder, with "@" for the row's folder. The test file is looked for
        // inside it as firebird.conf.
        const char *root; // "@" the case's folder
        // When true, FIREBIRD is set to root. Otherwise it is unset, as for the installation's own
        // folder.
        bool named;       // FIREBIRD names it
        std::function<void(const QString &d)> prepare;
        bool asNobody;
        // Texts config.problem must hold. When the list is empty, the file must have been read
        // without a problem.
        std::vector<QString> problem; // empty: readable
        // Texts the refusal must hold, on top of the problem itself and the fixed pieces the loop
        // adds.
        std::vector<QString> advice;
        // Texts the refusal must never hold, checked for every row.
        std::vector<QString> never;
        // Where the library would load its engine. A row that gives this path without calling
        // engineAt stands for a missing engine.
        const char *engine = nullptr;  // where the library finds its engine; nullptr: unknown
        // The installation's folder. Rows that set it equal to root stand for the installation's
        // own folder.
        const char *install = nullptr; // the installation's folder
    };
    // an engine in its place
    const auto engineAt = [&makeFile](const QString &d) {
        QDir().mkdir(d + QStringLiteral("/plugins"));
        makeFile(d + QStringLiteral("/plugins/libEngine12.so"), 0644);
    };
    // The shared start of the reinstall advice. One row builds "Ou peça ..." as "Ou p" +
    // reinstall.mid(1), replacing the leading "P" with a lowercase letter after "Ou ".
    const QString reinstall = QStringLiteral("Peça ao administrador do computador que reinstale o Firebird (no Debian, o "
                                             "pacote firebird3.0-server-core): ");
    // Rows cover a missing folder, a link whose file is gone, a file the user may not read, the
    // server's package removed, and an engine gone, each with FIREBIRD naming the folder or not.
    const Case cases[] = {
        {"a folder FIREBIRD names that does not exist",
         "@/nao_existe",
         true,
         nullptr,
         false,
         {QStringLiteral("a pasta de configuração do Firebird @/nao_existe, indicada na variável de ambiente FIREBIRD, "
                         "não existe")},
         {QStringLiteral("Corrija ou remova a variável de ambiente FIREBIRD")},
         {QStringLiteral("legível")}},
        {"the installation's folder missing",
         "@/nao_existe",
         false,
         nullptr,
         false,
         {QStringLiteral("a pasta de configuração do Firebird @/nao_existe não existe")},
         {QStringLiteral("reinstale o Firebird (no Debian, o pacote firebird3.0-server-core)")},
         {QStringLiteral("legível"), QStringLiteral("variável de ambiente FIREBIRD")}},
        {"a link whose file is gone",
         "@/raiz",
         true,
         [](const QString &d) {
             QDir().mkdir(d + QStringLiteral("/raiz"));
             QFile::link(d + QStringLiteral("/sumiu.conf"), d + QStringLiteral("/raiz/firebird.conf"));
         },
         false,
         {QStringLiteral("o arquivo de configuração do Firebird @/sumiu.conf (lido pelo link firebird.conf da pasta "
                         "@/raiz, indicada na variável de ambiente FIREBIRD) não pode ser lido por este usuário: a "
                         "pasta ou o arquivo não existe.")},
         {QStringLiteral("Corrija ou remova a variável de ambiente FIREBIRD"),
          QStringLiteral("Ou restaure o arquivo @/sumiu.conf, que não existe.")},
         {QStringLiteral("No such file"), QStringLiteral("legível"), QStringLiteral("reinstale")}},
        {"a file this user may not read",
         "@/raiz",
         false,
         [&](const QString &d) {
             QDir().mkdir(d + QStringLiteral("/raiz"));
             makeFile(d + QStringLiteral("/raiz/firebird.conf"), 0600);
         },
         true,
         {QStringLiteral("o arquivo de configuração do Firebird @/raiz/firebird.conf (na pasta @/raiz) não pode ser "
                         "lido por este usuário: o usuário não tem permissão de acesso à pasta ou ao arquivo.")},
         {QStringLiteral("Peça ao administrador do computador que deixe o arquivo @/raiz/firebird.conf legível")},
         {QStringLiteral("Permission denied"), QStringLiteral("variável de ambiente FIREBIRD")}},
        {"the installation's link into another folder, its file unreadable",
         "@/raiz",
         false,
         [&](const QString &d) {
             QDir().mkdir(d + QStringLiteral("/raiz"));
             QDir().mkdir(d + QStringLiteral("/etc"));
             makeFile(d + QStringLiteral("/etc/firebird.conf"), 0600);
             QFile::link(d + QStringLiteral("/etc/firebird.conf"), d + QStringLiteral("/raiz/firebird.conf"));
         },
         true,
         {QStringLiteral("o arquivo de configuração do Firebird @/etc/firebird.conf (lido pelo link firebird.conf da "
                         "pasta @/raiz) não pode ser lido")},
         {QStringLiteral("deixe o arquivo @/etc/firebird.conf legível")},
         {QStringLiteral("Permission denied")}},
        // without the server's package its folder stays (the client library's), its link gone
        {"the installation's link, its file gone with the engine's package",
         "@/raiz",
         false,
         [](const QString &d) {
             QDir().mkdir(d + QStringLiteral("/raiz"));
             QFile::link(d + QStringLiteral("/etc/firebird.conf"), d + QStringLiteral("/raiz/firebird.conf"));
         },
         false,
         {QStringLiteral("o arquivo de configuração do Firebird @/etc/firebird.conf (lido pelo link firebird.conf da "
                         "pasta @/raiz) não pode ser lido por este usuário: a pasta ou o arquivo não existe.")},
         {QStringLiteral("Peça ao administrador do computador que reinstale o Firebird (no Debian, o pacote "
                         "firebird3.0-server-core): o link firebird.conf da pasta @/raiz aponta para "
                         "@/etc/firebird.conf, que não existe.")},
         {QStringLiteral("legível"), QStringLiteral("variável de ambiente FIREBIRD")}},
        {"a folder FIREBIRD names, its link into the engine's place in /etc gone",
         "@/raiz",
         true,
         [](const QString &d) {
             QDir().mkdir(d + QStringLiteral("/raiz"));
             QFile::link(QStringLiteral("/etc/firebird/3.0/vazerav-sumiu.conf"), d + QStringLiteral("/raiz/firebird.conf"));
         },
         false,
         {QStringLiteral("/etc/firebird/3.0/vazerav-sumiu.conf (lido pelo link firebird.conf da pasta @/raiz")},
         {QStringLiteral("Corrija ou remova a variável de ambiente FIREBIRD"),
          QStringLiteral("Ou peça ao administrador do computador que reinstale o Firebird (no Debian, o pacote "
                         "firebird3.0-server-core)")},
         {QStringLiteral("legível")}},
        {"a link to a readable file",
         "@/raiz",
         true,
         [&](const QString &d) {
             QDir().mkdir(d + QStringLiteral("/raiz"));
             makeFile(d + QStringLiteral("/lida.conf"), 0644);
             QFile::link(d + QStringLiteral("/lida.conf"), d + QStringLiteral("/raiz/firebird.conf"));
             engineAt(d);
         },
         false,
         {},
         {},
         {QStringLiteral("motor"), QStringLiteral("reinstale")},
         "@/plugins/libEngine12.so"},
        // the server's package removed: the client library keeps the folder, the link and the engine go
        {"the installation's folder, its firebird.conf and its engine gone with the package",
         "@/raiz",
         false,
         [](const QString &d) { QDir().mkdir(d + QStringLiteral("/raiz")); },
         false,
         {QStringLiteral("o arquivo de configuração do Firebird @/raiz/firebird.conf (na pasta @/raiz) não pode ser "
                         "lido")},
         {QStringLiteral("Falta também o motor do Firebird, o arquivo @/plugins/libEngine12.so."),
          reinstall
              + QStringLiteral("a pasta @/raiz não tem o arquivo firebird.conf, e o motor do Firebird "
                               "@/plugins/libEngine12.so não existe.")},
         {QStringLiteral("legível"), QStringLiteral("estaure"), QStringLiteral("variável de ambiente FIREBIRD")},
         "@/plugins/libEngine12.so",
         "@/raiz"},
        {"the installation's folder without its firebird.conf, its engine there",
         "@/raiz",
         false,
         [&](const QString &d) {
             QDir().mkdir(d + QStringLiteral("/raiz"));
             engineAt(d);
         },
         false,
         {QStringLiteral("o arquivo de configuração do Firebird @/raiz/firebird.conf (na pasta @/raiz) não pode ser "
                         "lido")},
         {reinstall + QStringLiteral("a pasta @/raiz não tem o arquivo firebird.conf.")},
         {QStringLiteral("legível"), QStringLiteral("motor")},
         "@/plugins/libEngine12.so",
         "@/raiz"},
        {"FIREBIRD naming the installation's folder, its firebird.conf gone",
         "@/raiz",
         true,
         [&](const QString &d) {
             QDir().mkdir(d + QStringLiteral("/raiz"));
             engineAt(d);
         },
         false,
         {QStringLiteral("@/raiz/firebird.conf (na pasta @/raiz, indicada na variável de ambiente FIREBIRD) não pode "
                         "ser lido")},
         {QStringLiteral("Corrija ou remova a variável de ambiente FIREBIRD"),
          QStringLiteral("Ou p") + reinstall.mid(1) + QStringLiteral("a pasta @/raiz não tem o arquivo firebird.conf.")},
         {QStringLiteral("legível"), QStringLiteral("estaure")},
         "@/plugins/libEngine12.so",
         "@/raiz"},
        {"a folder FIREBIRD names, other than the installation's, without firebird.conf",
         "@/raiz",
         true,
         [&](const QString &d) {
             QDir().mkdir(d + QStringLiteral("/raiz"));
             QDir().mkdir(d + QStringLiteral("/instalacao"));
             engineAt(d);
         },
         false,
         {QStringLiteral("@/raiz/firebird.conf (na pasta @/raiz, indicada na variável de ambiente FIREBIRD) não pode "
                         "ser lido")},
         {QStringLiteral("Corrija ou remova a variável de ambiente FIREBIRD"),
          QStringLiteral("Ou restaure o arquivo @/raiz/firebird.conf, que não existe.")},
         {QStringLiteral("legível"), QStringLiteral("reinstale")},
         "@/plugins/libEngine12.so",
         "@/instalacao"},
        // the configuration read, but no engine to open a local database: the library would try a
        // server on this computer instead
        {"the engine gone, the configuration read",
         "@/raiz",
         true,
         [&](const QString &d) {
             QDir().mkdir(d + QStringLiteral("/raiz"));
             makeFile(d + QStringLiteral("/lida.conf"), 0644);
             QFile::link(d + QStringLiteral("/lida.conf"), d + QStringLiteral("/raiz/firebird.conf"));
         },
         false,
         {},
         {QStringLiteral("Falta o motor do Firebird deste computador, o arquivo @/plugins/libEngine12.so, que abre as "
                         "bases de dados locais: sem ele, a base de dados @/raiz/BANCO.FDB não será aberta."),
          reinstall + QStringLiteral("o motor do Firebird @/plugins/libEngine12.so não existe.")},
         {QStringLiteral("legível"), QStringLiteral("variável de ambiente FIREBIRD"), QStringLiteral("configuração")},
         "@/plugins/libEngine12.so"},
        {"a file this user may not read, the engine gone",
         "@/raiz",
         false,
         [&](const QString &d) {
             QDir().mkdir(d + QStringLiteral("/raiz"));
             makeFile(d + QStringLiteral("/raiz/firebird.conf"), 0600);
         },
         true,
         {QStringLiteral("o arquivo de configuração do Firebird @/raiz/firebird.conf (na pasta @/raiz) não pode ser "
                         "lido por este usuário")},
         {QStringLiteral("Peça ao administrador do computador que deixe o arquivo @/raiz/firebird.conf legível"),
          QStringLiteral("Peça também ao administrador do computador que reinstale o Firebird (no Debian, o pacote "
                         "firebird3.0-server-core): o motor do Firebird @/plugins/libEngine12.so não existe.")},
         {QStringLiteral("Permission denied")},
         "@/plugins/libEngine12.so"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Rows that read as nobody need root to switch users. They are reported and skipped
        // instead of failed.
        if (c.asNobody && ::geteuid() != 0) {
            std::cout << "skipped (needs root to read as another user): " << c.name << '\n';
            continue;
        }
        testsupport::TempDir dir;
        const QString d = dir.path();
        // 0755 lets nobody reach the entries inside the row's folder.
        ASSERT_EQ(::chmod(QFile::encodeName(d).constData(), 0755), 0);
        // The folders and files are made before the environment is set.
        if (c.prepare)
            c.prepare(d);
        // The configuration folder for this row, with "@" expanded.
        const QString root = substitute(c.root, d);
        Environment env;
        // FIREBIRD names the folder only for rows marked named. Otherwise it is unset, with the
        // previous value restored by env.
        Environment::set("FIREBIRD", c.named ? root : QString());
        // the configuration as the program reads it at start
        const auto read = [&root, &c, &d] {
            EngineConfig config = engineConfig(QString(), false);
            config.root = root;
            config.engine = substitute(c.engine, d);
            config.install = substitute(c.install, d);
            config.problem = engineConfigProblem(root);
            config.rootMissing = !QFileInfo(root).isDir();
            config.file = engineConfigFile(root);
            // The configuration and its refusal are returned together, so both come from the same
            // user's view.
            return std::pair{config, lockFolderRefusal(config, root + QStringLiteral("/BANCO.FDB"))};
        };
        std::pair<EngineConfig, QString> seen;
        if (c.asNobody) {
            // Uses the machine's own nobody account, since no account files are set up for this
            // test.
            const auto nobody = ::getpwnam("nobody");
            ASSERT_NE(nobody, nullptr);
            // Both readings happen while the switch to nobody holds.
            testsupport::EffectiveUser as(nobody->pw_uid, nobody->pw_gid);
            ASSERT_TRUE(as.ok());
            seen = read();
        } else {
            seen = read();
        }
        const auto &[config, refusal] = seen;
        // Checked first and for every row, including rows that stop early below.
        for (const QString &t : c.never)
            EXPECT_FALSE(refusal.contains(t)) << t.toStdString() << "\n" << refusal.toStdString();
        // Both readable rows reach firebird.conf through a link to @/lida.conf, so config.file
        // must be the resolved file, not the link. A readable row with no advice has nothing left
        // to check.
        if (c.problem.empty()) {
            EXPECT_TRUE(config.problem.isEmpty()) << config.problem.toStdString();
            EXPECT_EQ(config.file, d + QStringLiteral("/lida.conf"));
            if (c.advice.empty())
                continue;
        }
        // Each problem text, with '@' replaced by the row's folder.
        for (const QString &t : c.problem)
            EXPECT_TRUE(config.problem.contains(QString(t).replace(u'@', d))) << t.toStdString() << "\n"
                                                                              << config.problem.toStdString();
        // The refusal must carry the advice, the problem text itself, and three fixed pieces: the
        // sentence that the database will not be opened, the heading of the way out, and the
        // closing line.
        std::vector<QString> inRefusal = c.advice;
        if (!c.problem.empty())
            inRefusal.push_back(config.problem);
        inRefusal.push_back(QStringLiteral("não será aberta."));
        inRefusal.push_back(QStringLiteral(".\n\nSOLUÇÃO:\n"));
        inRefusal.push_back(QStringLiteral("O Sistema será finalizado."));
        for (const QString &t : inRefusal)
            EXPECT_TRUE(refusal.contains(QString(t).replace(u'@', d))) << t.toStdString() << "\n" << refusal.toStdString();
    }
}

// The engine is looked for where the client library loads it from (its plugins folder, the
// installation's even with FIREBIRD set), and the installation's folder is the library's own.
TEST(LockFolder, TheEngineIsLookedForWhereTheLibraryLoadsIt)
{
    // Reads the machine's real configuration, so the test depends on the engine installed where it
    // runs.
    const EngineConfig c = readEngineConfig();
    ASSERT_TRUE(c.problem.isEmpty()) << c.problem.toStdString();
    EXPECT_TRUE(c.engine.endsWith(QStringLiteral("/plugins/libEngine12.so"))) << c.engine.toStdString();
    EXPECT_TRUE(QFileInfo(c.engine).isFile()) << c.engine.toStdString();
    EXPECT_TRUE(QFileInfo(c.install).isDir()) << c.install.toStdString();
    // Either the real configuration is accepted for a database whose folder does not exist, or the
    // machine runs a shared mode, in which a refusal may follow from the lock folder.
    EXPECT_TRUE(lockFolderRefusal(c, QStringLiteral("/nao_existe/BANCO.FDB")).isEmpty() || !exclusiveMode(c));
}

// The engine's refusal of its lock folder ("operating system directive access failed") or of a
// lock file in it (one an administrator's isql-fb or gfix run as root left to firebird:firebird
// 0660) is about the folder, not the database file: the message names the folder or the file.
TEST(LockFolder, EngineRefusingTheLockFolderIsNamed)
{
    using platform::db::EDBEngineError;
    // An engine error shaped like its refusal of a folder: the message ends with the folder plus
    // '/', with the code given and a status vector starting with that code. Row 1395 passes a
    // different code to show the match depends on it.
    auto refusal = [](const QString &folder, long code = 335544373) {
        return EDBEngineError(QStringLiteral("operating system directive access failed\n-Permission denied\n-") + folder
                                  + u'/',
                              code, QString(), {code, 335544355});
    };
    // An engine error for a file it failed to open, with the name quoted in the message.
    auto lockFileError = [](const QString &name) {
        return EDBEngineError(QStringLiteral("I/O error during \"open\" operation for file \"") + name
                                  + QStringLiteral("\"\n-Error while trying to open file\n-Permission denied"),
                              335544344, QStringLiteral("08001"), {335544344, 335544734});
    };
    Environment env;
    // lockFolderFailure compares the error's folder with this value.
    Environment::set("FIREBIRD_LOCK", QStringLiteral("/srv/travas"));
    // A refusal of exactly the FIREBIRD_LOCK folder is named together with the variable.
    EXPECT_EQ(lockFolderFailure(refusal(QStringLiteral("/srv/travas"))),
              QStringLiteral("o Firebird não pôde usar a sua pasta de travas /srv/travas (indicada na variável de "
                             "ambiente FIREBIRD_LOCK)."));
    // A folder other than FIREBIRD_LOCK yields nothing.
    EXPECT_TRUE(lockFolderFailure(refusal(QStringLiteral("/srv/outra"))).isEmpty());
    // The same folder with another error code yields nothing.
    EXPECT_TRUE(lockFolderFailure(refusal(QStringLiteral("/srv/travas"), 335544472)).isEmpty());
    // /srv/travasX shares the folder's text as a prefix but is not inside it, so the match is on
    // the folder plus '/', not on a plain string prefix.
    EXPECT_TRUE(lockFolderFailure(lockFileError(QStringLiteral("/srv/travasX/fb_init"))).isEmpty());
    // An open failure of a file outside the lock folder, such as the database, is left to the
    // general message.
    EXPECT_TRUE(lockFolderFailure(lockFileError(QStringLiteral("/home/contador/BANCO.FDB"))).isEmpty());
    // A lock file inside the folder is named together with its folder and the variable.
    EXPECT_EQ(lockFolderFailure(lockFileError(QStringLiteral("/srv/travas/fb_init"))),
              QStringLiteral("o Firebird não pôde abrir o arquivo de travas /srv/travas/fb_init, da sua pasta de "
                             "travas /srv/travas (indicada na variável de ambiente FIREBIRD_LOCK)."));

    // A database path used in both messages below.
    const QString database = QStringLiteral("/home/contador/VOVERER_8/ARQ2025/VOVERER2025.FDB");
    // Both kinds of error must make the connection message name the lock folder or the lock file,
    // not the database file.
    for (const auto &[error, named] :
         {std::pair{refusal(QStringLiteral("/srv/travas")), QStringLiteral("pasta de travas /srv/travas")},
          std::pair{lockFileError(QStringLiteral("/srv/travas/fb_init")),
                    QStringLiteral("arquivo de travas /srv/travas/fb_init")}}) {
        // The message for a failed connection, with an empty first argument.
        const QString t = MensagemFalhaConexao(QString(), database, error);
        SCOPED_TRACE(t.toStdString());
        // The database is still named, as the file that was being opened.
        EXPECT_TRUE(t.contains(QStringLiteral("Arquivo da base de dados: ") + database));
        EXPECT_TRUE(t.contains(named));
        // The engine's numeric codes never appear in the message.
        EXPECT_FALSE(t.contains(QStringLiteral("335544")));
        EXPECT_FALSE(t.contains(QStringLiteral("lê-lo e gravá-lo")));
        EXPECT_FALSE(t.contains(QStringLiteral("não foi encontrado ou não pôde ser aberto")));
        // what an administrator's run as root left there, and how to keep it from coming back
        EXPECT_TRUE(t.contains(QStringLiteral("com todos os programas que usam a pasta fechados, o administrador pode "
                                              "apagá-los, e daí em diante executar esses programas nas bases de dados "
                                              "como um dos usuários delas, não como root.")));
    }

    // a lock file that exists: its owner and mode
    testsupport::TempDir dir;
    // From here on, FIREBIRD_LOCK names a real folder, so the lock file inside it exists and can
    // be examined.
    Environment::set("FIREBIRD_LOCK", dir.path());
    QFile lockFile(dir.file(QStringLiteral("fb_init")));
    ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
    // The empty file stands for a lock file left behind. Its mode is set to 0660 on the next line.
    lockFile.close();
    ::chmod(QFile::encodeName(lockFile.fileName()).constData(), 0660);
    // The expected group name comes from the process's effective group id, through getgrgid.
    EXPECT_TRUE(lockFolderFailure(lockFileError(lockFile.fileName()))
                    .contains(QStringLiteral(", grupo ") + QString::fromLocal8Bit(::getgrgid(::getegid())->gr_name)
                              + QStringLiteral(", modo 0660)")));

    // the same with a generic cause, both runs that leave such files named
    EXPECT_TRUE(lockFolderAdvice(lockFileError(lockFile.fileName()))
                    .contains(QStringLiteral("executado com essa pasta como root, ou por um usuário do grupo firebird")));
    // A file outside the lock folder gets no lock-folder advice.
    EXPECT_TRUE(lockFolderAdvice(lockFileError(QStringLiteral("/home/contador/BANCO.FDB"))).isEmpty());

    // the engine's own folder
    Environment::set("FIREBIRD_LOCK", QString());
    // With FIREBIRD_LOCK unset, /tmp/firebird is named as the engine's own folder.
    EXPECT_TRUE(lockFolderFailure(refusal(QStringLiteral("/tmp/firebird")))
                    .contains(QStringLiteral("pasta de travas /tmp/firebird (a do próprio Firebird")));
}

// A lock file the engine gave to the firebird group in a folder of another group: the box names
// its owner and group and the cause they show, a run as root (the file root's or the engine
// user's) or a member of the firebird group (the file that member's), and what to do about it.
TEST(LockFolder, LockFileOfTheFirebirdGroupNamesItsCause)
{
    // chown to other users needs root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the lock files belong to other users";
    testsupport::TempDir dir;
    const QString d = dir.path();
    // Writes a file under d, either directly or in a subfolder such as "travas/", and reports
    // whether every byte was written.
    const auto write = [&d](const char *name, const QByteArray &content) {
        QFile f(d + u'/' + QLatin1String(name));
        return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
    };
    // Three accounts: root 0, firebird 2002 and nobody 65534.
    ASSERT_TRUE(write("passwd", "root:x:0:0::/root:/bin/sh\nfirebird:x:2002:2002::/:/bin/false\n"
                                "nobody:x:65534:65534::/:/bin/false\n"));
    // nobody is a listed member of firebird, which the "member of the firebird group" row depends
    // on.
    ASSERT_TRUE(write("group", "root:x:0:\nfirebird:x:2002:nobody\nnogroup:x:65534:\n"));
    // Kept for the whole test, so every row sees these account files.
    const platform::AccountFilesForTests accounts(QFile::encodeName(d + QStringLiteral("/passwd")),
                                                  QFile::encodeName(d + QStringLiteral("/group")));
    // The lock folder belongs to root and to group nogroup (65534), mode 02770. Each row's lock
    // file then falls in a folder of another group, or, in the last row, of its own group.
    const QString folder = d + QStringLiteral("/travas");
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 02770), 0);
    Environment env;
    Environment::set("FIREBIRD_LOCK", folder);

    // Each row sets a lock file's owner and group, then lists texts the connection message must
    // hold and texts it must not hold.
    const struct {
        const char *name;
        uid_t owner;
        gid_t group;
        std::vector<QString> holds;
        std::vector<QString> never;
    } cases[] = {
        {"root's run",
         0,
         2002,
         {QStringLiteral("O arquivo é do usuário root e do grupo firebird, e a pasta é do grupo nogroup: "),
          QStringLiteral("executado como root com essa pasta"),
          QStringLiteral("como um dos usuários delas, não como root.")},
         {QStringLiteral("retirar")}},
        {"root's run, the file handed to the engine's user",
         2002,
         2002,
         {QStringLiteral("O arquivo é do usuário firebird e do grupo firebird"),
          QStringLiteral("executado como root com essa pasta")},
         {QStringLiteral("retirar")}},
        {"a member of the firebird group",
         65534,
         2002,
         {QStringLiteral("O arquivo é do usuário nobody e do grupo firebird, e a pasta é do grupo nogroup: "),
          QStringLiteral("nobody é do grupo firebird"), QStringLiteral("retirar nobody do grupo firebird"),
          QStringLiteral("a pasta /tmp/firebird do grupo firebird")},
         {QStringLiteral("como root")}},
        {"a file of the folder's own group: both causes",
         65534,
         65534,
         {QStringLiteral("como root, ou por um usuário do grupo firebird")},
         {QStringLiteral("O arquivo é do usuário")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every row uses the same lock file name.
        const QString file = folder + QStringLiteral("/fb_lock_1a2b");
        // Removes the previous row's file, so the write below creates a new one.
        QFile::remove(file);
        // The relative name is joined to d by the write lambda, so the file lands in the lock
        // folder.
        ASSERT_TRUE(write("travas/fb_lock_1a2b", "x"));
        // The owner and group decide which cause the message gives. A file of the firebird group
        // owned by root or by firebird points to a run as root, and one owned by nobody points to
        // group membership.
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0660), 0);
        // The same open failure the engine reports for a lock file, naming this file.
        const platform::db::EDBEngineError error(QStringLiteral("I/O error during \"open\" operation for file \"") + file
                                                     + QStringLiteral("\"\n-Error while trying to open file\n-Permission "
                                                                      "denied"),
                                                 335544344, QStringLiteral("08001"), {335544344, 335544734});
        // The connection message for a database beside the lock folder.
        const QString box = MensagemFalhaConexao(QString(), d + QStringLiteral("/BANCO.FDB"), error);
        for (const QString &t : c.holds)
            EXPECT_TRUE(box.contains(t)) << t.toStdString() << "\n" << box.toStdString();
        for (const QString &t : c.never)
            EXPECT_FALSE(box.contains(t)) << t.toStdString() << "\n" << box.toStdString();
        // Every row's message names the lock file by its full path.
        EXPECT_TRUE(box.contains(QStringLiteral("arquivo de travas ") + file));
    }
}
