// The guard over the embedded engine's lock files: the functions the engine's libraries call by
// name, reached as they reach them (through the dynamic linker), act at a lock file's name in the
// lock folder only on a regular file with one name, through a descriptor; a link, a dangling
// link, a second name, a pipe or a folder there is refused, recorded, and what it leads to stays
// as it was. Every other path goes on to the C library unchanged.
#include "platform/file/lockguard.h"
#include "support/fixture_db.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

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

// A function as the engine's libraries find it: the first definition in the process's global
// lookup, the executable's when it exports one
template<class F>
F global(const char *symbol)
{
    return reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, symbol));
}

using OpenFn = int (*)(const char *, int, ...);
using CreatFn = int (*)(const char *, mode_t);
using FopenFn = FILE *(*)(const char *, const char *);
using ChmodFn = int (*)(const char *, mode_t);
using ChownFn = int (*)(const char *, uid_t, gid_t);
using UtimeFn = int (*)(const char *, const struct utimbuf *);
using StatFn = int (*)(const char *, struct stat *);
using CloseFn = int (*)(int);
using RemoveFn = int (*)(const char *);
using RenameFn = int (*)(const char *, const char *);

// The descriptors of this process that stand for the file `file` (the guard's own among them)
std::vector<int> descriptorNumbersOf(const struct stat &file)
{
    std::vector<int> r;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &e : fds.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        struct stat st {};
        const QByteArray p = "/proc/self/fd/" + e.toLatin1();
        if (::fstatat(AT_FDCWD, p.constData(), &st, 0) == 0 && st.st_dev == file.st_dev && st.st_ino == file.st_ino)
            r.push_back(e.toInt());
    }
    return r;
}

int descriptorsOf(const struct stat &file) { return int(descriptorNumbersOf(file).size()); }

