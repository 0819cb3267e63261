#include "app/pasta_travas.h"
#include "platform/file/privatefolder.h"

#include <firebird/Interface.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

const char *const kPastaTravasDoMotor = "/tmp/firebird";

namespace {

const QString kNome = QStringLiteral("vazerav-firebird");
constexpr long kIscSysRequest = 335544373; // operating system directive %s failed

QString variavel(const char *nome)
{
    const QString v = qEnvironmentVariable(nome);
    // only an absolute folder counts, as the XDG rules say
    return QDir::isAbsolutePath(v) ? QDir::cleanPath(v) : QString();
}

// the temporary folder only where no one else may rename entries (else the runtime or cache
// folder in its place); empty when there is none
QString pastaTemporaria() { return platform::safeTemporaryFolder().path; }

QString nomeTemporario() { return pastaTemporaria() + u'/' + kNome + u'-' + QString::number(::geteuid()); }

QStringList candidatas()
{
    QStringList r;
    const QString runtime = variavel("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        r << runtime + u'/' + kNome;
    QString cache = variavel("XDG_CACHE_HOME");
    if (cache.isEmpty() && !variavel("HOME").isEmpty())
        cache = variavel("HOME") + QStringLiteral("/.cache");
    if (!cache.isEmpty())
        r << cache + u'/' + kNome;
    if (!pastaTemporaria().isEmpty())
        r << nomeTemporario();
    return r;
}

// "1\n<ServerMode>\n<root folder>", as the client library reads them; empty when it cannot
std::string leConfiguracaoAqui()
{
    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    Firebird::IConfigManager *gerente = master ? master->getConfigManager() : nullptr;
    Firebird::IFirebirdConf *conf = gerente ? gerente->getFirebirdConf() : nullptr;
    if (!conf)
        return {};
    std::string modo;
    const unsigned chave = conf->getKey("ServerMode");
    if (chave != ~0u) {
        const char *v = conf->asString(chave);
        modo = v ? v : "";
    }
    conf->release();
    const char *raiz = gerente->getRootDirectory();
    return "1\n" + modo + '\n' + (raiz ? raiz : "");
}

// The same in a child process, so that this one's engine has read nothing yet and takes the
// lock folder set afterwards. A child that does not answer within seconds counts as unread.
std::string leConfiguracaoNoFilho()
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
        const std::string s = leConfiguracaoAqui();
        size_t feito = 0;
        while (feito < s.size()) {
            const ssize_t n = ::write(fd[1], s.data() + feito, s.size() - feito);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                ::_exit(1);
            feito += size_t(n);
        }
        ::_exit(0);
    }
    ::close(fd[1]);
    std::string r;
    bool completa = false;
    const auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(prazo - std::chrono::steady_clock::now());
        if (resta.count() <= 0)
            break;
        pollfd p{fd[0], POLLIN, 0};
        const int pr = ::poll(&p, 1, int(resta.count()));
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
            completa = true;
            break;
        }
        r.append(buf, size_t(n));
    }
    ::close(fd[0]);
    if (!completa)
        ::kill(pid, SIGKILL);
    int estado = 0;
    while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {}
    if (!completa || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        return {};
    return r;
}

ConfiguracaoMotor interpreta(const std::string &s)
{
    ConfiguracaoMotor c;
    const QList<QByteArray> partes = QByteArray::fromStdString(s).split('\n');
    if (partes.size() != 3 || partes[0] != "1")
        return c;
    c.lida = true;
    c.modo = QString::fromLocal8Bit(partes[1]).trimmed();
    const QString conf = QDir(QFile::decodeName(partes[2])).filePath(QStringLiteral("firebird.conf"));
    const QString real = QFileInfo(conf).canonicalFilePath(); // the system's is a link into /etc
    c.arquivo = real.isEmpty() ? QDir::cleanPath(conf) : real;
    return c;
}

// Whether this user can keep lock files there. A missing folder the engine makes (one level).
// In the shared temporary folder a symbolic link is never taken.
bool pastaUtilizavel(const QString &pasta, bool semElo)
{
    const QByteArray p = QFile::encodeName(pasta);
    struct stat st {};
    const int r = semElo ? ::lstat(p.constData(), &st) : ::stat(p.constData(), &st);
    if (r == 0)
        return S_ISDIR(st.st_mode) && ::access(p.constData(), R_OK | W_OK | X_OK) == 0;
    if (errno != ENOENT)
        return false;
    const QByteArray pai = QFile::encodeName(QFileInfo(pasta).path());
    return ::stat(pai.constData(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(pai.constData(), W_OK | X_OK) == 0;
}

QString grupoDa(const QString &pasta)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(pasta).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return QString();
    const group *g = ::getgrgid(st.st_gid);
    return g && st.st_gid != 0 ? QString::fromLocal8Bit(g->gr_name) : QString();
}

QString mensagemRecusa(const ConfiguracaoMotor &c, const QString &pasta, bool nomeada)
{
    const QString arquivo = c.arquivo.isEmpty() ? QStringLiteral("firebird.conf") : c.arquivo;
    QString t = c.lida ? QStringLiteral("O Firebird deste computador está configurado com ServerMode = %1 (arquivo %2). "
                                        "Nesse modo, todos os programas que abrem a mesma base de dados precisam usar "
                                        "uma só pasta de travas do Firebird")
                             .arg(c.modo, arquivo)
                       : QStringLiteral("Não foi possível ler o ServerMode do Firebird deste computador (arquivo %1). "
                                        "Por segurança, todos os programas que abrem a mesma base de dados precisam "
                                        "então usar uma só pasta de travas do Firebird")
                             .arg(arquivo);
    t += QStringLiteral(", e este usuário não pode usar a pasta ") + pasta
         + (nomeada ? QStringLiteral(", indicada na variável de ambiente FIREBIRD_LOCK.")
                    : QStringLiteral(", a do próprio Firebird (a variável de ambiente FIREBIRD_LOCK não indica outra)."));
    t += QStringLiteral(" Com outra pasta, a base de dados poderia ser danificada.\n\nSOLUÇÃO:\n");
    const QString grupo = grupoDa(pasta);
    t += QStringLiteral("Peça ao administrador do computador que dê a este usuário acesso à pasta ") + pasta
         + (grupo.isEmpty() ? QString() : QStringLiteral(" (incluindo-o no grupo ") + grupo + u')')
         + QStringLiteral(", ou que indique na variável de ambiente FIREBIRD_LOCK uma pasta comum a todos os usuários "
                          "da base de dados, ou que use ServerMode = Super no firebird.conf.\n\nO Sistema será finalizado.");
    return t;
}

} // namespace

