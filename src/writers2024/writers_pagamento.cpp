#include "writers2024/writers_pagamento.h"

#include "writers2024/pendente.h"

namespace writers2024 {

using generator::escritores::Escritor;

Escritor PAGAMENTOMENSAL() { return pendente("PAGAMENTOMENSAL"); }

Escritor RETENCAOEMPENHO() { return pendente("RETENCAOEMPENHO"); }

Escritor PAGAMENTORETENCAOEMPENHO() { return pendente("PAGAMENTORETENCAOEMPENHO"); }

} // namespace writers2024
