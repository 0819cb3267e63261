#include "screens/workbook.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QtGlobal>

namespace screens {

namespace {

EngineFactory g_factory;

const char *const kNomeModulo = "anexo15_uno.so";

// Once loaded the module stays: the office bridge keeps threads of its own.
VazeravCriaMotorUno entradaDoModulo()
{
    static VazeravCriaMotorUno entrada = nullptr;
    if (entrada)
        return entrada;
    const QString caminho = officeModulePath();
    if (caminho.isEmpty() || !QFileInfo::exists(caminho))
        return nullptr;
    auto *modulo = new QLibrary(caminho);
    modulo->setLoadHints(QLibrary::PreventUnloadHint);
    if (modulo->load()) {
        entrada = reinterpret_cast<VazeravCriaMotorUno>(modulo->resolve("vazerav_cria_motor_uno"));
        if (entrada)
            return entrada;
    }
    qWarning("Módulo de planilhas: %s", qUtf8Printable(modulo->errorString()));
    delete modulo;
    return nullptr;
}

} // namespace

std::unique_ptr<WorkbookEngine> createOfficeEngine(const OfficeOptions &options)
{
    const VazeravCriaMotorUno cria = entradaDoModulo();
    if (!cria)
        throw EngineUnavailable("O LibreOffice Calc não está instalado neste computador; ele é necessário para "
                                "preencher a planilha.");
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
