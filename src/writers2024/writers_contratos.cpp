#include "writers2024/writers_contratos.h"

#include "writers2024/pendente.h"

namespace writers2024 {

using generator::escritores::Escritor;

Escritor CONTRATO() { return pendente("CONTRATO"); }

} // namespace writers2024
