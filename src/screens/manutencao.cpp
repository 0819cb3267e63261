#include "screens/manutencao.h"

#include "app/BaseDados.h"
#include "app/Tratar_Erro.h"
#include "app/uAppException.h"
#include "platform/db/clientdataset.h"
#include "platform/db/connection.h"
#include "platform/text/exceptions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"

#include <QLabel>

namespace screens {

using platform::ui::windowsColor;

CoresGrade coresReceitas() { return {windowsColor(12966618), windowsColor(16251385), windowsColor(7124735)}; }
CoresGrade coresEntidades() { return {windowsColor(15134703), windowsColor(15726583), windowsColor(10280695)}; }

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

namespace {

int g_esperaBloqueio = platform::db::kLockTimeoutSeconds;

// Stop the apply: a row is held by another user, or a check refused rows. The apply undoes
// what it wrote and passes these on.
struct LinhaEmUso {};
struct LinhasRecusadas {};

} // namespace

int esperaBloqueio() { return g_esperaBloqueio; }
void setEsperaBloqueio(int segundos) { g_esperaBloqueio = segundos; }

QString mensagemEmUso() { return QStringLiteral("Registro em uso por outro usuário. Tente novamente."); }

ResultadoGravacao salvaAlteracoes(platform::db::ClientDataSet &cds, const VerificaGravacao &verifica)
{
    ResultadoGravacao r;
    if (!cds.active())
        return r;
    cds.checkBrowseMode();
    if (cds.changeCount() == 0)
        return r;
    platform::db::Connection *c = cds.connection();
    // An open transaction is somebody else's unfinished work: ending it would commit or undo
    // that work, and a save nested in it could still be undone after reporting success.
    if (c && c->connected() && c->inTransaction()) {
        Tratar_Erro(QStringLiteral("Há uma transação em andamento na conexão com o banco de dados: nada foi gravado. "
                                   "Tente novamente."));
        r.erros = 1;
        r.tentado = false;
        return r;
    }

    // The messages wait until the transaction has ended: a box shown while the rows already
    // written keep their locks would hold up every other user for as long as it stays open.
    QStringList recusas;
    const auto anteriorErro = cds.onUpdateError;
    const auto anteriorTransacao = cds.applyTransaction;
    const auto anteriorVerifica = cds.beforeApplyRows;
    platform::db::TransactionOptions opcoes;
    opcoes.lockTimeout = g_esperaBloqueio;
    cds.applyTransaction = opcoes;
    cds.onUpdateError = [&recusas](platform::db::ClientDataSet &, const platform::db::ApplyError &e) {
        // the whole save is undone anyway: no point waiting on the rows after a held one
        if (e.lockConflict)
            throw LinhaEmUso();
        recusas << mensagemLinha(e);
    };
    cds.beforeApplyRows = nullptr;
    if (verifica)
        cds.beforeApplyRows = [&recusas, &verifica](platform::db::ClientDataSet &, platform::db::Connection &con) {
            const QStringList r = verifica(con);
            if (!r.isEmpty()) {
                recusas << r;
                throw LinhasRecusadas();
            }
        };
    try {
        r.erros = cds.applyUpdates(-1);
    } catch (const LinhaEmUso &) {
        r.emUso = true;
    } catch (const LinhasRecusadas &) {
    } catch (const platform::db::EDBEngineError &e) {
        if (platform::db::isLockConflict(e))
            r.emUso = true;
        else
            recusas << e.message();
    } catch (const std::exception &e) {
        // broke off outside the rows: rolled back, nothing of this save stayed
        recusas << QString::fromUtf8(e.what());
    }
    cds.onUpdateError = anteriorErro;
    cds.applyTransaction = anteriorTransacao;
    cds.beforeApplyRows = anteriorVerifica;

    if (r.emUso)
        recusas << mensagemEmUso();
    if (r.erros == 0)
        r.erros = int(recusas.size());
    for (const QString &m : std::as_const(recusas))
        Tratar_Erro(m);
    return r;
}

bool podeFechar(bool alterado, const std::function<bool()> &salva)
{
    if (!alterado)
        return true;
    switch (platform::ui::messageDlg(QStringLiteral("Deseja salvar as alterações?"), platform::ui::DlgType::Confirmation,
                                     platform::ui::Yes | platform::ui::No | platform::ui::Cancel)) {
    case platform::ui::Yes:
        return salva();
    case platform::ui::No:
        return true;
    default:
        return false;
    }
}

void mostraErro(const std::exception &erro)
{
    if (appExceptionInstalada())
        TfrmAppException::instance().AppException(erro);
    else
        platform::ui::messageBox(QString::fromUtf8(erro.what()), QStringLiteral("Erro"), platform::ui::Icon::Error);
}

} // namespace screens
