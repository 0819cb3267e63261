#pragma once
// Enumerations shared by the chart-of-accounts service and its callers.
#include <QString>
#include <set>

namespace pcasp {

// Default expense source filters; the last two values are combine modes, not filters.
enum class TypeFiltrosPadrao {
    TpEnsino25EICreche,
    TpEnsino25EIPreEscola,
    TpEnsino25EF,
    TpEnsino100,
    TpFundeb60EICreche,
    TpFundeb60EIPreEscola,
    TpFundeb60EF,
    TpFundeb40EICreche,
    TpFundeb40EIPreEscola,
    TpFundeb40EF,
    TpCovid19,
    TpSaude15,
    TpSaude100,
    TpNaoVinculado,
    TpEmendaIndividual,
    TpEmendaBancada,
    TpIndiceComponente,
    TpLista,
};
using TypeFiltrosPadraoSet = std::set<TypeFiltrosPadrao>;

// Default current-account source filters.
enum class TypeFiltrosPadraoCC {
    TpEnsino25CC,
    TpEnsino100CC,
    TpFundeb60CC,
    TpFundeb40CC,
    TpCovid19CC,
    TpSaude15CC,
    TpSaude100CC,
    TpNaoVinculadoCC,
    TpIndiceComponenteCC,
    TpListaCC,
};

// Default revenue source filters.
enum class TypeFiltrosPadraoRec {
    TpCovid19Rec,
    TpEmendaIndividualRec,
    TpEmendaBancadaRec,
    TpIndiceComponenteRec,
    TpListaRec,
};

// Reference period of a journal: the opening, the twelve months and the two closings.
enum class TypeMeses {
    TpAbertura,
    TpJaneiro,
    TpFevereiro,
    TpMarco,
    TpAbril,
    TpMaio,
    TpJunho,
    TpJulho,
    TpAgosto,
    TpSetembro,
    TpOutubro,
    TpNovembro,
    TpDezembro,
    Tp13,
    Tp14,
};

// Captions shown in the filter check lists; the item position equals the enumeration
// value, and the two mode values have an empty caption.
QString ToString(TypeFiltrosPadrao value);
QString ToString(TypeFiltrosPadraoCC value);
QString ToString(TypeFiltrosPadraoRec value);

// "01" to "12" for the months; empty for the opening and the closings.
QString MesNumero(TypeMeses value);

} // namespace pcasp
