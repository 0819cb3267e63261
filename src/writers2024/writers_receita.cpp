#include "writers2024/writers_receita.h"

#include "writers2024/pendente.h"

namespace writers2024 {

using generator::escritores::Escritor;

Escritor PREVISAORECEITA() { return pendente("PREVISAORECEITA"); }

Escritor RECEITALANCADA() { return pendente("RECEITALANCADA"); }

} // namespace writers2024
