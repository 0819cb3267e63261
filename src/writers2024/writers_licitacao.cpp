#include "writers2024/writers_licitacao.h"

#include "writers2024/pendente.h"

namespace writers2024 {

using generator::escritores::Escritor;

Escritor ADESAOATALICITACAO() { return pendente("ADESAOATALICITACAO"); }

Escritor LICITACAO() { return pendente("LICITACAO"); }

Escritor COTACAO() { return pendente("COTACAO"); }

Escritor LICITACAODISPENSA() { return pendente("LICITACAODISPENSA"); }

} // namespace writers2024
