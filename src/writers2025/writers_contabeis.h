#pragma once
// Accounting group of the 2025 layout: the month's journal entries in the court's chart of
// accounts, per unit, account and financial-surplus flag, for three kinds of entry.
#include "generator/writers_base.h"

namespace writers2025 {
generator::escritores::Escritor MOVCONINICIAL();
generator::escritores::Escritor MOVCONMENSAL();
generator::escritores::Escritor MOVCONFINAL();
} // namespace writers2025
