#pragma once
// TdmConfigRestos: the liquidations of unpaid commitments carried over from earlier exercises
// (VIEWLIQ rows of DESPES rows with PKEMPR) and the court's number of each, NUMSUB_TCE, the one
// column the window edits. A row is written only when its court number is still the one read.
// A cleared number is stored as NULL, so that the writers fall back to NUMSUB.
#include "app/Intercept_Tclientdataset.h"
#include "app/uDm_Base.h"

class TdmConfigRestos : public TdmBase {
public:
    explicit TdmConfigRestos(QObject *owner = nullptr);

    Intercept_Tclientdataset::TClientDataSet CdsConfigRestos;

    // The filter bar, copied from the window before each filtering.
    QString _edtAnoEmpenho;
    QString _edtEmpenho;
    bool _ckCodigoVazio = false;

    void iniciaForm();
    // Shows the rows of the year and commitment number typed (compared as numbers) and, with
    // the check box, only those without a court number; the rows and their pending changes
    // stay in memory.
    void botaoFiltrar();
    // Saves the pending court numbers in a transaction of their own; answers whether they were
    // stored (messages shown either way; on failure every change stays pending).
    bool botaoConfirmar();
    // The grid's DELETE: clears the current row's court number (NULL).
    void apagaCodigo();
};
