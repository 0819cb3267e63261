#pragma once
// What the maintenance windows share: their colours, the title band, the exercise year of the
// entity row, the save of a grid's pending changes in a transaction of its own, and how an
// error that ends an action is shown.
#include "platform/db/applyupdates.h"

#include <QColor>
#include <QString>
#include <exception>

class QLabel;
class QWidget;
namespace platform::db {
class ClientDataSet;
}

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

// Applies the pending changes of the dataset in a transaction of its own on its connection,
// every refused row reported through Tratar_Erro. All or nothing: on any failure nothing of the
// save stays in the database and every change stays pending. When the connection already has a
// transaction open, nothing is tried (that transaction is not this save's to end) and Tratar_Erro
// says so.
struct ResultadoGravacao {
    int erros = 0;       // rows refused (1 when the save could not be tried or broke off)
    bool tentado = true; // false: not tried, nothing was sent to the database
    bool ok() const { return erros == 0; }
};
ResultadoGravacao salvaAlteracoes(platform::db::ClientDataSet &cds);

// Shows an error that ended an action: through the application-wide handler when it is
// installed, else as an error box.
void mostraErro(const std::exception &erro);

} // namespace screens
