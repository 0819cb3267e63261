#include "platform/text/safefile.h"
#include "platform/text/exceptions.h"
#include "platform/text/staletemporaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace platform {

namespace {
int defaultSync(int fd) { return ::fdatasync(fd); }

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
} // namespace

QString diskErrorReason(int code)
{
    switch (code) {
    case ENOSPC:
        return u"não há espaço livre no disco"_s;
    case EDQUOT:
        return u"a cota de disco do usuário foi excedida"_s;
    case EFBIG:
        return u"o arquivo excede o tamanho máximo permitido"_s;
    case EIO:
        return u"erro de leitura ou gravação no disco"_s;
    case EROFS:
        return u"o disco é somente leitura"_s;
    default:
        return QString();
    }
}

SafeFile::System &SafeFile::system()
{
    static System s{&defaultSync};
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

bool SafeFile::fail(int code)
{
    // the disk's failures in our words; anything else as Qt says it (translated when the
    // program installs Qt's catalogue)
    QString reason = diskErrorReason(code);
    if (reason.isEmpty())
        reason = code != 0 ? qt_error_string(code) : u"erro desconhecido"_s;
    return fail(reason);
}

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
    QString target = QFileInfo(m_path).absoluteFilePath();
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(QFile::encodeName(target).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        if (st.st_uid != ::geteuid())
            return fail(kLinkOfAnotherUser);
        if (links == kMaxLinks)
            return fail(ELOOP);
        const QString to = QFileInfo(target).symLinkTarget();
        if (to.isEmpty())
            return fail(ELOOP);
        target = to;
    }
    const QFileInfo info(target);
    m_name = QFile::encodeName(info.fileName());
    removeStaleTemporariesOnce(info.absolutePath());
    m_folder = std::make_unique<PrivateFolder>(info.absolutePath());
    const auto failure = [this](auto why) {
        closeFile();
        m_folder.reset();
        return fail(why);
    };
    if (!m_folder->isValid())
        return failure(m_folder->error());
    // a file that may not be written is not replaced either
    struct stat st {};
    if (::fstatat(m_folder->parentFd(), m_name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode))
            return failure(EISDIR);
        if (S_ISLNK(st.st_mode))
            return failure(kLinkOfAnotherUser);
        if (::faccessat(m_folder->parentFd(), m_name.constData(), W_OK, AT_EACCESS) != 0)
            return failure(errno);
    }
    // read and write, as Qt opened it: a stand-in for the sync may read what it syncs
    m_fd = ::openat(m_folder->fd(), m_name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (m_fd < 0)
        return failure(errno);
    m_buffer.reserve(kBuffer);
    return true;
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
    struct stat older {};
    if (::fstatat(m_folder->parentFd(), m_name.constData(), &older, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(older.st_mode))
        return true; // a new file: as the user's mask makes it
    struct stat mine {};
    if (::fstat(m_fd, &mine) != 0)
        return fail(errno);
    // only the superuser may give the file to its owner; the group where the user is in it
    // (a group the user is not in stays the user's own)
    const uid_t owner = ::geteuid() == 0 ? older.st_uid : uid_t(-1);
    if ((owner != uid_t(-1) && owner != mine.st_uid) || older.st_gid != mine.st_gid)
        if (::fchown(m_fd, owner, older.st_gid) != 0 && errno != EPERM)
            return fail(errno);
    if (::fchmod(m_fd, older.st_mode & 0777) != 0)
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
    if (::fstatat(m_folder->fd(), m_name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return fail(errno);
    if (named.st_dev != mine.st_dev || named.st_ino != mine.st_ino)
        return fail(EPERM);
    // the one step that touches the target's folder: its name now holds the whole new file
    if (::renameat(m_folder->fd(), m_name.constData(), m_folder->parentFd(), m_name.constData()) != 0)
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

void saveFile(const QString &path, QByteArrayView bytes)
{
    SafeFile file(path);
    if (!file.open())
        throw EFileError(u"Não foi possível criar o arquivo \"%1\": %2"_s.arg(path, file.errorString()));
    if (!file.write(bytes) || !file.commit())
        throw EFileError(u"Não foi possível gravar o arquivo \"%1\": %2"_s.arg(path, file.errorString()));
}

} // namespace platform
