// conexao_driver PROGRAM_FOLDER [--espera [--de-novo]] [--sem-verificacao DATABASE]
//
// A test tool: starts the program's data module on a program folder, offscreen, as the program
// starts it (the lock folder's and the lock files' checks, then the attach of the exercise's
// database and of the chart-of-accounts one), and leaves. With --sem-verificacao it attaches
// DATABASE alone, with the program's login and without any check before the attach, and a
// failure gets the data module's box for it. With --espera it prints "aberta" once attached and
// lets the databases go only when its standard input ends (a user's month, during which the test
// acts). With --de-novo as well, the month ends with one more attach of the exercise's database
// (a maintenance window's own connection), checked as every attach, before anything is let go.
// Prints one line per fact:
//   mensagem: <each message box>
//   aberta
//   de novo: aberta
// Exit code 0 when the database opened; 1 when it did not; 2 for bad arguments.
#include "support/driver_saida.h"
#include "app/BaseDados.h"
#include "app/TrataErros.h"
#include "app/encerra_programa.h"
#include "app/login_banco.h"
#include "platform/db/connection.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>
#include <string_view>

using testdriver::imprimeMensagens;
using testdriver::saida;

namespace {

// the month: until the test closes the input
void esperaMes()
{
    saida() << "aberta" << Qt::endl;
    char c = 0;
    while (std::fread(&c, 1, 1, stdin) == 1) {}
}

// the attach alone: what DataModuleCreate does, without the checks before it
bool abreSemVerificacao(const QString &banco, bool espera)
{
    platform::db::Connection c;
    const LoginBanco login = LoginConfigurado();
    c.params().database = banco;
    c.params().user = login.usuario;
    c.params().password = login.senha;
    c.params().role = login.papel;
    try {
        c.open();
    } catch (const std::exception &e) {
        QString t = MensagemFalhaConexao(QString(), banco, e);
        saida() << "mensagem: " << t.replace(u'\n', u' ') << Qt::endl;
        return false;
    }
    if (espera)
        esperaMes();
    c.close();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // PASTA_PROGRAMA, then --espera and --sem-verificacao BANCO in any order
    bool espera = false;
    bool deNovo = false;
    const char *banco = nullptr;
    bool usoErrado = argc < 2;
    for (int i = 2; i < argc && !usoErrado; ++i) {
        const std::string_view a = argv[i];
        if (a == "--espera" && !espera)
            espera = true;
        else if (a == "--de-novo" && !deNovo)
            deNovo = true;
        else if (a == "--sem-verificacao" && !banco && i + 1 < argc)
            banco = argv[++i];
        else
            usoErrado = true;
    }
    usoErrado = usoErrado || (deNovo && (!espera || banco));
    if (usoErrado) {
        std::fprintf(stderr, "uso: conexao_driver PASTA_PROGRAMA [--espera [--de-novo]] [--sem-verificacao BANCO]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (!QFileInfo(args.at(1)).isDir()) {
        std::fprintf(stderr, "conexao_driver: pasta do programa inexistente\n");
        return 2;
    }
    setPastaPrograma(args.at(1));
    if (banco) {
        const bool aberta = abreSemVerificacao(QFile::decodeName(banco), espera);
        if (aberta && !espera)
            saida() << "aberta" << Qt::endl;
        return aberta ? 0 : 1;
    }

    platform::ui::RecordingMessageService rec;
    platform::ui::ScopedMessageService guarda(rec);
    int encerrou = -1;
    setEncerraPrograma([&](int codigo) { encerrou = codigo; });
    std::unique_ptr<TDM> dm;
    try {
        dm = std::make_unique<TDM>();
        // the chart-of-accounts database, as the main window's first use opens it
        dm->ConexaoPCASP.open();
    } catch (const EProgramaEncerrado &) {
        // a check ended the program: its box is the fact
    }
    bool aberta = dm && encerrou < 0 && rec.shown().empty();
    if (aberta && espera)
        esperaMes();
    if (aberta && deNovo) {
        platform::db::Connection outra;
        outra.params() = dm->Conexao.params();
        try {
            outra.open();
            outra.close();
            saida() << "de novo: aberta" << Qt::endl;
        } catch (const std::exception &e) {
            QString t = MensagemFalhaConexao(QString(), outra.params().database, e);
            saida() << "mensagem: " << t.replace(u'\n', u' ') << Qt::endl;
            aberta = false;
        }
    }
    dm.reset();
    setEncerraPrograma(nullptr);
    // the boxes of the detach too
    aberta = aberta && rec.shown().empty();
    imprimeMensagens(rec);
    if (aberta && !espera)
        saida() << "aberta" << Qt::endl;
    return aberta ? 0 : 1;
}
