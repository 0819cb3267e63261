#include "platform/file/privatefolder.h"
#include "platform/file/access.h"
#include "platform/file/errorreason.h"
#include "platform/file/safefile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

constexpr auto kPrefix = ".vazerav-tmp-"_L1;
// mkdtemp's random part
constexpr qsizetype kRandom = 6;
// folders inside a folder of other programs' files are removed this deep at most
constexpr int kMaxDepth = 16;
// what a folder made for other programs' files holds to prove it the program's own
constexpr char kMark[] = ".vazerav-privada";
// how long a removal waits for a share that answers EBUSY for a file just closed (its server
// learns of the close a moment later)
constexpr int kBusyMs = 3000;

// This computer's name as it may stand in a file name; a share seen by several computers
// tells their folders apart by it, since their process numbers are not this one's.
const QString &hostName()
{
    static const QString name = [] {
        QString h = QSysInfo::machineHostName().left(64);
        for (QChar &c : h)
            if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.' && c != u'_' && c != u'-')
                c = u'_';
        return h.isEmpty() ? u"_"_s : h;
    }();
    return name;
}

QString hostPrefix() { return kPrefix + hostName() + u'-'; }

// The process number in a private folder's name made on this computer; 0 for any other name.
pid_t processOf(const QString &name)
{
    const QString prefix = hostPrefix();
    if (!name.startsWith(prefix))
        return 0;
    const QStringView rest = QStringView(name).mid(prefix.size());
    const qsizetype dash = rest.indexOf(u'-');
    if (dash < 1 || dash > 10 || rest.size() != dash + 1 + kRandom)
        return 0;
    for (QChar c : rest.left(dash))
        if (c < u'0' || c > u'9')
            return 0;
    for (QChar c : rest.mid(dash + 1))
        if (!(c.unicode() < 128 && c.isLetterOrNumber()))
            return 0;
    const qint64 pid = rest.left(dash).toLongLong();
    return pid > 0 && pid <= INT_MAX ? pid_t(pid) : 0;
}

std::vector<QByteArray> entries(int dirFd)
{
    std::vector<QByteArray> names;
    const int copy = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return names;
    DIR *d = ::fdopendir(copy);
    if (!d) {
        ::close(copy);
        return names;
    }
    ::rewinddir(d);
    while (const dirent *e = ::readdir(d)) {
        const QByteArray n(e->d_name);
        if (n != "." && n != "..")
            names.push_back(n);
    }
    ::closedir(d);
    return names;
}

