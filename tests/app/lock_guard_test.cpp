// The real embedded engine, under Classic, SuperClassic and Super (a Firebird root of the test's
// with its ServerMode, named by FIREBIRD), on a lock folder like the README's (root:<the
// database's group> 3770, the database of that group and writable by it). Its user's process
// (nobody, when root runs the test; else the test's own user) carries the guard over the lock
// files: an entry at a lock file's name that is no plain file refuses the attach with the box
// naming it, whether it was there before the attach or a writer of the folder (daemon, of the
// database's group) swaps it in while the engine opens the lock files, and the file a link leads
// to keeps its bytes, mode, owner and size (a missing one is not made). A plain attach works. A
// second name added, or an entry swapped in, at a lock file the run already holds changes nothing
// for that run, which ends normally, and leaves nothing that refuses the next user for good.
#include "platform/file/lockfiles.h"
#include "support/fixture_db.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kEngineFolder = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");

struct Snapshot {
    bool exists = false;
    QByteArray bytes;
    mode_t mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    off_t size = 0;
    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshot(const QString &path)
{
    Snapshot s;
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    QFile f(path);
    s = {true, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), st.st_mode, st.st_uid, st.st_gid, st.st_size};
    return s;
}

bool writeFile(const QString &path, const QByteArray &data, mode_t mode)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return false;
    f.close();
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

bool own(const QString &path, uid_t uid, gid_t gid) { return ::lchown(QFile::encodeName(path).constData(), uid, gid) == 0; }

// A Firebird root of the test's: the package's files through links, intl/ a copy (the engine
// finds its character sets beside its configuration), firebird.conf with `mode`
bool makeFirebirdRoot(const QString &root, const char *mode)
{
    const QDir lib(kEngineFolder);
    if (!QDir().mkpath(root + QStringLiteral("/intl")))
        return false;
    for (const QFileInfo &f : lib.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (f.fileName() == QStringLiteral("firebird.conf") || f.fileName() == QStringLiteral("intl"))
            continue;
        if (!QFile::link(f.canonicalFilePath(), root + u'/' + f.fileName()))
            return false;
    }
    for (const QFileInfo &f : QDir(lib.filePath(QStringLiteral("intl"))).entryInfoList(QDir::Files))
        if (!QFile::copy(f.canonicalFilePath(), root + QStringLiteral("/intl/") + f.fileName()))
            return false;
    QFile conf(QFileInfo(lib.filePath(QStringLiteral("firebird.conf"))).canonicalFilePath());
    if (!conf.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = conf.readAll() + "\nServerMode = " + mode + '\n';
    QFile out(root + QStringLiteral("/firebird.conf"));
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return false;
    out.close();
    QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a+rX"), root});
    return true;
}

struct DriverRun {
    int code = -1;
    QString output;
};

struct Account {
    uid_t uid = 0;
    gid_t gid = 0;
};

// Another user of the lock folder, in a process of its own: before each try it makes its own
// plain lock table for the database (the check lets another user's plain file pass); the moment
// the engine opens fb_init it moves it aside and puts a link to `victim` in its place, and one to
// `missing` at the monitoring table's name.
class RacingWriter {
public:
    RacingWriter(const QString &folder, const QString &lockTable, const QString &monitor, const QString &victim,
                 const QString &missing, std::optional<Account> as)
    {
        const QByteArray f = QFile::encodeName(folder), l = QFile::encodeName(lockTable), m = QFile::encodeName(monitor),
                         v = QFile::encodeName(victim), x = QFile::encodeName(missing);
        int toChild[2], fromChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)
            return;
        const pid_t parent = ::getpid();
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            if (as
                && (::setgroups(1, &as->gid) != 0 || ::setresgid(as->gid, as->gid, as->gid) != 0
                    || ::setresuid(as->uid, as->uid, as->uid) != 0))
                ::_exit(1);
            run(parent, toChild[0], fromChild[1], f.constData(), l.constData(), m.constData(), v.constData(), x.constData());
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_to = toChild[1];
        m_from = fromChild[0];
    }
    ~RacingWriter()
    {
        if (m_to >= 0)
            ::close(m_to);
        if (m_from >= 0)
            ::close(m_from);
        if (m_pid > 0) {
            int status = 0;
            for (int i = 0; i < 3000 && ::waitpid(m_pid, &status, WNOHANG) == 0; ++i)
                ::usleep(10000);
            if (::waitpid(m_pid, &status, WNOHANG) == 0) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
            }
        }
    }
    RacingWriter(const RacingWriter &) = delete;
    RacingWriter &operator=(const RacingWriter &) = delete;

    // Before a try: its plain lock table made, watching. The swaps made so far; -1 when it failed.
    int arm()
    {
        int swaps = -1;
        if (m_to < 0 || ::write(m_to, "a", 1) != 1)
            return -1;
        pollfd p{m_from, POLLIN, 0};
        if (::poll(&p, 1, 60000) != 1 || ::read(m_from, &swaps, sizeof swaps) != sizeof swaps)
            return -1;
        return swaps;
    }

