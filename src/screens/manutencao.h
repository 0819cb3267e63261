#pragma once
// What the maintenance windows share: their colours, the title band, the exercise year of the
// entity row, the save of a grid's pending changes in a transaction of its own, and how an
// error that ends an action is shown.
#include "platform/db/applyupdates.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

class QLabel;
class QWidget;
namespace platform::db {
class ClientDataSet;
class Connection;
} // namespace platform::db

namespace screens {

// Row colours of the revenue grids and of the liquidation grid, and of the entity grid.
struct CoresGrade {
    QColor impar, par, selecao;
};
CoresGrade coresReceitas();
CoresGrade coresEntidades();

// The band across the top of a window with its title.
QLabel *faixaTitulo(const QString &texto, QWidget *pai);

// MEXER of the entity row of DM (opened when closed), as a number; raises with a Portuguese
// message when it is not one.
int exercicioCliente();

// The database's message for a refused row, in Portuguese where it is the data layer's own.
QString mensagemLinha(const platform::db::ApplyError &erro);

// Seconds a save waits for a row that another user's transaction holds before it gives up
// with "Registro em uso por outro usuário. Tente novamente." (shortened by the tests).
int esperaBloqueio();
void setEsperaBloqueio(int segundos);

// Checks run inside the save's transaction before any row is written; answers the message
// of each refused row (empty: go on). A lock conflict raised from it counts as a row in use.
using VerificaGravacao = std::function<QStringList(platform::db::Connection &)>;

// Applies the pending changes of the dataset in a transaction of its own on its connection,
// waiting at most esperaBloqueio() seconds on a row another user holds. All or nothing: on any
// failure nothing of the save stays in the database and every change stays pending. The
// refused rows are reported through Tratar_Erro only after the transaction has ended, so that
// an open message box never keeps another user waiting; a row in use stops the save at once.
// When the connection already has a transaction open, nothing is tried (that transaction is
// not this save's to end) and Tratar_Erro says so.
struct ResultadoGravacao {
    int erros = 0;       // rows refused (1 when the save could not be tried or broke off)
    bool tentado = true; // false: not tried, nothing was sent to the database
    bool emUso = false;  // a row was held by another user's transaction
    bool ok() const { return erros == 0; }
};
ResultadoGravacao salvaAlteracoes(platform::db::ClientDataSet &cds, const VerificaGravacao &verifica = {});

// The text of a row held by another user.
QString mensagemEmUso();

// "Deseja salvar as alterações?" with Sim / Não / Cancelar, asked when a window with unsaved
// changes is closed; answers whether the window may close. Sim saves through salva (true:
// saved) and closes only when that worked; Não closes dropping the changes; Cancelar stays.
bool podeFechar(bool alterado, const std::function<bool()> &salva);

// Shows an error that ended an action: through the application-wide handler when it is
// installed, else as an error box.
void mostraErro(const std::exception &erro);

} // namespace screens
