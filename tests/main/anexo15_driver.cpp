// anexo15_driver WORKBOOK BIMESTER
//
// A test tool, run from a copy placed in a program folder beside the program: starts the
// program's data module on that folder (its own folder, as the program finds it), offscreen,
// opens the Anexo XV window, gives it the workbook and the bimester (1-6) and clicks "&Gerar".
// The workbook engine is the program's own: the module loaded from this folder. Prints one line
// per fact:
//   mensagem: <each message box>
//   aberta: <the workbook handed to the desktop's program>
//   celula: <sheet> <row> <column> <value with two decimals, or "vazia">   (C13 and D28 to F28
//           of the bimester's sheet, read back through the same engine)
// Exit code 0 when the fill ran to its end (whatever it said), 1 when the program could not
// start or the workbook could not be read back, 2 for bad arguments.
#include "support/driver_saida.h"
#include "app/BaseDados.h"
#include "app/encerra_programa.h"
#include "app/uDMImg.h"
#include "platform/ui/messages.h"
#include "screens/UAnexo15.h"
#include "screens/anexo15.h"
#include "screens/workbook.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using testdriver::imprimeMensagens;
using testdriver::saida;

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "uso: anexo15_driver PLANILHA BIMESTRE\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool ok = false;
    const int bimestre = args.at(2).toInt(&ok);
    if (!ok || bimestre < 1 || bimestre > 6) {
        std::fprintf(stderr, "anexo15_driver: BIMESTRE deve ser de 1 a 6\n");
        return 2;
    }
    const QString planilha = args.at(1);

    platform::ui::RecordingMessageService rec;
    platform::ui::ScopedMessageService guarda(rec);
    int encerrou = -1;
    setEncerraPrograma([&](int codigo) { encerrou = codigo; });
    // the desktop's program for ".xls" is not started here
    setAbrePlanilha([](const QString &caminho) {
        saida() << "aberta: " << caminho << Qt::endl;
        return true;
    });

    std::unique_ptr<TDM> dm;
    try {
        dm = std::make_unique<TDM>();
    } catch (const EProgramaEncerrado &) {
        // a start-up check ended the program: its box is the fact
    }
    if (!dm || encerrou >= 0 || !rec.shown().empty()) {
        imprimeMensagens(rec);
        dm.reset();
        setEncerraPrograma(nullptr);
        return 1;
    }

    const QString exercicio = DM->QRCliente.fieldByName(u"MEXER"_s).asString().trimmed();
    int codigo = 0;
    {
        TDMImg img;
        TfrmAnexo15 janela;
        janela.setAttribute(Qt::WA_DontShowOnScreen);
        janela.show();
        janela.EdtLocal->setText(planilha);
        janela.combobim->setCurrentIndex(bimestre - 1);
        janela.BtnGerar->click();
    }
    imprimeMensagens(rec);

    // the saved workbook, read back through the engine of this folder
    try {
        const std::unique_ptr<screens::WorkbookEngine> motor = screens::createOfficeEngine();
        const auto pasta = motor->open(planilha);
        const QString nomeAba = anexo15::NomeAba(bimestre, exercicio);
        int aba = -1;
        for (int i = 0; i < pasta->sheetCount() && aba < 0; ++i)
            if (pasta->sheetName(i) == nomeAba)
                aba = i;
        if (aba < 0) {
            std::fprintf(stderr, "anexo15_driver: aba %s não encontrada\n", qUtf8Printable(nomeAba));
            codigo = 1;
        } else {
            const int desloc = anexo15::Deslocamento(bimestre);
            for (const auto &[linha, coluna] : {std::pair{13, 3}, {28, 4}, {28, 5}, {28, 6}}) {
                const std::optional<double> v = pasta->number(aba, linha - desloc, coluna);
                saida() << "celula: " << nomeAba << ' ' << linha - desloc << ' ' << coluna << ' '
                        << (v ? QString::number(*v, 'f', 2) : u"vazia"_s) << Qt::endl;
            }
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "anexo15_driver: %s\n", e.what());
        codigo = 1;
    }
    dm.reset();
    setEncerraPrograma(nullptr);
    return codigo;
}
