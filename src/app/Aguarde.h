#pragma once
// TFrmAguarde: the borderless, stay-on-top wait window of long operations. The caller
// creates it, sets the texts and the number of parts and advances the bar; the window
// itself only turns the screen cursor into the wait cursor while it is shown.
#include <QWidget>

class QLabel;
class QProgressBar;

class TFrmAguarde : public QWidget {
    Q_OBJECT
public:
    explicit TFrmAguarde(QWidget *owner = nullptr);
    ~TFrmAguarde() override;

    QLabel *LblAviso;
    QLabel *lblTitulo;
    QProgressBar *progresso;

    void setTotal(int partes);
    void incrementa(int partes = 1);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_cursor = false;
};

extern TFrmAguarde *FrmAguarde;
