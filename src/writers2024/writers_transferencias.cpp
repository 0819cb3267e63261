#include "writers2024/writers_transferencias.h"

#include "writers2024/pendente.h"

namespace writers2024 {

using generator::escritores::Escritor;

Escritor TRANSFERENCIAVOLUNTARIA() { return pendente("TRANSFERENCIAVOLUNTARIA"); }

} // namespace writers2024
