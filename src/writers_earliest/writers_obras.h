#pragma once
// Public works of the fixed-width edition: the works contracted in the month, the
// measurements of the month, the works' locations and the budget units of health, education
// and public safety, each its twin's selection and checks with this edition's record.
#include "writers_earliest/leiaute.h"

namespace writers_earliest {
// 28 fields, 944 characters: the twin's values and the technical responsibles, the first
// inspector's name and registration, the other four always blanks.
generator::escritores::Escritor OBRA();
generator::escritores::Escritor OBRAMEDICAO();
generator::escritores::Escritor OBRALOCALIZACAO();
generator::escritores::Escritor UNIDADE();

std::vector<EscritorFixo> escritoresObras();
} // namespace writers_earliest
