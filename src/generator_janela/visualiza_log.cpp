/*
 * Shows the engine's error-log report on screen. VisualizaLogErros makes a temporary module of the
 * exercise's edition to load the log file. imprimirLOG works on the generation window's own engine
 * instead. Both end in imprimeRelLog, which runs the report's before-print hook and then opens its
 * preview.
 */
#include "generator_janela/visualiza_log.h"

#include "platform/report/preview.h"
#include "platform/text/exceptions.h"
#include "platform/ui/messages.h"

#include <QWidget>

namespace generator {

using namespace Qt::StringLiterals;

void VisualizaLogErros(const FabricaMotor &fabrica, int exercicio, QObject *dono)
{
    const QString arquivo = TdmGerarBase::getCaminhoLogXML() + QString::fromUtf16(kLogErrosXml);
    std::unique_ptr<TdmGerarBase> modulo = fabrica ? fabrica(exercicio, dono) : nullptr;
    // When there is no factory, or no edition serves the exercise, this raises before any file is
    // read.
    if (!modulo)
        throw platform::Exception(u"Nenhuma edição do gerador atende o exercício %1."_s.arg(exercicio));
    // The dataset is closed first so the load starts empty; the report's identification is
    // whatever carregaLog returns for the file.
    modulo->CdsLog.close();
    modulo->RelLog.identificacao = carregaLog(modulo->CdsLog, arquivo);
    if (modulo->CdsLog.recordCount() > 0) {
        imprimeRelLog(modulo->RelLog, qobject_cast<QWidget *>(dono));
    } else {
        platform::ui::messageBox(u"Não existe(m) erro(s) para a última geração de arquivos\ndo módulo Duveduv."_s,
                                 u"Aviso"_s, platform::ui::Icon::Information);
        modulo->CdsLog.close();
    }
}

void imprimeRelLog(TRelLog &relatorio, QWidget *parent)
{
    if (relatorio.BeforePrint)
        relatorio.BeforePrint();
    const platform::report::Report r = relatorio.relatorio();
    platform::report::preview(r, parent);
}

void imprimirLOG(TdmGerarBase &motor, QWidget *parent)
{
    // The short-circuit means recordCount is asked only of an open log; an inactive log counts as
    // empty.
    if (motor.CdsLog.active() && motor.CdsLog.recordCount() > 0)
        imprimeRelLog(motor.RelLog, parent);
    else
        platform::ui::messageDlg(u"Não há registros para Imprimir!!!"_s, platform::ui::DlgType::Warning, platform::ui::Ok);
}

} // namespace generator
