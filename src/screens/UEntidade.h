#pragma once
// TFrmEntidade: the entities of the database with their default budget unit in the court's
// terms; "&OK" saves (the window stays open), "&Voltar" or Esc closes it discarding what was not
// saved.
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

public slots:
    void BtnOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TdmEntidade *_dmEntidade;
    bool m_iniciado = false;
};

extern TFrmEntidade *FrmEntidade;

// The side bar's "Entidades": creates the window, shows it modally and frees it.
void MostraEntidade();
