#include "writers2024/writers_contabeis.h"

#include "writers2024/pendente.h"

namespace writers2024 {

using generator::escritores::Escritor;

Escritor CONTAS() { return pendente("CONTAS"); }

} // namespace writers2024
