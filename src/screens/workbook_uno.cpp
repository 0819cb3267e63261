// The workbook engine on LibreOffice, through its UNO API: a module of its own, loaded on
// demand, so that the program starts (and says so clearly) without the office suite.
//
// The office runs as a process of ours: a private user profile in a temporary folder and a
// private pipe name, so the user's own office instance and profile are never touched; it is
// waited for with a time-out, and it ends with the engine (and with the program, if that
// dies first). Once it is up, every call is watched: an office that does not answer in time
// is killed, which fails the call that waited for it.
#include "screens/workbook.h"
#include "platform/file/accounts.h"
#include "platform/file/privatefolder.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/FormulaResult.hpp>
#include <com/sun/star/sheet/XCalculatable.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <ftw.h>
#include <initializer_list>
#include <mutex>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#ifndef VAZERAV_LIBREOFFICE_DIR
#define VAZERAV_LIBREOFFICE_DIR "/usr/lib/libreoffice/program"
#endif

namespace css = com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace screens {
namespace {

const QString kPastaOffice = QStringLiteral(VAZERAV_LIBREOFFICE_DIR);
// soffice.bin asks to be started again after it has set up a new profile
constexpr int kReinicio = 81;

OUString ou(const QString &s) { return OUString(reinterpret_cast<const sal_Unicode *>(s.utf16()), s.size()); }
QString qs(const OUString &s) { return QString(reinterpret_cast<const QChar *>(s.getStr()), s.getLength()); }
OUString url(const QString &path)
{
    return ou(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded));
}

css::beans::PropertyValue propriedade(const char *nome, const css::uno::Any &valor)
{
    css::beans::PropertyValue p;
    p.Name = OUString::createFromAscii(nome);
    p.Value = valor;
    return p;
}

css::uno::Sequence<css::beans::PropertyValue> propriedades(std::initializer_list<css::beans::PropertyValue> lista)
{
    css::uno::Sequence<css::beans::PropertyValue> s(sal_Int32(lista.size()));
    int i = 0;
    for (const auto &p : lista)
        s.getArray()[i++] = p;
    return s;
}

// Kills the office when a call waits for it longer than the limit. A call arms it on entry
// and disarms it on return; the kill closes the office's end of the pipe, so the call that
// waited fails at once.
class Vigia {
public:
    explicit Vigia(int segundos) : m_segundos(segundos), m_linha([this] { vigia(); }) {}
    ~Vigia()
    {
        {
            std::lock_guard g(m_mutex);
            m_fim = true;
        }
        m_sinal.notify_all();
        m_linha.join();
    }
    Vigia(const Vigia &) = delete;
    Vigia &operator=(const Vigia &) = delete;

    // The office process watched; 0 for none.
    void processo(pid_t pid)
    {
        std::lock_guard g(m_mutex);
        m_pid = pid;
    }
    bool disparou() const { return m_disparou; }
    int segundos() const { return m_segundos; }

    // Watches one call for the life of the object.
    class Chamada {
    public:
        explicit Chamada(Vigia &v) : m_v(v) { m_v.arma(); }
        ~Chamada() { m_v.desarma(); }
        Chamada(const Chamada &) = delete;
        Chamada &operator=(const Chamada &) = delete;

    private:
        Vigia &m_v;
    };

private:
    void arma()
    {
        {
            std::lock_guard g(m_mutex);
            if (m_armadas++ == 0)
                m_prazo = std::chrono::steady_clock::now() + std::chrono::seconds(m_segundos);
        }
        m_sinal.notify_all();
    }
    void desarma()
    {
        {
            std::lock_guard g(m_mutex);
            --m_armadas;
        }
        m_sinal.notify_all();
    }
    void vigia()
    {
        std::unique_lock l(m_mutex);
        while (!m_fim) {
            if (m_armadas == 0) {
                m_sinal.wait(l);
                continue;
            }
            const auto prazo = m_prazo;
            m_sinal.wait_until(l, prazo);
            if (!m_fim && m_armadas > 0 && m_prazo == prazo && std::chrono::steady_clock::now() >= prazo) {
                if (m_pid > 0)
                    ::kill(m_pid, SIGKILL);
                m_disparou = true;
                m_armadas = 0;
            }
        }
    }

