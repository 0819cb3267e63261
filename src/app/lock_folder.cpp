#include "app/lock_folder.h"
#include "platform/file/accounts.h"
#include "platform/file/errorreason.h"
#include "platform/file/privatefolder.h"

#include <firebird/Interface.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <set>
#include <signal.h>
#include <string>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::groupName;
using platform::groupsOf;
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

// "1\n<ServerMode>\n<root folder>", as the client library reads them; empty when it cannot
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
    return "1\n" + mode + '\n' + (root ? root : "");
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
    if (parts.size() != 3 || parts[0] != "1")
        return c;
    c.root = QDir::cleanPath(QFile::decodeName(parts[2]));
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
//  5. every user who may write D may use it, else two of them could end up in two folders.
// D's writers are the users its mode and access list let write it, this process when it may,
// and everyone when others may. Root and the engine's user are trusted throughout.

// A file's permissions as the kernel checks them: its mode, or its access list where it has one
// (the mode's group bits are then the list's mask). Bits as in a mode: 4 read, 2 write, 1 enter.
struct Permissions {
    uid_t owner = 0;
    gid_t group = 0;
    int ownerBits = 0;
    int groupBits = 0;
    int otherBits = 0;
    int mask = 7;
    std::map<uid_t, int> users; // named entries
    std::map<gid_t, int> groups;
};
constexpr int kWrite = 2, kUse = 7;

int bitsOf(acl_entry_t e)
{
    acl_permset_t set = nullptr;
    if (::acl_get_permset(e, &set) != 0)
        return 0;
    return (::acl_get_perm(set, ACL_READ) == 1 ? 4 : 0) | (::acl_get_perm(set, ACL_WRITE) == 1 ? 2 : 0)
           | (::acl_get_perm(set, ACL_EXECUTE) == 1 ? 1 : 0);
}

// Reads the access list of `type` into `p`; 0, or the error number when it cannot be read. A disk
// without access lists leaves `p` as the mode made it.
int readAccessList(const QByteArray &path, acl_type_t type, Permissions &p)
{
    acl_t acl = ::acl_get_file(path.constData(), type);
    if (!acl)
        return errno == ENOTSUP || errno == ENOSYS ? 0 : errno;
    acl_entry_t e = nullptr;
    for (int r = ::acl_get_entry(acl, ACL_FIRST_ENTRY, &e); r == 1; r = ::acl_get_entry(acl, ACL_NEXT_ENTRY, &e)) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (::acl_get_tag_type(e, &tag) != 0)
            continue;
        const int bits = bitsOf(e);
        switch (tag) {
        case ACL_USER_OBJ:
            p.ownerBits = bits;
            break;
        case ACL_GROUP_OBJ:
            p.groupBits = bits;
            break;
        case ACL_OTHER:
            p.otherBits = bits;
            break;
        case ACL_MASK:
            p.mask = bits;
            break;
        case ACL_USER:
        case ACL_GROUP:
            if (void *q = ::acl_get_qualifier(e)) {
                if (tag == ACL_USER)
                    p.users[*static_cast<uid_t *>(q)] = bits;
                else
                    p.groups[*static_cast<gid_t *>(q)] = bits;
                ::acl_free(q);
            }
            break;
        default:
            break;
        }
    }
    ::acl_free(acl);
    return 0;
}

// The permissions of an entry already looked at (`st`), mode and access list; 0 or the error number
int permissionsOf(const QByteArray &path, const struct stat &st, Permissions &p)
{
    p = Permissions{};
    p.owner = st.st_uid;
    p.group = st.st_gid;
    p.ownerBits = (st.st_mode >> 6) & 7;
    p.groupBits = (st.st_mode >> 3) & 7;
    p.otherBits = st.st_mode & 7;
    return readAccessList(path, ACL_TYPE_ACCESS, p);
}

std::optional<uid_t> uidByName(const char *name)
{
    std::vector<char> buf(16384);
    passwd pw{};
    passwd *r = nullptr;
    if (::getpwnam_r(name, &pw, buf.data(), buf.size(), &r) != 0 || !r)
        return std::nullopt;
    return pw.pw_uid;
}