bool sameFile(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A mode no disk shows of itself: a file that takes it keeps the modes it is given.
constexpr mode_t kProbeMode = 0604;

// Whether the disk stores the modes and owners it is given, asked through `fd`, a file just made
// there: given a mode, seen through the descriptor. A disk that refuses the mode, ignores it or
// shows another owner (FAT mounted for everyone, a FUSE view with fixed modes, exFAT) shows fixed
// looks. The file keeps the mode it was made with.
bool keepsModesAndOwners(int fd)
{
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return false;
    struct stat seen {};
    const bool stored = ::fchmod(fd, kProbeMode) == 0 && ::fstat(fd, &seen) == 0 && (seen.st_mode & 07777) == kProbeMode
                        && seen.st_uid == ::geteuid();
    ::fchmod(fd, made.st_mode & 07777);
    return stored;
}

// Empties a folder of other programs' files, reached through its descriptor; links are
// removed, never followed.
void emptyFolder(int dirFd, int depth)
{
    for (const QByteArray &n : entries(dirFd)) {
        struct stat st {};
        if (::fstatat(dirFd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(st.st_mode)) {
            removeWaitingForShare(dirFd, n.constData(), 0);
            continue;
        }
        if (depth < kMaxDepth) {
            const int sub = ::openat(dirFd, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) {
                struct stat opened {};
                if (::fstat(sub, &opened) == 0 && sameFile(opened, st))
                    emptyFolder(sub, depth + 1);
                ::close(sub);
            }
        }
        removeWaitingForShare(dirFd, n.constData(), AT_REMOVEDIR);
    }
}

// The mark of a folder made for other programs' files: a regular file of this user's with no
// other name (a colleague can neither write into such a folder nor link a file of the user's
// into another one without a second name showing).
bool marked(int dirFd)
{
    struct stat st {};
    return ::fstatat(dirFd, kMark, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
           && st.st_nlink == 1;
}

// Removes what the program put in the folder `name` of `parentFd`, if it is still the folder
// `expected` (the one checked or made), and the folder when that leaves it empty. `ownOffice`:
// the folder for other programs' files this process made and held, emptied whole; any other
// is emptied whole only when it carries the mark where the mark counts.
bool removeFolder(int parentFd, const QByteArray &name, const struct stat &expected, bool ownOffice)
{
    const int fd = ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool same = ::fstat(fd, &st) == 0 && sameFile(st, expected);
    if (same) {
        // marks are made only where no one else may rename entries: elsewhere a colleague could
        // have moved a file of the user's into a folder of the user's under the mark's name. On a
        // disk that may lack modes the looks tell nothing of that (a share's view shows every
        // entry as the user's and 0700 while colleagues rename in it): there the mark counts not.
        if (ownOffice || (!othersMayRename(parentFd) && !diskMayLackModes(parentFd) && marked(fd))) {
            emptyFolder(fd, 0);
        } else {
            // a folder merely named like ours keeps what is not the save's file
            struct stat file {};
            if (::fstatat(fd, PrivateFolder::fileName().constData(), &file, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISREG(file.st_mode))
                removeWaitingForShare(fd, PrivateFolder::fileName().constData(), 0);
        }
    }
    ::close(fd);
    // the name may have been given to another folder meanwhile: only ours goes, and only empty
    struct stat now {};
    if (!same || ::fstatat(parentFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(now, expected))
        return false;
    return removeWaitingForShare(parentFd, name.constData(), AT_REMOVEDIR) == 0;
}

// Whether another open file holds a lock on `fd`'s file. A disk that keeps no locks of this
// kind (an error other than a conflict) tells nothing: false.
bool lockedElsewhere(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return false;
    // a share answers a conflict with EACCES as well
    return errno == EWOULDBLOCK || errno == EAGAIN || errno == EACCES || errno == EINTR;
}

// The folder's owner holds a shared lock on it for its life, and the checked save a lock on its
// file (a network folder locks files through its server, where a folder's lock stays on the
// computer): a clean-up that cannot take them leaves the folder. Where the disk keeps no locks
// the process number decides alone.
bool lockedByItsOwner(int dirFd)
{
    if (lockedElsewhere(dirFd))
        return true;
    const int file = ::openat(dirFd, PrivateFolder::fileName().constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat st {};
    const bool locked = ::fstat(file, &st) == 0 && S_ISREG(st.st_mode) && lockedElsewhere(file);
    ::close(file);
    return locked;
}

} // namespace

const QByteArray &PrivateFolder::fileName()
{
    static const QByteArray name = QByteArrayLiteral(".vazerav-arquivo");
    return name;
}

int removeWaitingForShare(int dirFd, const char *name, int flags)
{
    const QDeadlineTimer deadline(kBusyMs);
    useconds_t pause = 1000;
    for (;;) {
        if (SafeFile::system().unlinkat(dirFd, name, flags) == 0)
            return 0;
        if ((errno != EBUSY && errno != EINTR) || deadline.hasExpired())
            return -1;
        ::usleep(pause);
        pause = std::min<useconds_t>(pause * 2, 100000);
    }
}

QString privateFolderPrefix() { return hostPrefix() + QString::number(QCoreApplication::applicationPid()) + u'-'; }

bool othersMayRename(int folderFd)
{
    struct stat st {};
    if (::fstat(folderFd, &st) != 0 || !S_ISDIR(st.st_mode))
        return true;
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return true;
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0;
}

PrivateFolder::PrivateFolder(const QString &parent, Contents contents)
{
    const auto failure = [this](int code, QString reason = QString()) {
        m_error = code;
        m_reason = reason.isEmpty() ? systemErrorReason(code) : reason;
    };
    m_parentFd = ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_parentFd < 0) {
        failure(errno);
        return;
    }
    if (contents == OtherPrograms && othersMayRename(m_parentFd)) {
        failure(EPERM, u"a pasta %1 pode ser alterada por outros usuários"_s.arg(parent));
        return;
    }
    QByteArray model = QFile::encodeName(parent + u'/' + privateFolderPrefix()) + QByteArray(kRandom, 'X');
    if (!::mkdtemp(model.data())) {
        failure(errno);
        return;
    }
    m_path = QFile::decodeName(model);
    m_name = model.mid(model.lastIndexOf('/') + 1);
    const int fd = ::openat(m_parentFd, m_name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        failure(errno);
        return;
    }
    struct stat st {};
    const bool seen = ::fstat(fd, &st) == 0;
    if (!seen || !S_ISDIR(st.st_mode)) {
        failure(seen ? ENOTDIR : errno);
        ::close(fd);
        return;
    }
    m_dev = st.st_dev;
    m_ino = st.st_ino;
    m_mayLackModes = diskMayLackModes(fd);
    // `ours`: the folder made, which goes with the refusal; else a colleague's put under the
    // name, which stays theirs
    const auto refuse = [&](int code, bool ours) {
        ::close(fd);
        if (!ours)
            m_name.clear();
        failure(code, code == EPERM ? u"a pasta temporária do programa não ficou só do usuário"_s : QString());
    };
    // what a folder of this kind holds from its start: the save's file or the mark
    const auto makeFile = [&] {
        const bool save = contents == OneFile;
        // read and write, as Qt opens a file: a stand-in for the save's sync may read what it syncs
        return ::openat(fd, save ? fileName().constData() : kMark, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        save ? 0666 : 0600);
    };
    int file = -1;
    if (st.st_uid == ::geteuid()) {
        // the user's: a disk that gives new entries group bits (a group share) takes the mode
        // it is given now, through the descriptor (the group bit of the share stays, for the
        // files' group); a disk of fixed modes keeps showing its mode
        if ((st.st_mode & 077) != 0) {
            ::fchmod(fd, (st.st_mode & S_ISGID) | S_IRWXU);
            if (::fstat(fd, &st) != 0) {
                refuse(errno, true);
                return;
            }
        }
        const bool open = (st.st_mode & 077) != 0;
        // open bits stay only on a disk of a kind that may lack modes; and nothing came in
        // before the folder was narrowed (on a disk of fixed modes nobody else may)
        if ((open && !m_mayLackModes) || !entries(fd).empty()) {
            refuse(EPERM, true);
            return;
        }
        m_keepsModes = !open;
        file = makeFile();
        if (file < 0) {
            refuse(errno, true);
            return;
        }
    } else {
        m_keepsModes = false;
        // another owner: on a disk that keeps owners, a colleague's folder put under the name
        if (!m_mayLackModes) {
            refuse(EPERM, false);
            return;
        }
        // a folder of another owner that shows the mode mkdtemp gave is not ours either
        if ((st.st_mode & 077) == 0 || !entries(fd).empty()) {
            refuse(EPERM, true);
            return;
        }
        // a FUSE disk may keep modes and owners after all (bindfs, sshfs): asked through the
        // file the folder holds anyway, so that no name has to be freed before the save
        file = makeFile();
        if (file < 0) {
            // a folder the user may not write in is not the one mkdtemp made
            const int code = errno;
            refuse(code == EACCES || code == EPERM ? EPERM : code, !(code == EACCES || code == EPERM));
            return;
        }
        if (keepsModesAndOwners(file)) {
            // nothing of the user's stays in the colleague's folder
            struct stat made {};
            struct stat now {};
            const char *name = contents == OneFile ? fileName().constData() : kMark;
            const bool mine = ::fstat(file, &made) == 0;
            ::close(file);
            if (mine && ::fstatat(fd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(now, made))
                removeWaitingForShare(fd, name, 0);
            refuse(EPERM, false);
            return;
        }
    }
    m_fd = fd;
    m_contents = contents;
    // shared: a disk that locks through the server takes it on a descriptor open for reading
    ::flock(m_fd, LOCK_SH | LOCK_NB);
    if (contents == OneFile)
        m_file = file;
    else
        ::close(file);
}

int PrivateFolder::takeFile()
{
    const int fd = m_file;
    m_file = -1;
    return fd;
}

PrivateFolder::~PrivateFolder()
{
    if (m_file >= 0)
        ::close(m_file);
    struct stat st {};
    st.st_dev = m_dev;
    st.st_ino = m_ino;
    if (m_fd >= 0) {
        ::close(m_fd);
        removeFolder(m_parentFd, m_name, st, m_contents == OtherPrograms);
    } else if (!m_name.isEmpty() && m_parentFd >= 0) {
        // made but refused: it goes if it is still the folder made, and empty
        struct stat now {};
        if (::fstatat(m_parentFd, m_name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(now.st_mode)
            && (m_ino == 0 || sameFile(now, st)))
            removeWaitingForShare(m_parentFd, m_name.constData(), AT_REMOVEDIR);
    }
    if (m_parentFd >= 0)
        ::close(m_parentFd);
}

QString PrivateFolder::errorString() const { return m_reason; }

int PrivateFolder::openForReading(const QByteArray &name) const
{
    const int fd = ::openat(m_fd, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (m_keepsModes && st.st_uid != ::geteuid())) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

int removeStaleTemporaries(const QString &folder)
{
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    int removed = 0;
    // one listing of the folder: a share answers it slowly
    for (const QByteArray &n : entries(dirFd)) {
        const pid_t pid = processOf(QFile::decodeName(n));
        if (pid == 0 || pid == ::getpid() || processAlive(pid))
            continue;
        struct stat st {};
        if (::fstatat(dirFd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        const int fd = ::openat(dirFd, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        // the lock is held while the folder goes, so that no owner can take it meanwhile
        if (::fstat(fd, &opened) == 0 && sameFile(opened, st) && !lockedByItsOwner(fd) && removeFolder(dirFd, n, st, false))
            ++removed;
        ::close(fd);
    }
    ::close(dirFd);
    return removed;
}

bool processAlive(qint64 pid)
{
    if (pid <= 0 || pid > INT_MAX)
        return true;
    // a process of another user answers EPERM: alive as well
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

QString runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return QDir::isAbsolutePath(runtime) ? QDir::cleanPath(runtime) : QString();
}

QString cacheFolder()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!QDir::isAbsolutePath(cache)) {
        const QString home = qEnvironmentVariable("HOME");
        cache = QDir::isAbsolutePath(home) ? home + u"/.cache"_s : QString();
    }
    return cache.isEmpty() ? cache : QDir::cleanPath(cache);
}

void makeMissingFolders(const QString &path)
{
    QStringList missing;
    for (QString f = QDir::cleanPath(path); !QFileInfo::exists(f) && f != QFileInfo(f).path(); f = QFileInfo(f).path())
        missing.prepend(f);
    for (const QString &f : missing)
        ::mkdir(QFile::encodeName(f).constData(), 0700);
}

TemporaryFolder safeTemporaryFolder()
{
    const auto usable = [](const QString &path) {
        if (path.isEmpty() || !QDir::isAbsolutePath(path))
            return false;
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool safe = !othersMayRename(fd) && ::faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) == 0;
        ::close(fd);
        return safe;
    };
    const QString temp = QDir::cleanPath(QDir::tempPath());
    for (const QString &folder : {temp, runtimeFolder()})
        if (usable(folder))
            return {folder, QString()};
    if (const QString cache = cacheFolder(); !cache.isEmpty()) {
        makeMissingFolders(cache);
        if (usable(cache))
            return {cache, QString()};
    }
    return {QString(),
            u"a pasta temporária %1 pode ser alterada por outros usuários, e não há pasta de execução da sessão "
            "(XDG_RUNTIME_DIR) nem pasta de cache do usuário que sirva em seu lugar; indique na variável de ambiente "
            "TMPDIR uma pasta só sua"_s.arg(temp)};
}

} // namespace platform
