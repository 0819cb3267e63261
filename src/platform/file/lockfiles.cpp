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

// Why someone other than root may add or replace entries in the folder `p` (already lstat'ed into
// `st`); empty when only root may. For root's run a group counts by its write bit, whoever its
// members are now: membership changes without the folder changing.
QString folderProblem(const QByteArray &p, const struct stat &st)
{
    const QString where = placeText(QStringLiteral("a pasta de travas"), p, st);
    if (st.st_uid != 0)
        return where + QStringLiteral(" pertence a %1, não ao root").arg(userName(st.st_uid));
    Permissions perms;
    if (const int e = permissionsOf(p, st, perms); e != 0)
        return where + QStringLiteral(" tem uma lista de acesso (ACL) que não pôde ser lida (%1)").arg(systemErrorReason(e));
    if (perms.otherBits & kWriteBit)
        return where + QStringLiteral(" pode ser alterada por qualquer usuário");
    const auto writes = [&perms](int bits) { return (bits & perms.mask & kWriteBit) != 0; };
    for (const auto &[uid, bits] : perms.users)
        if (uid != 0 && writes(bits))
            return where + QStringLiteral(" tem uma lista de acesso (ACL) que deixa %1 alterá-la").arg(userName(uid));
    for (const auto &[gid, bits] : perms.groups)
        if (writes(bits))
            return where
                   + QStringLiteral(" tem uma lista de acesso (ACL) que deixa o grupo %1 alterá-la").arg(groupName(gid));
    if (writes(perms.groupBits))
        return where + QStringLiteral(" pode ser alterada pelo grupo %1").arg(groupName(st.st_gid));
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

QString firebirdLockFilesProblem(const QString &folder, const QString &database)
{
    const QStringList names = firebirdLockFileNames(database);
    if (names.isEmpty())
        return QString();
    // the folder's own rule refused a link in its place; here every name is looked up in it
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return QString(); // the engine cannot use it either, and its failure names the folder
    const auto pathOf = [&folder](const QString &name) { return QDir(folder).filePath(name); };
    QString problem;
    for (const QString &name : names) {
        const QByteArray n = QFile::encodeName(name);
        struct stat st {};
        if (::fstatat(dir, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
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
                if (::fstatat(dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                    problem = entryProblem(dir, pathOf(QFile::decodeName(e->d_name)), e->d_name, st);
                if (!problem.isEmpty())
                    break;
            }
            ::closedir(d);
        }
    }
    if (problem.isEmpty()) {
        // a name made here is this user's: in a sticky folder no one else may put a link in its place
        for (int i = 0; i < kMadeAtAttach && i < names.size(); ++i) {
            const int fd = ::openat(dir, QFile::encodeName(names[i]).constData(),
                                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0660);
            if (fd < 0)
                continue; // made by another process meanwhile, or not ours to make: the engine says
            ::fchmod(fd, 0660);
            ::close(fd);
        }
    }
    ::close(dir);
    return problem;
}

QString rootOnlyFolderProblem(const QString &folder)
{
    const QByteArray f = QFile::encodeName(QDir::cleanPath(folder));
    struct stat st {};
    if (::lstat(f.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return QString(); // the folder's own rule says what is wrong with it
    if (const QString problem = folderProblem(f, st); !problem.isEmpty())
        return problem;
    // the folders and links above: whoever may rename an entry there may swap the folder
    const PathChange c = untrustedOnPath(f, [](uid_t uid) { return uid == 0; });
    const QString swaps = QStringLiteral(", no caminho da pasta de travas: quem o altera pode trocar a pasta de travas "
                                         "por outra");
    const QByteArray &p = c.entry.path;
    const struct stat &on = c.entry.st;
    switch (c.kind) {
    case PathChange::None:
        return QString();
    case PathChange::Unwalkable:
        return QStringLiteral("não foi possível consultar o caminho da pasta de travas (%1)")
            .arg(systemErrorReason(c.error));
    case PathChange::Owner:
        return S_ISLNK(on.st_mode) ? QStringLiteral("o link simbólico %1 pertence a %2, não ao root")
                                             .arg(QFile::decodeName(p), userName(on.st_uid))
                                         + swaps
                                   : placeText(QStringLiteral("a pasta"), p, on)
                                         + QStringLiteral(" pertence a %1, não ao root").arg(userName(on.st_uid)) + swaps;
    case PathChange::Unreadable:
        return placeText(QStringLiteral("a pasta"), p, on)
               + QStringLiteral(" tem uma lista de acesso (ACL) que não pôde ser lida (%1)").arg(systemErrorReason(c.error))
               + swaps;
    case PathChange::OpenToAll:
        return placeText(QStringLiteral("a pasta"), p, on)
               + QStringLiteral(" pode ser alterada por qualquer usuário e não tem o sticky bit") + swaps;
    case PathChange::Writer:
        return placeText(QStringLiteral("a pasta"), p, on)
               + QStringLiteral(" pode ser alterada por %1").arg(userName(c.outsider.user)) + swaps;
    }
    return QString();
}

} // namespace platform
