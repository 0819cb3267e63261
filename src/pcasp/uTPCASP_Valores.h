#pragma once
// Value types of the chart-of-accounts service: federative-unit codes, the per-state code
// tables, expense classifications, revenue codes and the lookup result holders.
#include "pcasp/uIPCASP.h"

#include <QString>
#include <QStringView>
#include <array>

namespace pcasp {

// The 27 codes "AC" to "TO", in the order of TPCASPUF.
const std::array<QString, kUFCount> &UFCodes();

// Position of a code among the 27, without regard to letter case; UfNone otherwise.
TPCASPUF StringToUF(QStringView Value);

// The unit of a code that must be one of the 27; EPCASPError for a short or unknown code.
TPCASPUF RequireUF(QStringView Value);

// Index of a unit into the per-state tables; EPCASPError for UfNone or a value out of range.
int UFIndex(TPCASPUF Uf);

// Per-state tables, indexed by TPCASPUF.
// Digits of a revenue code in the state's plan: before 2018, 2018, 2019-2020, from 2021.
extern const std::array<int, kUFCount> TPCASPCodre;
extern const std::array<int, kUFCount> TPCASPCodre2018;
extern const std::array<int, kUFCount> TPCASPCodre2019;
extern const std::array<int, kUFCount> TPCASPCodre2021;
// Sub-item that completes an expense classification without one.
extern const std::array<const char *, kUFCount> TPCASPSubdesdobroDespesa;

// Length of a revenue code in a state's plan for an exercise year.
int CodreLength(TPCASPUF Uf, int Exercicio);

// Thrown when a list is read past its end (an expense classification with no part).
class EStringListError : public platform::Exception {
public:
    using Exception::Exception;
    const char *className() const noexcept override { return "EStringListError"; }
};

// An expense classification split at its points.
class TCatec {
public:
    QString Categoria;
    QString Grupo;
    QString Modalidade;
    QString Elemento;
    QString Desdobro;
    QString Subdesdobro;

    explicit TCatec(const QString &Value) { SetCatec(Value); }

    // Splits the code; parts from the sixth on are appended to Subdesdobro.
    void SetCatec(const QString &Value);
    // Dotted form: 3.3.90.39.00.0102.
    QString ToString() const;
    // Plan form of a state: the five parts without points, then the sub-item or the
    // state's default sub-item. The exercise does not change it.
    QString ToString(TPCASPUF Uf, const QString &_Exerc) const;
};

// A revenue code, cut to the length of a state's plan.
class TCodre {
public:
    explicit TCodre(const QString &Value) : Codre(Value) {}
    // Without points, at most the state's length for the exercise; EConvertError when the
    // exercise is not a whole number.
    QString ToString(TPCASPUF Uf, const QString &_Exerc) const;

private:
    QString Codre;
};

class TPCASPDespesaResult : public IPCASPDespesaResult {
public:
    QString ContaDebito() const override { return FContaDebito; }
    QString FiltroDebito() const override { return FFiltroDebito; }
    QString ContaCredito() const override { return FContaCredito; }
    QString FiltroCredito() const override { return FFiltroCredito; }
    void SetContaDebito(const QString &Value) override { FContaDebito = Value; }
    void SetContaCredito(const QString &Value) override { FContaCredito = Value; }
    void SetFiltroDebito(const QString &Value) override { FFiltroDebito = Value; }
    void SetFiltroCredito(const QString &Value) override { FFiltroCredito = Value; }

private:
    QString FFiltroCredito;
    QString FFiltroDebito;
    QString FContaCredito;
    QString FContaDebito;
};

class TPCASPReceitaResult : public IPCASPReceitaResult {
public:
    QString CONTA_BALCO_PATRIM_V() const override { return FCONTA_BALCO_PATRIM_V; }
    QString CONTA_BALCO_PATRIM_C() const override { return FCONTA_BALCO_PATRIM_C; }
    QString FILTRO_BALCO_PATRIM_V() const override { return FFILTRO_BALCO_PATRIM_V; }
    QString FILTRO_BALCO_PATRIM_C() const override { return FFILTRO_BALCO_PATRIM_C; }
    void SetContaBALCO_PATRIM_V(const QString &Value) override { FCONTA_BALCO_PATRIM_V = Value; }
    void SetContaBALCO_PATRIM_C(const QString &Value) override { FCONTA_BALCO_PATRIM_C = Value; }
    void SetFiltroBALCO_PATRIM_V(const QString &Value) override { FFILTRO_BALCO_PATRIM_V = Value; }
    void SetFiltroBALCO_PATRIM_C(const QString &Value) override { FFILTRO_BALCO_PATRIM_C = Value; }

private:
    QString FCONTA_BALCO_PATRIM_V;
    QString FFILTRO_BALCO_PATRIM_V;
    QString FCONTA_BALCO_PATRIM_C;
    QString FFILTRO_BALCO_PATRIM_C;
};

} // namespace pcasp
