#pragma once
// Budget group of the fixed-width edition (the plan's actions and programmes, January only;
// the allocations and their changes) and the two revenue writers, each its 2024 twin's
// selection and checks with this edition's record.
#include "writers_earliest/leiaute.h"

namespace writers_earliest {
generator::escritores::Escritor ACAOGOVERNO();
generator::escritores::Escritor PROGRAMATRABALHO();
// No selection and no records: an empty file whenever the type is ticked.
generator::escritores::Escritor INDICADORPROGRAMA();
generator::escritores::Escritor METAACAOGOVERNOPNE();
generator::escritores::Escritor DOTACAO();
generator::escritores::Escritor MOVDOTMENSAL();
generator::escritores::Escritor PREVISAORECEITA();
generator::escritores::Escritor RECEITALANCADA();

std::vector<EscritorFixo> escritoresOrcamento();
} // namespace writers_earliest
