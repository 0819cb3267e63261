#pragma once
// Voluntary transfers of the fixed-width edition: agreements and amendments of the month, the
// favoured bodies, their certificates and the commitments charged to an agreement, each its
// twin's selection and checks with this edition's record. The schedule and the work-plan
// events are the twins' own empty files.
#include "writers_earliest/leiaute.h"

namespace writers_earliest {
// 53 fields, 2074 characters. The superior transfer's kind (field 34) has no column in the
// selection: it is written as an empty number, "000".
generator::escritores::Escritor TRANSFERENCIAVOLUNTARIA();
generator::escritores::Escritor CONVENENTETV();
generator::escritores::Escritor CERTIDAOTV();
generator::escritores::Escritor TRANSFERENCIAVOLUNTARIAEMPENHO();

std::vector<EscritorFixo> escritoresTransferencias();
} // namespace writers_earliest
