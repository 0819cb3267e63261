#include "screens/workbook.h"

#include "platform/file/access.h"
#include "platform/file/accounts.h"
#include "platform/file/errorreason.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QtGlobal>

#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace screens {

namespace {

EngineFactory g_factory;

const char *const kNomeModulo = "anexo15_uno.so";

const char *const kNaoInstalado =
    "O LibreOffice Calc não está instalado neste computador; ele é necessário para preencher a planilha.";

// Why the module open as `fd` must not run in this program (empty when it may), and whether the
// user may set it right alone: a file of the user's own that others may change.
struct Recusa {
    QString motivo;
    bool doProprio = false;
};

Recusa motivoDaRecusa(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {platform::systemErrorReason(errno)};
    if (!S_ISREG(st.st_mode))
        return {QStringLiteral("não é um arquivo comum")};
    const uid_t eu = ::geteuid();
    if (st.st_uid != 0 && st.st_uid != eu)
        return {QStringLiteral("pertence ao usuário %1").arg(platform::userName(st.st_uid))};
    const bool doProprio = st.st_uid == eu;
    const QString modo = QStringLiteral("modo ") + platform::modeText(st.st_mode);
    platform::Permissions p;
    if (const int erro = platform::permissionsOf(fd, st, p); erro != 0)
        return {QStringLiteral("a lista de acesso (ACL) do arquivo não pôde ser lida (%1)")
                    .arg(platform::systemErrorReason(erro))};
    if (p.otherBits & platform::kWriteBit)
        return {QStringLiteral("qualquer usuário pode alterá-lo (%1)").arg(modo), doProprio};
    // a group counts by its members, as the file layer answers: the user's own group, with no one
    // else in it, changes nothing
    const platform::Trusted confiavel = [eu](uid_t u) { return u == 0 || u == eu; };
    const platform::Outsider o = platform::untrustedWriter(p, nullptr, confiavel);
    const QString quem = platform::userName(o.user);
    switch (o.kind) {
    case platform::Outsider::None:
        return {};
    case platform::Outsider::Group:
        return {QStringLiteral("o grupo %1 pode alterá-lo (%2), e %3 é desse grupo")
                    .arg(platform::groupName(o.group), modo, quem),
                doProprio};
    case platform::Outsider::ListUser:
        return {QStringLiteral("a lista de acesso (ACL) do arquivo deixa %1 alterá-lo (%2)").arg(quem, modo), doProprio};
    default:
        return {QStringLiteral("a lista de acesso (ACL) do arquivo deixa o grupo %1 alterá-lo (%2), e %3 é desse grupo")
                    .arg(platform::groupName(o.group), modo, quem),
                doProprio};
    }
}

// The name as a shell reads it between double quotes
QString entreAspas(const QString &nome)
{
    QString r;
    for (const QChar c : nome) {
        if (c == u'"' || c == u'\\' || c == u'$' || c == u'`')
            r += u'\\';
        r += c;
    }
    return u'"' + r + u'"';
}

[[noreturn]] void recusa(const QString &caminho, const Recusa &r)
{
    const QString nome = QDir::toNativeSeparators(caminho);
    // the user's own file the user sets right alone; any other is the administrator's
    const QString conselho =
        r.doProprio ? QStringLiteral("o arquivo é deste usuário, que pode corrigi-lo sozinho com o comando chmod go-w %1")
                          .arg(entreAspas(nome))
                    : QStringLiteral("peça ao administrador do computador que o corrija (chown root:root e chmod 755 no "
                                     "arquivo)");
    throw EngineUnavailable(
        QStringLiteral("O módulo de planilhas \"%1\" não foi carregado: %2. Por segurança, o programa só carrega um "
                       "módulo que pertença ao root ou ao próprio usuário e que ninguém mais possa alterar; %3. A "
                       "planilha não foi alterada.")
            .arg(nome, r.motivo, conselho)
            .toStdString());
}

} // namespace

VazeravCriaMotorUno loadOfficeModule(const QString &path)
{
    if (path.isEmpty())
        throw EngineUnavailable(kNaoInstalado);
    // O_NONBLOCK: a named pipe at the name must not hold the program
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int erro = errno;
        if (erro == ENOENT)
            throw EngineUnavailable(kNaoInstalado);
        recusa(path, {erro == ELOOP ? QStringLiteral("o nome é um link simbólico") : platform::systemErrorReason(erro)});
    }
    if (const Recusa r = motivoDaRecusa(fd); !r.motivo.isEmpty()) {
        ::close(fd);
        recusa(path, r);
    }
    // the file just judged, whatever the name leads to by now; once loaded the module stays (the
    // office bridge keeps threads of its own)
    const QByteArray peloDescritor = "/proc/self/fd/" + QByteArray::number(fd);
    if (::access(peloDescritor.constData(), F_OK) != 0) {
        ::close(fd);
        recusa(path, {QStringLiteral("o sistema não tem a pasta /proc montada, por onde o módulo é carregado")});
    }
    void *modulo = ::dlopen(peloDescritor.constData(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    ::close(fd);
    if (!modulo) {
        const char *erro = ::dlerror();
        qWarning("Módulo de planilhas %s: %s", qUtf8Printable(path), erro ? erro : "");
        throw EngineUnavailable(kNaoInstalado);
    }
    auto entrada = reinterpret_cast<VazeravCriaMotorUno>(::dlsym(modulo, "vazerav_cria_motor_uno"));
    if (!entrada) {
        qWarning("Módulo de planilhas %s: sem vazerav_cria_motor_uno", qUtf8Printable(path));
        throw EngineUnavailable(kNaoInstalado);
    }
    return entrada;
}

std::unique_ptr<WorkbookEngine> createOfficeEngine(const OfficeOptions &options)
{
    // the module of the program's folder, once it has loaded; judged again at each try until then
    static QMutex guarda;
    static VazeravCriaMotorUno entrada = nullptr;
    VazeravCriaMotorUno cria;
    {
        const QMutexLocker trava(&guarda);
        if (!entrada)
            entrada = loadOfficeModule(officeModulePath());
        cria = entrada;
    }
    return std::unique_ptr<WorkbookEngine>(cria(&options));
}

QString officeModulePath()
{
    if (!QCoreApplication::instance())
        return QString();
    return QCoreApplication::applicationDirPath() + u'/' + QString::fromLatin1(kNomeModulo);
}

void setEngineFactory(EngineFactory factory) { g_factory = std::move(factory); }

std::unique_ptr<WorkbookEngine> createEngine()
{
    if (g_factory)
        return g_factory();
    return createOfficeEngine();
}

} // namespace screens
