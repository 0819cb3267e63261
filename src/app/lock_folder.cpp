#include "app/lock_folder.h"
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
#include <grp.h>
#include <pwd.h>
#include <set>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

const char *const kEngineLockFolder = "/tmp/firebird";

namespace {

const QString kName = QStringLiteral("vazerav-firebird");
constexpr long kIscSysRequest = 335544373; // operating system directive %s failed

QString absoluteFolderIn(const char *name)
{
    const QString v = qEnvironmentVariable(name);
    // only an absolute folder counts, as the XDG rules say
    return QDir::isAbsolutePath(v) ? QDir::cleanPath(v) : QString();
}

// the temporary folder only where no one else may rename entries (else the runtime or cache
// folder in its place); empty when there is none
QString tempFolder() { return platform::safeTemporaryFolder().path; }

QString tempName() { return tempFolder() + u'/' + kName + u'-' + QString::number(::geteuid()); }

QStringList candidates()
{
    QStringList r;
    const QString runtime = absoluteFolderIn("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        r << runtime + u'/' + kName;
    QString cache = absoluteFolderIn("XDG_CACHE_HOME");
    if (cache.isEmpty() && !absoluteFolderIn("HOME").isEmpty())
        cache = absoluteFolderIn("HOME") + QStringLiteral("/.cache");
    if (!cache.isEmpty())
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
    // the engine takes its defaults for a file it cannot read: not the mode the administrator set
    c.read = c.problem.isEmpty();
    c.serverMode = QString::fromLocal8Bit(parts[1]).trimmed();
    const QString conf = QDir(c.root).filePath(QStringLiteral("firebird.conf"));
    const QString real = QFileInfo(conf).canonicalFilePath(); // the system's is a link into /etc
    c.file = real.isEmpty() ? QDir::cleanPath(conf) : real;
    return c;
}

// --- the shared folder of Classic and SuperClassic ------------------------------------------
//
// A lock folder is accepted for a local database D when:
//  1. it exists, is a folder and not a symbolic link: a missing one would be made by this
//     process's engine in this user's name, and a link lets whoever owns it move the lock files;
//  2. this process may read, write and enter it;
//  3. nobody outside D's writers may change it (the engine makes its lock files there by path,
//     so a writer could plant links or delete them under a running writer):
//     - its owner is root or the engine's user, or this user while nobody else may write D;
//     - when its group may write, that group is root's or the engine's, or each of its members
//       may write D;
//     - others may write it only when everyone may write D;
//  4. every user who may write D may use it, else two of them could end up in two folders.
// D's writers are its owner (when the owner may write), its group's members (the group file's
// list and every user whose primary group it is) when the group may write, this process when
// it may, or everyone. Root is trusted throughout. ACLs are not looked at.

struct Writers {
    bool everyone = false;
    std::set<uid_t> users; // without root
};

std::optional<passwd> userById(uid_t uid, std::vector<char> &buf)
{
    buf.resize(16384);
    passwd pw{};
    passwd *r = nullptr;
    if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &r) != 0 || !r)
        return std::nullopt;
    return pw;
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

bool inGroup(uid_t uid, gid_t gid)
{
    std::vector<char> buf;
    const auto pw = userById(uid, buf);
    if (!pw)
        return false;
    if (pw->pw_gid == gid)
        return true;
    int n = 64;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    if (::getgrouplist(pw->pw_name, pw->pw_gid, groups.data(), &n) < 0) {
        groups.resize(size_t(n));
        if (::getgrouplist(pw->pw_name, pw->pw_gid, groups.data(), &n) < 0)
            return false;
    }
    return std::find(groups.begin(), groups.begin() + n, gid) != groups.begin() + n;
}

// Whether `uid` may read, write and enter the folder by its mode, as the kernel decides
bool mayUse(uid_t uid, const struct stat &st)
{
    if (uid == 0)
        return true;
    if (uid == st.st_uid)
        return (st.st_mode & S_IRWXU) == S_IRWXU;
    if (inGroup(uid, st.st_gid))
        return (st.st_mode & S_IRWXG) == S_IRWXG;
    return (st.st_mode & S_IRWXO) == S_IRWXO;
}

Writers writersOf(const QByteArray &path, const struct stat &st, uid_t self)
{
    Writers w;
    w.everyone = st.st_mode & S_IWOTH;
    if (st.st_mode & S_IWUSR)
        w.users.insert(st.st_uid);
    if (st.st_mode & S_IWGRP)
        w.users.merge(groupMembers(st.st_gid));
    if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0)
        w.users.insert(self);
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
                          "linha \"d /run/vazerav-firebird 2770 root ")
         + groupText
         + QStringLiteral(" -\" em /etc/tmpfiles.d/vazerav-firebird.conf (dono root, esse grupo, modo 2770) e a linha "
                          "FIREBIRD_LOCK=/run/vazerav-firebird em /etc/environment. Ou, sem FIREBIRD_LOCK, que inclua "
                          "esses usuários no grupo firebird (o que também lhes dá acesso às bases de dados do servidor "
                          "Firebird deste computador) e crie a cada inicialização a pasta ")
         + QString::fromLatin1(kEngineLockFolder)
         + QStringLiteral(" do usuário e grupo firebird, modo 0770. Ou que use ServerMode = Super no firebird.conf."
                          "\n\nO Sistema será finalizado.");
    return t;
}

} // namespace

