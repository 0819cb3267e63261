#pragma once
// Contract writers of the 2025 layout (contracts and amendments of the month, the contracts'
// inspectors and managers, commitments of the month against a contract) and public-works
// writers (works contracted in the month, measurements of the month, the works' locations,
// their responsible persons and the budget units of health, education and public safety).
#include "generator/writers_base.h"

class TdmGerarBase;

namespace generator::escritores {
const Escritor &escritorCONTRATO();
const Escritor &escritorRESPONSAVELCONTRATO();
const Escritor &escritorCONTRATOEMPENHO();
const Escritor &escritorOBRA();
const Escritor &escritorOBRAMEDICAO();
const Escritor &escritorOBRALOCALIZACAO();
const Escritor &escritorUNIDADE();
} // namespace generator::escritores

namespace generator {
void CONTRATO(TdmGerarBase &g);
void RESPONSAVELCONTRATO(TdmGerarBase &g);
void CONTRATOEMPENHO(TdmGerarBase &g);
void OBRA(TdmGerarBase &g);
void OBRAMEDICAO(TdmGerarBase &g);
void OBRALOCALIZACAO(TdmGerarBase &g);
void OBRARESPONSAVEL(TdmGerarBase &g);
void UNIDADE(TdmGerarBase &g);
} // namespace generator
