#include "platform/text/staletemporaries.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <climits>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

constexpr auto kPrefix = ".vazerav-tmp-"_L1;
// mkdtemp's random part
constexpr qsizetype kRandom = 6;
// folders inside a private folder (an office's own) are removed this deep at most
constexpr int kMaxDepth = 16;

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

bool processAlive(pid_t pid)
{
    // a process of another user answers EPERM: alive as well
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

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

// Empties a folder of the program's own, reached through its descriptor; links are removed,
// never followed.
void emptyFolder(int dirFd, int depth)
{
    for (const QByteArray &n : entries(dirFd)) {
        struct stat st {};
        if (::fstatat(dirFd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(st.st_mode)) {
            ::unlinkat(dirFd, n.constData(), 0);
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
        ::unlinkat(dirFd, n.constData(), AT_REMOVEDIR);
    }
}

// Removes the folder `name` of `parentFd` with everything in it, if it is still the folder
// `expected` (the one checked or made), a folder of this user.
bool removeFolder(int parentFd, const QByteArray &name, const struct stat &expected)
{
    const int fd = ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool ours = ::fstat(fd, &st) == 0 && sameFile(st, expected) && st.st_uid == ::geteuid();
    if (ours)
        emptyFolder(fd, 0);
    ::close(fd);
    // the name may have been given to another folder meanwhile: only an empty one could go
    // here, and only if it is still ours
    struct stat now {};
    if (!ours || ::fstatat(parentFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(now, expected))
        return false;
    return ::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0;
}

} // namespace

QString privateFolderPrefix() { return hostPrefix() + QString::number(QCoreApplication::applicationPid()) + u'-'; }

PrivateFolder::PrivateFolder(const QString &parent)
{
    m_parentFd = ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_parentFd < 0) {
        m_error = errno;
        return;
    }
    QByteArray model = QFile::encodeName(parent + u'/' + privateFolderPrefix()) + QByteArray(kRandom, 'X');
    if (!::mkdtemp(model.data())) {
        m_error = errno;
        return;
    }
    m_path = QFile::decodeName(model);
    m_name = model.mid(model.lastIndexOf('/') + 1);
    const int fd = ::openat(m_parentFd, m_name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        m_error = errno;
        return;
    }
    // still the folder just made: this user's, closed to everyone else
    struct stat st {};
    const bool seen = ::fstat(fd, &st) == 0;
    if (!seen || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        m_error = seen ? EPERM : errno;
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_dev = st.st_dev;
    m_ino = st.st_ino;
}

PrivateFolder::~PrivateFolder()
{
    if (m_fd >= 0) {
        struct stat st {};
        st.st_dev = m_dev;
        st.st_ino = m_ino;
        ::close(m_fd);
        removeFolder(m_parentFd, m_name, st);
    }
    if (m_parentFd >= 0)
        ::close(m_parentFd);
}

int PrivateFolder::openForReading(const QByteArray &name) const
{
    const int fd = ::openat(m_fd, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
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
        if (pid == 0)
            continue;
        struct stat st {};
        if (::fstatat(dirFd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        if (pid == ::getpid() || processAlive(pid))
            continue;
        if (removeFolder(dirFd, n, st))
            ++removed;
    }
    ::close(dirFd);
    return removed;
}

} // namespace platform
