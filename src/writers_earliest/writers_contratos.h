#pragma once
// Contracts of the fixed-width edition: the contracts and amendments of the month and the
// commitments charged to a contract, each its twin's selection and checks with this edition's
// record.
#include "writers_earliest/leiaute.h"

namespace writers_earliest {
// The 2024 contract selection with two changes of this edition: a waiver or unenforceability
// is kind "3" whatever "OUTRO" its modality names (only "ART. 24" excludes it), and there is no
// consortium column.
generator::escritores::Escritor CONTRATO();
generator::escritores::Escritor CONTRATOEMPENHO();

std::vector<EscritorFixo> escritoresContratos();
} // namespace writers_earliest