// What a file is: its bytes and its inode's facts
struct Snapshot {
    bool exists = false;
    QByteArray bytes;
    mode_t mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    off_t size = 0;
    time_t mtime = 0;
    nlink_t links = 0;
    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshot(const QByteArray &path)
{
    Snapshot s;
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return s;
    s.exists = true;
    s.mode = st.st_mode;
    s.uid = st.st_uid;
    s.gid = st.st_gid;
    s.size = st.st_size;
    s.mtime = st.st_mtime;
    s.links = st.st_nlink;
    if (S_ISLNK(st.st_mode)) {
        char t[PATH_MAX];
        const ssize_t n = ::readlink(path.constData(), t, sizeof t);
        s.bytes = QByteArray(t, n > 0 ? int(n) : 0);
    } else if (S_ISREG(st.st_mode)) {
        QFile f(QFile::decodeName(path));
        if (f.open(QIODevice::ReadOnly))
            s.bytes = f.readAll();
    }
    return s;
}

bool writeFile(const QByteArray &path, const QByteArray &data, mode_t mode)
{
    QFile f(QFile::decodeName(path));
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return false;
    f.close();
    struct utimbuf old {
        100000, 100000
    };
    return ::chmod(path.constData(), mode) == 0 && ::utime(path.constData(), &old) == 0;
}

std::optional<uid_t> uidOf(const char *name)
{
    const passwd *p = ::getpwnam(name);
    return p ? std::optional(p->pw_uid) : std::nullopt;
}

// What is at the lock file's name before the call
enum class Entry { Missing, Plain, Link, DanglingLink, HardLink, Fifo, Folder };

const char *entryName(Entry e)
{
    switch (e) {
    case Entry::Missing:
        return "nothing";
    case Entry::Plain:
        return "a plain file";
    case Entry::Link:
        return "a link to the user's private file";
    case Entry::DanglingLink:
        return "a link to a file that does not exist";
    case Entry::HardLink:
        return "a second name of another file (root's, when root runs)";
    case Entry::Fifo:
        return "a named pipe";
    case Entry::Folder:
        return "a folder";
    }
    return "";
}

// The call, as the engine makes it; answers 0 on success (a descriptor or stream is closed)
struct Call {
    const char *name;
    std::function<int(const QByteArray &path)> run;
    bool creates;           // makes a missing file
    bool empties;           // leaves a plain file empty
    bool exclusive = false; // only a new file: a plain file there is EEXIST
};

int closed(int fd)
{
    if (fd < 0)
        return -1;
    // the descriptor is the caller's as asked: no O_NONBLOCK left behind
    const int flags = ::fcntl(fd, F_GETFL);
    ::close(fd);
    if (flags & O_NONBLOCK) {
        errno = EPROTO;
        return -1;
    }
    return 0;
}

// A stream closed, once its descriptor is known to be as the mode asks: `flags` (access mode and
// O_APPEND), close-on-exec for "e"
int closedAs(FILE *f, int flags, bool cloexec = false)
{
    if (!f)
        return -1;
    const int fd = ::fileno(f);
    const int fl = ::fcntl(fd, F_GETFL), fdfl = ::fcntl(fd, F_GETFD);
    std::fclose(f);
    if ((fl & (O_ACCMODE | O_APPEND | O_NONBLOCK)) != flags || bool(fdfl & FD_CLOEXEC) != cloexec) {
        errno = EPROTO;
        return -1;
    }
    return 0;
}

struct Victims {
    QByteArray user;    // the user's private file (nobody's when root runs the test)
    QByteArray root;    // root's file, when root runs the test; else another of the user's
    QByteArray missing; // a name in the user's private folder that must stay missing
};

void plant(Entry e, const QByteArray &at, const Victims &v)
{
    switch (e) {
    case Entry::Missing:
        break;
    case Entry::Plain:
        ASSERT_TRUE(writeFile(at, "trava antiga", 0660));
        break;
    case Entry::Link:
        ASSERT_EQ(::symlink(v.user.constData(), at.constData()), 0);
        break;
    case Entry::DanglingLink:
        ASSERT_EQ(::symlink(v.missing.constData(), at.constData()), 0);
        break;
    case Entry::HardLink:
        ASSERT_EQ(::link(v.root.constData(), at.constData()), 0);
        break;
    case Entry::Fifo:
        ASSERT_EQ(::mkfifo(at.constData(), 0666), 0);
        break;
    case Entry::Folder:
        ASSERT_EQ(::mkdir(at.constData(), 0755), 0);
        break;
    }
}

int refusal(Entry e)
{
    switch (e) {
    case Entry::Link:
    case Entry::DanglingLink:
        return ELOOP;
    case Entry::HardLink:
        return EMLINK;
    case Entry::Fifo:
        return ENXIO;
    case Entry::Folder:
        return EISDIR;
    default:
        return 0;
    }
}

mode_t kindOf(Entry e)
{
    switch (e) {
    case Entry::Link:
    case Entry::DanglingLink:
        return S_IFLNK;
    case Entry::HardLink:
        return S_IFREG;
    case Entry::Fifo:
        return S_IFIFO;
    case Entry::Folder:
        return S_IFDIR;
    default:
        return 0;
    }
}

// A lock folder of the test's in FIREBIRD_LOCK, and the user's private folder beside it
class LockGuard : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = ::geteuid() == 0;
        m_nobody = uidOf("nobody");
        m_lock = QFile::encodeName(m_dir.path()) + "/travas";
        m_home = QFile::encodeName(m_dir.path()) + "/casa";
        ASSERT_EQ(::mkdir(m_lock.constData(), 0700), 0);
        ASSERT_EQ(::mkdir(m_home.constData(), 0700), 0);
        m_variable.emplace(QFile::decodeName(m_lock));
        m_table = m_lock + "/fb_lock_" + kKey;
        m_monitor = m_lock + "/fb12_monitor_" + kKey;
        m_victims = {m_home + "/segredo", QFile::encodeName(m_dir.path()) + "/do_root", m_home + "/ainda_nao_existe"};
        ASSERT_TRUE(writeFile(m_victims.user, "0123456789", 0600));
        ASSERT_TRUE(writeFile(m_victims.root, "configuração do root", 0644));
        if (m_root && m_nobody) {
            ASSERT_EQ(::chown(m_victims.user.constData(), *m_nobody, gid_t(-1)), 0);
            ASSERT_EQ(::chown(m_home.constData(), *m_nobody, gid_t(-1)), 0);
        }
        platform::forgetRefusedLockEntry();
    }

    void clearLockFolder()
    {
        QDir d(QFile::decodeName(m_lock));
        for (const QString &n : d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden))
            if (!d.remove(n))
                d.rmdir(n);
    }

    bool m_root = false;
    std::optional<uid_t> m_nobody;
    testsupport::TempDir m_dir;
    QByteArray m_lock, m_home;
    // one database's lock table and monitoring table, by the key the engine gives its files
    static constexpr const char *kKey = "00fe0000000000005720a80000000000";
    QByteArray m_table, m_monitor;
    std::optional<LockVariable> m_variable;
    Victims m_victims;
};