ConfiguracaoMotor LeConfiguracaoMotor()
{
    // once: the engine reads its configuration once per process too
    static std::optional<ConfiguracaoMotor> lida;
    if (!lida) {
        // with FIREBIRD_LOCK set the engine's lock folder is decided already: reading here is harmless
        lida = interpreta(qEnvironmentVariableIsEmpty("FIREBIRD_LOCK") ? leConfiguracaoNoFilho() : leConfiguracaoAqui());
    }
    return *lida;
}

bool ModoExclusivo(const ConfiguracaoMotor &c)
{
    if (!c.lida)
        return false;
    return c.modo.isEmpty() || c.modo.compare(u"Super", Qt::CaseInsensitive) == 0
           || c.modo.compare(u"ThreadedDedicated", Qt::CaseInsensitive) == 0;
}

QString PastaTravasMotor()
{
    const QString v = qEnvironmentVariable("FIREBIRD_LOCK");
    return v.isEmpty() ? QString::fromLatin1(kPastaTravasDoMotor) : QDir::cleanPath(v);
}

bool PastaPrivada(const QString &pasta)
{
    const QByteArray p = QFile::encodeName(pasta);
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

PastaTravas PreparaPastaTravas() { return PreparaPastaTravas(LeConfiguracaoMotor()); }

PastaTravas PreparaPastaTravas(const ConfiguracaoMotor &config)
{
    PastaTravas r;
    const bool nomeada = !qEnvironmentVariableIsEmpty("FIREBIRD_LOCK");
    if (!ModoExclusivo(config)) {
        // one folder for every process: a private one here would let two processes write the
        // same file unaware of each other
        const QString pasta = PastaTravasMotor();
        if (!pastaUtilizavel(pasta, !nomeada))
            r.recusa = mensagemRecusa(config, pasta, nomeada);
        return r;
    }
    if (nomeada)
        return r;
    auto define = [&r](const QString &pasta) {
        const QByteArray nativo = QFile::encodeName(pasta);
        qputenv("FIREBIRD_LOCK", nativo);
        if (qEnvironmentVariableIsEmpty("FIREBIRD_TMP"))
            qputenv("FIREBIRD_TMP", nativo);
        r.definida = pasta;
    };
    for (const QString &pasta : candidatas()) {
        // the cache folder itself may not exist yet in a fresh home
        const QString pai = QFileInfo(pasta).path();
        if (!QFileInfo(pai).isDir() && !QDir().mkpath(pai))
            continue;
        if (PastaPrivada(pasta)) {
            define(pasta);
            return r;
        }
    }
    // the name in the temporary folder taken (by another user, say): a private folder of the
    // program's, kept to the process's end; a killed run's goes at the next start
    const platform::TemporaryFolder temporaria = platform::safeTemporaryFolder();
    if (temporaria.path.isEmpty()) {
        r.recusa = QStringLiteral("Não há pasta para as travas do Firebird deste usuário: ") + temporaria.refusal
                   + QStringLiteral(".\n\nO Sistema será finalizado.");
        return r;
    }
    static std::unique_ptr<platform::PrivateFolder> ultima;
    platform::removeStaleTemporaries(temporaria.path);
    ultima = std::make_unique<platform::PrivateFolder>(temporaria.path, platform::PrivateFolder::OtherPrograms);
    if (ultima->isValid())
        define(ultima->path());
    return r;
}

QString MotivoFalhaPastaTravas(const platform::db::EDBEngineError &erro)
{
    const auto &codigos = erro.errorCodes();
    if (erro.errorCode() != kIscSysRequest && std::find(codigos.begin(), codigos.end(), kIscSysRequest) == codigos.end())
        return QString();
    // the engine's text names the folder it could not use: "-/tmp/firebird/"
    const QString pasta = PastaTravasMotor();
    bool nomeiaPasta = false;
    for (QString linha : erro.message().split(u'\n')) {
        linha = linha.trimmed();
        if (linha.startsWith(u'-'))
            linha.remove(0, 1);
        if (!linha.isEmpty() && (QDir::cleanPath(linha) == pasta || linha.startsWith(pasta + u'/')))
            nomeiaPasta = true;
    }
    if (!nomeiaPasta)
        return QString();
    return QStringLiteral("o Firebird não pôde usar a sua pasta de travas ") + pasta
           + (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")
                  ? QStringLiteral(" (a do próprio Firebird; a variável de ambiente FIREBIRD_LOCK pode indicar outra).")
                  : QStringLiteral(" (indicada na variável de ambiente FIREBIRD_LOCK)."));
}
