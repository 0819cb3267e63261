#pragma once
// Interfaces of the chart-of-accounts service: the service itself, its result holders
// and the answer of the current-account column lists.
#include "platform/text/exceptions.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <variant>

namespace pcasp {

// Errors of the service's own checks (unknown state codes, unsafe table aliases).
class EPCASPError : public platform::Exception {
public:
    using Exception::Exception;
    const char *className() const noexcept override { return "EPCASPError"; }
};

// The 27 federative units in alphabetical order of their codes; the position indexes
// the per-state tables. UfNone answers a code that is not one of them.
enum class TPCASPUF : int {
    UfNone = -1,
    UfAC, UfAL, UfAM, UfAP, UfBA, UfCE, UfDF, UfES, UfGO, UfMA, UfMG, UfMS, UfMT, UfPA,
    UfPB, UfPE, UfPI, UfPR, UfRJ, UfRN, UfRO, UfRR, UfRS, UfSC, UfSE, UfSP, UfTO,
};
inline constexpr int kUFCount = 27;

// Answer of a column-list question: nothing, a text (a select or grouping list) or a
// list of texts (a names list).
class CamposValue {
public:
    CamposValue() = default;
    static CamposValue fromText(QString text) { CamposValue v; v.m_v = std::move(text); return v; }
    static CamposValue fromNames(QStringList names) { CamposValue v; v.m_v = std::move(names); return v; }

    bool isEmpty() const { return std::holds_alternative<std::monostate>(m_v); }
    bool isText() const { return std::holds_alternative<QString>(m_v); }
    bool isNames() const { return std::holds_alternative<QStringList>(m_v); }
    // The text; empty when the answer is not a text.
    QString text() const { return isText() ? std::get<QString>(m_v) : QString(); }
    // The names; empty when the answer is not a names list.
    QStringList names() const { return isNames() ? std::get<QStringList>(m_v) : QStringList(); }

    friend bool operator==(const CamposValue &a, const CamposValue &b) { return a.m_v == b.m_v; }

private:
    std::variant<std::monostate, QString, QStringList> m_v;
};

// Accounts and filters found for an expense classification.
class IPCASPDespesaResult {
public:
    virtual ~IPCASPDespesaResult() = default;
    virtual QString ContaDebito() const = 0;
    virtual QString FiltroDebito() const = 0;
    virtual QString ContaCredito() const = 0;
    virtual QString FiltroCredito() const = 0;
    virtual void SetContaDebito(const QString &Value) = 0;
    virtual void SetContaCredito(const QString &Value) = 0;
    virtual void SetFiltroDebito(const QString &Value) = 0;
    virtual void SetFiltroCredito(const QString &Value) = 0;
};
using IPCASPDespesaResultPtr = std::shared_ptr<IPCASPDespesaResult>;

// Accounts and filters found for a revenue code.
class IPCASPReceitaResult {
public:
    virtual ~IPCASPReceitaResult() = default;
    virtual QString CONTA_BALCO_PATRIM_V() const = 0;
    virtual QString CONTA_BALCO_PATRIM_C() const = 0;
    virtual QString FILTRO_BALCO_PATRIM_V() const = 0;
    virtual QString FILTRO_BALCO_PATRIM_C() const = 0;
    virtual void SetContaBALCO_PATRIM_V(const QString &Value) = 0;
    virtual void SetContaBALCO_PATRIM_C(const QString &Value) = 0;
    virtual void SetFiltroBALCO_PATRIM_V(const QString &Value) = 0;
    virtual void SetFiltroBALCO_PATRIM_C(const QString &Value) = 0;
};
using IPCASPReceitaResultPtr = std::shared_ptr<IPCASPReceitaResult>;

} // namespace pcasp