std::vector<Call> engineCalls(uid_t owner)
{
    return {
        {"open64 O_RDWR|O_CREAT (the engine's own)",
         [](const QByteArray &p) {
             return closed(global<OpenFn>("open64")(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660));
         },
         true, false},
        {"open O_WRONLY|O_TRUNC",
         [](const QByteArray &p) { return closed(global<OpenFn>("open")(p.constData(), O_WRONLY | O_TRUNC)); }, false, true},
        {"creat64", [](const QByteArray &p) { return closed(global<CreatFn>("creat64")(p.constData(), 0660)); }, true, true},
        {"creat", [](const QByteArray &p) { return closed(global<CreatFn>("creat")(p.constData(), 0660)); }, true, true},
        // every mode fopen takes, each as its flags
        {"fopen64 \"w\"",
         [](const QByteArray &p) { return closedAs(global<FopenFn>("fopen64")(p.constData(), "w"), O_WRONLY); }, true, true},
        {"fopen \"r+\"", [](const QByteArray &p) { return closedAs(global<FopenFn>("fopen")(p.constData(), "r+"), O_RDWR); },
         false, false},
        {"fopen \"a\"",
         [](const QByteArray &p) { return closedAs(global<FopenFn>("fopen")(p.constData(), "a"), O_WRONLY | O_APPEND); },
         true, false},
        {"fopen64 \"a+\"",
         [](const QByteArray &p) { return closedAs(global<FopenFn>("fopen64")(p.constData(), "a+"), O_RDWR | O_APPEND); },
         true, false},
        {"fopen \"w+\"", [](const QByteArray &p) { return closedAs(global<FopenFn>("fopen")(p.constData(), "w+"), O_RDWR); },
         true, true},
        {"fopen \"wx\"",
         [](const QByteArray &p) { return closedAs(global<FopenFn>("fopen")(p.constData(), "wx"), O_WRONLY); }, true, false,
         true},
        {"fopen \"re\"",
         [](const QByteArray &p) { return closedAs(global<FopenFn>("fopen")(p.constData(), "re"), O_RDONLY, true); }, false,
         false},
        {"chmod", [](const QByteArray &p) { return global<ChmodFn>("chmod")(p.constData(), 0640); }, false, false},
        {"chown", [owner](const QByteArray &p) { return global<ChownFn>("chown")(p.constData(), owner, gid_t(-1)); }, false,
         false},
        {"utime",
         [](const QByteArray &p) {
             const struct utimbuf t {
                 1000000000, 1000000000
             };
             return global<UtimeFn>("utime")(p.constData(), &t);
         },
         false, false},
    };
}

} // namespace

