// The program's entry: creates the shared modules and the main window in a fixed order,
// runs the message loop and destroys them in reverse order. Nothing is written at exit.
#include "app/BaseDados.h"
#include "app/Intercept_FireDAC.h"
#include "app/UPrincipal.h"
#include "app/VovererApplication.h"
#include "app/encerra_programa.h"
#include "app/lock_folder.h"
#include "app/uAppException.h"
#include "app/uDMImg.h"
#include "app/uDm_Base.h"
#include "app/uDm_Log.h"
#include "main/programa.h"
#include "platform/ui/desktop.h"
#include "platform/ui/messages.h"
#include "platform/ui/messages_qt.h"
#include "writers2024/uDm_Gerar24.h"
#include "writers2025/uDm_Gerar25.h"

#include <QIcon>
#include <QSocketNotifier>
#include <csignal>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

TdmBase *dmBase = nullptr;
TdmNewLog *dmNewLog = nullptr;
TdmGerar24 *dmGerar24 = nullptr;
TdmGerar25 *dmGerar25 = nullptr;

namespace {

// A failed start-up check asks the loop to end; the code is kept for when it was not
// running yet.
int g_codigoSaida = -1;

// Runs one creation step. An error goes to the application-wide handler (a plain box
// before it is installed) and start-up goes on with the next object; a start-up check
// that ends the program answers false.
bool cria(const std::function<void()> &passo)
{
    try {
        passo();
    } catch (const EProgramaEncerrado &e) {
        g_codigoSaida = e.codigo();
        return false;
    } catch (const std::exception &e) {
        if (appExceptionInstalada())
            TfrmAppException::instance().AppException(e);
        else
            platform::ui::messageBox(QString::fromLocal8Bit(e.what()), u"Erro"_s, platform::ui::Icon::Error);
    }
    return g_codigoSaida < 0;
}

// SIGTERM and SIGINT end the message loop, so the program leaves the way its own exit
// does: windows and modules destroyed in order, the databases detached. The signals are
// blocked in every thread and read from a descriptor on the user-interface thread: a
// signal that lands on a thread of the embedded database engine leaves it spinning at
// detach, and the engine's own handlers keep the process alive.
sigset_t sinaisDeSaida()
{
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTERM);
    sigaddset(&s, SIGINT);
    return s;
}

// Before any thread exists, so that every later thread inherits the mask.
void bloqueiaSinais()
{
    const sigset_t s = sinaisDeSaida();
    pthread_sigmask(SIG_BLOCK, &s, nullptr);
    // programs the user starts from here (the text viewer) get the signals back
    pthread_atfork(nullptr, nullptr, [] {
        const sigset_t f = sinaisDeSaida();
        pthread_sigmask(SIG_UNBLOCK, &f, nullptr);
    });
}

void encerraComSinais(QObject *dono)
{
    const sigset_t s = sinaisDeSaida();
    const int fd = ::signalfd(-1, &s, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd < 0)
        return;
    auto *aviso = new QSocketNotifier(fd, QSocketNotifier::Read, dono);
    QObject::connect(aviso, &QSocketNotifier::activated, [fd] {
        signalfd_siginfo info;
        while (::read(fd, &info, sizeof info) == ssize_t(sizeof info)) {}
        // also when it arrives in a box of the show step, before the main loop runs
        if (g_codigoSaida < 0)
            g_codigoSaida = 0;
        QCoreApplication::exit(0);
    });
}

} // namespace

int main(int argc, char **argv)
{
    // the embedded engine's lock folder, before it loads: the user's own where its mode allows
    // (its configuration is read here, in a child process, while this one has a single thread)
    prepareLockFolder();
    bloqueiaSinais();
    VovererApplication app(argc, argv);
    // every box of the program, the engine's too, is a Qt message box
    platform::ui::installQtMessageBoxes();
    QApplication::setApplicationName(u"VAZERAV2018"_s);
    QApplication::setApplicationVersion(QString::fromLatin1(VAZERAV_VERSION));
    QApplication::setWindowIcon(DesenhaIcone(Desenho::Predio, 48));
    // Qt's texts in Portuguese, pt_BR for display only, the windows' font
    platform::ui::prepareDesktop();
    Intercept_FireDAC::LeParametros(QApplication::arguments());
    encerraComSinais(&app);
    setEncerraPrograma([](int codigo) {
        g_codigoSaida = codigo;
        QCoreApplication::exit(codigo);
    });

    // what the side bar opens: the editions of the generator and the windows of the program
    setJanelasPrincipal(programa::janelas());

    // Owned here and destroyed in reverse order of creation, the main data module last.
    std::vector<std::unique_ptr<QObject>> modulos;
    const auto guarda = [&](QObject *o) { modulos.emplace_back(o); };
    const auto fim = [&] {
        while (!modulos.empty())
            modulos.pop_back();
        return g_codigoSaida < 0 ? 0 : g_codigoSaida;
    };

    if (!cria([&] { guarda(new TDM); }))
        return fim();
    if (!cria([&] { guarda(new TDMImg); }))
        return fim();
    TFrmPrincipal *principal = nullptr;
    if (!cria([&] {
            principal = new TFrmPrincipal;
            guarda(principal);
        }))
        return fim();
    if (!cria([&] {
            dmBase = new TdmBase;
            guarda(dmBase);
        }))
        return fim();
    if (!cria([&] {
            dmNewLog = new TdmNewLog;
            guarda(dmNewLog);
        }))
        return fim();
    if (!cria([&] {
            dmGerar24 = new TdmGerar24;
            guarda(dmGerar24);
        }))
        return fim();
    if (!cria([&] {
            dmGerar25 = new TdmGerar25;
            guarda(dmGerar25);
        }))
        return fim();
    if (!principal)
        return fim();

    // the first showing runs the start-up checks; a failed one ends the program here
    principal->show();
    if (principal->encerrado() || g_codigoSaida >= 0)
        return fim();
    const int codigo = QApplication::exec();
    if (g_codigoSaida < 0)
        g_codigoSaida = codigo;
    return fim();
}
