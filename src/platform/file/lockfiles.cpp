#include "platform/file/lockfiles.h"
#include "platform/file/access.h"
#include "platform/file/accounts.h"
#include "platform/file/errorreason.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// the names of every attach: made here when missing
constexpr int kMadeAtAttach = 3;

QString ownerText(const struct stat &st)
{
    return QStringLiteral("dono ") + userName(st.st_uid) + QStringLiteral(", grupo ") + groupName(st.st_gid);
}

} // namespace

QString lockEntryProblem(const QString &path, const struct stat &st, const QString &target)
{
    QString what;
    if (S_ISLNK(st.st_mode)) {
        what = QStringLiteral("é um link simbólico") + (target.isEmpty() ? QString() : QStringLiteral(" para ") + target)
               + QStringLiteral(" (") + ownerText(st)
               + QStringLiteral("): o Firebird abriria, e alteraria com os direitos deste usuário, o arquivo para onde "
                                "ele aponta, mesmo um que ainda não existe");
    } else if (S_ISREG(st.st_mode)) {
        if (st.st_nlink <= 1)
            return QString();
        what = QStringLiteral("é um arquivo com %1 nomes, um link físico (%2): o Firebird alteraria, com os direitos "
                              "deste usuário, um arquivo que tem outro nome em outra pasta")
                   .arg(qulonglong(st.st_nlink))
                   .arg(ownerText(st));
    } else {
        const QString kind = S_ISDIR(st.st_mode)    ? QStringLiteral("uma pasta")
                             : S_ISFIFO(st.st_mode) ? QStringLiteral("um pipe nomeado (FIFO)")
                             : S_ISSOCK(st.st_mode) ? QStringLiteral("um socket")
                                                    : QStringLiteral("um dispositivo");
        what = QStringLiteral("é %1, não um arquivo (%2): o Firebird só cria arquivos comuns ali, e com essa entrada "
                              "poderia travar ou gravar onde não deve")
                   .arg(kind, ownerText(st));
    }
    return QStringLiteral("a entrada %1, no nome de um arquivo de travas do Firebird, ").arg(path) + what + u'.';
}

