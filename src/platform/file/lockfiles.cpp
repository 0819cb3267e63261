#include "platform/file/lockfiles.h"
#include "platform/file/accounts.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

namespace {

// the names of every attach: made here when missing
constexpr int kMadeAtAttach = 3;

QString modeText(mode_t m) { return QStringLiteral("%1").arg(uint(m & 07777), 4, 8, QChar(u'0')); }

QString ownerText(const struct stat &st)
{
    return QStringLiteral("dono ") + userName(st.st_uid) + QStringLiteral(", grupo ") + groupName(st.st_gid);
}

// What is wrong with a lock file's entry; empty for a plain file with one name
QString entryProblem(int dir, const QString &path, const char *name, const struct stat &st)
{
    QString what;
    if (S_ISLNK(st.st_mode)) {
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlinkat(dir, name, target.data(), size_t(target.size()));
        what = QStringLiteral("é um link simbólico")
               + (n > 0 ? QStringLiteral(" para ") + QFile::decodeName(target.left(n)) : QString()) + QStringLiteral(" (")
               + ownerText(st)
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

bool writableByOthers(const struct stat &st) { return st.st_uid != 0 || (st.st_mode & (S_IWGRP | S_IWOTH)); }

// Why someone other than root may change the folder `p` (already lstat'ed into `st`)
QString folderProblem(const QByteArray &p, const struct stat &st, const QString &role)
{
    const QString name = QFile::decodeName(p);
    const QString where = role + u' ' + name + QStringLiteral(" (dono ") + userName(st.st_uid) + QStringLiteral(", grupo ")
                          + groupName(st.st_gid) + QStringLiteral(", modo ") + modeText(st.st_mode) + u')';
    if (st.st_uid != 0)
        return where + QStringLiteral(" pertence a %1, não ao root").arg(userName(st.st_uid));
    // with an access list the group's bits are its mask: no entry of the list writes without them
    const bool list = ::lgetxattr(p.constData(), "system.posix_acl_access", nullptr, 0) > 0;
    if (st.st_mode & S_IWOTH)
        return where + QStringLiteral(" pode ser alterada por qualquer usuário");
    if (list)
        return where + QStringLiteral(" tem uma lista de acesso (ACL) que deixa outros usuários alterá-la");
    return where + QStringLiteral(" pode ser alterada pelo grupo %1").arg(groupName(st.st_gid));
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
        if (DIR *d = ::fdopendir(::dup(dir))) {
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
    if (writableByOthers(st))
        return folderProblem(f, st, QStringLiteral("a pasta de travas"));
    // the folders above, as written and as reached: whoever may rename an entry there may swap it
    QList<QByteArray> paths{f};
    if (char *real = ::realpath(f.constData(), nullptr)) {
        paths << QByteArray(real);
        ::free(real);
    }
    for (QByteArray p : paths) {
        for (qsizetype slash = p.lastIndexOf('/'); slash > 0; slash = p.lastIndexOf('/')) {
            p.truncate(slash);
            struct stat up {};
            if (::lstat(p.constData(), &up) != 0)
                return QStringLiteral("não foi possível consultar a pasta %1, no caminho da pasta de travas")
                    .arg(QFile::decodeName(p));
            // a link of root's is replaced only through its folder, checked next; a sticky folder
            // of root's lets no one else rename the entries root made
            if (up.st_uid == 0 && (S_ISLNK(up.st_mode) || (up.st_mode & S_ISVTX)))
                continue;
            if (S_ISLNK(up.st_mode))
                return QStringLiteral("o link simbólico %1, no caminho da pasta de travas, pertence a %2, não ao root: "
                                      "quem o criou pode trocar a pasta de travas por outra")
                    .arg(QFile::decodeName(p), userName(up.st_uid));
            if (writableByOthers(up))
                return folderProblem(p, up, QStringLiteral("a pasta"))
                       + QStringLiteral(", no caminho da pasta de travas: quem a altera pode trocar a pasta de "
                                        "travas por outra");
        }
    }
    return QString();
}

} // namespace platform
