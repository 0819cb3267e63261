#pragma once
// Voluntary-transfer writers of the 2025 layout: agreements signed and amendments registered
// in the month with their bank account and responsible persons, the schedule (an empty file),
// the work-plan events (never written), the favoured bodies, their registration certificates
// and the commitments of the month charged to an agreement.
#include "generator/writers_base.h"

class TdmGerarBase;

namespace generator::escritores {
const Escritor &escritorTRANSFERENCIAVOLUNTARIA();
const Escritor &escritorCONVENENTETV();
const Escritor &escritorCERTIDAOTV();
const Escritor &escritorTRANSFERENCIAVOLUNTARIAEMPENHO();
} // namespace generator::escritores

namespace generator {
void TRANSFERENCIAVOLUNTARIA(TdmGerarBase &g);
void CRONOGRAMATRANSFERENCIAVOLUNTARIA(TdmGerarBase &g);
void EVENTOSPLANOTRABALHO(TdmGerarBase &g);
void CONVENENTETV(TdmGerarBase &g);
void CERTIDAOTV(TdmGerarBase &g);
void TRANSFERENCIAVOLUNTARIAEMPENHO(TdmGerarBase &g);
} // namespace generator