    const int m_segundos;
    std::mutex m_mutex;
    std::condition_variable m_sinal;
    pid_t m_pid = 0;
    int m_armadas = 0;
    std::chrono::steady_clock::time_point m_prazo;
    std::atomic<bool> m_disparou{false};
    bool m_fim = false;
    std::thread m_linha;
};

std::string naoRespondeu(int segundos)
{
    return QStringLiteral("O LibreOffice não respondeu em %1 segundos e foi encerrado; a planilha não foi alterada.")
        .arg(segundos)
        .toStdString();
}

// An office's failure as the user reads it: the program's words, the office's own text (in
// English) only after them.
std::string comTextoDoOffice(const QString &motivo, const css::uno::Exception &e)
{
    const QString texto = qs(e.Message).trimmed();
    return (texto.isEmpty() ? motivo : motivo + QStringLiteral(" (") + texto + u')').toStdString();
}

// Runs a UNO call under the watch; its exceptions become WorkbookError that say in Portuguese
// what failed (the office's own text after), or the time-out when the office was killed.
template<class F>
auto uno(Vigia &vigia, const char *acao, F &&f) -> decltype(f())
{
    if (vigia.disparou())
        throw WorkbookError(naoRespondeu(vigia.segundos()));
    try {
        Vigia::Chamada chamada(vigia);
        return f();
    } catch (const css::lang::DisposedException &e) {
        if (vigia.disparou())
            throw WorkbookError(naoRespondeu(vigia.segundos()));
        throw WorkbookError(std::string(acao) + ": "
                            + comTextoDoOffice(QStringLiteral("a conexão com o LibreOffice foi interrompida"), e));
    } catch (const css::uno::Exception &e) {
        if (vigia.disparou())
            throw WorkbookError(naoRespondeu(vigia.segundos()));
        throw WorkbookError(std::string(acao) + ": "
                            + comTextoDoOffice(QStringLiteral("o LibreOffice recusou a operação"), e));
    }
}

// The office's pipe of a name for this user in the folder `raiz`.
QByteArray caminhoDoPipeEm(const char *raiz, const QString &nome)
{
    return QFile::encodeName(QStringLiteral("%1/OSL_PIPE_%2_%3").arg(QString::fromLatin1(raiz)).arg(::geteuid()).arg(nome));
}

// Where the office's runtime puts its pipe of a name, for this user: /tmp, or /var/tmp where /tmp
// cannot be written, whatever TMPDIR says.
QByteArray caminhoDoPipe(const QString &nome)
{
    return caminhoDoPipeEm(::access("/tmp", W_OK) == 0 ? "/tmp" : "/var/tmp", nome);
}

// The entry at the connection's pipe, looked at before each attempt to connect: the office's
// is a socket of this user's that no one else may write to. The name stands in the office's
// command line, which every user reads, and the office takes seconds to listen: anything else
// there was put by someone else, who would get the workbook and the program's calls.
struct EntradaDoPipe {
    bool existe = false;
    // why it is not used; empty for the office's
    QString recusa;
};
EntradaDoPipe examinaPipe(const QByteArray &caminho)
{
    struct stat st {};
    if (::lstat(caminho.constData(), &st) != 0)
        return {};
    const QString inicio = QStringLiteral("O LibreOffice não foi usado: \"%1\", o nome da conexão deste programa com ele, ")
                               .arg(QFile::decodeName(caminho));
    const QString fim = QStringLiteral(" A planilha não foi alterada; se voltar a acontecer, avise o administrador do "
                                       "computador.");
    if (st.st_uid != ::geteuid())
        return {true, inicio + QStringLiteral("é de outro usuário (%1).").arg(platform::userName(st.st_uid)) + fim};
    if (!S_ISSOCK(st.st_mode) || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {true, inicio + QStringLiteral("não é uma conexão só deste usuário.") + fim};
    return {true, QString()};
}

// Removes one of the office's pipes, which an office that was killed or failed to start leaves
// in place. Its folder is fixed in the office's runtime (/tmp, or /var/tmp where /tmp cannot be
// written), whatever TMPDIR says.
void removePipe(const QString &nome)
{
    for (const char *raiz : {"/tmp", "/var/tmp"}) {
        const QByteArray caminho = caminhoDoPipeEm(raiz, nome);
        struct stat st {};
        if (::lstat(caminho.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(caminho.constData());
    }
}

// The pipe by which a second office of the same profile hands its work to the first: the office
// names it after the MD5 of the profile's URL in UTF-16, each byte in hex without its leading zero.
QString pipeDoPerfil(const QString &perfil)
{
    const QString endereco = QUrl::fromLocalFile(perfil).toString(QUrl::FullyEncoded);
    const QByteArray md5 = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char *>(endereco.utf16()), endereco.size() * qsizetype(sizeof(char16_t))),
        QCryptographicHash::Md5);
    QString nome = QStringLiteral("SingleOfficeIPC_");
    for (const char b : md5)
        nome += QString::number(uchar(b), 16);
    return nome;
}

// An entry of a tree that this user cannot read (a folder also not enter): stops the walk.
int fechada(const char *caminho, const struct stat *, int tipo, struct FTW *)
{
    switch (tipo) {
    case FTW_DNR:
    case FTW_NS:
        return 1;
    case FTW_D:
        return ::access(caminho, R_OK | X_OK) == 0 ? 0 : 1;
    case FTW_F:
        return ::access(caminho, R_OK) == 0 ? 0 : 1;
    default:
        return 0;
    }
}

// The folder where the office unpacks the extensions installed for every user: the
// installation's share/uno_packages/cache (on Debian a link into /var/spool/libreoffice). An
// office that cannot read it aborts at its start. That folder when some entry of it is closed to
// this user; empty otherwise.
QString cacheIlegivel(const QString &programa)
{
    const QString cache =
        QFileInfo(QFileInfo(programa).canonicalPath() + QStringLiteral("/../share/uno_packages/cache")).canonicalFilePath();
    if (cache.isEmpty() || ::nftw(QFile::encodeName(cache).constData(), fechada, 16, FTW_PHYS) <= 0)
        return QString();
    return cache;
}

// What a fill of a program that was killed left behind: its office profile (a private folder
// of the program's) and the office's two pipes, the connection's and the one the office names
// after its profile. The profile's name and the connection's carry the program's process number;
// only those of a process that no longer runs are removed, and the profile's pipe only with the
// profile (its name holds no number: it is known from the profile's path alone).
void limpaRestos(const QString &temporaria)
{
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString desteComputador = platform::privateFolderPrefix().chopped(pid.size() + 1);
    QStringList perfisMortos;
    for (const QString &nome :
         QDir(temporaria).entryList({desteComputador + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 dono = nome.mid(desteComputador.size()).section(u'-', 0, 0).toLongLong(&ok);
        if (ok && !platform::processAlive(dono))
            perfisMortos << temporaria + u'/' + nome;
    }
    platform::removeStaleTemporaries(temporaria);
    for (const QString &perfil : perfisMortos) {
        struct stat st {};
        if (::lstat(QFile::encodeName(perfil).constData(), &st) != 0 && errno == ENOENT)
            removePipe(pipeDoPerfil(perfil));
    }

    const QString prefixo = QStringLiteral("OSL_PIPE_%1_vazerav_").arg(::geteuid());
    for (const char *raiz : {"/tmp", "/var/tmp"}) {
        const QStringList pipes =
            QDir(QString::fromLatin1(raiz)).entryList({prefixo + u'*'}, QDir::System | QDir::Files | QDir::Hidden);
        for (const QString &nome : pipes) {
            const QStringList partes = nome.mid(prefixo.size()).split(u'_');
            bool ok = false;
            const qint64 pid = partes.size() == 2 ? partes[0].toLongLong(&ok) : 0;
            const QByteArray caminho = QFile::encodeName(QString::fromLatin1(raiz) + u'/' + nome);
            struct stat st {};
            if (!ok || platform::processAlive(pid) || ::lstat(caminho.constData(), &st) != 0 || !S_ISSOCK(st.st_mode)
                || st.st_uid != ::geteuid())
                continue;
            ::unlink(caminho.constData());
        }
    }
}

// The bridge writes to the office's end of the pipe: an office that dies or hangs up meanwhile
// would end the whole program with SIGPIPE. The write fails instead, and so does the call. Only a
// default disposition is changed: one the program set stays.
void ignoraPipeFechado()
{
    struct sigaction atual {};
    if (::sigaction(SIGPIPE, nullptr, &atual) == 0 && atual.sa_handler == SIG_DFL && !(atual.sa_flags & SA_SIGINFO))
        ::signal(SIGPIPE, SIG_IGN);
}

// The process-wide UNO context that the bridge to the office runs on; made once and kept
// for the life of the program.
Reference<css::uno::XComponentContext> contextoLocal()
{
    static Reference<css::uno::XComponentContext> *contexto = nullptr;
    if (!contexto) {
        try {
            rtl::Bootstrap::set(OUString("URE_BOOTSTRAP"), ou(QStringLiteral("vnd.sun.star.pathname:") + kPastaOffice
                                                              + QStringLiteral("/fundamentalrc")));
            contexto = new Reference<css::uno::XComponentContext>(cppu::defaultBootstrap_InitialComponentContext());
        } catch (const css::uno::Exception &e) {
            throw EngineUnavailable("O LibreOffice instalado não pôde ser usado (" + qs(e.Message).toStdString() + ").");
        }
    }
    return *contexto;
}

class UnoWorkbook : public Workbook {
public:
    UnoWorkbook(std::shared_ptr<Vigia> vigia, Reference<css::lang::XComponent> documento, bool excel97)
        : m_vigia(std::move(vigia)), m_documento(std::move(documento)), m_excel97(excel97)
    {
        m_planilhas = uno("Abrir as abas", [&] {
            Reference<css::sheet::XSpreadsheetDocument> d(m_documento, UNO_QUERY_THROW);
            return Reference<css::container::XIndexAccess>(d->getSheets(), UNO_QUERY_THROW);
        });
    }
    ~UnoWorkbook() override
    {
        try {
            uno("Fechar a planilha", [&] {
                Reference<css::util::XCloseable> c(m_documento, UNO_QUERY);
                if (c.is())
                    c->close(true);
            });
        } catch (...) {
            // an office that went away took the document with it
        }
    }

    bool isExcel97() const override { return m_excel97; }
    int sheetCount() const override
    {
        return uno("Contar as abas", [&] { return int(m_planilhas->getCount()); });
    }
    QString sheetName(int sheet) const override
    {
        return uno("Ler o nome da aba",
                   [&] { return qs(Reference<css::container::XNamed>(planilha(sheet), UNO_QUERY_THROW)->getName()); });
    }
    void activateSheet(int sheet) override
    {
        uno("Ativar a aba", [&] {
            Reference<css::frame::XModel> m(m_documento, UNO_QUERY_THROW);
            Reference<css::sheet::XSpreadsheetView> v(m->getCurrentController(), UNO_QUERY);
            if (v.is())
                v->setActiveSheet(planilha(sheet));
        });
    }
    std::optional<double> number(int sheet, int row, int column) const override
    {
        return uno("Ler a célula", [&]() -> std::optional<double> {
            const Reference<css::table::XCell> c = celula(sheet, row, column);
            switch (c->getType()) {
            case css::table::CellContentType_VALUE:
                return c->getValue();
            case css::table::CellContentType_FORMULA: {
                if (c->getError() != 0)
                    return std::nullopt;
                Reference<css::beans::XPropertySet> p(c, UNO_QUERY_THROW);
                sal_Int32 tipo = 0;
                p->getPropertyValue(OUString("FormulaResultType2")) >>= tipo;
                if (tipo != css::sheet::FormulaResult::VALUE)
                    return std::nullopt;
                return c->getValue();
            }
            default:
                return std::nullopt;
            }
        });
    }
    bool hasFormula(int sheet, int row, int column) const override
    {
        return uno("Ler a célula",
                   [&] { return celula(sheet, row, column)->getType() == css::table::CellContentType_FORMULA; });
    }
    QString formatCode(int sheet, int row, int column) const override
    {
        return uno("Ler o formato da célula", [&] {
            Reference<css::beans::XPropertySet> p(celula(sheet, row, column), UNO_QUERY_THROW);
            sal_Int32 chave = 0;
            p->getPropertyValue(OUString("NumberFormat")) >>= chave;
            Reference<css::util::XNumberFormatsSupplier> fs(m_documento, UNO_QUERY_THROW);
            Reference<css::beans::XPropertySet> formato = fs->getNumberFormats()->getByKey(chave);
            OUString texto;
            formato->getPropertyValue(OUString("FormatString")) >>= texto;
            return qs(texto);
        });
    }
    void setNumber(int sheet, int row, int column, double value) override
    {
        uno("Gravar a célula", [&] { celula(sheet, row, column)->setValue(value); });
    }
    void recalculate() override
    {
        uno("Recalcular", [&] { Reference<css::sheet::XCalculatable>(m_documento, UNO_QUERY_THROW)->calculateAll(); });
    }
    void saveAsExcel97(const QString &path) override
    {
        uno("Salvar a planilha", [&] {
            Reference<css::frame::XStorable> s(m_documento, UNO_QUERY_THROW);
            s->storeToURL(url(path), propriedades({propriedade("FilterName", css::uno::Any(OUString("MS Excel 97"))),
                                                   propriedade("Overwrite", css::uno::Any(true))}));
        });
    }

private:
    template<class F>
    auto uno(const char *acao, F &&f) const -> decltype(f())
    {
        return screens::uno(*m_vigia, acao, std::forward<F>(f));
    }
    Reference<css::sheet::XSpreadsheet> planilha(int sheet) const
    {
        if (sheet < 0 || sheet >= m_planilhas->getCount())
            throw WorkbookError("Aba inexistente: " + std::to_string(sheet));
        return Reference<css::sheet::XSpreadsheet>(m_planilhas->getByIndex(sheet), UNO_QUERY_THROW);
    }
    Reference<css::table::XCell> celula(int sheet, int row, int column) const
    {
        if (row < 1 || column < 1)
            throw WorkbookError("Célula inválida: linha " + std::to_string(row) + ", coluna " + std::to_string(column));
        return planilha(sheet)->getCellByPosition(column - 1, row - 1);
    }

    std::shared_ptr<Vigia> m_vigia;
    Reference<css::lang::XComponent> m_documento;
    Reference<css::container::XIndexAccess> m_planilhas;
    bool m_excel97;
};

class UnoEngine : public WorkbookEngine {
public:
    explicit UnoEngine(OfficeOptions opcoes)
        : m_opcoes(std::move(opcoes)), m_vigia(std::make_shared<Vigia>(std::max(1, m_opcoes.callSeconds)))
    {
        if (m_opcoes.program.isEmpty())
            m_opcoes.program = kPastaOffice + QStringLiteral("/soffice.bin");
    }
    ~UnoEngine() override { encerra(); }

    std::unique_ptr<Workbook> open(const QString &path) override
    {
        inicia();
        const auto args =
            propriedades({propriedade("Hidden", css::uno::Any(true)), propriedade("ReadOnly", css::uno::Any(true)),
                          propriedade("MacroExecutionMode", css::uno::Any(css::document::MacroExecMode::NEVER_EXECUTE)),
                          propriedade("UpdateDocMode", css::uno::Any(css::document::UpdateDocMode::NO_UPDATE))});
        Reference<css::lang::XComponent> doc = uno(*m_vigia, "Abrir a planilha", [&] {
            return m_desktop->loadComponentFromURL(url(path), OUString("_blank"), 0, args);
        });
        if (!doc.is())
            throw WorkbookError("Abrir a planilha: o arquivo não pôde ser lido");
        const bool planilha = uno(*m_vigia, "Abrir a planilha", [&] {
            if (Reference<css::sheet::XSpreadsheetDocument>(doc, UNO_QUERY).is())
                return true;
            Reference<css::util::XCloseable>(doc, UNO_QUERY_THROW)->close(true);
            return false;
        });
        if (!planilha)
            throw WorkbookError("Abrir a planilha: o arquivo não é uma planilha");
        bool excel97 = false;
        uno(*m_vigia, "Ler o formato do arquivo", [&] {
            for (const auto &a : Reference<css::frame::XModel>(doc, UNO_QUERY_THROW)->getArgs()) {
                OUString filtro;
                if (a.Name == "FilterName" && (a.Value >>= filtro))
                    excel97 = filtro.startsWith("MS Excel 97");
            }
        });
        return std::make_unique<UnoWorkbook>(m_vigia, doc, excel97);
    }

private:
    void inicia()
    {
        if (m_desktop.is())
            return;
        if (m_vigia->disparou())
            throw WorkbookError(naoRespondeu(m_vigia->segundos()));
        const QFileInfo programa(m_opcoes.program);
        if (!programa.isFile() || !programa.isExecutable())
            throw EngineUnavailable("O LibreOffice Calc não está instalado neste computador; ele é necessário para "
                                    "preencher a planilha.");
        const Reference<css::uno::XComponentContext> local = contextoLocal();
        ignoraPipeFechado();
        const platform::TemporaryFolder temporaria = platform::safeTemporaryFolder();
        if (temporaria.path.isEmpty())
            throw EngineUnavailable(
                "Não foi possível criar a pasta temporária do LibreOffice: " + temporaria.refusal.toStdString() + '.');
        limpaRestos(temporaria.path);

        // the program's number in the names lets a later fill tell what a killed one left
        const qint64 pid = QCoreApplication::applicationPid();
        m_perfil = std::make_unique<platform::PrivateFolder>(temporaria.path, platform::PrivateFolder::OtherPrograms);
        if (!m_perfil->isValid())
            throw EngineUnavailable(
                "Não foi possível criar a pasta temporária do LibreOffice: " + m_perfil->errorString().toStdString() + '.');
        m_conexao =
            QStringLiteral("vazerav_%1_%2").arg(pid).arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        const QString conexao = m_conexao;
        const QString uri = QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(conexao);
        const QByteArray pipe = caminhoDoPipe(conexao);

        auto resolvedor = uno(*m_vigia, "Iniciar o LibreOffice", [&] { return css::bridge::UnoUrlResolver::create(local); });
        QElapsedTimer relogio;
        relogio.start();
        const qint64 limite = qint64(m_opcoes.startSeconds) * 1000;
        int inicios = 0;
        while (true) {
            if (!m_processo || m_processo->state() == QProcess::NotRunning) {
                if (m_processo) {
                    const int codigo = m_processo->exitStatus() == QProcess::NormalExit ? m_processo->exitCode() : -1;
                    if (codigo != kReinicio || inicios >= 3) {
                        m_vigia->processo(0);
                        m_processo.reset();
                        if (const QString cache = cacheIlegivel(m_opcoes.program); !cache.isEmpty())
                            throw EngineUnavailable(
                                QStringLiteral("O LibreOffice não pôde ser iniciado: a pasta de extensões compartilhadas "
                                               "\"%1\" não pode ser lida por este usuário; a planilha não foi alterada."
                                               "\n\nPeça ao administrador do computador que a libere a todos os "
                                               "usuários: chmod -R a+rX %1")
                                    .arg(cache)
                                    .toStdString());
                        throw EngineUnavailable(
                            QStringLiteral("O LibreOffice encerrou ao iniciar (código %1); a planilha não foi alterada.")
                                .arg(codigo)
                                .toStdString());
                    }
                }
                iniciaProcesso(conexao);
                ++inicios;
            }
            const EntradaDoPipe entrada = examinaPipe(pipe);
            if (!entrada.recusa.isEmpty()) {
                // the entry is not the office's: it stays
                m_conexao.clear();
                encerra();
                throw EngineUnavailable(entrada.recusa.toStdString());
            }
            // with nothing there the office is not listening yet: looked at again next round
            if (entrada.existe) {
                try {
                    // an office that takes the connection and then says nothing is watched too
                    Vigia::Chamada chamada(*m_vigia);
                    m_contexto.set(resolvedor->resolve(ou(uri)), UNO_QUERY_THROW);
                    m_desktop = css::frame::Desktop::create(m_contexto);
                    return;
                } catch (const css::connection::NoConnectException &) {
                    // not listening yet
                    if (m_vigia->disparou()) {
                        encerra();
                        throw WorkbookError(naoRespondeu(m_vigia->segundos()));
                    }
                } catch (const css::lang::DisposedException &e) {
                    naoPodeSerUsado(QStringLiteral("a conexão com ele foi interrompida"), e);
                } catch (const css::uno::Exception &e) {
                    naoPodeSerUsado(QStringLiteral("ele recusou a conexão"), e);
                }
            }
            if (relogio.elapsed() >= limite) {
                encerra();
                throw EngineUnavailable(
                    QStringLiteral("O LibreOffice não respondeu em %1 segundos; a planilha não foi alterada.")
                        .arg(m_opcoes.startSeconds)
                        .toStdString());
            }
            // keeps the window painted while the office comes up
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            m_processo->waitForFinished(200);
        }
    }

    // The office could not be reached: it goes, and the call fails with the reason.
    [[noreturn]] void naoPodeSerUsado(const QString &motivo, const css::uno::Exception &e)
    {
        const bool mudo = m_vigia->disparou();
        encerra();
        if (mudo)
            throw WorkbookError(naoRespondeu(m_vigia->segundos()));
        throw EngineUnavailable("O LibreOffice não pôde ser usado: " + comTextoDoOffice(motivo, e)
                                + "; a planilha não foi alterada.");
    }

    void iniciaProcesso(const QString &conexao)
    {
        m_processo = std::make_unique<QProcess>();
        m_processo->setProgram(m_opcoes.program);
        m_processo->setArguments(
            {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(m_perfil->path()).toString(QUrl::FullyEncoded),
             QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--nologo"),
             QStringLiteral("--norestore"), QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck"),
             QStringLiteral("--nofirststartwizard"),
             QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(conexao)});
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("SAL_USE_VCLPLUGIN"), QStringLiteral("svp"));
        // the office's temporaries (its lu*.tmp folder) go with its private profile
        ambiente.insert(QStringLiteral("TMPDIR"), m_perfil->path());
        m_processo->setProcessEnvironment(ambiente);
        m_processo->setStandardOutputFile(QProcess::nullDevice());
        m_processo->setStandardErrorFile(QProcess::nullDevice());
        m_processo->setChildProcessModifier([] {
            // the program blocks its exit signals for its own threads; the office gets them
            // back, and goes when the program goes
            sigset_t nenhum;
            sigemptyset(&nenhum);
            sigprocmask(SIG_SETMASK, &nenhum, nullptr);
            // an ignored SIGPIPE would pass to the office through exec
            struct sigaction padrao {};
            padrao.sa_handler = SIG_DFL;
            sigaction(SIGPIPE, &padrao, nullptr);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // Run as root, the office creates folders that every user's office reads (the
            // installation's extension cache): they get the installation's own modes, never the
            // user's alone. Its pipe stays the user's: connecting needs write access, which the
            // umask takes from the others; its files stay in the private profile folder.
            ::umask(022);
        });
        m_processo->start();
        if (!m_processo->waitForStarted(10000)) {
            m_processo.reset();
            throw EngineUnavailable("O LibreOffice não pôde ser iniciado; a planilha não foi alterada.");
        }
        m_vigia->processo(pid_t(m_processo->processId()));
    }

    void encerra()
    {
        const bool conectado = m_desktop.is() && !m_vigia->disparou();
        if (conectado) {
            try {
                uno(*m_vigia, "Encerrar o LibreOffice", [&] { m_desktop->terminate(); });
            } catch (const WorkbookError &) {
                // the bridge goes down with the office
            }
        }
        m_desktop.clear();
        m_contexto.clear();
        if (m_processo && m_processo->state() != QProcess::NotRunning) {
            // an office that never answered is not asked twice
            if (!conectado || !m_processo->waitForFinished(15000)) {
                m_processo->kill();
                m_processo->waitForFinished(5000);
            }
        }
        m_vigia->processo(0);
        m_processo.reset();
        if (!m_conexao.isEmpty())
            removePipe(m_conexao);
        m_conexao.clear();
        if (m_perfil)
            removePipe(pipeDoPerfil(m_perfil->path()));
        m_perfil.reset();
    }

    OfficeOptions m_opcoes;
    std::shared_ptr<Vigia> m_vigia;
    std::unique_ptr<platform::PrivateFolder> m_perfil;
    QString m_conexao;
    std::unique_ptr<QProcess> m_processo;
    Reference<css::uno::XComponentContext> m_contexto;
    Reference<css::frame::XDesktop2> m_desktop;
};

} // namespace
} // namespace screens

extern "C" __attribute__((visibility("default"))) screens::WorkbookEngine *
vazerav_cria_motor_uno(const screens::OfficeOptions *options)
{
    return new screens::UnoEngine(options ? *options : screens::OfficeOptions{});
}
