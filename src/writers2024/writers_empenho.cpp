#include "writers2024/writers_empenho.h"

#include "writers2024/pendente.h"

namespace writers2024 {

using generator::escritores::Escritor;

Escritor EMPENHO() { return pendente("EMPENHO"); }

Escritor REFORCOEMPENHO() { return pendente("REFORCOEMPENHO"); }

} // namespace writers2024