private:
    // the writer's process: system calls only
    static void run(pid_t parent, int commands, int answers, const char *folder, const char *lockTable, const char *monitor,
                    const char *victim, const char *missing)
    {
        const int dir = ::open(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
        const int in = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (dir < 0 || in < 0 || ::inotify_add_watch(in, folder, IN_OPEN) < 0)
            return;
        alignas(inotify_event) char buf[8192];
        bool armed = false;
        int swaps = 0, aside = 0;
        for (;;) {
            pollfd p[2] = {{commands, POLLIN, 0}, {in, POLLIN, 0}};
            if (::poll(p, 2, 1000) <= 0) {
                if (::getppid() != parent)
                    return;
                continue;
            }
            if (p[1].revents & POLLIN) {
                const ssize_t n = ::read(in, buf, sizeof buf);
                for (ssize_t i = 0; i < n;) {
                    const auto *e = reinterpret_cast<const inotify_event *>(buf + i);
                    i += ssize_t(sizeof(inotify_event) + e->len);
                    if (!armed || e->len == 0 || std::strcmp(e->name, "fb_init") != 0)
                        continue;
                    char name[32];
                    std::snprintf(name, sizeof name, "capturado-%d", aside++);
                    ::renameat(dir, lockTable, dir, name);
                    ::symlinkat(victim, dir, lockTable);
                    ::symlinkat(missing, dir, monitor);
                    armed = false;
                    ++swaps;
                }
            }
            if (p[0].revents & (POLLIN | POLLHUP)) {
                char c = 0;
                if (::read(commands, &c, 1) != 1)
                    return;
                // its own plain lock table, as a user's run of the program leaves it
                ::unlinkat(dir, lockTable, 0);
                const int fd = ::openat(dir, lockTable, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0660);
                if (fd >= 0) {
                    ::fchmod(fd, 0660);
                    ::close(fd);
                }
                while (::read(in, buf, sizeof buf) > 0) {}
                armed = fd >= 0;
                const int answer = armed ? swaps : -1;
                if (::write(answers, &answer, sizeof answer) != sizeof answer)
                    return;
            }
        }
    }

    pid_t m_pid = -1;
    int m_to = -1, m_from = -1;
};

