#pragma once
// TFrmConfigRestos: the liquidations of unpaid commitments with the court's number of each.
// The filter bar narrows the list in memory; "Confirmar" saves, the cell being typed included.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TdmConfigRestos;
namespace platform::ui {
class DBGrid;
}

class TFrmConfigRestos : public QDialog {
    Q_OBJECT
public:
    explicit TFrmConfigRestos(QWidget *parent = nullptr);
    ~TFrmConfigRestos() override;

    TdmConfigRestos *dm() const { return _dmConfigRestos; }

    QLabel *LblTitulo;
    QLineEdit *edtAnoEmpenho, *edtEmpenho;
    QCheckBox *ckCodigoVazio;
    QPushButton *btnFiltrar;
    platform::ui::DBGrid *DbgRestos;
    QLabel *LblAjuda;
    QPushButton *BtnConfirmar, *BtnFechar;

    // Changes made and not saved yet.
    bool alterado() const;

public slots:
    // "Fechar", Esc and the close box: with unsaved changes asks whether to save them first.
    void reject() override;
    void btnFiltrarClick();
    void BtnConfirmarClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TdmConfigRestos *_dmConfigRestos;
    bool m_iniciado = false;
};

extern TFrmConfigRestos *FrmConfigRestos;

// The side bar's "Restos à Pagar": creates the window, shows it modally and frees it.
void MostraConfigRestos();