// The group's members: those the group file lists and those whose primary group it is
std::set<uid_t> groupMembers(gid_t gid)
{
    std::set<uid_t> r;
    std::vector<std::string> names;
    {
        std::vector<char> buf(65536);
        group gr{};
        group *g = nullptr;
        if (::getgrgid_r(gid, &gr, buf.data(), buf.size(), &g) == 0 && g)
            for (char **m = g->gr_mem; m && *m; ++m)
                names.emplace_back(*m);
    }
    for (const std::string &n : names)
        if (const auto uid = uidByName(n.c_str()))
            r.insert(*uid);
    ::setpwent();
    while (const passwd *pw = ::getpwent())
        if (pw->pw_gid == gid)
            r.insert(pw->pw_uid);
    ::endpwent();
    return r;
}

// Whether `uid` gets every bit of `want`, as the kernel decides: the owner's entry, else a named
// user's, else any group entry of the user's that gives them all (none given when a group entry
// matches), else the others'
bool allows(const Permissions &p, uid_t uid, int want)
{
    if (uid == 0)
        return true;
    if (uid == p.owner)
        return (p.ownerBits & want) == want;
    if (const auto u = p.users.find(uid); u != p.users.end())
        return (u->second & p.mask & want) == want;
    const std::vector<gid_t> mine = groupsOf(uid);
    const auto member = [&mine](gid_t g) { return std::find(mine.begin(), mine.end(), g) != mine.end(); };
    bool matched = false;
    if (member(p.group)) {
        matched = true;
        if ((p.groupBits & p.mask & want) == want)
            return true;
    }
    for (const auto &[g, bits] : p.groups)
        if (member(g)) {
            matched = true;
            if ((bits & p.mask & want) == want)
                return true;
        }
    return !matched && (p.otherBits & want) == want;
}

// The groups an entry lets write: the owning group's and named ones, under the mask
std::vector<gid_t> groupsWriting(const Permissions &p)
{
    std::vector<gid_t> r;
    if (p.groupBits & p.mask & kWrite)
        r.push_back(p.group);
    for (const auto &[g, bits] : p.groups)
        if (bits & p.mask & kWrite)
            r.push_back(g);
    return r;
}

// Whether every user may write it: no entry between the owner's and the others' keeps anyone out
bool openToAll(const Permissions &p)
{
    const auto writes = [&p](int bits) { return (bits & p.mask & kWrite) != 0; };
    return (p.otherBits & kWrite) && writes(p.groupBits)
           && std::all_of(p.users.begin(), p.users.end(), [&](const auto &e) { return writes(e.second); })
           && std::all_of(p.groups.begin(), p.groups.end(), [&](const auto &e) { return writes(e.second); });
}

// The users an entry lets write, root left out, and whether others may
struct Writers {
    bool everyone = false;
    std::set<uid_t> users;
};

Writers writersOf(const Permissions &p)
{
    Writers w;
    w.everyone = p.otherBits & kWrite;
    if (p.ownerBits & kWrite)
        w.users.insert(p.owner);
    for (const auto &[u, bits] : p.users)
        if (bits & p.mask & kWrite)
            w.users.insert(u);
    for (const gid_t g : groupsWriting(p))
        w.users.merge(groupMembers(g));
    w.users.erase(0);
    return w;
}

struct Engine {
    std::optional<uid_t> uid;
    std::optional<gid_t> gid;
};

Engine engineUser()
{
    std::vector<char> buf(16384);
    passwd pw{};
    passwd *r = nullptr;
    if (::getpwnam_r("firebird", &pw, buf.data(), buf.size(), &r) != 0 || !r)
        return {};
    return {pw.pw_uid, pw.pw_gid};
}

// Who may change a folder's entries without being trusted: the first found, for the refusal
struct Outsider {
    enum Kind { None, Group, ListUser, ListGroup, DefaultUser, DefaultGroup } kind = None;
    uid_t user = 0;
    gid_t group = 0;
};

