// The workbook engine on LibreOffice, through its UNO API: a module of its own, loaded on
// demand, so that the program starts (and says so clearly) without the office suite.
//
// The office runs as a process of ours: a private user profile in a temporary folder and a
// private pipe name, so the user's own office instance and profile are never touched; it is
// waited for with a time-out, and it ends with the engine (and with the program, if that
// dies first).
#include "screens/workbook.h"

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
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <csignal>
#include <initializer_list>
#include <sys/prctl.h>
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

// Runs a UNO call; its exceptions become WorkbookError with the office's own text.
template<class F>
auto uno(const char *acao, F &&f) -> decltype(f())
{
    try {
        return f();
    } catch (const css::uno::Exception &e) {
        throw WorkbookError(std::string(acao) + ": " + qs(e.Message).toStdString());
    }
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
    UnoWorkbook(Reference<css::lang::XComponent> documento, bool excel97)
        : m_documento(std::move(documento)), m_excel97(excel97)
    {
        m_planilhas = uno("Abrir as abas", [&] {
            Reference<css::sheet::XSpreadsheetDocument> d(m_documento, UNO_QUERY_THROW);
            return Reference<css::container::XIndexAccess>(d->getSheets(), UNO_QUERY_THROW);
        });
    }
    ~UnoWorkbook() override
    {
        try {
            Reference<css::util::XCloseable> c(m_documento, UNO_QUERY);
            if (c.is())
                c->close(true);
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

    Reference<css::lang::XComponent> m_documento;
    Reference<css::container::XIndexAccess> m_planilhas;
    bool m_excel97;
};

class UnoEngine : public WorkbookEngine {
public:
    explicit UnoEngine(OfficeOptions opcoes) : m_opcoes(std::move(opcoes))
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
        Reference<css::lang::XComponent> doc =
            uno("Abrir a planilha", [&] { return m_desktop->loadComponentFromURL(url(path), OUString("_blank"), 0, args); });
        if (!doc.is())
            throw WorkbookError("Abrir a planilha: o arquivo não pôde ser lido");
        Reference<css::sheet::XSpreadsheetDocument> planilha(doc, UNO_QUERY);
        if (!planilha.is()) {
            try {
                Reference<css::util::XCloseable>(doc, UNO_QUERY_THROW)->close(true);
            } catch (const css::uno::Exception &) {}
            throw WorkbookError("Abrir a planilha: o arquivo não é uma planilha");
        }
        bool excel97 = false;
        uno("Ler o formato do arquivo", [&] {
            for (const auto &a : Reference<css::frame::XModel>(doc, UNO_QUERY_THROW)->getArgs()) {
                OUString filtro;
                if (a.Name == "FilterName" && (a.Value >>= filtro))
                    excel97 = filtro.startsWith("MS Excel 97");
            }
        });
        return std::make_unique<UnoWorkbook>(doc, excel97);
    }

private:
    void inicia()
    {
        if (m_desktop.is())
            return;
        const QFileInfo programa(m_opcoes.program);
        if (!programa.isFile() || !programa.isExecutable())
            throw EngineUnavailable("O LibreOffice Calc não está instalado neste computador; ele é necessário para "
                                    "preencher a planilha.");
        const Reference<css::uno::XComponentContext> local = contextoLocal();

        m_perfil = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vazerav-office-XXXXXX"));
        if (!m_perfil->isValid())
            throw EngineUnavailable("Não foi possível criar a pasta temporária do LibreOffice.");
        const QString conexao = QStringLiteral("vazerav_%1_%2")
                                    .arg(QCoreApplication::applicationPid())
                                    .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        const QString uri = QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(conexao);

        auto resolvedor = uno("Iniciar o LibreOffice", [&] { return css::bridge::UnoUrlResolver::create(local); });
        QElapsedTimer relogio;
        relogio.start();
        const qint64 limite = qint64(m_opcoes.startSeconds) * 1000;
        int inicios = 0;
        while (true) {
            if (!m_processo || m_processo->state() == QProcess::NotRunning) {
                if (m_processo) {
                    const int codigo = m_processo->exitStatus() == QProcess::NormalExit ? m_processo->exitCode() : -1;
                    if (codigo != kReinicio || inicios >= 3) {
                        m_processo.reset();
                        throw EngineUnavailable(
                            QStringLiteral("O LibreOffice encerrou ao iniciar (código %1); a planilha não foi alterada.")
                                .arg(codigo)
                                .toStdString());
                    }
                }
                iniciaProcesso(conexao);
                ++inicios;
            }
            try {
                m_contexto.set(resolvedor->resolve(ou(uri)), UNO_QUERY_THROW);
                m_desktop = css::frame::Desktop::create(m_contexto);
                return;
            } catch (const css::connection::NoConnectException &) {
                // not listening yet
            } catch (const css::uno::Exception &e) {
                encerra();
                throw EngineUnavailable("O LibreOffice não pôde ser usado (" + qs(e.Message).toStdString() + ").");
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
        m_processo->setProcessEnvironment(ambiente);
        m_processo->setStandardOutputFile(QProcess::nullDevice());
        m_processo->setStandardErrorFile(QProcess::nullDevice());
        m_processo->setChildProcessModifier([] {
            // the program blocks its exit signals for its own threads; the office gets them
            // back, and goes when the program goes
            sigset_t nenhum;
            sigemptyset(&nenhum);
            sigprocmask(SIG_SETMASK, &nenhum, nullptr);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
        m_processo->start();
        if (!m_processo->waitForStarted(10000)) {
            m_processo.reset();
            throw EngineUnavailable("O LibreOffice não pôde ser iniciado; a planilha não foi alterada.");
        }
    }

    void encerra()
    {
        const bool conectado = m_desktop.is();
        if (conectado) {
            try {
                m_desktop->terminate();
            } catch (const css::uno::Exception &) {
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
        m_processo.reset();
        m_perfil.reset();
    }

    OfficeOptions m_opcoes;
    std::unique_ptr<QTemporaryDir> m_perfil;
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
