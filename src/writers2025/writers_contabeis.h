#pragma once
// Accounting group of the 2025 layout: the month's journal entries in the court's chart of
// accounts, per unit, account and financial-surplus flag, for three kinds of entry.
#include "generator/writers_base.h"

class TdmGerarBase;

namespace generator::escritores {

// Kinds of entry and movement type of one of the three balance files.
struct TipoBalancete {
    QString tipo;      // "MOVCONINICIAL"
    QString condicao;  // SQL condition on A.IE
    QString movimento; // written as tpMovContabil
};

Escritor balancete(const TipoBalancete &t);

const Escritor &escritorMOVCONINICIAL();
const Escritor &escritorMOVCONMENSAL();
const Escritor &escritorMOVCONFINAL();

} // namespace generator::escritores

namespace generator {
void MOVCONINICIAL(TdmGerarBase &g);
void MOVCONMENSAL(TdmGerarBase &g);
void MOVCONFINAL(TdmGerarBase &g);
} // namespace generator
