#pragma once
// The controls that some operations of the chart-of-accounts service fill or read. The
// service takes any component and acts only on the kinds it knows; every other kind, and
// no component at all, is left alone. The service needs Qt Core only: the adapters over
// Qt widgets live in pcasp/uPCASPComponentesQt.h.
#include <QList>
#include <QString>
#include <QStringList>

namespace pcasp {

// Any component handed to the service.
class IPCASPComponente {
public:
    virtual ~IPCASPComponente() = default;
};

// A combo box whose items carry a value each.
class IPCASPComboBoxValores : public virtual IPCASPComponente {
public:
    // Replaces the items and their values (parallel lists).
    virtual void SetItens(const QStringList &Itens, const QStringList &Valores) = 0;
};

// A combo box of items only.
class IPCASPComboBox : public virtual IPCASPComponente {
public:
    virtual void SetItens(const QStringList &Itens) = 0;
};

// A data grid: its columns by field name, each with a pick list offered while editing.
class IPCASPGrade : public virtual IPCASPComponente {
public:
    virtual int ColunaCount() const = 0;
    virtual QString ColunaCampo(int Coluna) const = 0;
    virtual void SetPickList(int Coluna, const QStringList &Itens) = 0;
};

// A list of texts.
class IPCASPListaTextos : public virtual IPCASPComponente {
public:
    // Clears the list and fills it with these texts.
    virtual void SetTextos(const QStringList &Textos) = 0;
};

// A list box whose items carry a tick each.
class IPCASPCheckListBox : public virtual IPCASPComponente {
public:
    virtual void Clear() = 0;
    virtual void Add(const QString &Item) = 0;
    virtual int Count() const = 0;
    virtual bool Checked(int Index) const = 0;
};

// A list of whole numbers, read only.
class IPCASPListaInteiros : public virtual IPCASPComponente {
public:
    virtual QList<int> Inteiros() const = 0;
};

// The plain list of whole numbers.
class TPCASPListaInteiros : public IPCASPListaInteiros {
public:
    TPCASPListaInteiros() = default;
    explicit TPCASPListaInteiros(QList<int> Valores) : FValores(std::move(Valores)) {}
    QList<int> Inteiros() const override { return FValores; }

private:
    QList<int> FValores;
};

} // namespace pcasp
