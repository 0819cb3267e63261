#pragma once
// TdmGerar: the generation engine with the fixed-width edition (exercises before 2000):
// ".REM" files in lower case, this edition's Ret, one line per row, its own chart-of-accounts
// global and the run plan of Plano(). The run is the engine's, step for step as in 2024.
#include "generator/uDm_GerarBase.h"
#include "pcasp/uIPCASP.h"

namespace writers_earliest {
// The edition's chart-of-accounts object, replaced by each TdmGerar created; the
// current-account detail writer reads it.
extern pcasp::IPCASPPtr PCASP_OBJ;
} // namespace writers_earliest

class TdmGerar : public TdmGerarBase {
public:
    explicit TdmGerar(QObject *owner = nullptr);

    // Groups and writers of the run, in order. Every exercise of the edition is before 2000,
    // so the 2024 year gates are resolved here: CONTAS always, no current-account detail, no
    // PAGAMENTORETENCAOEMPENHO nor ADIANTAMENTO.
    static generator::PlanoGeracao Plano();

    // A party's document number by person type ("1" CNPJ, "2" CPF, any other passes); sets
    // erroCPFouCNPJ to the document checked.
    bool documentoValido(const QString &doc, const QString &tipo);
};
