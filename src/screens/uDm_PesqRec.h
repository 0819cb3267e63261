#pragma once
// TdmPesqRec: the rows of the court revenue search. From 2019 on the court's revenue table of
// the exercise in the chart-of-accounts database, for 2018 that of 2017, before 2018 the court
// revenue table file; the list is filtered by a literal piece of code or description, accents
// and case aside.
#include "app/uDm_Base.h"
#include "platform/db/clientdataset.h"

#include <QString>

class TdmPesqRec : public TdmBase {
public:
    explicit TdmPesqRec(QObject *owner = nullptr);

    // RECEITA, NOME, NIVEL and REC_SUPERIOR, indexed on RECEITA; closed when the exercise has
    // no court row.
    platform::db::ClientDataSet CdsReceitaTCE;

    // Fills the rows for the exercise; a file or database that cannot be read raises.
    void preparaReceitas(int exercicio);
    // Shows the rows whose code or description contains the text, compared without accents
    // and case; a blank text shows every row.
    void filtra(const QString &texto);
    // The text as the search compares it: accents dropped, case folded.
    static QString comparavel(const QString &texto);
    // The court code of the current row; empty when the list shows no row.
    QString receitaAtual() const;

    // The year of the court's table that the exercise uses (the exercise itself from 2019 on,
    // 2017 for 2018); 0 before 2018, when the table file is used.
    static int anoTabelaTCE(int exercicio);
};
