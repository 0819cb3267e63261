// gerar_driver PROGRAM_FOLDER ENTITY MONTH TARGET_FOLDER [--abre]
//
// A test tool: starts the program's data module on a program folder, offscreen, opens the
// generation window the main window would open for the entity row's exercise (TFrmGerar below
// 2025, TFrmGerar25 from 2025, each with the program's editions), picks the entity, the month
// (01-12) and the target folder, ticks the five groups and every type, clicks
// "&Gerar Arquivos" and waits for the end. Prints one line per fact:
//   janela: <the window's object name, FrmGerar or FrmGerar25>
//   abertura: <each message box of the window's opening, a warning that did not stop it>
//   mensagem: <each message box of the run, the closing one among them>
//   achados: <number of findings>
//   arquivo: <file> <size in bytes>
// With --abre, the first file of the list is then double-clicked, as the user opens it in the
// program that BLOCO_NOTAS names (started for real, not waited for); its boxes are printed as
//   visualizador: <each message box of the double click>
// Exit code 0 when the run reached its end; 1 when it did not (a check that ends the program,
// at start or during the run, prints its messages and gives 1 too); 2 for bad arguments.
#include "support/driver_saida.h"
#include "app/BaseDados.h"
#include "app/TrataErros.h"
#include "app/encerra_programa.h"
#include "generator_janela/UGerar25.h"
#include "main/programa.h"
#include "platform/text/brformat.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QTreeWidget>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using testdriver::imprimeMensagens;
using testdriver::saida;

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5 && !(argc == 6 && std::strcmp(argv[5], "--abre") == 0)) {
        std::fprintf(stderr, "uso: gerar_driver PASTA_PROGRAMA ENTIDADE MES PASTA_DESTINO [--abre]\n");
        return 2;
    }
    const bool abre = argc == 6;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool okEnt = false, okMes = false;
    const qint64 entidade = args.at(2).toLongLong(&okEnt);
    const int mes = args.at(3).toInt(&okMes);
    if (!okEnt || !okMes || args.at(3).size() != 2 || mes < 1 || mes > 12) {
        std::fprintf(stderr, "gerar_driver: ENTIDADE deve ser um número e MES de 01 a 12\n");
        return 2;
    }
    if (!QFileInfo(args.at(1)).isDir()) {
        std::fprintf(stderr, "gerar_driver: pasta do programa inexistente\n");
        return 2;
    }
    setPastaPrograma(args.at(1));

    platform::ui::RecordingMessageService rec;
    platform::ui::ScopedMessageService guarda(rec);
    int encerrou = -1;
    setEncerraPrograma([&](int codigo) { encerrou = codigo; });
    // nobody answers a folder dialog here: it is cancelled
    TFrmGerar25::setEscolhePasta([](QWidget *, const QString &) { return QString(); });

    // a failed start-up check ends the program after its message: print it and leave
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

    int codigo = 1;
    try {
        // the window and engine of the entity's exercise, as the main window's side bar makes them
        const int exercicio = int(platform::br::strToInt(DM->QRCliente.fieldByName(u"MEXER"_s).asString().trimmed()));
        std::unique_ptr<QWidget> w(programa::janelas().geracao(exercicio));
        auto *frm = qobject_cast<TFrmGerar25 *>(w.get());
        if (!frm) {
            imprimeMensagens(rec); // a window whose opening failed says why
            std::fprintf(stderr, "gerar_driver: nenhuma janela de geração para o exercício %d\n", exercicio);
            return 1;
        }
        TFrmGerar25 &janela = *frm;
        janela.setAttribute(Qt::WA_DontShowOnScreen);
        janela.show();
        const int item = janela.Cbent->findData(entidade);
        if (item < 0) {
            imprimeMensagens(rec);
            std::fprintf(stderr, "gerar_driver: entidade %lld não encontrada em TABEMPRESA\n", entidade);
            return 1;
        }
        janela.Cbent->setCurrentIndex(item);
        janela.CbMes->setCurrentIndex(mes - 1);
        janela.EdPasta->setText(args.at(4));
        // every group and every type, as a user who ticks them all
        for (QCheckBox *c : {janela.CkContab, janela.CkOrcam, janela.CkExecucao, janela.CkJurid, janela.CkObras})
            if (!c->isChecked())
                c->click();
        if (!janela.CheckBoxREM->isChecked())
            janela.CheckBoxREM->click();

        saida() << "janela: " << janela.objectName() << Qt::endl;
        // a warning of the opening (a chart row another user holds) is a fact of its own
        imprimeMensagens(rec, "abertura");
        rec.clear();
        janela.BtnOk->click();
        QCoreApplication::processEvents();

        imprimeMensagens(rec);
        saida() << "achados: " << janela.motor()->ErrosGeral << Qt::endl;
        for (int i = 0; i < janela.LstArqs->topLevelItemCount(); ++i) {
            const QString nome = janela.LstArqs->topLevelItem(i)->text(0);
            const QFileInfo info(QDir(args.at(4)).filePath(nome));
            saida() << "arquivo: " << nome << ' ' << (info.exists() ? info.size() : -1) << Qt::endl;
        }
        codigo = janela.geracaoConcluida() ? 0 : 1;
        if (abre && janela.LstArqs->topLevelItemCount() > 0) {
            rec.clear();
            janela.LstArqs->setCurrentItem(janela.LstArqs->topLevelItem(0));
            janela.LstArqsDblClick();
            imprimeMensagens(rec, "visualizador");
        }
    } catch (const EProgramaEncerrado &) {
        imprimeMensagens(rec);
        codigo = 1;
    }
    dm.reset();
    setEncerraPrograma(nullptr);
    return codigo;
}
