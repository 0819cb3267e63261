#pragma once
// TFrmConfigREC: the revenue-mapping window. Lists the budgetary revenues of the exercise and
// lets the user give each its court code (F3 search, DELETE, automatic mapping), saved on
// "Confirmar". The export and import buttons exist but stay hidden.
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class TdmConfigREC;
class Tfrm_pesq_rec;
namespace platform::ui {
class DBGrid;
}

class TFrmConfigREC : public QDialog {
    Q_OBJECT
public:
    explicit TFrmConfigREC(QWidget *parent = nullptr);
    ~TFrmConfigREC() override;

    TdmConfigREC *dm() const { return _dmConfigREC; }

    QLabel *LblTitulo;
    platform::ui::DBGrid *DbgFichas;
    QLabel *LblAjuda;
    QPushButton *BtnConfirmar, *BtnAutomatico, *BtnImportar, *BtnExportar, *BtnFechar;
    // The path last chosen in the export or import dialog.
    QString Caminho;

    // Tests answer the file dialogs in their place (empty: cancelled), given the folder each
    // opens in: the last chosen path's, else the program folder.
    static void setEscolheArquivo(std::function<QString(bool salvar, const QString &inicial)> escolhe);

    // Changes made and not saved yet.
    bool alterado() const;

public slots:
    // "Fechar", Esc and the close box: with unsaved changes asks whether to save them first.
    void reject() override;
    void BtnConfirmarClick();
    void BtnAutomaticoClick();
    void BtnExportarClick();
    void BtnImportarClick();
    // F3: the court revenue search for the current row.
    void pesquisa();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TdmConfigREC *_dmConfigREC;
    bool m_iniciado = false;
};

extern TFrmConfigREC *FrmConfigREC;

// The side bar's "Receitas": creates the window, shows it modally and frees it.
void MostraConfigREC();
