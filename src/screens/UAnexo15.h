#pragma once
// TfrmAnexo15: the Anexo XV window. The user picks the court's workbook and the reference
// bimester; "&Gerar" fills the bimester's sheet from ANEXO_RREO_21 (anexo15.h), saves the
// workbook in place and opens it in the desktop's program for the file.
#include <QDialog>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TfrmAnexo15 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAnexo15(QWidget *parent = nullptr);
    ~TfrmAnexo15() override;

    QLabel *PnTitulo;
    QGroupBox *GbBimestre;
    QComboBox *combobim;
    QLabel *LblCaminho;
    QLineEdit *EdtLocal;
    QToolButton *BtnLocal;
    QPushButton *BtnGerar, *BtnCancelar;

    // The item's position plus one.
    int bimestre() const;

public slots:
    void BtnGerarClick();
    void BtnLocalClick();
};

// The window while the side bar shows it.
extern TfrmAnexo15 *frmAnexo15;

// The side bar's "Anexo XV": creates the window, shows it modally and frees it.
void AbreAnexo15();

// Opens the saved workbook for the user; tests put a recorder in its place, which answers at
// once whether it opened (nullptr brings back the desktop's default application, whose answer
// comes later: the window goes on meanwhile).
void setAbrePlanilha(std::function<bool(const QString &caminho)> abre);
// The open dialog of the button beside the path, given the folder it opens in (the path's folder,
// else the program folder); answers the chosen path or empty.
void setEscolhePlanilha(std::function<QString(QWidget *dono, const QString &inicial)> escolhe);