class EngineLockGuard : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(kEngineFolder + QStringLiteral("/plugins/libEngine12.so")))
            GTEST_SKIP() << "needs Firebird 3's embedded engine in " << kEngineFolder.toStdString();
        m_root = ::geteuid() == 0;
        if (m_root) {
            // each read at once: getpwnam answers in one static entry
            const passwd *nobody = ::getpwnam("nobody");
            const std::optional<uid_t> user = nobody ? std::optional(nobody->pw_uid) : std::nullopt;
            const passwd *daemon = ::getpwnam("daemon");
            const std::optional<uid_t> writer = daemon ? std::optional(daemon->pw_uid) : std::nullopt;
            const group *nogroup = ::getgrnam("nogroup");
            if (!user || !writer || !nogroup)
                GTEST_SKIP() << "needs the users nobody and daemon and the group nogroup";
            m_user = {*user, nogroup->gr_gid};
            m_writer = {*writer, nogroup->gr_gid};
        } else {
            m_user = m_writer = {::geteuid(), ::getegid()};
        }
        const QString d = m_dir.path();
        ASSERT_EQ(::chmod(QFile::encodeName(d).constData(), 0755), 0);

        // the program's folder and its two databases, the user's and the database group's
        m_program = d + QStringLiteral("/programa");
        ASSERT_TRUE(QDir().mkpath(m_program + QStringLiteral("/VOVERER_8/ARQ2025")));
        ASSERT_TRUE(QDir().mkpath(m_program + QStringLiteral("/VOVERER_8/TABDEF")));
        ASSERT_TRUE(QDir().mkpath(m_program + QStringLiteral("/srv")));
        m_database = m_program + QStringLiteral("/VOVERER_8/ARQ2025/VOVERER2025.FDB");
        testsupport::copyDatabase(testsupport::prebuiltDb(QStringLiteral("contabil")), m_database);
        testsupport::copyDatabase(testsupport::prebuiltDb(QStringLiteral("referencia")),
                                  m_program + QStringLiteral("/VOVERER_8/TABDEF/TCE_PCASP.FDB"));
        ASSERT_TRUE(writeFile(m_program + QStringLiteral("/VOVERER.INI"),
                              QStringLiteral("[VOVERER]\r\nAno=2025\r\nServidor=\r\nCaminho_Base_Dados=%1/VOVERER_8/\r\n"
                                             "Diretorio_Servidor=%1/srv/\r\n")
                                  .arg(m_program)
                                  .toUtf8(),
                              0644));
        // the driver where the user may run it (the build tree may be closed to that user)
        m_driver = d + QStringLiteral("/conexao_driver");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VAZERAV_CONEXAO_DRIVER), m_driver));
        ASSERT_EQ(::chmod(QFile::encodeName(m_driver).constData(), 0755), 0);

        // the user's private folder: home, runtime folder, the private file a link may lead to
        m_home = d + QStringLiteral("/casa");
        ASSERT_TRUE(QDir().mkpath(m_home + QStringLiteral("/run")));
        ASSERT_TRUE(QDir().mkpath(m_home + QStringLiteral("/config")));
        m_victim = m_home + QStringLiteral("/segredo");
        m_missing = m_home + QStringLiteral("/ainda_nao_existe");
        ASSERT_TRUE(writeFile(m_victim, "0123456789", 0600));
        // the next user's home (the writer's, as another user of the database), and root's
        m_nextHome = d + QStringLiteral("/casa_do_proximo");
        m_rootHome = d + QStringLiteral("/casa_do_root");
        for (const QString &h : {m_nextHome, m_rootHome}) {
            ASSERT_TRUE(QDir().mkpath(h + QStringLiteral("/run")));
            ASSERT_TRUE(QDir().mkpath(h + QStringLiteral("/config")));
        }
        // root's file, where root's engine would be led
        m_rootFile = d + QStringLiteral("/do_root");
        ASSERT_TRUE(writeFile(m_rootFile, "configuração do root", 0644));

        m_lock = d + QStringLiteral("/travas");
        ASSERT_TRUE(QDir().mkdir(m_lock));
        if (m_root) {
            QProcess::execute(
                QStringLiteral("chown"),
                {QStringLiteral("-R"), QStringLiteral("%1:%2").arg(m_user.uid).arg(m_user.gid), m_program, m_home});
            QProcess::execute(
                QStringLiteral("chown"),
                {QStringLiteral("-R"), QStringLiteral("%1:%2").arg(m_writer.uid).arg(m_writer.gid), m_nextHome});
            for (const QString &db : {m_database, m_program + QStringLiteral("/VOVERER_8/TABDEF/TCE_PCASP.FDB")})
                ASSERT_EQ(::chmod(QFile::encodeName(db).constData(), 0660), 0);
            ASSERT_TRUE(own(m_lock, 0, m_user.gid));
            ASSERT_EQ(::chmod(QFile::encodeName(m_lock).constData(), 03770), 0);
        } else {
            ASSERT_EQ(::chmod(QFile::encodeName(m_lock).constData(), 0700), 0);
        }
        for (const QString &h : {m_home, m_nextHome, m_rootHome}) {
            ASSERT_EQ(::chmod(QFile::encodeName(h).constData(), 0700), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(h + QStringLiteral("/run")).constData(), 0700), 0);
        }

        struct stat db {};
        ASSERT_EQ(::stat(QFile::encodeName(m_database).constData(), &db), 0);
        m_key = platform::firebirdFileKey(db.st_dev, db.st_ino);
        m_before = {snapshot(m_victim), snapshot(m_rootFile)};
    }

    // Who runs the driver: the user (nobody when root runs the test), the writer as the next user
    // of the database (daemon), or root; each with a home and runtime folder of its own
    enum class As { User, NextUser, Root };

    // The driver with this mode's engine and the lock folder: the program's start (`check`), else
    // the exercise's database attached alone. With `month` (--espera), `month` runs once the
    // databases are open, and then the driver lets them go.
    // `again`: the month ends with one more attach of the database (a window's own connection)
    DriverRun driver(const QString &mode, bool check, As as = As::User,
                     const std::function<void(QProcess &driver)> &month = {}, bool again = false)
    {
        const QString home = as == As::User ? m_home : as == As::NextUser ? m_nextHome : m_rootHome;
        QProcess p;
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("FIREBIRD"), m_dir.path() + QStringLiteral("/raiz_") + mode);
        env.insert(QStringLiteral("FIREBIRD_LOCK"), m_lock);
        for (const char *v : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
            if (qEnvironmentVariableIsSet(v))
                env.insert(QString::fromLatin1(v), qEnvironmentVariable(v));
        p.setProcessEnvironment(env);
        if (m_root && as != As::Root) {
            const Account a = as == As::User ? m_user : m_writer;
            p.setChildProcessModifier([a] {
                if (::setgroups(1, &a.gid) != 0 || ::setresgid(a.gid, a.gid, a.gid) != 0
                    || ::setresuid(a.uid, a.uid, a.uid) != 0)
                    ::_exit(127);
            });
        }
        p.setProcessChannelMode(QProcess::MergedChannels);
        QStringList args{m_program};
        if (!check)
            args << QStringLiteral("--sem-verificacao") << m_database;
        if (month)
            args << QStringLiteral("--espera");
        if (again)
            args << QStringLiteral("--de-novo");
        p.start(m_driver, args);
        DriverRun r;
        QByteArray out;
        if (month) {
            QElapsedTimer waited;
            waited.start();
            while (!out.contains("aberta\n") && p.state() != QProcess::NotRunning && waited.elapsed() < 120000)
                if (p.waitForReadyRead(1000))
                    out += p.readAll();
            if (out.contains("aberta\n"))
                month(p);
            else
                r.output = QStringLiteral("(the month never began) ");
            p.closeWriteChannel();
        }
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            r.output += QStringLiteral("(the driver did not end in 120 s) ");
        }
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.output += QString::fromUtf8(out + p.readAll());
        return r;
    }

    // `act` in a process of the writer's (system calls only: it runs right after a fork), waited
    // for; whether it answered true
    bool asWriter(const std::function<bool()> &act)
    {
        const Account a = m_writer;
        const bool root = m_root;
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (root
                && (::setgroups(1, &a.gid) != 0 || ::setresgid(a.gid, a.gid, a.gid) != 0
                    || ::setresuid(a.uid, a.uid, a.uid) != 0))
                ::_exit(2);
            ::_exit(act() ? 0 : 1);
        }
        if (pid < 0)
            return false;
        int status = 0;
        for (int i = 0; i < 3000 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
            ::usleep(10000);
        if (::waitpid(pid, &status, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    bool firebirdRoot(const char *mode)
    {
        const QString root = m_dir.path() + QStringLiteral("/raiz_") + QString::fromLatin1(mode);
        return QFileInfo::exists(root) || makeFirebirdRoot(root, mode);
    }

    void clearLockFolder(const QStringList &only = {})
    {
        QDir d(m_lock);
        for (const QString &n : d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden))
            if (only.isEmpty() || only.contains(n) || n.startsWith(QStringLiteral("capturado-")))
                if (!d.remove(n))
                    d.rmdir(n);
    }

    // the user's private file and root's file as they were, no missing target made
    void expectUntouched()
    {
        EXPECT_EQ(snapshot(m_victim), m_before.first);
        EXPECT_EQ(snapshot(m_rootFile), m_before.second);
        EXPECT_FALSE(snapshot(m_missing).exists);
    }

    QString entry(const QString &name) const { return m_lock + u'/' + QString(name).replace(u'@', m_key); }

    bool m_root = false;
    Account m_user, m_writer;
    testsupport::TempDir m_dir;
    QString m_program, m_database, m_driver, m_home, m_nextHome, m_rootHome, m_victim, m_missing, m_rootFile, m_lock, m_key;
    std::pair<Snapshot, Snapshot> m_before;
};

const char *const kGuardWords = "O sistema não deixou o Firebird usá-la, e a base de dados não foi aberta.";

} // namespace

