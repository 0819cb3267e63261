#include "app/VovererApplication.h"

#include "app/uAppException.h"
#include "platform/db/errors.h"
#include "platform/text/exceptions.h"
#include "platform/ui/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
void caixaErro(const QString &texto)
{
    platform::ui::messageService().show(
        platform::ui::Message{QStringLiteral("Erro"), texto, platform::ui::Icon::Error, platform::ui::Ok});
}

// whether the user's QT_PLUGIN_PATH names `pasta`: then it is their choice and stays
bool pedidaPeloUsuario(const QString &pasta)
{
    const QStringList pedidas = qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString &p : pedidas)
        if (QDir(p).canonicalPath() == pasta)
            return true;
    return false;
}

QString g_pastaRetirada; // the folder taken out, for the check after construction
} // namespace

QString VovererApplication::pastaDoPrograma()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return exe.isEmpty() ? QString() : QDir(QFileInfo(exe).absolutePath()).canonicalPath();
}

int &VovererApplication::semPluginsDaPasta(int &argc)
{
    const QString pasta = pastaDoPrograma();
    if (pasta.isEmpty() || pedidaPeloUsuario(pasta))
        return argc;
    // Qt builds the list again when the application object is made, adds the program's folder
    // to it, and then replays what was changed before: it removes only a folder that was in the
    // list then. Outside an application object only QT_PLUGIN_PATH adds a folder, so the folder
    // goes in through it for the moment the list is taken, and the variable is put back as it was.
    const bool tinha = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
    const QByteArray antes = qgetenv("QT_PLUGIN_PATH");
    const QByteArray nome = QFile::encodeName(pasta);
    qputenv("QT_PLUGIN_PATH", antes.isEmpty() ? nome : antes + ':' + nome);
    QStringList caminhos = QCoreApplication::libraryPaths();
    if (tinha)
        qputenv("QT_PLUGIN_PATH", antes);
    else
        qunsetenv("QT_PLUGIN_PATH");
    caminhos.removeAll(pasta);
    QCoreApplication::setLibraryPaths(caminhos);
    g_pastaRetirada = pasta;
    return argc;
}

VovererApplication::VovererApplication(int &argc, char **argv) : QApplication(semPluginsDaPasta(argc), argv)
{
    // for the plugins loaded from now on, whatever a later Qt does with the list above
    if (!g_pastaRetirada.isEmpty())
        QCoreApplication::removeLibraryPath(g_pastaRetirada);
}

bool VovererApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        if (appExceptionInstalada()) {
            TfrmAppException::instance().AppException(e);
        } else if (!dynamic_cast<const platform::db::EAbort *>(&e)) {
            const auto *pe = dynamic_cast<const platform::Exception *>(&e);
            caixaErro(pe ? pe->message() : QString::fromLocal8Bit(e.what()));
        }
    } catch (...) {
        caixaErro(QStringLiteral("Erro desconhecido."));
    }
    return false;
}
