#include "platform/file/safefile.h"
#include "platform/file/privatefolder.h"
#include "platform/file/replace.h"
#include "platform/text/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace platform {

namespace {
int defaultSync(int fd) { return ::fdatasync(fd); }
int defaultChmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int defaultChown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int defaultUnlinkat(int dirFd, const char *name, int flags) { return ::unlinkat(dirFd, name, flags); }

// A disk that cannot store a mode or an owner at all (the desktop's gvfs view of a Windows
// share: EOPNOTSUPP; a FAT FUSE driver: ENOSYS): nothing to keep there.
bool cannotStore(int code) { return code == EOPNOTSUPP || code == ENOTSUP || code == ENOSYS; }

const QString kLinkOfAnotherUser = u"o nome é um link simbólico de outro usuário"_s;
// as the system follows links
constexpr int kMaxLinks = 40;

// Writes every byte, through interrupted and partial writes; false with errno set.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(std::min<qint64>(size, qint64(1) << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// A killed process's private folders go at the first save into their folder: one listing of a
// folder per process (a share answers each slowly); a run's start and a fill clean theirs anew.
void removeStaleTemporariesOnce(const QString &folder)
{
    static std::mutex guard;
    static QSet<QString> done;
    {
        const std::lock_guard lock(guard);
        if (done.contains(folder))
            return;
        done.insert(folder);
    }
    removeStaleTemporaries(folder);
}

// The looks of the files removed before their save, by absolute path.
struct Removed {
    std::mutex guard;
    QHash<QString, SafeFile::Look> looks;
};
Removed &removed()
{
    static Removed r;
    return r;
}

std::optional<SafeFile::Look> takeRemoved(const QString &path)
{
    Removed &r = removed();
    const std::lock_guard lock(r.guard);
    const auto it = r.looks.constFind(path);
    if (it == r.looks.cend())
        return std::nullopt;
    const SafeFile::Look look = *it;
    r.looks.erase(it);
    return look;
}

// The mask the process makes files with; the system call that reads it also sets it, so the
// kernel's own account comes first.
mode_t currentUmask()
{
    QFile status(u"/proc/self/status"_s);
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}
} // namespace

bool removeReplacedFile(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QByteArray name = QFile::encodeName(absolute);
    // a link that leads nowhere stays, for the save to follow and say why it cannot
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || ::lstat(name.constData(), &st) != 0)
        return true;
    if (::unlink(name.constData()) != 0)
        return false;
    if (S_ISREG(st.st_mode)) {
        Removed &r = removed();
        const std::lock_guard lock(r.guard);
        r.looks.insert(absolute, SafeFile::Look{st.st_uid, st.st_gid, st.st_mode});
    }
    return true;
}

void removeReplacedFileOrFail(const QString &path)
{
    if (!removeReplacedFile(path)) {
        const int code = errno;
        throw EFileError(u"Não foi possível apagar o arquivo \"%1\": %2"_s.arg(path, systemErrorReason(code)));
    }
}

SafeFile::System &SafeFile::system()
{
    static System s{&defaultSync, &defaultChmod, &defaultChown, &defaultUnlinkat};
    return s;
}

SafeFile::SafeFile(QString path) : m_path(std::move(path)) {}

SafeFile::~SafeFile() { cancel(); }

bool SafeFile::fail(const QString &reason)
{
    if (m_failed)
        return false; // the first reason is the one reported
    m_failed = true;
    m_error = reason;
    return false;
}

bool SafeFile::fail(int code) { return fail(systemErrorReason(code)); }

void SafeFile::closeFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool SafeFile::open()
{
    // the name, or where the user's own links lead; a link another user made in a shared
    // folder would aim the save at a file of the user's
    m_removed = takeRemoved(QFileInfo(m_path).absoluteFilePath());
    const SaveTarget resolved = saveTarget(m_path);
    if (resolved.linkOfAnotherUser)
        return fail(kLinkOfAnotherUser);
    if (resolved.path.isEmpty())
        return fail(ELOOP);
    const QFileInfo info(resolved.path);
    const QString folder = info.absolutePath();
    m_name = QFile::encodeName(info.fileName());
    removeStaleTemporariesOnce(folder);
    // whether the file may be replaced at all, before anything is made or written
    if (const QString refusal = checkTarget(folder); !refusal.isEmpty())
        return fail(refusal);
    m_folder = std::make_unique<PrivateFolder>(folder);
    const auto failure = [this](auto why) {
        closeFile();
        m_folder.reset();
        return fail(why);
    };
    if (!m_folder->isValid())
        return failure(m_folder->errorString());
    // the folder made the file, and asked the disk through it: no name to free first
    m_fd = m_folder->takeFile();
    if (m_fd < 0)
        return failure(EBADF);
    // held to the end: a clean-up on another computer of this name leaves the folder alone
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    m_buffer.reserve(kBuffer);
    return true;
}

QString SafeFile::checkTarget(const QString &folder)
{
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return systemErrorReason(errno);
    const auto reason = [dirFd](const QString &why) {
        ::close(dirFd);
        return why;
    };
    struct stat st {};
    if (::fstatat(dirFd, m_name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode))
            return reason(systemErrorReason(EISDIR));
        if (S_ISLNK(st.st_mode))
            return reason(kLinkOfAnotherUser);
        if (S_ISREG(st.st_mode))
            m_ownerAtOpen = st.st_uid;
    } else if (errno != ENOENT) {
        // a name the folder cannot hold fails now, not after the whole file was written
        return reason(systemErrorReason(errno));
    } else if (m_removed) {
        m_ownerAtOpen = m_removed->owner;
    }
    // a file that may not be written is not replaced either
    return reason(replaceRefusalReason(dirFd, m_name, mayReplace(dirFd, m_name)));
}

