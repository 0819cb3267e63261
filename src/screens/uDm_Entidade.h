#pragma once
// TdmEntidade: the entities of the database (TABEMPRESA) with their default budget unit in the
// court's terms, CODLO_TCE, the one column the window edits. A row is written only when all
// four columns read (EMPRESA, NOME, CODAUDESP, CODLO_TCE) are still as they were read.
#include "app/Intercept_Tclientdataset.h"
#include "app/uDm_Base.h"

class TdmEntidade : public TdmBase {
public:
    explicit TdmEntidade(QObject *owner = nullptr);

    Intercept_Tclientdataset::TClientDataSet cdsEntidade;

    // The court's budget-unit code: this many digits. A row whose unit is anything else (and
    // not blank) is not posted, with a message saying so.
    static constexpr int kDigitosUnidade = 6;
    static bool unidadeValida(const QString &codigo);

    // (Re)opens the list on its first row.
    void iniciaForm();
    // Saves the pending changes in a transaction of their own. On success "Alteração Salva Com
    // Sucesso!"; when a row is refused nothing is stored and the list is read again, so that it
    // shows the values as stored now (unless the only refusal was a row in use: the changes
    // then stay for the next try). Answers whether the changes were stored.
    bool botaoOK();
};