// Each call at a lock file's name: only a plain file with one name (or a missing one, for the
// calls that make it) is touched, as asked; every other entry is refused with its error and
// recorded, what a link leads to keeps its bytes, mode, owner, size and times, and a missing
// target is not made.
TEST_F(LockGuard, OnlyAPlainFileWithOneNameIsTouched)
{
    const uid_t owner = m_root && m_nobody ? *m_nobody : ::geteuid();
    for (const Call &call : engineCalls(owner)) {
        for (const Entry entry :
             {Entry::Missing, Entry::Plain, Entry::Link, Entry::DanglingLink, Entry::HardLink, Entry::Fifo, Entry::Folder}) {
            SCOPED_TRACE(std::string(call.name) + " on " + entryName(entry));
            clearLockFolder();
            platform::forgetRefusedLockEntry();
            const QByteArray &at = m_table;
            plant(entry, at, m_victims);
            const Snapshot user = snapshot(m_victims.user), root = snapshot(m_victims.root), before = snapshot(at);

            errno = EALREADY;
            const int r = call.run(at);
            const int e = errno;
            const Snapshot after = snapshot(at);
            platform::RefusedLockEntry refused{};
            const bool recorded = platform::lastRefusedLockEntry(refused);

            EXPECT_EQ(snapshot(m_victims.user), user);
            EXPECT_FALSE(snapshot(m_victims.missing).exists);
            if (entry != Entry::Plain) {
                EXPECT_EQ(snapshot(m_victims.root), root);
            }
            if (entry == Entry::Missing) {
                EXPECT_EQ(r == 0, call.creates);
                EXPECT_EQ(after.exists, call.creates);
                if (call.creates) {
                    EXPECT_TRUE(S_ISREG(after.mode));
                } else {
                    EXPECT_EQ(e, ENOENT);
                }
                EXPECT_FALSE(recorded);
                continue;
            }
            if (entry == Entry::Plain && call.exclusive) {
                EXPECT_EQ(r, -1);
                EXPECT_EQ(e, EEXIST);
                EXPECT_FALSE(recorded);
                EXPECT_EQ(after, before);
                continue;
            }
            if (entry == Entry::Plain) {
                ASSERT_EQ(r, 0) << std::strerror(e);
                EXPECT_EQ(e, EALREADY) << "errno changed by a call that succeeded";
                EXPECT_FALSE(recorded);
                EXPECT_EQ(after.bytes, call.empties ? QByteArray() : QByteArray("trava antiga"));
                const std::string_view name = call.name;
                if (name == "chmod") {
                    EXPECT_EQ(after.mode & 07777, mode_t(0640));
                } else if (name == "chown") {
                    EXPECT_EQ(after.uid, owner);
                } else if (name == "utime") {
                    EXPECT_EQ(after.mtime, time_t(1000000000));
                }
                continue;
            }
            EXPECT_EQ(r, -1);
            EXPECT_EQ(e, refusal(entry)) << std::strerror(e);
            // the entry itself stays as it was
            EXPECT_EQ(after, before);
            ASSERT_TRUE(recorded);
            EXPECT_STREQ(refused.path, at.constData());
            EXPECT_EQ(refused.st.st_mode & S_IFMT, kindOf(entry));
            EXPECT_EQ(refused.error, refusal(entry));
            if (entry == Entry::Link) {
                EXPECT_STREQ(refused.target, m_victims.user.constData());
            } else if (entry == Entry::DanglingLink) {
                EXPECT_STREQ(refused.target, m_victims.missing.constData());
            }
        }
    }
}

// Every name the engine gives its lock files is one of them (they all begin with "fb"), and the
// same name elsewhere, or another name in the lock folder, is none of the guard's: the call
// follows the link there as the C library does.
TEST_F(LockGuard, OnlyTheEnginesNamesInItsLockFolder)
{
    const auto open64 = global<OpenFn>("open64");
    for (const char *name : {"fb_init", "fb12_trace", "fb_trace_Ab12Cd", "fb_lock_00fe", "fb_event_00fe",
                             "fb12_monitor_00fe", "fb_user_mapping", "fb_rename_guard"}) {
        SCOPED_TRACE(name);
        clearLockFolder();
        const QByteArray at = m_lock + '/' + name;
        ASSERT_EQ(::symlink(m_victims.missing.constData(), at.constData()), 0);
        errno = 0;
        EXPECT_EQ(open64(at.constData(), O_RDWR | O_CREAT, 0660), -1);
        EXPECT_EQ(errno, ELOOP);
        // the engine writes "<lock folder>/<name>"; a folder named another way is the same folder
        const QByteArray twice = m_lock + "//" + name;
        EXPECT_EQ(open64(twice.constData(), O_RDWR | O_CREAT, 0660), -1);
        EXPECT_FALSE(snapshot(m_victims.missing).exists);
    }

    // elsewhere the C library's own answer: a link followed
    const QByteArray elsewhere = QFile::encodeName(m_dir.path()) + "/outra";
    ASSERT_EQ(::mkdir(elsewhere.constData(), 0700), 0);
    const QByteArray target = elsewhere + "/alvo";
    for (const QByteArray &at : {elsewhere + "/fb_lock_00fe", m_lock + "/nao_e_trava"}) {
        SCOPED_TRACE(at.constData());
        ::unlink(target.constData());
        ASSERT_EQ(::symlink(target.constData(), at.constData()), 0);
        const int fd = open64(at.constData(), O_RDWR | O_CREAT, 0660);
        EXPECT_GE(fd, 0) << std::strerror(errno);
        ::close(fd);
        EXPECT_TRUE(snapshot(target).exists);
    }
}

