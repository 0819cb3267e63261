#pragma once
// TdmGerar25: the generation engine with the 2025 edition: JSON files, the JSON field
// formatter, one object per row, and the run plan of five groups whose entries are the
// writers of this folder.
#include "generator/uDm_GerarBase.h"

class TdmGerar25 : public TdmGerarBase {
public:
    explicit TdmGerar25(QObject *owner = nullptr);

    // Groups and writers of the 2025 run, in order, with their year gates.
    static generator::PlanoGeracao Plano();
};
