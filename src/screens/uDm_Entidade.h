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

    // (Re)opens the list on its first row.
    void iniciaForm();
    // Saves the pending changes in a transaction of their own. On success "Alteração Salva Com
    // Sucesso!"; when a row is refused nothing is stored and the list is read again, so that it
    // shows the values as stored now. Answers whether the changes were stored.
    bool botaoOK();
};