namespace {

// The same for the entry `name` of the lock folder `dir`, as lstat showed it in `st`
QString entryProblem(int dir, const QString &path, const char *name, const struct stat &st)
{
    QString target;
    if (S_ISLNK(st.st_mode)) {
        QByteArray t(PATH_MAX, '\0');
        const ssize_t n = ::readlinkat(dir, name, t.data(), size_t(t.size()));
        if (n > 0)
            target = QFile::decodeName(t.left(n));
    }
    return lockEntryProblem(path, st, target);
}

// Where a refusal of root's points: the entry, its owner, group and mode
QString placeText(const QString &role, const QByteArray &p, const struct stat &st)
{
    return role + u' ' + QFile::decodeName(p) + QStringLiteral(" (dono ") + userName(st.st_uid) + QStringLiteral(", grupo ")
           + groupName(st.st_gid) + QStringLiteral(", modo ") + modeText(st.st_mode) + u')';
}

// The folder as the kernel takes its name: a relative one from the working folder
QByteArray absoluteName(const QString &folder)
{
    return QFile::encodeName(QDir::cleanPath(QDir::current().absoluteFilePath(folder)));
}

// Why someone other than root and `self` may add or replace entries in the folder `p` (already
// lstat'ed into `st`), or put another folder in its place through a folder or link on its path;
// empty when only they may. For root a group counts by its write bit, whoever its members are now
// (membership changes without the folder changing), on the folder and on its path alike; for
// another user, by its members.
QString folderChange(const QByteArray &p, const struct stat &st, uid_t self)
{
    const bool root = self == 0;
    const Trusted trusted = [self](uid_t uid) { return uid == 0 || uid == self; };
    const GroupRule groups = root ? GroupRule::WriteBit : GroupRule::Members;
    const QString notTheirs = root ? QStringLiteral(", não ao root") : QStringLiteral(", não a este usuário nem ao root");
    const QString where = placeText(QStringLiteral("a pasta de travas"), p, st);
    if (!trusted(st.st_uid))
        return where + QStringLiteral(" pertence a %1").arg(userName(st.st_uid)) + notTheirs;
    Permissions perms, defaults;
    int e = permissionsOf(p, st, perms);
    if (e == 0)
        e = defaultPermissionsOf(p, defaults);
    if (e != 0)
        return where + QStringLiteral(" tem uma lista de acesso (ACL) que não pôde ser lida (%1)").arg(systemErrorReason(e));
    // with the sticky bit too: whoever may add an entry may put a link at a name not made yet
    if (perms.otherBits & kWriteBit)
        return where + QStringLiteral(" pode ser alterada por qualquer usuário");
    switch (const Outsider o = untrustedWriter(perms, &defaults, trusted, groups); o.kind) {
    case Outsider::None:
        break;
    case Outsider::Group:
        return where + QStringLiteral(" pode ser alterada pelo grupo %1").arg(groupName(o.group));
    case Outsider::ListUser:
        return where + QStringLiteral(" tem uma lista de acesso (ACL) que deixa %1 alterá-la").arg(userName(o.user));
    case Outsider::ListGroup:
        return where
               + QStringLiteral(" tem uma lista de acesso (ACL) que deixa o grupo %1 alterá-la").arg(groupName(o.group));
    case Outsider::DefaultUser:
        return where
               + QStringLiteral(" tem uma lista de acesso padrão (ACL default) que deixa %1 alterar os arquivos de travas "
                                "criados nela")
                     .arg(userName(o.user));
    case Outsider::DefaultGroup:
        return where
               + QStringLiteral(" tem uma lista de acesso padrão (ACL default) que deixa o grupo %1 alterar os arquivos "
                                "de travas criados nela")
                     .arg(groupName(o.group));
    }
    // the folders and links above: whoever may rename an entry there may swap the folder
    const PathChange c = untrustedOnPath(p, trusted, groups);
    const QString swaps = QStringLiteral(", no caminho da pasta de travas: quem o altera pode trocar a pasta de travas "
                                         "por outra");
    const QByteArray &q = c.entry.path;
    const struct stat &on = c.entry.st;
    switch (c.kind) {
    case PathChange::None:
        return QString();
    case PathChange::Unwalkable:
        return QStringLiteral("não foi possível consultar o caminho da pasta de travas (%1)")
            .arg(systemErrorReason(c.error));
    case PathChange::Owner:
        return (S_ISLNK(on.st_mode) ? QStringLiteral("o link simbólico %1").arg(QFile::decodeName(q))
                                    : placeText(QStringLiteral("a pasta"), q, on))
               + QStringLiteral(" pertence a %1").arg(userName(on.st_uid)) + notTheirs + swaps;
    case PathChange::Unreadable:
        return placeText(QStringLiteral("a pasta"), q, on)
               + QStringLiteral(" tem uma lista de acesso (ACL) que não pôde ser lida (%1)").arg(systemErrorReason(c.error))
               + swaps;
    case PathChange::OpenToAll:
        return placeText(QStringLiteral("a pasta"), q, on)
               + QStringLiteral(" pode ser alterada por qualquer usuário e não tem o sticky bit") + swaps;
    case PathChange::Writer:
        return placeText(QStringLiteral("a pasta"), q, on)
               + (c.outsider.kind == Outsider::ListUser
                      ? QStringLiteral(" pode ser alterada por %1").arg(userName(c.outsider.user))
                      : QStringLiteral(" pode ser alterada pelo grupo %1").arg(groupName(c.outsider.group)))
               + swaps;
    }
    return QString();
}

} // namespace

QString firebirdFileKey(dev_t device, ino_t inode)
{
    unsigned char bytes[sizeof device + sizeof inode];
    std::memcpy(bytes, &device, sizeof device);
    std::memcpy(bytes + sizeof device, &inode, sizeof inode);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes).toHex());
}

