#pragma once
// Interfaces of the chart-of-accounts service: its data access, the service itself, its
// result holders and the answer of the current-account column lists.
#include "pcasp/Voverer_Types.h"
#include "pcasp/uPCASPComponentes.h"
#include "platform/db/datapacket.h"
#include "platform/db/sqlparams.h"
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
    UfAC,
    UfAL,
    UfAM,
    UfAP,
    UfBA,
    UfCE,
    UfDF,
    UfES,
    UfGO,
    UfMA,
    UfMG,
    UfMS,
    UfMT,
    UfPA,
    UfPB,
    UfPE,
    UfPI,
    UfPR,
    UfRJ,
    UfRN,
    UfRO,
    UfRR,
    UfRS,
    UfSC,
    UfSE,
    UfSP,
    UfTO,
};
inline constexpr int kUFCount = 27;

// Answer of a column-list question: nothing, a text (a select or grouping list) or a
// list of texts (a names list).
class CamposValue {
public:
    CamposValue() = default;
    static CamposValue fromText(QString text)
    {
        CamposValue v;
        v.m_v = std::move(text);
        return v;
    }
    static CamposValue fromNames(QStringList names)
    {
        CamposValue v;
        v.m_v = std::move(names);
        return v;
    }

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

// Runs one statement and hands back its whole result: every row in the order the database
// gave it, the columns under the names the statement gives them. Values reach the
// statement only as named parameters (":UF"). A database error passes to the caller.
class IPCASPDataAccess {
public:
    virtual ~IPCASPDataAccess() = default;
    // On the chart-of-accounts reference database.
    virtual platform::db::DataPacket getData(const QString &sql, const platform::db::Params &params = {}) = 0;
    // On the accounting database.
    virtual platform::db::DataPacket getDataVoverer(const QString &sql, const platform::db::Params &params = {}) = 0;
};
using IPCASPDataAccessPtr = std::shared_ptr<IPCASPDataAccess>;

class IPCASP;
using IPCASPPtr = std::shared_ptr<IPCASP>;

// The chart-of-accounts service of one entity and exercise year.
class IPCASP {
public:
    virtual ~IPCASP() = default;
    // Version of the reference database's event table (0 when it holds no row).
    virtual int GetVersaoEvento() = 0;
    // Whether that version is at least FVersao; False on any failure.
    virtual bool GetValidaVersaoEvento(int FVersao) = 0;
    // Whether the state keeps the public-sector chart of accounts in the exercise (cached).
    virtual bool GetEstadoUtilizaPcasp() = 0;
    virtual bool GetEstadoUtilizaPlanoPadrao() const = 0;
    virtual QString GetReceitaUFPadrao() const = 0;
    virtual QString GetDespesaUFPadrao() const = 0;
    virtual QString GetPlanoUFPadrao() const = 0;
    // Whether the exercise uses the new revenue code list.
    virtual bool GetNovoEmentarioReceita() const = 0;

    // Revenue and expense code rules, and the other plan rules.
    // Accounts and filters of an expense classification written with points (3.3.90.30.01).
    virtual IPCASPDespesaResultPtr GetFiltroDespesa(const QString &Catec) = 0;
    // Accounts and filters of a revenue code, with or without points.
    virtual IPCASPReceitaResultPtr GetFiltroReceita(const QString &Codre) = 0;
    // Whether expense classifications carry a sub-item in the state.
    virtual bool GetEstadoUtilizaSubdesdobro() = 0;
    // Number of levels of a revenue code (7 to 11).
    virtual int GetNivelReceita() const = 0;
    // Edit masks: mask, "1" (literals kept in the value), blank character.
    virtual QString GetMascaraReceita() const = 0;
    virtual QString GetMascaraFonteSTN() const = 0;
    // Length of the default expense sub-item of a state (not the entity's); EPCASPError for
    // a code that is not one of the 27.
    virtual int GetSubdesdobroLength(const QString &Uf) const = 0;
    // Year-end rollover account of an unpaid-commitment account; empty when it has none.
    virtual QString GetPlanoRP_Virada(const QString &Balco) = 0;
    // Stored content of an auxiliary file of the reference database; NULL when absent.
    virtual platform::db::Value GetArqAux(const QString &Arquivo) = 0;
    // Whether the opening or a month has journal movement; _UG blank means every unit.
    virtual bool GetObrigaMovimentoDiario(TypeMeses _Ref, const QString &_UG) = 0;
    // National expense-nature table of the exercise (CATEC, DESCRICAO, TIPO).
    virtual platform::db::DataPacket GetTabCatecMatriz() = 0;
    // Whether an expense nature is stock of immediate consumption.
    virtual bool GetControlaEstoqueConsumoImediato(const QString &ACatec) const = 0;
    // Whether the plan state keeps revenue-waiver control accounts.
    virtual bool GetContaControleRenuncia() const = 0;

