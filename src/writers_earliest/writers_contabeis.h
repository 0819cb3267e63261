#pragma once
// Accounting group of the fixed-width edition: the chart file and the three balance files,
// each its twin's selection and checks with this edition's record.
#include "writers_earliest/leiaute.h"

namespace writers_earliest {
generator::escritores::Escritor CONTAS();
generator::escritores::Escritor MOVCONINICIAL();
generator::escritores::Escritor MOVCONMENSAL();
generator::escritores::Escritor MOVCONFINAL();
// The current-account detail file (exercises from 2016 only, so the run never calls it): the
// 2024 writer, whose detail rows become fixed-width lines through this edition's Ret and row
// output (626 characters for kinds 1 to 33, 612 without the party's document, 122 for another
// kind).
generator::escritores::Escritor MOVCONDETALHE();

std::vector<EscritorFixo> escritoresContabeis();
} // namespace writers_earliest
