#include "app/lock_folder.h"
#include "platform/file/access.h"
#include "platform/file/accounts.h"
#include "platform/file/errorreason.h"
#include "platform/file/lockfiles.h"
#include "platform/file/privatefolder.h"

#include <firebird/Interface.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::groupMembers;
using platform::groupName;
using platform::modeText;
using platform::Outsider;
using platform::Permissions;
using platform::userName;

const char *const kEngineLockFolder = "/tmp/firebird";

namespace {

const QString kName = QStringLiteral("vazerav-firebird");
constexpr long kIscSysRequest = 335544373; // operating system directive %s failed

// the temporary folder only where no one else may rename entries (else the runtime or cache
// folder in its place); empty when there is none
QString tempFolder() { return platform::safeTemporaryFolder().path; }

QString tempName() { return tempFolder() + u'/' + kName + u'-' + QString::number(::geteuid()); }

QStringList candidates()
{
    QStringList r;
    if (const QString runtime = platform::runtimeFolder(); !runtime.isEmpty())
        r << runtime + u'/' + kName;
    if (const QString cache = platform::cacheFolder(); !cache.isEmpty())
        r << cache + u'/' + kName;
    if (!tempFolder().isEmpty())
        r << tempName();
    return r;
}

// FIREBIRD_LOCK names a folder that only this user and root may change: prepareLockFolder keeps it
bool keepsLockFolder()
{
    return !qEnvironmentVariableIsEmpty("FIREBIRD_LOCK") && platform::othersMayChangeFolder(engineLockFolder()).isEmpty();
}

// A relative FIREBIRD_LOCK made absolute: the engine opens it from the working folder at every
// open, so one folder for the engine and for the rules whatever the working folder is later
void absoluteLockFolder()
{
    const QString v = qEnvironmentVariable("FIREBIRD_LOCK");
    if (!v.isEmpty() && QDir::isRelativePath(v))
        qputenv("FIREBIRD_LOCK", QFile::encodeName(engineLockFolder()));
}

// "1\n<ServerMode>\n<root folder>\n<installation folder>\n<plugins folder>", as the client library
// reads them; empty when it cannot
std::string readConfigHere()
{
    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    Firebird::IConfigManager *manager = master ? master->getConfigManager() : nullptr;
    Firebird::IFirebirdConf *conf = manager ? manager->getFirebirdConf() : nullptr;
    if (!conf)
        return {};
    std::string mode;
    const unsigned key = conf->getKey("ServerMode");
    if (key != ~0u) {
        const char *v = conf->asString(key);
        mode = v ? v : "";
    }
    conf->release();
    const char *root = manager->getRootDirectory();
    const char *install = manager->getInstallDirectory();
    // where the library loads its engine from: the installation's, even with FIREBIRD set
    const char *plugins = manager->getDirectory(Firebird::IConfigManager::DIR_PLUGINS);
    return "1\n" + mode + '\n' + (root ? root : "") + '\n' + (install ? install : "") + '\n' + (plugins ? plugins : "");
}

// The same in a child process, so that this one's engine has read nothing yet and takes the
// lock folder set afterwards. A child that does not answer within seconds counts as unread.
std::string readConfigInChild()
{
    int fd[2];
    if (::pipe2(fd, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fd[0]);
        ::close(fd[1]);
        return {};
    }
    if (pid == 0) {
        ::close(fd[0]);
        const std::string s = readConfigHere();
        size_t written = 0;
        while (written < s.size()) {
            const ssize_t n = ::write(fd[1], s.data() + written, s.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                ::_exit(1);
            written += size_t(n);
        }
        ::_exit(0);
    }
    ::close(fd[1]);
    std::string r;
    bool complete = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fd[0], POLLIN, 0};
        const int pr = ::poll(&p, 1, int(left.count()));
        if (pr < 0 && errno == EINTR)
            continue;
        if (pr <= 0)
            break;
        char buf[4096];
        const ssize_t n = ::read(fd[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        if (n == 0) {
            complete = true;
            break;
        }
        r.append(buf, size_t(n));
    }
    ::close(fd[0]);
    if (!complete)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return r;
}

EngineConfig parseConfig(const std::string &s)
{
    EngineConfig c;
    const QList<QByteArray> parts = QByteArray::fromStdString(s).split('\n');
    if (parts.size() != 5 || parts[0] != "1")
        return c;
    c.root = QDir::cleanPath(QFile::decodeName(parts[2]));
    if (!parts[3].isEmpty())
        c.install = QDir::cleanPath(QFile::decodeName(parts[3]));
    if (!parts[4].isEmpty())
        c.engine = QDir::cleanPath(QFile::decodeName(parts[4])) + QStringLiteral("/libEngine12.so");
    c.problem = engineConfigProblem(c.root);
    c.rootMissing = !QFileInfo(c.root).isDir();
    // the engine takes its defaults for a file it cannot read: not the mode the administrator set
    c.read = c.problem.isEmpty();
    c.serverMode = QString::fromLocal8Bit(parts[1]).trimmed();
    c.file = engineConfigFile(c.root);
    return c;
}

// --- the shared folder of Classic and SuperClassic ------------------------------------------
//
// A lock folder is accepted for a local database D when:
//  1. it exists, is a folder and not a symbolic link: a missing one would be made by this
//     process's engine in this user's name, and a link lets whoever owns it move the lock files;
//  2. this process may read, write and enter it;
//  3. nobody outside D's writers may change it (the engine makes its lock files there by path,
//     so whoever may change it could delete them under a running writer, or plant a link at a
//     lock file's name that the engine then overwrites, whatever file of the user's it points to):
//     - its owner is root or the engine's user, or this user while nobody else may write D;
//     - every member of a group that may write it (by its mode or its access list) may write D:
//       the engine's group too, whose other members would otherwise reach every user's files;
//     - every user its access list lets write it, or lets write the lock files made in it (its
//       default list), may write D;
//     - others may write it only with the sticky bit, when everyone may write D and the kernel
//       follows no colleague's link in such a folder (fs.protected_symlinks);
//  4. every folder on its path up to "/" (links followed as the kernel follows them) is owned by
//     one of D's writers or root or the engine's user, and, unless it has the sticky bit (there
//     only an entry's owner renames it), no one else may write it; every link on the way is
//     such a user's too: whoever may rename an entry on the path may swap the lock folder;
//  5. every user who may write D may use it, else two of them could end up in two folders;
//  6. it belongs to the engine's group when this process is in that group, unless nobody else may
//     write D: the engine hands the lock files it makes or opens to that group.
// D's writers are the users its mode and access list let write it, this process when it may,
// and everyone when others may. Root and the engine's user are trusted throughout.

// The engine's user, trusted like root, and its group, to which the engine gives the lock files it
// makes (and those its user owns) when its user may
struct Engine {
    std::optional<uid_t> uid;
    std::optional<gid_t> gid;
};

Engine engineUser()
{
    const std::optional<platform::Account> a = platform::accountNamed("firebird");
    return {a ? std::optional(a->uid) : std::nullopt, platform::groupNamed("firebird")};
}

// Whether the process is in the group, as its primary group or a supplementary one
bool inGroup(gid_t gid)
{
    if (::getegid() == gid)
        return true;
    std::vector<gid_t> groups(size_t(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(size_t(std::max(::getgroups(int(groups.size()), groups.data()), 0)));
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

// Whether the kernel follows a link in a sticky folder open to all only for the link's owner or
// the folder's (fs.protected_symlinks = 1): else a colleague's link at a lock file's name, made
// before the engine makes the file, is followed there too
bool linksProtected()
{
    QFile f(QStringLiteral("/proc/sys/fs/protected_symlinks"));
    return f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "1";
}

// A group of several users: not root's, nor one user's own
bool commonGroup(gid_t gid) { return gid != 0 && groupMembers(gid).size() > 1; }

QString refusal(const EngineConfig &c, const QString &folder, bool named, const QString &fault, const QString &database,
                std::optional<gid_t> databaseGroup)
{
    const QString file = c.file.isEmpty() ? QStringLiteral("firebird.conf") : c.file;
    QString t = c.read ? QStringLiteral("O Firebird deste computador está configurado com ServerMode = %1 (arquivo %2). "
                                        "Nesse modo, todos os programas que abrem a mesma base de dados precisam usar "
                                        "uma só pasta de travas do Firebird, que só os usuários dessa base de dados "
                                        "possam alterar.")
                             .arg(c.serverMode, file)
                       : QStringLiteral("Não foi possível ler o ServerMode do Firebird deste computador (arquivo %1). "
                                        "Por segurança, todos os programas que abrem a mesma base de dados precisam "
                                        "então usar uma só pasta de travas do Firebird, que só os usuários dessa base "
                                        "de dados possam alterar.")
                             .arg(file);
    t += lockFolderFacts(database, folder, named);
    t += QStringLiteral("\n\nMotivo: ") + fault
         + QStringLiteral(" Com outra pasta, ou com uma pasta que outros possam alterar, a base de dados poderia ser "
                          "danificada.\n\nSOLUÇÃO:\n");
    // never a user's personal group: the folder would be that user's to give away
    const bool common = databaseGroup && commonGroup(*databaseGroup);
    const QString groupText = common ? groupName(*databaseGroup) : QStringLiteral("GRUPO");
    t += QStringLiteral("Peça ao administrador do computador que crie a cada inicialização uma pasta de travas ")
         + (common ? QStringLiteral("do grupo da base de dados (") + groupText + u')'
                   : QStringLiteral("de um grupo comum aos usuários da base de dados (GRUPO abaixo; a base de dados "
                                    "deve ser desse grupo, com gravação para o grupo)"))
         + QStringLiteral(" e a indique na variável de ambiente FIREBIRD_LOCK de todos esses usuários: por exemplo, a "
                          "linha \"d /run/vazerav-firebird 3770 root ")
         + groupText
         + QStringLiteral(" -\" em /etc/tmpfiles.d/vazerav-firebird.conf (dono root, esse grupo, modo 3770) e a linha "
                          "FIREBIRD_LOCK=/run/vazerav-firebird em /etc/environment. Ou, sem FIREBIRD_LOCK, que inclua "
                          "esses usuários, e só eles, no grupo firebird (o que também lhes dá acesso às bases de dados "
                          "do servidor Firebird deste computador) e crie a cada inicialização a pasta ")
         + QString::fromLatin1(kEngineLockFolder)
         + QStringLiteral(" do usuário e grupo firebird, modo 0770. Ou que use ServerMode = Super no firebird.conf: "
                          "nesse modo, só um programa por vez abre cada base de dados, e cada usuário usa uma pasta "
                          "de travas só sua, mesmo com FIREBIRD_LOCK.\n\nO Sistema será finalizado.");
    return t;
}

// Whether the path names nothing: no entry, or a link to nothing
bool missing(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool sameFolder(const QString &a, const QString &b)
{
    struct stat sa {
    }, sb{};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// What of the firebird.conf of the configuration folder is gone with the engine's package, in
// Portuguese: the file in the installation's folder (the client library keeps the folder when
// the server's package is removed, the package's link goes), or a link's file gone from the
// package's place (the installation's link, or one into /etc/firebird); empty otherwise.
QString packageFileGone(const EngineConfig &c, bool named)
{
    const QString conf = QDir(c.root).filePath(QStringLiteral("firebird.conf"));
    if (!missing(conf))
        return QString();
    const bool installation = !named || (!c.install.isEmpty() && sameFolder(c.root, c.install));
    const QFileInfo link(conf);
    if (!link.isSymLink())
        return installation ? QStringLiteral("a pasta %1 não tem o arquivo firebird.conf").arg(c.root) : QString();
    const QString target = QDir::cleanPath(link.symLinkTarget());
    return installation || target.startsWith(QStringLiteral("/etc/firebird/"))
               ? QStringLiteral("o link firebird.conf da pasta %1 aponta para %2, que não existe").arg(c.root, target)
               : QString();
}

} // namespace

QString lockFolderFacts(const QString &database, const QString &folder, bool named)
{
    QString t = QStringLiteral("\n\nBase de dados: ") + database + QStringLiteral("\nPasta de travas: ") + folder
                + (named ? QStringLiteral(" (indicada na variável de ambiente FIREBIRD_LOCK)")
                         : QStringLiteral(" (a do próprio Firebird; a variável de ambiente FIREBIRD_LOCK não indica "
                                          "outra)"));
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) == 0)
        t += QStringLiteral("\nDono: ") + userName(st.st_uid) + QStringLiteral(", grupo ") + groupName(st.st_gid)
             + QStringLiteral(", modo ") + modeText(st.st_mode);
    return t;
}

QString engineConfigProblem(const QString &root)
{
    const QString source =
        qEnvironmentVariableIsEmpty("FIREBIRD") ? QString() : QStringLiteral(", indicada na variável de ambiente FIREBIRD,");
    struct stat st {};
    const QByteArray r = QFile::encodeName(root);
    if (::stat(r.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return QStringLiteral("a pasta de configuração do Firebird %1%2 não existe ou não é uma pasta.").arg(root, source);
    const QString conf = QDir(root).filePath(QStringLiteral("firebird.conf"));
    const int fd = ::open(QFile::encodeName(conf).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        const QString file = engineConfigFile(root);
        const QString through = file == QDir::cleanPath(conf) ? QStringLiteral("na pasta")
                                                              : QStringLiteral("lido pelo link firebird.conf da pasta");
        return QStringLiteral("o arquivo de configuração do Firebird %1 (%2 %3%4) não pode ser lido por este usuário: %5.")
            .arg(file, through, root, source.chopped(source.isEmpty() ? 0 : 1), platform::systemErrorReason(e));
    }
    ::close(fd);
    return QString();
}

QString engineConfigFile(const QString &root)
{
    const QString conf = QDir::cleanPath(QDir(root).filePath(QStringLiteral("firebird.conf")));
    const QFileInfo info(conf);
    if (const QString real = info.canonicalFilePath(); !real.isEmpty())
        return real;
    // a link whose file is gone: the file it names
    return info.isSymLink() ? QDir::cleanPath(info.symLinkTarget()) : conf;
}

EngineConfig readEngineConfig()
{
    // once: the engine reads its configuration once per process too
    static std::optional<EngineConfig> cached;
    if (!cached) {
        // The engine fixes its lock folder when it first reads its configuration: here only when
        // prepareLockFolder keeps FIREBIRD_LOCK as it is (a folder only this user and root may
        // change, as the tests give each of their processes). Else in a child process, while this
        // one has a single thread (main asks first thing), so that this process's engine takes
        // the folder set afterwards.
        cached = parseConfig(keepsLockFolder() ? readConfigHere() : readConfigInChild());
    }
    return *cached;
}

bool exclusiveMode(const EngineConfig &c)
{
    if (!c.read)
        return false;
    return c.serverMode.isEmpty() || c.serverMode.compare(u"Super", Qt::CaseInsensitive) == 0
           || c.serverMode.compare(u"ThreadedDedicated", Qt::CaseInsensitive) == 0;
}

QString engineLockFolder()
{
    const QString v = qEnvironmentVariable("FIREBIRD_LOCK");
    // the engine opens a relative name from the working folder
    return v.isEmpty() ? QString::fromLatin1(kEngineLockFolder) : QDir::cleanPath(QDir::current().absoluteFilePath(v));
}

bool makePrivateFolder(const QString &folder)
{
    const QByteArray p = QFile::encodeName(folder);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    // lstat: a symbolic link planted there by someone else is never followed
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 07777) != 0700 && ::chmod(p.constData(), 0700) != 0)
        return false;
    return ::access(p.constData(), R_OK | W_OK | X_OK) == 0;
}

LockFolder prepareLockFolder()
{
    absoluteLockFolder();
    return prepareLockFolder(readEngineConfig());
}

LockFolder prepareLockFolder(const EngineConfig &config)
{
    LockFolder r;
    absoluteLockFolder();
    // in a shared mode one folder for every process (lockFolderRefusal checks it): a private one
    // here would let two processes write the same file unaware of each other
    if (!exclusiveMode(config))
        return r;
    // Here the engine keeps each database file to one process and needs no shared folder. One
    // that someone else may change (the administrator's folder for Classic, which
    // /etc/environment gives root's sessions too) would only let them put a link at a lock
    // file's name: the engine opens those by name and, run as root, hands them to the firebird
    // user. The user's private folder instead, as without FIREBIRD_LOCK.
    const bool named = !qEnvironmentVariableIsEmpty("FIREBIRD_LOCK");
    if (named && keepsLockFolder())
        return r;
    const bool withTmp = qEnvironmentVariableIsEmpty("FIREBIRD_TMP")
                         || (named
                             && QDir::cleanPath(QDir::current().absoluteFilePath(qEnvironmentVariable("FIREBIRD_TMP")))
                                    == engineLockFolder());
    auto useFolder = [&r, withTmp](const QString &folder) {
        const QByteArray native = QFile::encodeName(folder);
        qputenv("FIREBIRD_LOCK", native);
        if (withTmp)
            qputenv("FIREBIRD_TMP", native);
        r.privateFolder = folder;
    };
    for (const QString &folder : candidates()) {
        // the cache folder itself may not exist yet in a fresh home
        platform::makeMissingFolders(QFileInfo(folder).path());
        if (makePrivateFolder(folder)) {
            useFolder(folder);
            return r;
        }
    }
    // the name in the temporary folder taken (by another user, say): a private folder of the
    // program's, kept to the process's end; a killed run's goes at the next start
    const platform::TemporaryFolder temp = platform::safeTemporaryFolder();
    if (temp.path.isEmpty()) {
        r.refusal = QStringLiteral("Não há pasta para as travas do Firebird deste usuário: ") + temp.refusal
                    + QStringLiteral(".\n\nO Sistema será finalizado.");
        return r;
    }
    static std::unique_ptr<platform::PrivateFolder> last;
    platform::removeStaleTemporaries(temp.path);
    last = std::make_unique<platform::PrivateFolder>(temp.path, platform::PrivateFolder::OtherPrograms);
    if (last->isValid())
        useFolder(last->path());
    return r;
}

QString lockFolderRefusal(const QString &database) { return lockFolderRefusal(readEngineConfig(), database); }

QString lockFolderRefusal(const EngineConfig &config, const QString &database)
{
    // without its engine the library sends a local database to a server on localhost: named here
    const QString engineGone = !config.engine.isEmpty() && missing(config.engine) ? config.engine : QString();
    if (!config.problem.isEmpty() || !engineGone.isEmpty()) {
        const QString reinstall = QStringLiteral(" ao administrador do computador que reinstale o Firebird (no Debian, o "
                                                 "pacote firebird3.0-server-core): ");
        const QString noEngine = QStringLiteral("o motor do Firebird %1 não existe").arg(engineGone);
        QString t;
        if (config.problem.isEmpty()) {
            t = QStringLiteral("Falta o motor do Firebird deste computador, o arquivo %1, que abre as bases de dados "
                               "locais: sem ele, a base de dados %2 não será aberta.\n\nSOLUÇÃO:\nPeça")
                    .arg(engineGone, database)
                + reinstall + noEngine + u'.';
            return t + QStringLiteral("\n\nO Sistema será finalizado.");
        }
        t = QStringLiteral("A configuração do Firebird deste computador não pôde ser lida: ") + config.problem
            + QStringLiteral(" Sem ela, o Firebird trabalharia com os seus valores padrão, não com os do "
                             "administrador (como o ServerMode), e a base de dados ")
            + database + QStringLiteral(" não será aberta.");
        if (!engineGone.isEmpty())
            t += QStringLiteral(" Falta também o motor do Firebird, o arquivo %1.").arg(engineGone);
        t += QStringLiteral("\n\nSOLUÇÃO:\n");
        const bool named = !qEnvironmentVariableIsEmpty("FIREBIRD");
        if (named)
            t += QStringLiteral("Corrija ou remova a variável de ambiente FIREBIRD (sem ela, o Firebird usa a pasta da "
                                "sua instalação).");
        const QString ask = named ? QStringLiteral(" Ou peça") : QStringLiteral("Peça");
        QString gone;
        if (config.rootMissing) {
            if (!named)
                gone = QStringLiteral("a pasta da sua instalação não existe");
        } else {
            gone = packageFileGone(config, named);
        }
        const QString file = config.file.isEmpty() ? engineConfigFile(config.root) : config.file;
        if (!gone.isEmpty()) {
            t += ask + reinstall + gone + (engineGone.isEmpty() ? QString() : QStringLiteral(", e ") + noEngine) + u'.';
            return t + QStringLiteral("\n\nO Sistema será finalizado.");
        }
        // a folder FIREBIRD names that is not there needs no more than correcting the variable
        if (!config.rootMissing) {
            if (missing(QDir(config.root).filePath(QStringLiteral("firebird.conf"))))
                t += (named ? QStringLiteral(" Ou restaure") : QStringLiteral("Restaure"))
                     + QStringLiteral(" o arquivo %1, que não existe.").arg(file);
            else
                t += ask
                     + QStringLiteral(" ao administrador do computador que deixe o arquivo %1 legível para os usuários "
                                      "do sistema.")
                           .arg(file);
        }
        if (!engineGone.isEmpty())
            t += QStringLiteral(" Peça também") + reinstall + noEngine + u'.';
        return t + QStringLiteral("\n\nO Sistema será finalizado.");
    }
    if (exclusiveMode(config))
        return QString();
    const QString folder = engineLockFolder();
    const bool named = !qEnvironmentVariableIsEmpty("FIREBIRD_LOCK");
    const QByteArray f = QFile::encodeName(folder);
    const QByteArray d = QFile::encodeName(database);
    struct stat db {};
    const bool dbKnown = ::stat(d.constData(), &db) == 0;
    const std::optional<gid_t> dbGroup = dbKnown ? std::optional(db.st_gid) : std::nullopt;
    const auto refuse = [&](const QString &fault) { return refusal(config, folder, named, fault, database, dbGroup); };

    struct stat st {};
    if (::lstat(f.constData(), &st) != 0) {
        if (errno == ENOENT)
            return refuse(QStringLiteral("a pasta de travas não existe. Este sistema não deixa o Firebird criá-la: "
                                         "criada por um usuário, ela seria dele, e os demais usuários da base de "
                                         "dados não poderiam usá-la (ou ele poderia alterar as travas deles)."));
        return refuse(QStringLiteral("este usuário não pode consultar a pasta de travas (%1).")
                          .arg(platform::systemErrorReason(errno)));
    }
    if (S_ISLNK(st.st_mode))
        return refuse(QStringLiteral("a pasta de travas é um link simbólico (para %1): quem o criou pode trocar as "
                                     "travas de lugar.")
                          .arg(QFileInfo(folder).symLinkTarget()));
    if (!S_ISDIR(st.st_mode))
        return refuse(QStringLiteral("a pasta de travas não é uma pasta."));
    if (::faccessat(AT_FDCWD, f.constData(), R_OK | W_OK | X_OK, AT_EACCESS) != 0)
        return refuse(QStringLiteral("este usuário não pode ler e gravar na pasta de travas."));
    if (!dbKnown)
        return QString(); // the attach says what is wrong with the file

    Permissions dbp, fp, fdefaults;
    int error = permissionsOf(d, db, dbp);
    if (!error)
        error = permissionsOf(f, st, fp);
    if (!error)
        error = platform::defaultPermissionsOf(f, fdefaults);
    if (error)
        return refuse(QStringLiteral("não foi possível ler a lista de acesso (ACL) da base de dados ou da pasta de "
                                     "travas: %1.")
                          .arg(platform::systemErrorReason(error)));

    const uid_t self = ::geteuid();
    const Engine engine = engineUser();
    const bool selfWrites = ::faccessat(AT_FDCWD, d.constData(), W_OK, AT_EACCESS) == 0;
    platform::Writers writers = platform::writersOf(dbp);
    if (selfWrites && self != 0)
        writers.users.insert(self);
    // a writer of the database, or someone trusted as much
    const platform::Trusted trusted = [&](uid_t u) {
        return u == 0 || u == engine.uid || (u == self && selfWrites) || platform::permits(dbp, u, platform::kWriteBit);
    };
    const auto who = [](const Outsider &o) { return userName(o.user); };

    const bool trustedOwner = st.st_uid == 0 || st.st_uid == engine.uid;
    const bool selfAlone =
        !writers.everyone && std::all_of(writers.users.begin(), writers.users.end(), [self](uid_t u) { return u == self; });
    if (!trustedOwner && !(st.st_uid == self && selfAlone))
        return refuse(st.st_uid == self
                          ? QStringLiteral("a pasta de travas pertence a este usuário, mas outros usuários também podem "
                                           "gravar a base de dados.")
                          : QStringLiteral("a pasta de travas pertence a outro usuário (%1); só o root ou o usuário "
                                           "firebird podem ser donos dela.")
                                .arg(userName(st.st_uid)));
    // The engine gives the lock files it makes, and those its process owns, to the firebird group
    // when the process is in it: in a folder of another group they leave the database's group, the
    // database's users outside firebird can no longer open them, and every member of firebird
    // may write them. Harmless only where no one else uses the database.
    if (engine.gid && st.st_gid != *engine.gid && !selfAlone && inGroup(*engine.gid))
        return refuse(QStringLiteral("este usuário é do grupo firebird, e a pasta de travas é do grupo %1. O Firebird "
                                     "passa para o grupo firebird os arquivos de travas que um usuário desse grupo "
                                     "cria ou abre: eles sairiam do grupo %1, os usuários da base de dados que não são "
                                     "do grupo firebird não poderiam mais abri-los, e qualquer membro do grupo "
                                     "firebird poderia alterá-los. Peça ao administrador do computador que retire "
                                     "este usuário do grupo firebird ou que adote o outro caminho abaixo, o da pasta "
                                     "%2 do grupo firebird.")
                          .arg(groupName(st.st_gid), QString::fromLatin1(kEngineLockFolder)));
    switch (const Outsider o = platform::untrustedWriter(fp, &fdefaults, trusted); o.kind) {
    case Outsider::None:
        break;
    case Outsider::Group:
        return refuse(QStringLiteral("o grupo %1 pode alterar a pasta de travas, e %2, desse grupo, não pode gravar a "
                                     "base de dados.")
                          .arg(groupName(o.group), who(o)));
    case Outsider::ListUser:
        return refuse(QStringLiteral("a lista de acesso (ACL) da pasta de travas deixa %1 alterá-la, e %1 não pode "
                                     "gravar a base de dados.")
                          .arg(who(o)));
    case Outsider::ListGroup:
        return refuse(QStringLiteral("a lista de acesso (ACL) da pasta de travas deixa o grupo %1 alterá-la, e %2, "
                                     "desse grupo, não pode gravar a base de dados.")
                          .arg(groupName(o.group), who(o)));
    case Outsider::DefaultUser:
        return refuse(QStringLiteral("a lista de acesso padrão (ACL default) da pasta de travas deixa %1 alterar os "
                                     "arquivos de travas criados nela, e %1 não pode gravar a base de dados.")
                          .arg(who(o)));
    case Outsider::DefaultGroup:
        return refuse(QStringLiteral("a lista de acesso padrão (ACL default) da pasta de travas deixa o grupo %1 "
                                     "alterar os arquivos de travas criados nela, e %2, desse grupo, não pode gravar a "
                                     "base de dados.")
                          .arg(groupName(o.group), who(o)));
    }
    if (fp.otherBits & platform::kWriteBit) {
        if (!(st.st_mode & S_ISVTX))
            return refuse(QStringLiteral("qualquer usuário pode alterar a pasta de travas, e ela não tem o sticky bit: "
                                         "qualquer um poderia apagar ou trocar as travas dos outros."));
        if (!platform::openToAll(dbp))
            return refuse(QStringLiteral("qualquer usuário pode alterar a pasta de travas, e nem todos podem gravar a "
                                         "base de dados."));
        if (!linksProtected())
            return refuse(QStringLiteral("qualquer usuário pode criar arquivos na pasta de travas, e este sistema segue "
                                         "nela links simbólicos de outros usuários (fs.protected_symlinks não é 1): um "
                                         "link no nome de uma trava faria o Firebird gravar outro arquivo."));
    }

    // the folders on the way: whoever may rename an entry there may put another folder in its place
    switch (const platform::PathChange c = platform::untrustedOnPath(f, trusted); c.kind) {
    case platform::PathChange::None:
        break;
    case platform::PathChange::Unwalkable:
        return refuse(QStringLiteral("este usuário não pode consultar o caminho da pasta de travas (%1).")
                          .arg(platform::systemErrorReason(c.error)));
    default: {
        const struct stat &on = c.entry.st;
        const QString name = QFile::decodeName(c.entry.path);
        const QString where =
            S_ISLNK(on.st_mode) ? QStringLiteral("o link simbólico %1, no caminho da pasta de travas (dono %2), ")
                                      .arg(name, userName(on.st_uid))
                                : QStringLiteral("a pasta %1, no caminho da pasta de travas (dono %2, grupo %3, modo %4), ")
                                      .arg(name, userName(on.st_uid), groupName(on.st_gid), modeText(on.st_mode));
        const Outsider &o = c.outsider;
        QString fault;
        switch (c.kind) {
        case platform::PathChange::Owner:
            fault = QStringLiteral("pertence a %1, que não pode gravar a base de dados").arg(userName(on.st_uid));
            break;
        case platform::PathChange::Unreadable:
            fault = QStringLiteral("tem uma lista de acesso (ACL) que não pôde ser lida (%1)")
                        .arg(platform::systemErrorReason(c.error));
            break;
        case platform::PathChange::OpenToAll:
            fault = QStringLiteral("pode ser alterada por qualquer usuário e não tem o sticky bit");
            break;
        default:
            fault = o.kind == Outsider::Group
                        ? QStringLiteral("o grupo %1 pode alterá-la, e %2, desse grupo, não pode gravar a base de dados")
                              .arg(groupName(o.group), who(o))
                    : o.kind == Outsider::ListUser
                        ? QStringLiteral("a lista de acesso (ACL) dela deixa %1 alterá-la, e %1 não pode gravar a base "
                                         "de dados")
                              .arg(who(o))
                        : QStringLiteral("a lista de acesso (ACL) dela deixa o grupo %1 alterá-la, e %2, desse grupo, "
                                         "não pode gravar a base de dados")
                              .arg(groupName(o.group), who(o));
        }
        return refuse(where + fault + QStringLiteral(". Quem altera o caminho pode trocar a pasta de travas por outra."));
    }
    }

    if (writers.everyone && (fp.otherBits & platform::kAllBits) != platform::kAllBits)
        return refuse(QStringLiteral("qualquer usuário pode gravar a base de dados, e nem todos podem usar a pasta de "
                                     "travas."));
    for (const uid_t u : writers.users)
        if (u != self && !platform::permits(fp, u, platform::kAllBits))
            return refuse(QStringLiteral("%1 pode gravar a base de dados e não pode usar a pasta de travas: com outra "
                                         "pasta, não veria os programas deste usuário.")
                              .arg(userName(u)));
    return QString();
}

namespace {

// What of the lock folder the engine's refusal names: the folder, or a lock file in it (its first)
struct LockFailure {
    bool any = false;
    QString lockFile;
};

LockFailure lockFailureOf(const platform::db::EDBEngineError &error)
{
    // the folder itself ("operating system directive access failed ... -<folder>/") or a lock
    // file in it ("I/O error during "open" operation for file "<folder>/fb_init"")
    constexpr long kIscIoError = 335544344, kIscOpenError = 335544734;
    const auto &codes = error.errorCodes();
    const auto has = [&](long c) {
        return error.errorCode() == c || std::find(codes.begin(), codes.end(), c) != codes.end();
    };
    if (!has(kIscSysRequest) && !has(kIscIoError) && !has(kIscOpenError))
        return {};
    const QString folder = engineLockFolder();
    static const QRegularExpression quoted(QStringLiteral(R"re(file\s+"([^"]+)")re"));
    LockFailure r;
    for (QString line : error.message().split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'-'))
            line.remove(0, 1);
        const QRegularExpressionMatch m = quoted.match(line);
        const QString name = m.hasMatch() ? m.captured(1) : line;
        if (name.isEmpty() || !QDir::isAbsolutePath(name))
            continue;
        const QString clean = QDir::cleanPath(name);
        if (clean == folder) {
            r.any = true;
        } else if (clean.startsWith(folder + u'/') && r.lockFile.isEmpty()) {
            r.any = true;
            r.lockFile = clean;
        }
    }
    return r;
}

} // namespace

QString lockFolderFailure(const platform::db::EDBEngineError &error)
{
    const LockFailure failure = lockFailureOf(error);
    if (!failure.any)
        return QString();
    const QString folder = engineLockFolder();
    const QString &lockFile = failure.lockFile;
    const QString which =
        qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")
            ? QStringLiteral(" (a do próprio Firebird; a variável de ambiente FIREBIRD_LOCK pode indicar outra).")
            : QStringLiteral(" (indicada na variável de ambiente FIREBIRD_LOCK).");
    if (lockFile.isEmpty())
        return QStringLiteral("o Firebird não pôde usar a sua pasta de travas ") + folder + which;
    QString owner;
    struct stat st {};
    if (::lstat(QFile::encodeName(lockFile).constData(), &st) == 0)
        owner = QStringLiteral(" (dono ") + userName(st.st_uid) + QStringLiteral(", grupo ") + groupName(st.st_gid)
                + QStringLiteral(", modo ") + modeText(st.st_mode) + u')';
    return QStringLiteral("o Firebird não pôde abrir o arquivo de travas ") + lockFile + owner
           + QStringLiteral(", da sua pasta de travas ") + folder + which;
}

QString lockFolderAdvice(const platform::db::EDBEngineError &error)
{
    const LockFailure failure = lockFailureOf(error);
    if (!failure.any)
        return QString();
    const QString check = QStringLiteral("Verifique se este usuário pode ler e gravar nessa pasta e nos arquivos de "
                                         "travas dela. ");
    const QString removeThem = QStringLiteral("com todos os programas que usam a pasta fechados, o administrador pode "
                                              "apagá-los");
    const QString notAsRoot = QStringLiteral(", e daí em diante executar esses programas nas bases de dados como um dos "
                                             "usuários delas, não como root.");
    const Engine engine = engineUser();
    struct stat file {
    }, folder{};
    const bool known = !failure.lockFile.isEmpty() && ::lstat(QFile::encodeName(failure.lockFile).constData(), &file) == 0
                       && ::stat(QFile::encodeName(engineLockFolder()).constData(), &folder) == 0;
    // a lock file the engine gave to the firebird group, in a folder of another group: who did it
    // shows in its owner
    if (known && engine.gid && file.st_gid == *engine.gid && folder.st_gid != *engine.gid) {
        const QString of = QStringLiteral("O arquivo é do usuário %1 e do grupo firebird, e a pasta é do grupo %2: ")
                               .arg(userName(file.st_uid), groupName(folder.st_gid));
        if (file.st_uid == 0 || file.st_uid == engine.uid)
            return check + of
                   + QStringLiteral("um programa do Firebird (este sistema, isql-fb, gfix) executado como root com essa "
                                    "pasta passa para o usuário e o grupo firebird os arquivos de travas que abre, e os "
                                    "demais usuários não podem abri-los. ")
                   + removeThem.left(1).toUpper() + removeThem.mid(1) + notAsRoot;
        return check + of
               + QStringLiteral("%1 é do grupo firebird, e o Firebird passa para esse grupo os arquivos de travas que "
                                "um usuário dele cria ou abre (ao executar este sistema, isql-fb ou gfix com essa "
                                "pasta), e os usuários que não são desse grupo não podem abri-los. Com todos os "
                                "programas que usam a pasta fechados, o administrador pode apagá-los e retirar %1 do "
                                "grupo firebird (ou adotar, para todos os usuários da base de dados, a pasta %2 do "
                                "grupo firebird, sem FIREBIRD_LOCK).")
                     .arg(userName(file.st_uid), QString::fromLatin1(kEngineLockFolder));
    }
    return check
           + QStringLiteral("Um programa do Firebird executado com essa pasta como root, ou por um usuário do grupo "
                            "firebird (este sistema, isql-fb, gfix), deixa nela arquivos do grupo firebird, modo 0660, "
                            "que os demais usuários não podem abrir: ")
           + removeThem + notAsRoot;
}