    // Column list of a kind of current-account detail: "A" names, "S" select, "G" grouping.
    virtual CamposValue GetCampos_ContaCorrente(int ContaCorrente, const QString &Tipo) const = 0;

    // MSC matrix fragments, ordinary sources and nature checks.
    // Fragments that add one combination of MSC columns (ContaCorrente) to a balance query:
    // "S" select items, "L" joins, "G" grouping items; no value for an unknown type or mode.
    virtual CamposValue GetCampos_Matriz(int ContaCorrente, const QString &Tipo) const = 0;
    // Condition that selects the state's ordinary sources of funds on the table alias Tabela
    // (a plain identifier, or EPCASPError); empty for states without one.
    virtual QString GetFonteOrdinario(const QString &Tabela) const = 0;
    // Whether an expense nature (CGMMEEDD, points allowed) is in the national list of the year.
    virtual bool ValidaNaturezaMSC(const QString &N, bool Analitica) = 0;
    // Condition on TABCATEC.CATEC that maps an expense nature onto the nearest national one.
    virtual QString FiltroNaturezaMSC(const QString &N, const QString &DEMP) = 0;

    // The same for the AL plan, whatever the object's plan state ("L" the join the lists need).
    virtual CamposValue GetCampos_ContaCorrenteAL(int ContaCorrente, const QString &Tipo) const = 0;
    // Copies this object into pObj, creating it when it is empty.
    virtual void Assign(IPCASPPtr &pObj) const = 0;

    // Source complements of the national classification. Both work out the complements
    // allowed for a source code, hand them to the component (a combo box with values, a
    // grid's complement column, a list of the codes; the current-account one also a plain
    // combo box) and answer whether anything besides "0000-Não se Aplica" was offered. A
    // blank source, or any failure, answers False and leaves the component as it was.
    // ADespesaReceita: "R" revenue, "D" expense.
    virtual bool GetComplementoFonteSTN(IPCASPComponente *AComponente, const QString &AFonteSTN,
                                        const QString &ADespesaReceita, const QString &AFUNCAOSUBFUNCAO,
                                        const QString &ACODRE, int aTipoEntidade) const = 0;
    virtual bool GetComplementoFonteSTNCC(IPCASPComponente *AComponente, const QString &AFonteSTN,
                                          int aTipoEntidade) const = 0;

    // Default source-of-funds filters: an SQL condition, "(" + filter + ")", over the table
    // aliases given (plain identifiers, else EPCASPError; a blank alias leaves its point
    // alone, and in the expense filter drops that part). The list modes (TpLista...) fill a
    // check-list box with the captions and answer nothing; the combine modes
    // (TpIndiceComponente...) join the filters of its ticked items (the expense one also of
    // a list of whole numbers) with " OR ".
    virtual QString GetFiltrosPadraoReceita(const QString &TabelaReceitaOrc, TypeFiltrosPadraoRec Retorno,
                                            IPCASPComponente *Componente) const = 0;
    virtual QString GetFiltrosPadraoCC(const QString &TabelaDesconDetalhe, TypeFiltrosPadraoCC Retorno,
                                       IPCASPComponente *Componente) const = 0;
    virtual QString GetFiltrosPadraoDespesa(const QString &TabelaDespesaOrc, const QString &TabelaDespesaEmpenho,
                                            TypeFiltrosPadrao Retorno, IPCASPComponente *Componente) const = 0;
};

} // namespace pcasp
