#include "screens/manutencao.h"

#include "app/BaseDados.h"
#include "app/Tratar_Erro.h"
#include "app/uAppException.h"
#include "platform/db/clientdataset.h"
#include "platform/text/exceptions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"

#include <QLabel>

namespace screens {

using platform::ui::corWindows;

CoresGrade coresReceitas() { return {corWindows(12966618), corWindows(16251385), corWindows(7124735)}; }
CoresGrade coresEntidades() { return {corWindows(15134703), corWindows(15726583), corWindows(10280695)}; }

QLabel *faixaTitulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QStringLiteral("LblTitulo"));
    l->setMinimumHeight(34);
    l->setContentsMargins(10, 0, 10, 0);
    l->setStyleSheet(QStringLiteral("#LblTitulo { color: white; font: bold 11pt 'Tahoma';"
                                    " background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                                    " stop:0 rgb(0,125,125), stop:1 black); }"));
    return l;
}

int exercicioCliente()
{
    if (!DM)
        throw platform::Exception(QStringLiteral("A base de dados do exercício não está aberta."));
    if (!DM->QRCliente.active())
        DM->QRCliente.open();
    const QString mexer = DM->QRCliente.fieldByName(QStringLiteral("MEXER")).asString().trimmed();
    bool ok = false;
    const int ano = mexer.toInt(&ok);
    if (!ok)
        throw platform::EConvertError(
            QStringLiteral("O exercício \"%1\" do cadastro do cliente (CADCLI.MEXER) não é um ano válido.").arg(mexer));
    return ano;
}

QString mensagemLinha(const platform::db::ApplyError &erro)
{
    if (erro.message == platform::db::msg::recordChanged())
        return QStringLiteral("Registro não encontrado ou alterado por outro usuário.");
    return erro.message;
}

ResultadoGravacao salvaAlteracoes(platform::db::ClientDataSet &cds)
{
    ResultadoGravacao r;
    if (!cds.active())
        return r;
    cds.checkBrowseMode();
    if (cds.changeCount() == 0)
        return r;
    platform::db::Connection *c = cds.connection();
    if (c && c->connected() && c->inTransaction()) {
        Tratar_Erro(QStringLiteral("Há uma transação em andamento na conexão com o banco de dados: nada foi gravado. "
                                   "Tente novamente."));
        r.erros = 1;
        r.tentado = false;
        return r;
    }
    const auto anterior = cds.onUpdateError;
    cds.onUpdateError = [](platform::db::ClientDataSet &, const platform::db::ApplyError &e) {
        Tratar_Erro(mensagemLinha(e));
    };
    try {
        r.erros = cds.applyUpdates(-1);
    } catch (const std::exception &e) {
        // broke off outside the rows: rolled back, nothing of this save stayed
        Tratar_Erro(QString::fromUtf8(e.what()));
        r.erros = 1;
    }
    cds.onUpdateError = anterior;
    return r;
}

void mostraErro(const std::exception &erro)
{
    if (appExceptionInstalada())
        TfrmAppException::instance().AppException(erro);
    else
        platform::ui::messageBox(QString::fromUtf8(erro.what()), QStringLiteral("Erro"), platform::ui::Icon::Error);
}

} // namespace screens