// The engine has threads, and the program reads the engine's configuration in a forked child:
// the guard answers right in both, while other threads are refused at the same time.
TEST_F(LockGuard, ThreadsAndAForkedChild)
{
    const QByteArray link = m_lock + "/fb_lock_00fe0000000000000100000000000000";
    const QByteArray plain = m_lock + "/fb_init";
    ASSERT_EQ(::symlink(m_victims.user.constData(), link.constData()), 0);
    ASSERT_TRUE(writeFile(plain, "", 0660));
    const auto open64 = global<OpenFn>("open64");
    std::atomic<int> wrong{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 300 && !stop; ++i) {
                errno = 0;
                if (open64(link.constData(), O_RDWR | O_CREAT, 0660) != -1 || errno != ELOOP)
                    ++wrong;
                const int fd = open64(plain.constData(), O_RDWR | O_CREAT, 0660);
                if (fd < 0)
                    ++wrong;
                ::close(fd);
            }
        });
    // children forked while the threads record their refusals
    for (int i = 0; i < 20; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::forgetRefusedLockEntry();
            const bool refused = open64(link.constData(), O_RDWR | O_CREAT, 0660) == -1 && errno == ELOOP;
            platform::RefusedLockEntry entry;
            const bool recorded = platform::lastRefusedLockEntry(entry) && link == entry.path;
            ::_exit(refused && recorded ? 0 : 1);
        }
        int status = 0;
        // bounded: a child stuck on a lock held at the fork would hang here
        for (int waited = 0; waited < 6000 && ::waitpid(child, &status, WNOHANG) == 0; ++waited)
            ::usleep(10000);
        if (::waitpid(child, &status, WNOHANG) == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << "a forked child did not finish in 60 s";
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    stop = true;
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(snapshot(m_victims.user).bytes, QByteArray("0123456789"));
}

