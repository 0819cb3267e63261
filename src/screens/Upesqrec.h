#pragma once
// Tfrm_pesq_rec: the modal pick list of the court's revenue codes, opened with F3 from the
// revenue-mapping window. Typing narrows the list (accents and case aside) and the down arrow
// goes on to it; Enter or a double click confirms the row, Esc cancels. Confirming while the
// list shows no row is a cancel.
#include <QDialog>

class QLabel;
class QLineEdit;
class TdmPesqRec;
namespace platform::ui {
class DBGrid;
}

class Tfrm_pesq_rec : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_pesq_rec(QWidget *parent = nullptr);
    ~Tfrm_pesq_rec() override;

    // Fills the rows for the exercise; before 2018 the search text starts as the first five
    // characters of the revenue code without points. A table that cannot be read raises.
    void prepara(int exercicio, const QString &codre);
    void setTextoPesquisa(const QString &texto);
    // RECEITA of the confirmed row.
    QString receitaEscolhida() const;

    TdmPesqRec *dm() const { return m_dm; }

    QLabel *LblTitulo;
    QLineEdit *EdtPesquisa;
    platform::ui::DBGrid *DbgReceitas;

public slots:
    void confirma();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    TdmPesqRec *m_dm;
};
