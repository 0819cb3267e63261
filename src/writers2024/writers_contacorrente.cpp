#include "writers2024/writers_contacorrente.h"

#include "writers2024/pendente.h"

namespace writers2024 {

using generator::escritores::Escritor;

Escritor MOVCONDETALHE() { return pendente("MOVCONDETALHE"); }

} // namespace writers2024
