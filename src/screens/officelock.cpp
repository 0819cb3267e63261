/*
 * Judges the office's lock file that sits beside a workbook before the workbook is replaced.
 * OfficeLock::examine looks at the ".~lock.<name>#" entry without following links, reads and
 * parses its five values, and ends up in one of three places: no lock, Held with a Portuguese
 * reason for the box, or Stale. Stale means the lock names this user on this computer and no
 * office of this user is running apart from the fill's own. The folder stays open in the
 * OfficeLock, so removeStale and unchangedIn can later compare against the very file judged.
 * runningOffices scans /proc unless tests install a list through setRunningOfficesForTests.
 */
#include "screens/officelock.h"

#include "platform/file/accounts.h"
#include "platform/file/errorreason.h"
#include "platform/file/privatefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <netdb.h>
#include <unistd.h>
#include <utility>

namespace screens {

namespace {

// The office writes a few hundred bytes; far more is no lock of its own.
constexpr qsizetype kTamanhoMaximo = 4096;

// A function-local static, so the list exists before any caller uses it; while it is set,
// runningOffices answers from it and never reads /proc.
std::function<std::optional<QStringList>()> &listaDeTeste()
{
    static std::function<std::optional<QStringList>()> lista;
    return lista;
}

// One value of an entry, from `pos` to the ',' or ';' that ends it (left at `pos`); nullopt when
// the data ends first or a '\' escapes anything but ',', ';' or '\'.
std::optional<QByteArray> valor(QByteArrayView dados, qsizetype &pos)
{
    // Example: for the data a\,b,c from pos 0 the value is "a,b", and pos stops at index 4, on the
    // second ','.
    QByteArray v;
    while (pos < dados.size()) {
        const char c = dados[pos];
        if (c == ',' || c == ';')
            return v;
        if (c == '\\') {
            if (pos + 1 >= dados.size())
                return std::nullopt;
            const char escapado = dados[pos + 1];
            if (escapado != ',' && escapado != ';' && escapado != '\\')
                return std::nullopt;
            v += escapado;
            pos += 2;
            continue;
        }
        v += c;
        ++pos;
    }
    // A value must end with ',' or ';', so a lock cut short at the end is not parsed.
    return std::nullopt;
}

// A value as the box shows it: no control or direction characters (a colleague's lock could turn
// the box's text around), at most 64 characters.
QString mostra(const QString &v)
{
    // Drops control, format and line or paragraph separator characters before trimming, so a name
    // made of nothing but those becomes empty.
    QString r;
    for (const QChar c : v) {
        const QChar::Category cat = c.category();
        if (cat == QChar::Other_Control || cat == QChar::Other_Format || cat == QChar::Separator_Line
            || cat == QChar::Separator_Paragraph)
            continue;
        r += c;
    }
    r = r.trimmed();
    // A 70-character name becomes its first 63 characters plus '…', 64 in all.
    if (r.size() > 64)
        r = r.left(63) + u'…';
    return r;
}

// "16.12.2025 17:25", the office's own form, as "16/12/2025 17:25".
QString mostraHora(const QString &hora)
{
    QString h = mostra(hora);
    // Indexes 2 and 5 are the dots of "dd.mm.yyyy hh:mm"; a time of any other shape is shown as it
    // came.
    if (h.size() == 16 && h[2] == u'.' && h[5] == u'.')
        h[2] = h[5] = u'/';
    return h;
}

// Whether `host`, as a lock names it, is this computer: its name, or the full name the resolver
// gives that name (the office writes the full name where the computer's own has no dot).
bool esteComputador(const QString &host)
{
    // An empty machine name or an empty host never counts as this computer.
    const QString nome = QSysInfo::machineHostName();
    if (nome.isEmpty() || host.isEmpty())
        return false;
    if (host.compare(nome, Qt::CaseInsensitive) == 0)
        return true;
    // asked only when it could be: a resolver that does not answer does not hold every fill
    if (!host.startsWith(nome + u'.', Qt::CaseInsensitive))
        return false;
    addrinfo dicas{};
    dicas.ai_flags = AI_CANONNAME;
    addrinfo *resposta = nullptr;
    // Any resolver failure, or an empty answer, counts as another computer, which leaves the lock
    // held.
    if (::getaddrinfo(nome.toLocal8Bit().constData(), nullptr, &dicas, &resposta) != 0 || !resposta)
        return false;
    // The comparison is made before freeaddrinfo, because ai_canonname belongs to the freed
    // answer.
    const bool igual =
        resposta->ai_canonname && host.compare(QString::fromLocal8Bit(resposta->ai_canonname), Qt::CaseInsensitive) == 0;
    ::freeaddrinfo(resposta);
    return igual;
}

// A small file of /proc, whole; empty when it cannot be read (the process ended).
QByteArray leProc(int proc, const QByteArray &nome)
{
    // Opened relative to the already open /proc/PID folder, so every file read belongs to that one
    // entry.
    const int fd = ::openat(proc, nome.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    QByteArray dados;
    char bloco[4096];
    for (;;) {
        const ssize_t n = ::read(fd, bloco, sizeof bloco);
        // A read interrupted by a signal is retried rather than taken as the end.
        if (n < 0 && errno == EINTR)
            continue;
        // Stops at end, on error, or once more than 65536 bytes are gathered; the size is checked
        // before appending, so the result can pass that limit by at most one block.
        if (n <= 0 || dados.size() > 65536)
            break;
        dados.append(bloco, n);
    }
    ::close(fd);
    return dados;
}

// A field of /proc/PID/status ("Uid:\t0\t0\t0\t0").
QByteArray campo(const QByteArray &status, const QByteArray &nome)
{
    // Example: with nome "Uid", the line "Uid:\t1000\t1000\t1000\t1000" gives
    // "1000\t1000\t1000\t1000". A missing field gives an empty array.
    for (const QByteArray &linha : status.split('\n'))
        if (linha.startsWith(nome + ':'))
            return linha.mid(nome.size() + 1).trimmed();
    return QByteArray();
}

// A fill's own office: the program starts it with a profile in a private folder of its own on this
// computer and a connection named after the program; it reads and writes only copies there.
bool officeDoPreenchimento(const QByteArray &linhaDeComando)
{
    const QString pid = QString::number(QCoreApplication::applicationPid());
    // The private-folder prefix with as many trailing characters removed as this process's number
    // plus one; a profile folder whose name starts with it counts as one of this program's.
    const QString desteComputador = platform::privateFolderPrefix().chopped(pid.size() + 1);
    bool perfil = false, conexao = false;
    // /proc cmdline separates the arguments with NUL bytes.
    for (const QByteArray &arg : linhaDeComando.split('\0')) {
        if (arg.startsWith("-env:UserInstallation=")) {
            const QUrl url(QString::fromUtf8(arg.mid(int(std::strlen("-env:UserInstallation=")))));
            perfil = url.isLocalFile() && QFileInfo(url.toLocalFile()).fileName().startsWith(desteComputador);
        } else if (arg.startsWith("--accept=pipe,name=vazerav_")) {
            conexao = true;
        }
    }
    // Both are required: a profile alone, or the named connection alone, is treated as the user's
    // own office.
    return perfil && conexao;
}

// Answers nullopt when /proc cannot be trusted or opened; otherwise the offices of this user as
// "soffice.bin, processo 1234", which may be an empty list.
std::optional<QStringList> listaOffices()
{
    // a /proc that does not show this very process shows nothing to trust
    if (::access("/proc/self/status", R_OK) != 0)
        return std::nullopt;
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return std::nullopt;
    // The effective uid as decimal text, to be compared with the fields of the status "Uid" line.
    const QByteArray eu = QByteArray::number(::geteuid());
    QStringList achados;
    while (const dirent *e = ::readdir(proc)) {
        const QByteArray pid(e->d_name);
        bool numero = false;
        // Entries that are not process numbers (self, sys and the like) are skipped.
        pid.toLongLong(&numero);
        if (!numero)
            continue;
        const int pasta = ::openat(::dirfd(proc), e->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A process that ended between readdir and openat is simply skipped.
        if (pasta < 0)
            continue;
        const QByteArray status = leProc(pasta, "status");
        const QByteArray nome = campo(status, "Name");
        if (nome == "soffice.bin" || nome == "oosplash" || nome == "soffice" || nome == "libreoffice") {
            // the real or the effective user
            const QList<QByteArray> uids = campo(status, "Uid").simplified().split(' ');
            // The first two fields of "Uid" are the real and the effective user.
            const bool deste = (uids.size() > 0 && uids[0] == eu) || (uids.size() > 1 && uids[1] == eu);
            // Only soffice.bin is checked for being the fill's own; a launcher name of this user
            // always counts as an open office.
            if (deste && !(nome == "soffice.bin" && officeDoPreenchimento(leProc(pasta, "cmdline"))))
                achados << QStringLiteral("%1, processo %2").arg(QString::fromLatin1(nome), QString::fromLatin1(pid));
        }
        ::close(pasta);
    }
    ::closedir(proc);
    // Sorted so the same processes always give the same message.
    achados.sort();
    return achados;
}

// The entry at the lock name, not followed: its kind as the box says it, for anything but a file.
QString tipoDeEntrada(mode_t modo)
{
    // A regular file never gets here, because the caller checks S_ISREG first; devices fall
    // through to "um arquivo especial".
    if (S_ISLNK(modo))
        return QStringLiteral("um link simbólico");
    if (S_ISDIR(modo))
        return QStringLiteral("uma pasta");
    if (S_ISFIFO(modo))
        return QStringLiteral("um pipe nomeado (FIFO)");
    if (S_ISSOCK(modo))
        return QStringLiteral("um socket");
    return QStringLiteral("um arquivo especial");
}

bool mesmoArquivo(const struct stat &a, const struct stat &b)
{
    // Beyond device and inode, the size and the modification and status-change times must match to
    // the nanosecond, so a file rewritten in place no longer matches.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec
           && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec
           && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

const QString kApague = QStringLiteral("Se a planilha não estiver aberta em nenhum programa, apague esse arquivo (ele "
                                       "fica oculto, na pasta da planilha) e tente de novo.");

} // namespace

// Example: "/dados/Anexo XV.xlsx" gives "/dados/.~lock.Anexo XV.xlsx#".
QString officeLockPath(const QString &document)
{
    const QFileInfo info(document);
    return info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() + u'#';
}

std::optional<OfficeLockEntry> parseOfficeLock(QByteArrayView data)
{
    // The order of the five values is the order of the OfficeLockEntry fields they initialise
    // below.
    QByteArray valores[5];
    qsizetype pos = 0;
    for (int i = 0; i < 5; ++i) {
        std::optional<QByteArray> v = valor(data, pos);
        // valor answers only with pos on a separator, so the index is in range. The first four
        // values must end with ',' and the fifth with ';'.
        if (!v || data[pos] != (i < 4 ? ',' : ';'))
            return std::nullopt;
        valores[i] = std::move(*v);
        ++pos;
    }
    // Bytes after the fifth ';' are ignored.
    return OfficeLockEntry{QString::fromUtf8(valores[0]), QString::fromUtf8(valores[1]), QString::fromUtf8(valores[2]),
                           QString::fromUtf8(valores[3]), QString::fromUtf8(valores[4])};
}

std::optional<QStringList> runningOffices()
{
    if (listaDeTeste())
        return listaDeTeste()();
    return listaOffices();
}

void setRunningOfficesForTests(std::function<std::optional<QStringList>()> list) { listaDeTeste() = std::move(list); }

OfficeLock OfficeLock::examine(const QString &document)
{
    OfficeLock trava;
    trava.m_path = officeLockPath(document);
    const QString arquivo = QDir::toNativeSeparators(trava.m_path);
    // Every refusal returns through this: it marks the lock Held with its reason and moves the
    // object out.
    const auto segura = [&](const QString &motivo) {
        trava.m_state = State::Held;
        trava.m_reason = motivo;
        return std::move(trava);
    };
    const QByteArray nome = QFile::encodeName(QFileInfo(trava.m_path).fileName());
    // The folder is opened once and kept; every later look uses the lock's name relative to it, so
    // the judgement stays tied to that folder.
    trava.m_folder =
        ::open(QFile::encodeName(QFileInfo(trava.m_path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (trava.m_folder < 0)
        return segura(QStringLiteral("A pasta da planilha não pôde ser lida para procurar o arquivo de trava \"%1\" "
                                     "(%2).")
                          .arg(arquivo, platform::systemErrorReason(errno)));
    struct stat st {};
    // AT_SYMLINK_NOFOLLOW makes a link at the lock name be judged as a link, never as its target.
    if (::fstatat(trava.m_folder, nome.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        // ENOENT is the only error that lets the fill go on without a lock; every other error
        // holds it.
        if (errno == ENOENT)
            return trava;
        return segura(QStringLiteral("O arquivo de trava \"%1\" não pôde ser lido (%2). ")
                          .arg(arquivo, platform::systemErrorReason(errno))
                      + kApague);
    }
    if (!S_ISREG(st.st_mode))
        return segura(QStringLiteral("No lugar do arquivo de trava do LibreOffice, \"%1\", há %2. ")
                          .arg(arquivo, tipoDeEntrada(st.st_mode))
                      + kApague);
    // a pipe put in its place since the look must not hold the fill
    const int fd = ::openat(trava.m_folder, nome.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return segura(QStringLiteral("O arquivo de trava \"%1\" não pôde ser lido (%2). ")
                          .arg(arquivo, platform::systemErrorReason(errno))
                      + kApague);
    QByteArray dados;
    // The stat comes from the opened descriptor, so m_file describes the file actually read.
    // m_temArquivo records that it was taken, which unchangedIn relies on.
    bool lido = ::fstat(fd, &trava.m_file) == 0 && S_ISREG(trava.m_file.st_mode);
    trava.m_temArquivo = lido;
    int erro = lido ? 0 : errno;
    // Locks over 4096 bytes are never read. Otherwise a single read of up to kTamanhoMaximo + 1
    // bytes is taken as the content.
    if (lido && trava.m_file.st_size <= kTamanhoMaximo) {
        char bloco[kTamanhoMaximo + 1];
        for (;;) {
            const ssize_t n = ::read(fd, bloco, sizeof bloco);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                lido = false;
                erro = errno;
            } else {
                dados = QByteArray(bloco, n);
            }
            break;
        }
    }
    ::close(fd);
    if (!lido)
        return segura(QStringLiteral("O arquivo de trava \"%1\" não pôde ser lido (%2). ")
                          .arg(arquivo, platform::systemErrorReason(erro ? erro : EINVAL))
                      + kApague);
    const std::optional<OfficeLockEntry> entrada =
        trava.m_file.st_size <= kTamanhoMaximo ? parseOfficeLock(dados) : std::nullopt;
    if (!entrada)
        return segura(QStringLiteral("O arquivo de trava \"%1\" %2: não se sabe quem abriu a planilha. ")
                          .arg(arquivo, trava.m_file.st_size == 0 ? QStringLiteral("está vazio")
                                                                  : QStringLiteral("não está no formato do LibreOffice"))
                      + kApague);

    // Both names are cleaned by mostra before they reach the message.
    const QString usuario = mostra(entrada->userName), nomeCompleto = mostra(entrada->fullName);
    // "por Ana Souza (usuário "ana")", "pelo usuário "ana""
    QString quem =
        usuario.isEmpty() ? QStringLiteral("por um usuário sem nome") : QStringLiteral("pelo usuário \"%1\"").arg(usuario);
    // The full name is added only when it says something the user name does not.
    if (!nomeCompleto.isEmpty() && nomeCompleto != usuario)
        quem = usuario.isEmpty() ? QStringLiteral("por %1").arg(nomeCompleto)
                                 : QStringLiteral("por %1 (usuário \"%2\")").arg(nomeCompleto, usuario);
    const QString hora = mostraHora(entrada->time);
    const QString desde = hora.isEmpty() ? QString() : QStringLiteral(" desde %1").arg(hora);
    const uid_t eu = ::geteuid();
    // The raw user name must equal the account name of the effective user, and the host must be
    // this computer; either failing means another user's or another computer's lock.
    const bool deste = entrada->userName == platform::userName(eu) && esteComputador(entrada->host);
    if (!deste)
        return segura(QStringLiteral("O arquivo de trava \"%1\" diz que ela foi aberta %2 %3%4. ")
                          .arg(arquivo, quem,
                               mostra(entrada->host).isEmpty()
                                   ? QStringLiteral("num computador sem nome")
                                   : QStringLiteral("no computador \"%1\"").arg(mostra(entrada->host)),
                               desde)
                      + kApague);
    // the office's lock is made by the user it names; one of another owner is no proof
    if (trava.m_file.st_uid != eu)
        return segura(QStringLiteral("O arquivo de trava \"%1\" diz que ela foi aberta %2 neste computador%3, mas "
                                     "o arquivo é do usuário %4. ")
                          .arg(arquivo, quem, desde, platform::userName(trava.m_file.st_uid))
                      + kApague);
    // A lock with a second hard link is held, because removing this name would not remove the
    // file.
    if (trava.m_file.st_nlink != 1)
        return segura(QStringLiteral("O arquivo de trava \"%1\" tem mais de um nome. ").arg(arquivo) + kApague);
    // The process list is consulted only for a lock that passed every check before this one.
    const std::optional<QStringList> offices = runningOffices();
    if (!offices)
        return segura(QStringLiteral("O arquivo de trava \"%1\" diz que ela foi aberta por você neste computador%2, e "
                                     "não foi possível saber se o LibreOffice ainda está aberto (a lista de processos "
                                     "não pôde ser lida). ")
                          .arg(arquivo, desde)
                      + kApague);
    // Any office of this user other than the fill's own keeps the lock held.
    if (!offices->isEmpty())
        return segura(QStringLiteral("O arquivo de trava \"%1\" diz que ela foi aberta por você neste computador%2, e o "
                                     "LibreOffice está aberto (%3). Feche o LibreOffice e tente de novo.")
                          .arg(arquivo, desde, offices->join(QStringLiteral("; "))));
    // Stale: this user's single-named lock on this computer, with no office running; only this
    // state lets removeStale delete it.
    trava.m_state = State::Stale;
    trava.m_reason =
        QStringLiteral("O arquivo de trava \"%1\" diz que ela foi aberta por você neste computador%2.").arg(arquivo, desde);
    return trava;
}

// The folder descriptor moves to the new object and the old one gets -1, so exactly one destructor
// closes it.
OfficeLock::OfficeLock(OfficeLock &&other) noexcept
    : m_state(other.m_state), m_path(std::move(other.m_path)), m_reason(std::move(other.m_reason)),
      m_folder(std::exchange(other.m_folder, -1)), m_file(other.m_file), m_temArquivo(other.m_temArquivo),
      m_removed(other.m_removed)
{}

OfficeLock &OfficeLock::operator=(OfficeLock &&other) noexcept
{
    if (this != &other) {
        // The object's own folder is closed first, or its descriptor would leak.
        if (m_folder >= 0)
            ::close(m_folder);
        m_state = other.m_state;
        m_path = std::move(other.m_path);
        m_reason = std::move(other.m_reason);
        m_folder = std::exchange(other.m_folder, -1);
        m_file = other.m_file;
        m_temArquivo = other.m_temArquivo;
        m_removed = other.m_removed;
    }
    return *this;
}

OfficeLock::~OfficeLock()
{
    if (m_folder >= 0)
        ::close(m_folder);
}

bool OfficeLock::removeStale()
{
    // A second call answers true without touching the disk; a non-stale lock, or one without a
    // folder, answers false.
    if (m_state != State::Stale || m_removed || m_folder < 0)
        return m_removed;
    const QByteArray nome = QFile::encodeName(QFileInfo(m_path).fileName());
    // the name still holds the file judged, unchanged: nothing put there since is removed
    struct stat agora {};
    // Looked up again through the kept folder and compared with m_file, so a file put at that name
    // since the judgement is never removed.
    if (::fstatat(m_folder, nome.constData(), &agora, AT_SYMLINK_NOFOLLOW) != 0 || !mesmoArquivo(agora, m_file))
        return false;
    // Counts as removed only when removeWaitingForShare answers 0.
    m_removed = platform::removeWaitingForShare(m_folder, nome.constData()) == 0;
    return m_removed;
}

bool OfficeLock::unchangedIn(const OfficeLock &now) const
{
    // A later look that finds no lock at all counts as unchanged.
    if (now.m_state == State::None)
        return true;
    // the same stale file, whatever else the later look found (an office started meanwhile)
    return m_state == State::Stale && !m_removed && now.m_temArquivo && mesmoArquivo(now.m_file, m_file);
}

} // namespace screens