QString userName(uid_t uid)
{
    std::vector<char> buf;
    const auto pw = userById(uid, buf);
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(uid);
}

QString groupName(gid_t gid)
{
    std::vector<char> buf(16384);
    group gr{};
    group *r = nullptr;
    if (::getgrgid_r(gid, &gr, buf.data(), buf.size(), &r) != 0 || !r)
        return QString::number(gid);
    return QString::fromLocal8Bit(gr.gr_name);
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
    if (fd < 0)
        return QStringLiteral("o arquivo de configuração do Firebird %1 (na pasta %2%3) não pode ser lido por este "
                              "usuário: %4.")
            .arg(conf, root, source, QString::fromLocal8Bit(::strerror(errno)));
    ::close(fd);
    return QString();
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
        const QString parent = QFileInfo(folder).path();
        if (!QFileInfo(parent).isDir() && !QDir().mkpath(parent))
            continue;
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
        if (!qEnvironmentVariableIsEmpty("FIREBIRD"))
            t += QStringLiteral("Corrija ou remova a variável de ambiente FIREBIRD (sem ela, o Firebird usa a pasta da "
                                "sua instalação). ");
        t += QStringLiteral("Peça ao administrador do computador que deixe o arquivo firebird.conf dessa pasta legível "
                            "para os usuários do sistema.\n\nO Sistema será finalizado.");
        return t;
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
                          .arg(QString::fromLocal8Bit(::strerror(errno))));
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

    const uid_t self = ::geteuid();
    const Engine engine = engineUser();
    const Writers writers = writersOf(d, db, self);
    const auto isWriter = [&](uid_t u) { return u == 0 || writers.everyone || writers.users.count(u) > 0; };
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
    if ((st.st_mode & S_IWGRP) && st.st_gid != 0 && st.st_gid != engine.gid) {
        const std::set<uid_t> members = groupMembers(st.st_gid);
        const auto outsider = std::find_if_not(members.begin(), members.end(), isWriter);
        if (outsider != members.end())
            return refuse(QStringLiteral("o grupo %1 pode alterar a pasta de travas, e %2, desse grupo, não pode "
                                         "gravar a base de dados.")
                              .arg(groupName(st.st_gid), userName(*outsider)));
    }
    if ((st.st_mode & S_IWOTH) && !writers.everyone)
        return refuse(QStringLiteral("qualquer usuário pode alterar a pasta de travas, e nem todos podem gravar a base "
                                     "de dados."));
    if (writers.everyone && (st.st_mode & S_IRWXO) != S_IRWXO)
        return refuse(QStringLiteral("qualquer usuário pode gravar a base de dados, e nem todos podem usar a pasta de "
                                     "travas."));
    for (const uid_t u : writers.users)
        if (u != self && !mayUse(u, st))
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