bool SafeFile::flushBuffer()
{
    if (m_buffer.isEmpty())
        return true;
    const bool ok = writeAll(m_fd, m_buffer.constData(), m_buffer.size());
    const int code = errno;
    m_buffer.clear();
    return ok || fail(code);
}

bool SafeFile::write(QByteArrayView bytes)
{
    if (m_failed || m_fd < 0)
        return m_failed ? false : fail(EBADF);
    m_pos += bytes.size();
    if (m_buffer.size() + bytes.size() > kBuffer && !flushBuffer())
        return false;
    if (bytes.size() >= kBuffer)
        return writeAll(m_fd, bytes.data(), bytes.size()) || fail(errno);
    m_buffer.append(bytes);
    return true;
}

bool SafeFile::flushAll()
{
    if (m_failed || m_fd < 0)
        return m_failed ? false : fail(EBADF);
    return flushBuffer();
}

bool SafeFile::truncate(qint64 length)
{
    if (!flushAll())
        return false;
    if (::ftruncate(m_fd, length) != 0 || ::lseek(m_fd, length, SEEK_SET) != length)
        return fail(errno);
    m_pos = length;
    return true;
}

bool SafeFile::keepOwnerAndMode()
{
    // a disk without modes shows one fixed mode and owner for every file: nothing to keep
    if (!m_folder->keepsModes())
        return true;
    Look older{};
    struct stat named {};
    if (::fstatat(m_folder->parentFd(), m_name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(named.st_mode))
        older = {named.st_uid, named.st_gid, named.st_mode};
    else if (m_removed)
        older = *m_removed;
    else if (!m_newFileMode)
        return true; // a new file: as the user's mask makes it
    else {
        // a new file of the mode asked for
        if (system().fchmod(m_fd, *m_newFileMode) != 0 && !cannotStore(errno)
            && !(errno == EPERM && m_folder->mayLackModes()))
            return fail(errno);
        return true;
    }
    struct stat mine {};
    if (::fstat(m_fd, &mine) != 0)
        return fail(errno);
    // only the superuser may give the file to its owner, and only to the one it had when the
    // save opened (not to whoever put a file under the name meanwhile), and only where that user
    // could replace the superuser's file anyway; the group where the user is in it (a group the
    // user is not in stays the user's own)
    const bool handOver = ::geteuid() == 0 && m_ownerAtOpen == older.owner && older.owner != mine.st_uid
                          && userMayReplaceFileOf(m_folder->parentFd(), mine.st_uid, older.owner) == Replace::Allowed;
    const uid_t owner = handOver ? older.owner : uid_t(-1);
    if (owner != uid_t(-1) || older.group != mine.st_gid)
        if (system().fchown(m_fd, owner, older.group) != 0 && errno != EPERM && !cannotStore(errno))
            return fail(errno);
    const mode_t mode = (older.mode & 0770) | (older.mode & 0007 & ~currentUmask());
    // a FAT disk whose mask keeps the folder private takes no group bits
    if (system().fchmod(m_fd, mode) != 0 && !cannotStore(errno) && !(errno == EPERM && m_folder->mayLackModes()))
        return fail(errno);
    return true;
}

bool SafeFile::commit()
{
    if (!flushAll())
        return false;
    if (!keepOwnerAndMode())
        return false;
    // an error the disk finds after a write was accepted is only ever told by the sync
    errno = 0;
    if (system().fdatasync(m_fd) != 0)
        return fail(errno);
    struct stat mine {};
    if (::fstat(m_fd, &mine) != 0)
        return fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        return fail(errno);
    // the name moved is the file written: the folder is the user's alone, and the check is cheap
    struct stat named {};
    if (::fstatat(m_folder->fd(), PrivateFolder::fileName().constData(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return fail(errno);
    if (named.st_dev != mine.st_dev || named.st_ino != mine.st_ino)
        return fail(EPERM);
    // the one step that touches the target's folder: its name now holds the whole new file
    if (::renameat(m_folder->fd(), PrivateFolder::fileName().constData(), m_folder->parentFd(), m_name.constData()) != 0)
        return fail(errno);
    m_folder.reset();
    return true;
}

void SafeFile::cancel()
{
    m_buffer.clear();
    closeFile();
    m_folder.reset();
}

SaveTarget saveTarget(const QString &path)
{
    SaveTarget r;
    QString target = QFileInfo(path).absoluteFilePath();
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(QFile::encodeName(target).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        if (st.st_uid != ::geteuid()) {
            r.linkOfAnotherUser = true;
            return r;
        }
        if (links == kMaxLinks)
            return r;
        target = QFileInfo(target).symLinkTarget();
        if (target.isEmpty())
            return r;
    }
    r.path = target;
    return r;
}

void saveFile(const QString &path, QByteArrayView bytes)
{
    SafeFile file(path);
    if (!file.open())
        throw EFileError(u"Não foi possível criar o arquivo \"%1\": %2"_s.arg(path, file.errorString()));
    if (!file.write(bytes) || !file.commit())
        throw EFileError(u"Não foi possível gravar o arquivo \"%1\": %2"_s.arg(path, file.errorString()));
}

} // namespace platform