QStringList firebirdLockFileNames(const QString &database)
{
    struct stat st {};
    if (::stat(QFile::encodeName(database).constData(), &st) != 0)
        return {};
    const QString key = firebirdFileKey(st.st_dev, st.st_ino);
    // the first kMadeAtAttach are opened at every attach
    return {QStringLiteral("fb_init"),         QStringLiteral("fb12_trace"),          QStringLiteral("fb_lock_") + key,
            QStringLiteral("fb_event_") + key, QStringLiteral("fb12_monitor_") + key, QStringLiteral("fb_user_mapping")};
}

QString firebirdLockFilesProblem(const QString &folder, const QString &database,
                                 const std::function<bool(int, const char *)> &held)
{
    const QStringList names = firebirdLockFileNames(database);
    if (names.isEmpty())
        return QString();
    // the folder's own rule refused a link in its place; here every name is looked up in it
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return QString(); // the engine cannot use it either, and its failure names the folder
    const auto pathOf = [&folder](const QString &name) { return QDir(folder).filePath(name); };
    const auto ours = [&](const char *name) { return held && held(dir, name); };
    QString problem;
    for (const QString &name : names) {
        const QByteArray n = QFile::encodeName(name);
        struct stat st {};
        if (!ours(n.constData()) && ::fstatat(dir, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            problem = entryProblem(dir, pathOf(name), n.constData(), st);
        if (!problem.isEmpty())
            break;
    }
    // the trace sessions' files, reopened by name by every process that traces
    if (problem.isEmpty()) {
        const int copy = ::fcntl(dir, F_DUPFD_CLOEXEC, 0);
        DIR *d = copy >= 0 ? ::fdopendir(copy) : nullptr;
        if (!d && copy >= 0)
            ::close(copy);
        if (d) {
            while (const dirent *e = ::readdir(d)) {
                if (std::strncmp(e->d_name, "fb_trace_", 9) != 0)
                    continue;
                struct stat st {};
                if (!ours(e->d_name) && ::fstatat(dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                    problem = entryProblem(dir, pathOf(QFile::decodeName(e->d_name)), e->d_name, st);
                if (!problem.isEmpty())
                    break;
            }
            ::closedir(d);
        }
    }
    if (problem.isEmpty()) {
        // a name made here is this user's: in a sticky folder no one else may put a link in its place
        for (int i = 0; i < kMadeAtAttach && i < names.size() && problem.isEmpty(); ++i) {
            const QByteArray n = QFile::encodeName(names[i]);
            const int fd = ::openat(dir, n.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0660);
            if (fd >= 0) {
                ::fchmod(fd, 0660);
                ::close(fd);
                continue;
            }
            if (errno != EEXIST)
                continue; // not ours to make: the engine says
            // there already: made meanwhile by another process, or planted since it was looked at
            struct stat st {};
            if (!ours(n.constData()) && ::fstatat(dir, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                problem = entryProblem(dir, pathOf(names[i]), n.constData(), st);
        }
    }
    ::close(dir);
    return problem;
}

QString rootOnlyFolderProblem(const QString &folder)
{
    const QByteArray f = absoluteName(folder);
    struct stat st {};
    if (::lstat(f.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return QString(); // the folder's own rule says what is wrong with it
    return folderChange(f, st, 0);
}

QString othersMayChangeFolder(const QString &folder)
{
    const QByteArray f = absoluteName(folder);
    const QString name = QFile::decodeName(f);
    struct stat st {};
    if (::lstat(f.constData(), &st) != 0) {
        const int e = errno;
        return e == ENOENT
                   ? QStringLiteral("a pasta de travas %1 não existe").arg(name)
                   : QStringLiteral("a pasta de travas %1 não pôde ser consultada (%2)").arg(name, systemErrorReason(e));
    }
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("a pasta de travas %1 é um link simbólico").arg(name);
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("a pasta de travas %1 não é uma pasta").arg(name);
    return folderChange(f, st, ::geteuid());
}

} // namespace platform
