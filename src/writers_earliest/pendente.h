#pragma once
// A writer of the fixed-width plan that is not built yet: it writes no file, and when its type
// is ticked the run reports it in the error log (so the run never locks the journal).
#include "generator/writers_base.h"

namespace writers_earliest {
generator::escritores::Escritor pendente(const char *tipo);
} // namespace writers_earliest