// The engine's own steps when it lets a database go: its lock table still open, it closes the
// monitoring table and opens it again by name (then sets its mode by name). A writer who adds a
// second name to that file, or swaps the entry at its name for a link, while the engine holds it
// or between that close and that open, changes nothing for this process: stat, open and chmod at
// the name lead it to the file it holds, and what the link leads to stays as it was. Once the
// database's last descriptor is closed the guard keeps nothing of it, and the name is refused as
// for anyone (stat there follows no link).
TEST_F(LockGuard, AFileThisProcessHoldsStaysTheFileAtItsName)
{
    const auto open64 = global<OpenFn>("open64");
    const auto statAt = global<StatFn>("stat");
    const auto chmodAt = global<ChmodFn>("chmod");
    const auto closeFd = global<CloseFn>("close");
    const QByteArray &table = m_table, &monitor = m_monitor;
    // a failing row stops itself only, and leaves no descriptor to the next
    const auto row = [&](bool swap, bool betweenCloseAndOpen, int &lock, int &mon) {
        clearLockFolder();
        platform::forgetRefusedLockEntry();
        const Snapshot user = snapshot(m_victims.user);
        lock = open64(table.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
        mon = open64(monitor.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
        ASSERT_GE(lock, 0) << std::strerror(errno);
        ASSERT_GE(mon, 0) << std::strerror(errno);
        struct stat held {};
        ASSERT_EQ(::fstat(mon, &held), 0);
        const auto writer = [&] {
            if (swap) {
                ASSERT_EQ(::renameat(AT_FDCWD, monitor.constData(), AT_FDCWD, (m_lock + "/capturado").constData()), 0);
                ASSERT_EQ(::symlinkat(m_victims.user.constData(), AT_FDCWD, monitor.constData()), 0);
            } else {
                ASSERT_EQ(::linkat(AT_FDCWD, monitor.constData(), AT_FDCWD, (m_lock + "/segundo_nome").constData(), 0), 0);
            }
        };
        if (!betweenCloseAndOpen) {
            writer();
            struct stat st {};
            ASSERT_EQ(statAt(monitor.constData(), &st), 0);
            EXPECT_EQ(st.st_ino, held.st_ino);
        }
        ASSERT_EQ(closeFd(std::exchange(mon, -1)), 0);
        if (betweenCloseAndOpen)
            writer();
        struct stat st {};
        ASSERT_EQ(statAt(monitor.constData(), &st), 0);
        EXPECT_EQ(st.st_ino, held.st_ino);
        mon = open64(monitor.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
        ASSERT_GE(mon, 0) << std::strerror(errno);
        ASSERT_EQ(::fstat(mon, &st), 0);
        EXPECT_EQ(st.st_ino, held.st_ino);
        EXPECT_EQ(::fcntl(mon, F_GETFL) & (O_ACCMODE | O_NONBLOCK), O_RDWR);
        EXPECT_EQ(chmodAt(monitor.constData(), 0640), 0) << std::strerror(errno);
        ASSERT_EQ(::fstat(mon, &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode_t(0640));
        platform::RefusedLockEntry refused{};
        EXPECT_FALSE(platform::lastRefusedLockEntry(refused)) << refused.path;
        EXPECT_EQ(snapshot(m_victims.user), user);

        // the database let go
        ASSERT_EQ(closeFd(std::exchange(mon, -1)), 0);
        ASSERT_EQ(closeFd(std::exchange(lock, -1)), 0);
        EXPECT_EQ(descriptorsOf(held), 0) << "the guard still holds the file";
        errno = 0;
        EXPECT_EQ(open64(monitor.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660), -1);
        EXPECT_EQ(errno, swap ? ELOOP : EMLINK);
        EXPECT_TRUE(platform::lastRefusedLockEntry(refused));
        ASSERT_EQ(statAt(monitor.constData(), &st), 0);
        EXPECT_EQ(S_ISLNK(st.st_mode), swap);
        EXPECT_EQ(snapshot(m_victims.user), user);
    };
    for (const bool swap : {false, true}) {
        for (const bool betweenCloseAndOpen : {false, true}) {
            SCOPED_TRACE(std::string(swap ? "the entry swapped for a link" : "a second name added")
                         + (betweenCloseAndOpen ? " after the close" : " while it is open"));
            int lock = -1, mon = -1;
            row(swap, betweenCloseAndOpen, lock, mon);
            for (const int fd : {mon, lock})
                if (fd >= 0)
                    closeFd(fd);
        }
    }
}

// The descriptor the guard keeps of a monitoring table is the guard's only while its number
// still stands for that file: closed by something else in the process and the number given to
// another file, that file stays open, whether the database is let go or the engine opens its
// monitoring table again first.
TEST_F(LockGuard, ADescriptorClosedElsewhereAndReusedIsLeftToItsNewOwner)
{
    const auto open64 = global<OpenFn>("open64");
    const auto closeFd = global<CloseFn>("close");
    const QByteArray &table = m_table, &monitor = m_monitor;
    const QByteArray unrelated = m_home + "/alheio";
    ASSERT_TRUE(writeFile(unrelated, "de outro", 0600));
    struct stat other {};
    ASSERT_EQ(::stat(unrelated.constData(), &other), 0);
    const auto row = [&](bool reopen, std::vector<int> &open) {
        clearLockFolder();
        const int lock = open64(table.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
        ASSERT_GE(lock, 0) << std::strerror(errno);
        open.push_back(lock);
        const int mon = open64(monitor.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
        ASSERT_GE(mon, 0) << std::strerror(errno);
        struct stat held {};
        ASSERT_EQ(::fstat(mon, &held), 0);
        ASSERT_EQ(closeFd(mon), 0);
        const std::vector<int> kept = descriptorNumbersOf(held);
        ASSERT_EQ(kept.size(), 1u) << "the guard keeps no descriptor of the monitoring table";
        // some other part of the process closes that number, and it is reused at once
        ASSERT_EQ(closeFd(kept[0]), 0);
        const int fd = ::open(unrelated.constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        if (fd != kept[0]) {
            ASSERT_EQ(::dup3(fd, kept[0], O_CLOEXEC), kept[0]) << std::strerror(errno);
            closeFd(fd);
        }
        open.push_back(kept[0]);
        if (reopen) {
            const int again = open64(monitor.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
            ASSERT_GE(again, 0) << std::strerror(errno);
            open.push_back(again);
            EXPECT_EQ(closeFd(again), 0);
            open.pop_back();
        }
        EXPECT_EQ(closeFd(lock), 0);
        open.erase(open.begin());
        struct stat st {};
        ASSERT_EQ(::fstat(kept[0], &st), 0) << "the unrelated file was closed: " << std::strerror(errno);
        EXPECT_EQ(st.st_ino, other.st_ino);
        EXPECT_EQ(st.st_dev, other.st_dev);
        EXPECT_EQ(descriptorsOf(held), 0) << "the guard still holds the monitoring table";
    };
    for (const bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "the monitoring table opened again, then the database let go" : "the database let go");
        std::vector<int> open;
        row(reopen, open);
        for (const int fd : open)
            closeFd(fd);
    }
}

// Never a file the process no longer holds: once the engine removes its monitoring table (or
// renames it away), that name leads this process there no more and the guard keeps nothing of
// it; a link put there then is refused, and a plain file another process makes there is used.
// The same once another process's engine removed it, though the guard still keeps it here.
TEST_F(LockGuard, ANameThisProcessRemovesLeadsToTheRemovedFileNoMore)
{
    const auto open64 = global<OpenFn>("open64");
    const auto closeFd = global<CloseFn>("close");
    const auto unlinkAt = global<RemoveFn>("unlink");
    const auto removeAt = global<RemoveFn>("remove");
    const auto renameAt = global<RenameFn>("rename");
    const QByteArray &table = m_table, &monitor = m_monitor;
    const std::pair<const char *, std::function<int()>> removals[] = {
        {"unlink", [&] { return unlinkAt(monitor.constData()); }},
        {"remove", [&] { return removeAt(monitor.constData()); }},
        {"rename", [&] { return renameAt(monitor.constData(), (m_home + "/movido").constData()); }},
        // another process's engine, its last user, removes it: the guard sees no call
        {"another process", [&] { return ::unlinkat(AT_FDCWD, monitor.constData(), 0); }},
    };
    for (const auto &[how, removal] : removals) {
        const bool here = std::strcmp(how, "another process") != 0;
        SCOPED_TRACE(how);
        clearLockFolder();
        ::unlink((m_home + "/movido").constData());
        const int lock = open64(table.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
        const int mon = open64(monitor.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
        ASSERT_GE(lock, 0);
        ASSERT_GE(mon, 0);
        struct stat old {};
        ASSERT_EQ(::fstat(mon, &old), 0);
        ASSERT_EQ(closeFd(mon), 0);
        ASSERT_EQ(removal(), 0) << std::strerror(errno);
        if (here) {
            EXPECT_EQ(descriptorsOf(old), 0) << "the guard keeps the removed file";
        }

        ASSERT_EQ(::symlinkat(m_victims.user.constData(), AT_FDCWD, monitor.constData()), 0);
        errno = 0;
        EXPECT_EQ(open64(monitor.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660), -1);
        EXPECT_EQ(errno, ELOOP);

        ASSERT_EQ(::unlinkat(AT_FDCWD, monitor.constData(), 0), 0);
        ASSERT_TRUE(writeFile(monitor, "", 0660));
        struct stat made {
        }, got{};
        ASSERT_EQ(::lstat(monitor.constData(), &made), 0);
        const int again = open64(monitor.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
        ASSERT_GE(again, 0) << std::strerror(errno);
        ASSERT_EQ(::fstat(again, &got), 0);
        EXPECT_EQ(got.st_ino, made.st_ino);
        closeFd(again);
        closeFd(lock);
    }
}