// Entries planted before the attach at each name the engine opens at an attach, with the check
// before the attach left out (as if planted right after it): only the guard stands, and the
// attach is refused with the box naming the entry. With no entry the same attach works, and so
// does the program's own start on the folder. Root's engine (the attach as root) is kept from
// root's file too.
TEST_F(EngineLockGuard, PlantedEntriesRefuseTheAttachInEveryMode)
{
    struct Case {
        const char *name;
        const char *entry; // "@" for the database's key
        std::function<bool(const QString &at)> plant;
        const char *what;
    };
    const auto link = [this](const QString &target) {
        return [this, target](const QString &at) { return QFile::link(target, at) && own(at, m_writer.uid, m_writer.gid); };
    };
    const Case cases[] = {
        {"a link at fb_init to the user's private file", "fb_init", link(m_victim), "é um link simbólico para "},
        {"a link at the trace table to a file that does not exist", "fb12_trace", link(m_missing),
         "mesmo um que ainda não existe"},
        {"a link at the lock table to the user's private file", "fb_lock_@", link(m_victim), "é um link simbólico"},
        {"a link at the monitoring table to a file that does not exist", "fb12_monitor_@", link(m_missing),
         "é um link simbólico"},
        // the engine looks its open lock files up by stat: through the link it would take the lock
        // table it holds for the monitoring table
        {"a link at the monitoring table to the database's lock table", "fb12_monitor_@",
         link(m_lock + QStringLiteral("/fb_lock_") + m_key), "é um link simbólico para "},
        {"a second name of root's file at the lock table", "fb_lock_@",
         [this](const QString &at) {
             return ::link(QFile::encodeName(m_rootFile).constData(), QFile::encodeName(at).constData()) == 0;
         },
         "um link físico"},
        {"a named pipe at the monitoring table", "fb12_monitor_@",
         [this](const QString &at) {
             return ::mkfifo(QFile::encodeName(at).constData(), 0660) == 0 && own(at, m_writer.uid, m_writer.gid);
         },
         "pipe nomeado (FIFO)"},
    };
    for (const char *mode : {"Classic", "SuperClassic", "Super"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(firebirdRoot(mode));
        const QString m = QString::fromLatin1(mode);
        clearLockFolder();
        for (const bool check : {false, true}) {
            const DriverRun plain = driver(m, check);
            EXPECT_EQ(plain.code, 0) << plain.output.toStdString();
            EXPECT_TRUE(plain.output.contains(QStringLiteral("aberta"))) << plain.output.toStdString();
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            clearLockFolder();
            const QString at = entry(QString::fromLatin1(c.entry));
            ASSERT_TRUE(c.plant(at));
            const DriverRun r = driver(m, false);
            EXPECT_EQ(r.code, 1) << r.output.toStdString();
            const QString t = r.output;
            EXPECT_TRUE(t.contains(QStringLiteral("Não foi possível conectar à base de dados do exercício.")))
                << t.toStdString();
            EXPECT_TRUE(t.contains(QStringLiteral("Motivo: a entrada ") + at
                                   + QStringLiteral(", no nome de um arquivo de travas do Firebird, ")))
                << t.toStdString();
            EXPECT_TRUE(t.contains(QString::fromUtf8(c.what))) << t.toStdString();
            if (QString::fromUtf8(c.what).contains(QStringLiteral("link simbólico"))) {
                const QString writer = QString::fromLocal8Bit(::getpwuid(m_writer.uid)->pw_name);
                EXPECT_TRUE(t.contains(QStringLiteral("(dono ") + writer)) << t.toStdString();
            }
            EXPECT_TRUE(t.contains(QString::fromUtf8(kGuardWords))) << t.toStdString();
            EXPECT_TRUE(t.contains(QStringLiteral("Peça ao administrador do computador que apague essa entrada")))
                << t.toStdString();
            expectUntouched();
        }
        if (m_root) {
            // root's engine led to root's file
            clearLockFolder();
            ASSERT_TRUE(QFile::link(m_rootFile, entry(QStringLiteral("fb_init"))));
            ASSERT_TRUE(own(entry(QStringLiteral("fb_init")), m_writer.uid, m_writer.gid));
            const DriverRun r = driver(m, false, As::Root);
            EXPECT_EQ(r.code, 1) << r.output.toStdString();
            EXPECT_TRUE(r.output.contains(QStringLiteral("Motivo: a entrada ") + entry(QStringLiteral("fb_init"))))
                << r.output.toStdString();
            EXPECT_TRUE(r.output.contains(QString::fromUtf8(kGuardWords))) << r.output.toStdString();
            expectUntouched();
        }
    }
}

// A writer of the lock folder who watches it: the moment the engine opens fb_init, he swaps his
// own plain lock table (which the check let pass) for a link to the user's private file, and
// plants one at the monitoring table's name. Through the program's own start, check included,
// every try either refuses with a box naming the entry or opens, and never changes the victim.
TEST_F(EngineLockGuard, AWriterSwappingEntriesDuringTheAttachChangesNothing)
{
    constexpr int kTries = 10;
    for (const char *mode : {"Classic", "SuperClassic"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(firebirdRoot(mode));
        const QString m = QString::fromLatin1(mode);
        clearLockFolder();
        // the user's first run leaves fb_init and the trace table, the user's plain files
        const DriverRun first = driver(m, true);
        ASSERT_EQ(first.code, 0) << first.output.toStdString();

        const QString lockTable = QStringLiteral("fb_lock_") + m_key, monitor = QStringLiteral("fb12_monitor_") + m_key;
        RacingWriter writer(m_lock, lockTable, monitor, m_victim, m_missing,
                            m_root ? std::optional(m_writer) : std::nullopt);
        int refusedByGuard = 0, refusedByCheck = 0, opened = 0;
        for (int i = 0; i < kTries; ++i) {
            SCOPED_TRACE(i);
            clearLockFolder({lockTable, monitor});
            ASSERT_EQ(writer.arm(), i) << "the writer did not swap the entries at the engine's open of fb_init";
            const DriverRun r = driver(m, true);
            const QString &t = r.output;
            if (r.code == 0) {
                ++opened;
            } else {
                EXPECT_EQ(r.code, 1) << t.toStdString();
                const bool named =
                    t.contains(QStringLiteral("a entrada ") + entry(QStringLiteral("fb_lock_@")) + u',')
                    || t.contains(QStringLiteral("a entrada ") + entry(QStringLiteral("fb12_monitor_@")) + u',');
                EXPECT_TRUE(named) << t.toStdString();
                EXPECT_TRUE(t.contains(QStringLiteral("é um link simbólico"))) << t.toStdString();
                (t.contains(QString::fromUtf8(kGuardWords)) ? refusedByGuard : refusedByCheck)++;
            }
            expectUntouched();
        }
        EXPECT_EQ(writer.arm(), kTries) << "the writer did not swap the entries at the engine's open of fb_init";
        std::printf("%s: %d tries refused by the guard, %d by the check, %d opened\n", mode, refusedByGuard, refusedByCheck,
                    opened);
        // else no try showed the guard at work: every swap came after the attach or before the check
        EXPECT_GT(refusedByGuard, 0) << "no try met the guard";
    }
}

// A writer of the lock folder adds a second name to the user's monitoring table during her month;
// the engine opens that name again when it lets the database go. Her run ends normally (another
// attach of hers in it is not refused either), her files untouched, and after it no lock file's name is left with a second name to refuse the next user
// of the database, whose month runs too.
TEST_F(EngineLockGuard, ASecondNameAddedDuringTheMonthEndsNothing)
{
    for (const char *mode : {"Classic", "SuperClassic"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(firebirdRoot(mode));
        const QString m = QString::fromLatin1(mode);
        clearLockFolder();
        const QByteArray monitor = QFile::encodeName(entry(QStringLiteral("fb12_monitor_@"))),
                         second = QFile::encodeName(m_lock + QStringLiteral("/segundo_nome"));
        bool linked = false;
        const DriverRun r = driver(
            m, true, As::User,
            [&](QProcess &) {
                linked =
                    asWriter([&] { return ::linkat(AT_FDCWD, monitor.constData(), AT_FDCWD, second.constData(), 0) == 0; });
            },
            true);
        EXPECT_TRUE(linked) << "the writer could not add a name to the monitoring table";
        EXPECT_EQ(r.code, 0) << r.output.toStdString();
        EXPECT_TRUE(r.output.contains(QStringLiteral("de novo: aberta"))) << r.output.toStdString();
        EXPECT_FALSE(r.output.contains(QStringLiteral("mensagem:"))) << r.output.toStdString();
        expectUntouched();
        for (const QFileInfo &f : QDir(m_lock).entryInfoList(QDir::Files | QDir::System | QDir::Hidden)) {
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(f.filePath()).constData(), &st), 0);
            if (f.fileName().startsWith(QStringLiteral("fb"))) {
                EXPECT_EQ(st.st_nlink, nlink_t(1)) << f.fileName().toStdString();
            }
        }

        const DriverRun next = driver(m, true, As::NextUser);
        EXPECT_EQ(next.code, 0) << next.output.toStdString();
        EXPECT_TRUE(next.output.contains(QStringLiteral("aberta"))) << next.output.toStdString();
    }
}

// The same writer swaps his own plain lock table and monitoring table (the ones her engine uses:
// the check lets another user's plain file pass) for links to her private file during her month.
// Her run goes on with the files it holds (another attach of hers in it too) and ends normally, her
// private file untouched; the links
// stay refused for the next run, with the box naming the entry.
TEST_F(EngineLockGuard, ASwapDuringTheMonthEndsNothingForTheRun)
{
    for (const char *mode : {"Classic", "SuperClassic"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(firebirdRoot(mode));
        const QString m = QString::fromLatin1(mode);
        clearLockFolder();
        const QByteArray table = QFile::encodeName(entry(QStringLiteral("fb_lock_@"))),
                         monitor = QFile::encodeName(entry(QStringLiteral("fb12_monitor_@"))),
                         victim = QFile::encodeName(m_victim),
                         tableAside = QFile::encodeName(m_lock + QStringLiteral("/capturado-trava")),
                         monitorAside = QFile::encodeName(m_lock + QStringLiteral("/capturado-monitor"));
        ASSERT_TRUE(asWriter([&] {
            for (const QByteArray *n : {&table, &monitor}) {
                const int fd = ::openat(AT_FDCWD, n->constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0660);
                const bool made = fd >= 0 && ::fchmod(fd, 0660) == 0;
                if (fd >= 0)
                    ::syscall(SYS_close, fd);
                if (!made)
                    return false;
            }
            return true;
        }));
        bool swapped = false;
        const DriverRun r = driver(
            m, true, As::User,
            [&](QProcess &) {
                swapped = asWriter([&] {
                    return ::renameat(AT_FDCWD, table.constData(), AT_FDCWD, tableAside.constData()) == 0
                           && ::symlinkat(victim.constData(), AT_FDCWD, table.constData()) == 0
                           && ::renameat(AT_FDCWD, monitor.constData(), AT_FDCWD, monitorAside.constData()) == 0
                           && ::symlinkat(victim.constData(), AT_FDCWD, monitor.constData()) == 0;
                });
            },
            true);
        EXPECT_TRUE(swapped) << "the writer could not swap his tables";
        EXPECT_EQ(r.code, 0) << r.output.toStdString();
        EXPECT_TRUE(r.output.contains(QStringLiteral("de novo: aberta"))) << r.output.toStdString();
        EXPECT_FALSE(r.output.contains(QStringLiteral("mensagem:"))) << r.output.toStdString();
        expectUntouched();

        const DriverRun next = driver(m, true);
        EXPECT_EQ(next.code, 1) << next.output.toStdString();
        EXPECT_TRUE(next.output.contains(QStringLiteral("a entrada ") + entry(QStringLiteral("fb_lock_@")) + u',')
                    || next.output.contains(QStringLiteral("a entrada ") + entry(QStringLiteral("fb12_monitor_@")) + u','))
            << next.output.toStdString();
        EXPECT_TRUE(next.output.contains(QStringLiteral("é um link simbólico para ") + m_victim))
            << next.output.toStdString();
        expectUntouched();
    }
}

// A run as root (the engine's tools, or the engine with no check before it) that does not end
// cleanly leaves lock files handed to firebird:firebird, fb_ and fb12_ ones alike, and every user
// of the database is refused after it. The README's remedy, run as written on this lock folder,
// leaves nothing there that refuses the next user.
TEST_F(EngineLockGuard, TheReadmesRemedyAfterARootRunLetsTheUsersInAgain)
{
    if (!m_root)
        GTEST_SKIP() << "needs root, for the run as root";
    if (!::getpwnam("firebird"))
        GTEST_SKIP() << "needs the engine's user firebird, whom root's engine hands the lock files to";
    QFile readme(QStringLiteral(VAZERAV_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch found =
        QRegularExpression(QStringLiteral("remove the lock\\s+files it left\\s+\\(`([^`]+)`\\)"))
            .match(QString::fromUtf8(readme.readAll()));
    ASSERT_TRUE(found.hasMatch()) << "no remedy after a run as root in the README";
    const QString remedy = found.captured(1).replace(QStringLiteral("/run/vazerav-firebird"), m_lock);

    ASSERT_TRUE(firebirdRoot("Classic"));
    const QString m = QStringLiteral("Classic");
    clearLockFolder();
    driver(m, false, As::Root, [](QProcess &root) {
        root.kill();
        root.waitForFinished(60000);
    });
    const QStringList left = QDir(m_lock).entryList({QStringLiteral("fb12_*")}, QDir::Files);
    ASSERT_FALSE(left.isEmpty()) << "the run as root left no fb12_ file";
    EXPECT_EQ(driver(m, true).code, 1);

    QProcess sh;
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), remedy});
    ASSERT_TRUE(sh.waitForFinished(60000));
    EXPECT_EQ(sh.exitCode(), 0) << remedy.toStdString();
    EXPECT_EQ(QDir(m_lock).entryList({QStringLiteral("fb*")}, QDir::AllEntries | QDir::System | QDir::Hidden), QStringList())
        << remedy.toStdString();
    const DriverRun next = driver(m, true);
    EXPECT_EQ(next.code, 0) << next.output.toStdString();
    EXPECT_TRUE(next.output.contains(QStringLiteral("aberta"))) << next.output.toStdString();
}
