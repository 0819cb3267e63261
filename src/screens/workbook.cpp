#include "screens/workbook.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <QtGlobal>

#ifndef VAZERAV_MODULO_UNO
#define VAZERAV_MODULO_UNO ""
#endif

namespace screens {

namespace {

EngineFactory g_factory;

const char *const kNomeModulo = "anexo15_uno.so";

// The module is looked for beside the program first, then where the build put it. Once
// loaded it stays: the office bridge keeps threads of its own.
VazeravCriaMotorUno entradaDoModulo()
{
    static VazeravCriaMotorUno entrada = nullptr;
    if (entrada)
        return entrada;
    QStringList candidatos;
    if (QCoreApplication::instance())
        candidatos << QCoreApplication::applicationDirPath() + u'/' + QString::fromLatin1(kNomeModulo);
    if (const QString construido = QStringLiteral(VAZERAV_MODULO_UNO); !construido.isEmpty())
        candidatos << construido;
    QStringList falhas;
    for (const QString &caminho : candidatos) {
        if (!QFileInfo::exists(caminho))
            continue;
        auto *modulo = new QLibrary(caminho);
        modulo->setLoadHints(QLibrary::PreventUnloadHint);
        if (modulo->load()) {
            entrada = reinterpret_cast<VazeravCriaMotorUno>(modulo->resolve("vazerav_cria_motor_uno"));
            if (entrada)
                return entrada;
        }
        falhas << modulo->errorString();
        delete modulo;
    }
    if (!falhas.isEmpty())
        qWarning("Módulo de planilhas: %s", qUtf8Printable(falhas.join(QStringLiteral("; "))));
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

void setEngineFactory(EngineFactory factory) { g_factory = std::move(factory); }

std::unique_ptr<WorkbookEngine> createEngine()
{
    if (g_factory)
        return g_factory();
    return createOfficeEngine();
}

} // namespace screens