// Among the users that a folder's group and named entries let write it, and those its default
// list lets write what is made in it (`defaults`, when given), one that `trusted` refuses
Outsider untrustedWriter(const Permissions &p, const Permissions *defaults, const std::function<bool(uid_t)> &trusted)
{
    for (const auto &[u, bits] : p.users)
        if ((bits & p.mask & kWrite) && !trusted(u))
            return {Outsider::ListUser, u, 0};
    for (const gid_t g : groupsWriting(p)) {
        const std::set<uid_t> members = groupMembers(g);
        if (const auto m = std::find_if_not(members.begin(), members.end(), trusted); m != members.end())
            return {g == p.group && !p.groups.count(g) ? Outsider::Group : Outsider::ListGroup, *m, g};
    }
    if (defaults) {
        // the lock files take these entries, under the mask their creation leaves
        for (const auto &[u, bits] : defaults->users)
            if ((bits & kWrite) && !trusted(u))
                return {Outsider::DefaultUser, u, 0};
        for (const auto &[g, bits] : defaults->groups) {
            if (!(bits & kWrite))
                continue;
            const std::set<uid_t> members = groupMembers(g);
            if (const auto m = std::find_if_not(members.begin(), members.end(), trusted); m != members.end())
                return {Outsider::DefaultGroup, *m, g};
        }
    }
    return {};
}

// Whether the kernel follows a link in a sticky folder open to all only for the link's owner or
// the folder's (fs.protected_symlinks = 1): else a colleague's link at a lock file's name, made
// before the engine makes the file, is followed there too
bool linksProtected()
{
    QFile f(QStringLiteral("/proc/sys/fs/protected_symlinks"));
    return f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "1";
}

// What the kernel goes through to reach `path`'s last entry, from "/": folders, and links
// followed as it follows them
struct OnPath {
    QByteArray path;
    struct stat st;
};

// The entries on the way to `path`'s last one; 0, or the error number when it cannot be walked
int walkPath(const QByteArray &path, std::vector<OnPath> &entries)
{
    entries.clear();
    struct stat root {};
    if (::lstat("/", &root) != 0)
        return errno;
    entries.push_back({QByteArrayLiteral("/"), root});
    std::deque<QByteArray> rest;
    for (const QByteArray &c : path.split('/'))
        if (!c.isEmpty())
            rest.push_back(c);
    QByteArray current = "/";
    int links = 0;
    while (rest.size() > 1) {
        const QByteArray c = rest.front();
        rest.pop_front();
        if (c == ".")
            continue;
        if (c == "..") {
            const qsizetype slash = current.lastIndexOf('/');
            current = slash <= 0 ? QByteArray("/") : current.left(slash);
            continue;
        }
        const QByteArray next = (current == "/" ? QByteArray() : current) + '/' + c;
        struct stat st {};
        if (::lstat(next.constData(), &st) != 0)
            return errno;
        entries.push_back({next, st});
        if (S_ISLNK(st.st_mode)) {
            if (++links > 40)
                return ELOOP;
            QByteArray target(PATH_MAX, '\0');
            const ssize_t n = ::readlink(next.constData(), target.data(), size_t(target.size()));
            if (n < 0)
                return errno;
            target.truncate(n);
            if (target.startsWith('/'))
                current = "/";
            const QList<QByteArray> parts = target.split('/');
            for (auto it = parts.rbegin(); it != parts.rend(); ++it)
                if (!it->isEmpty())
                    rest.push_front(*it);
            continue;
        }
        if (!S_ISDIR(st.st_mode))
            return ENOTDIR;
        current = next;
    }
    return 0;
}

QString modeText(mode_t m) { return QStringLiteral("%1").arg(uint(m & 07777), 4, 8, QChar(u'0')); }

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
    t += QStringLiteral("\n\nBase de dados: ") + database + QStringLiteral("\nPasta de travas: ") + folder
         + (named ? QStringLiteral(" (indicada na variável de ambiente FIREBIRD_LOCK)")
                  : QStringLiteral(" (a do próprio Firebird; a variável de ambiente FIREBIRD_LOCK não indica outra)"));
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) == 0)
        t += QStringLiteral("\nDono: ") + userName(st.st_uid) + QStringLiteral(", grupo ") + groupName(st.st_gid)
             + QStringLiteral(", modo ") + modeText(st.st_mode);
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
         + QStringLiteral(" do usuário e grupo firebird, modo 0770. Ou que use ServerMode = Super no firebird.conf."
                          "\n\nO Sistema será finalizado.");
    return t;
}

} // namespace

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
        // with FIREBIRD_LOCK set the engine's lock folder is decided already: reading here is harmless
        cached = parseConfig(qEnvironmentVariableIsEmpty("FIREBIRD_LOCK") ? readConfigInChild() : readConfigHere());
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
    return v.isEmpty() ? QString::fromLatin1(kEngineLockFolder) : QDir::cleanPath(v);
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

