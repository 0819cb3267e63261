#include "writers2024/writers_orcamento.h"

#include "writers2024/pendente.h"

namespace writers2024 {

using generator::escritores::Escritor;

Escritor DOTACAO() { return pendente("DOTACAO"); }

Escritor MOVDOTMENSAL() { return pendente("MOVDOTMENSAL"); }

} // namespace writers2024
