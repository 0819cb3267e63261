#pragma once
// Voluntary-transfer writers of the 2025 layout: agreements signed and amendments registered
// in the month with their bank account and responsible persons, the schedule (an empty file),
// the work-plan events (an empty file that no checklist item asks for), the favoured bodies,
// their registration certificates and the commitments of the month charged to an agreement.
#include "generator/writers_base.h"

namespace writers2025 {
generator::escritores::Escritor TRANSFERENCIAVOLUNTARIA();
generator::escritores::Escritor CRONOGRAMATRANSFERENCIAVOLUNTARIA();
generator::escritores::Escritor EVENTOSPLANOTRABALHO();
generator::escritores::Escritor CONVENENTETV();
generator::escritores::Escritor CERTIDAOTV();
generator::escritores::Escritor TRANSFERENCIAVOLUNTARIAEMPENHO();
} // namespace writers2025
