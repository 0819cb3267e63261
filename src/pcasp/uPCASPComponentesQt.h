#pragma once
// The service's components over Qt widgets and the project's grid model. Each adapter holds
// its target without owning it; once a widget is gone the adapter does nothing.
#include "pcasp/uPCASPComponentes.h"

#include <QPointer>

class QComboBox;
class QListWidget;

namespace platform::db {
class DataSetModel;
}

namespace pcasp {

// A combo box whose items carry the value as item data (Qt::UserRole).
class TPCASPQComboBoxValores : public IPCASPComboBoxValores {
public:
    explicit TPCASPQComboBoxValores(QComboBox *ComboBox);
    void SetItens(const QStringList &Itens, const QStringList &Valores) override;

private:
    QPointer<QComboBox> FComboBox;
};

// A combo box of items only.
class TPCASPQComboBox : public IPCASPComboBox {
public:
    explicit TPCASPQComboBox(QComboBox *ComboBox);
    void SetItens(const QStringList &Itens) override;

private:
    QPointer<QComboBox> FComboBox;
};

// A grid over the project's dataset model: the columns are the model's, and a pick list is
// the column's, which platform::ui::PickListDelegate offers while editing.
class TPCASPGradeDataSet : public IPCASPGrade {
public:
    explicit TPCASPGradeDataSet(platform::db::DataSetModel *Model);
    int ColunaCount() const override;
    QString ColunaCampo(int Coluna) const override;
    void SetPickList(int Coluna, const QStringList &Itens) override;

private:
    QPointer<platform::db::DataSetModel> FModel;
};

// A list widget whose items carry a check box.
class TPCASPQCheckListBox : public IPCASPCheckListBox {
public:
    explicit TPCASPQCheckListBox(QListWidget *ListWidget);
    void Clear() override;
    // Adds an unticked, checkable item.
    void Add(const QString &Item) override;
    int Count() const override;
    bool Checked(int Index) const override;

private:
    QPointer<QListWidget> FListWidget;
};

// A QStringList owned by the caller, which must outlive the adapter.
class TPCASPQStringList : public IPCASPListaTextos {
public:
    explicit TPCASPQStringList(QStringList &Lista) : FLista(Lista) {}
    void SetTextos(const QStringList &Textos) override { FLista = Textos; }

private:
    QStringList &FLista;
};

} // namespace pcasp
