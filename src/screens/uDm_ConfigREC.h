#pragma once
// TdmConfigREC: the data of the revenue-mapping window. The budgetary revenues of the exercise
// with their court codes (COD_TCE of RECTAB), the court's revenue table file, the automatic
// mapping from the court's correlation table, the save, and the mapping file's export and import.
#include "app/Intercept_Tclientdataset.h"
#include "app/uDm_Base.h"

#include <QString>
#include <map>
#include <optional>

class TdmConfigREC : public TdmBase {
public:
    explicit TdmConfigREC(QObject *owner = nullptr);

    // One row per revenue code and budget item: FICHA, CODRE, COD_TCE and the description NOMRE.
    Intercept_Tclientdataset::TClientDataSet CdsConfigRec;
    // The court revenue table "AM_RECEITAS_2015.xml", indexed on RECEITA.
    platform::db::ClientDataSet cdsARQUIVO;

    // Loads the court revenue table and (re)opens the grid data; a table that cannot be read
    // raises, and the grid data then stays closed.
    void iniciaForm();
    // Saves the pending court codes in a transaction of its own; a revenue code whose court
    // code somebody else changed since it was read is refused with a message (the next save
    // then overwrites it). Answers whether they were stored (messages shown either way).
    bool botaoConfirmar();
    // Fills the court codes that are exactly empty from the exercise's source, in memory.
    void botaoAutomatico();
    // Writes the mapping file (client-dataset XML) of the rows that have a court code.
    void botaoExportar(const QString &caminho);
    // Applies a mapping file to the grid rows of the same revenue code and budget item.
    void botaoImportar(const QString &caminho);

    // The grid's DELETE: clears the current row's court code unless it is blank.
    void apagaCodigo();
    // The court code chosen in the search, digits only, for the current row.
    void defineCodigo(const QString &receita);

    // The court revenue table file of the table-definitions folder.
    static QString arquivoReceitasTCE();
    // The mapping file's fields.
    static QList<platform::db::FieldDef> camposArquivoRelacionamento();

private:
    void carregaTabelaTCE();
    // The court code of the row's revenue code as read, or as this window last saved it.
    std::optional<QString> codigoLido(platform::db::RowId linha) const;

    // Court codes this window stored (or found changed by somebody else) since it read them,
    // by revenue code: the other rows of the same code still show the value read.
    std::map<QString, std::optional<QString>> m_codigosGravados;
};
