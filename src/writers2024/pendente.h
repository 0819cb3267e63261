#pragma once
// A writer of the 2024 plan whose 2024 form is not built yet: it writes no file, and when its
// type is ticked the run reports it in the error log (so the run never locks the journal).
#include "generator/writers_base.h"

namespace writers2024 {
generator::escritores::Escritor pendente(const char *tipo);
} // namespace writers2024
