#pragma once
// TdmGerar24: the generation engine with the 2024 edition (exercises 2000 to 2024): JSON files, the JSON field formatter, one
// object per row, its own chart-of-accounts global and the run plan of Plano().
#include "generator/uDm_GerarBase.h"
#include "pcasp/uIPCASP.h"

namespace writers2024 {
// The edition's chart-of-accounts object, replaced by each TdmGerar24 created; the
// current-account detail writer reads it.
extern pcasp::IPCASPPtr PCASP_OBJ;
} // namespace writers2024

class TdmGerar24 : public TdmGerarBase {
public:
    explicit TdmGerar24(QObject *owner = nullptr);

    // Groups and writers of the 2024 run, in order, with their year gates.
    static generator::PlanoGeracao Plano();

    // A party's document number by person type ("1" CNPJ, "2" CPF, any other passes); sets
    // erroCPFouCNPJ to the document checked.
    bool documentoValido(const QString &doc, const QString &tipo);
};