LockFolder prepareLockFolder() { return prepareLockFolder(readEngineConfig()); }

LockFolder prepareLockFolder(const EngineConfig &config)
{
    LockFolder r;
    // in a shared mode one folder for every process (lockFolderRefusal checks it): a private one
    // here would let two processes write the same file unaware of each other
    if (!exclusiveMode(config) || !qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return r;
    auto useFolder = [&r](const QString &folder) {
        const QByteArray native = QFile::encodeName(folder);
        qputenv("FIREBIRD_LOCK", native);
        if (qEnvironmentVariableIsEmpty("FIREBIRD_TMP"))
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
    if (!config.problem.isEmpty()) {
        QString t = QStringLiteral("A configuração do Firebird deste computador não pôde ser lida: ") + config.problem
                    + QStringLiteral(" Sem ela, o Firebird trabalharia com os seus valores padrão, não com os do "
                                     "administrador (como o ServerMode), e a base de dados ")
                    + database + QStringLiteral(" não será aberta.\n\nSOLUÇÃO:\n");
        const bool named = !qEnvironmentVariableIsEmpty("FIREBIRD");
        if (named)
            t += QStringLiteral("Corrija ou remova a variável de ambiente FIREBIRD (sem ela, o Firebird usa a pasta da "
                                "sua instalação).");
        if (config.rootMissing) {
            if (!named)
                t += QStringLiteral("Peça ao administrador do computador que reinstale o Firebird (no Debian, o pacote "
                                    "firebird3.0-server-core): a pasta da sua instalação não existe.");
        } else {
            t += (named ? QStringLiteral(" Ou peça") : QStringLiteral("Peça"))
                 + QStringLiteral(" ao administrador do computador que deixe o arquivo %1 legível para os usuários do "
                                  "sistema.")
                       .arg(config.file.isEmpty() ? engineConfigFile(config.root) : config.file);
        }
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
    if (!error) {
        fdefaults.ownerBits = fdefaults.groupBits = fdefaults.otherBits = 0;
        error = readAccessList(f, ACL_TYPE_DEFAULT, fdefaults);
    }
    if (error)
        return refuse(QStringLiteral("não foi possível ler a lista de acesso (ACL) da base de dados ou da pasta de "
                                     "travas: %1.")
                          .arg(platform::systemErrorReason(error)));

    const uid_t self = ::geteuid();
    const Engine engine = engineUser();
    const bool selfWrites = ::faccessat(AT_FDCWD, d.constData(), W_OK, AT_EACCESS) == 0;
    Writers writers = writersOf(dbp);
    if (selfWrites && self != 0)
        writers.users.insert(self);
    // a writer of the database, or someone trusted as much
    const std::function<bool(uid_t)> trusted = [&](uid_t u) {
        return u == 0 || u == engine.uid || (u == self && selfWrites) || allows(dbp, u, kWrite);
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
    switch (const Outsider o = untrustedWriter(fp, &fdefaults, trusted); o.kind) {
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
    if (fp.otherBits & kWrite) {
        if (!(st.st_mode & S_ISVTX))
            return refuse(QStringLiteral("qualquer usuário pode alterar a pasta de travas, e ela não tem o sticky bit: "
                                         "qualquer um poderia apagar ou trocar as travas dos outros."));
        if (!openToAll(dbp))
            return refuse(QStringLiteral("qualquer usuário pode alterar a pasta de travas, e nem todos podem gravar a "
                                         "base de dados."));
        if (!linksProtected())
            return refuse(QStringLiteral("qualquer usuário pode criar arquivos na pasta de travas, e este sistema segue "
                                         "nela links simbólicos de outros usuários (fs.protected_symlinks não é 1): um "
                                         "link no nome de uma trava faria o Firebird gravar outro arquivo."));
    }

    // the folders on the way: whoever may rename an entry there may put another folder in its place
    std::vector<OnPath> path;
    if (const int e = walkPath(f, path); e != 0)
        return refuse(QStringLiteral("este usuário não pode consultar o caminho da pasta de travas (%1).")
                          .arg(platform::systemErrorReason(e)));
    for (const OnPath &p : path) {
        const QString name = QFile::decodeName(p.path);
        const QString where =
            (S_ISLNK(p.st.st_mode) ? QStringLiteral("o link simbólico %1, no caminho da pasta de travas (dono %2), ")
                                         .arg(name, userName(p.st.st_uid))
                                   : QStringLiteral("a pasta %1, no caminho da pasta de travas (dono %2, grupo %3, "
                                                    "modo %4), ")
                                         .arg(name, userName(p.st.st_uid), groupName(p.st.st_gid), modeText(p.st.st_mode)));
        const QString swap = QStringLiteral(". Quem altera o caminho pode trocar a pasta de travas por outra.");
        if (!trusted(p.st.st_uid))
            return refuse(where
                          + QStringLiteral("pertence a %1, que não pode gravar a base de dados").arg(userName(p.st.st_uid))
                          + swap);
        // a link is never changed, only replaced through its folder; in a sticky folder only an
        // entry's owner (or the folder's) renames it
        if (S_ISLNK(p.st.st_mode) || (p.st.st_mode & S_ISVTX))
            continue;
        Permissions pp;
        if (const int e = permissionsOf(p.path, p.st, pp); e != 0)
            return refuse(where
                          + QStringLiteral("tem uma lista de acesso (ACL) que não pôde ser lida (%1)")
                                .arg(platform::systemErrorReason(e))
                          + swap);
        if (pp.otherBits & kWrite)
            return refuse(where + QStringLiteral("pode ser alterada por qualquer usuário e não tem o sticky bit") + swap);
        switch (const Outsider o = untrustedWriter(pp, nullptr, trusted); o.kind) {
        case Outsider::None:
        case Outsider::DefaultUser:
        case Outsider::DefaultGroup:
            break;
        case Outsider::Group:
            return refuse(where
                          + QStringLiteral("o grupo %1 pode alterá-la, e %2, desse grupo, não pode gravar a base de dados")
                                .arg(groupName(o.group), who(o))
                          + swap);
        case Outsider::ListUser:
            return refuse(where
                          + QStringLiteral("a lista de acesso (ACL) dela deixa %1 alterá-la, e %1 não pode gravar a base "
                                           "de dados")
                                .arg(who(o))
                          + swap);
        case Outsider::ListGroup:
            return refuse(where
                          + QStringLiteral("a lista de acesso (ACL) dela deixa o grupo %1 alterá-la, e %2, desse grupo, "
                                           "não pode gravar a base de dados")
                                .arg(groupName(o.group), who(o))
                          + swap);
        }
    }

    if (writers.everyone && (fp.otherBits & kUse) != kUse)
        return refuse(QStringLiteral("qualquer usuário pode gravar a base de dados, e nem todos podem usar a pasta de "
                                     "travas."));
    for (const uid_t u : writers.users)
        if (u != self && !allows(fp, u, kUse))
            return refuse(QStringLiteral("%1 pode gravar a base de dados e não pode usar a pasta de travas: com outra "
                                         "pasta, não veria os programas deste usuário.")
                              .arg(userName(u)));
    return QString();
}

QString lockFolderFailure(const platform::db::EDBEngineError &error)
{
    // the folder itself ("operating system directive access failed ... -<folder>/") or a lock
    // file in it ("I/O error during "open" operation for file "<folder>/fb_init"")
    constexpr long kIscIoError = 335544344, kIscOpenError = 335544734;
    const auto &codes = error.errorCodes();
    const auto has = [&](long c) {
        return error.errorCode() == c || std::find(codes.begin(), codes.end(), c) != codes.end();
    };
    if (!has(kIscSysRequest) && !has(kIscIoError) && !has(kIscOpenError))
        return QString();
    const QString folder = engineLockFolder();
    static const QRegularExpression quoted(QStringLiteral(R"re(file\s+"([^"]+)")re"));
    QStringList names;
    for (QString line : error.message().split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'-'))
            line.remove(0, 1);
        const QRegularExpressionMatch m = quoted.match(line);
        names << (m.hasMatch() ? m.captured(1) : line);
    }
    QString lockFile;
    bool namesFolder = false;
    for (const QString &name : names) {
        if (name.isEmpty() || !QDir::isAbsolutePath(name))
            continue;
        const QString clean = QDir::cleanPath(name);
        if (clean == folder)
            namesFolder = true;
        else if (clean.startsWith(folder + u'/') && lockFile.isEmpty())
            lockFile = clean;
    }
    if (!namesFolder && lockFile.isEmpty())
        return QString();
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
