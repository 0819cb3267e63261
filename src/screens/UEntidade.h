#pragma once
// TFrmEntidade: the entities of the database with their default budget unit in the court's
// terms; "&OK" saves (the window stays open), "&Voltar" or Esc closes it, asking first whether to
// save what was changed.
#include <QDialog>

class QLabel;
class QPushButton;
class TdmEntidade;
namespace platform::ui {
class DBGrid;
}

class TFrmEntidade : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEntidade(QWidget *parent = nullptr);
    ~TFrmEntidade() override;

    TdmEntidade *dm() const { return _dmEntidade; }

    QLabel *LblTitulo;
    platform::ui::DBGrid *DbgEntidades;
    QPushButton *BtnOK, *BtnVoltar;

    // Changes typed and not saved yet.
    bool alterado() const;

public slots:
    void BtnOKClick();
    // "&Voltar", Esc and the close box: with unsaved changes asks whether to save them first.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TdmEntidade *_dmEntidade;
    bool m_iniciado = false;
};

extern TFrmEntidade *FrmEntidade;

// The side bar's "Entidades": creates the window, shows it modally and frees it.
void MostraEntidade();
