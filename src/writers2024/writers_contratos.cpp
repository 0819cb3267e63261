#include "writers2024/writers_contratos.h"

#include "writers2025/writers_contratos.h"

namespace writers2024 {

using namespace generator::escritores;

// The 2025 contracts without the portal's table and column; the court's unique code closes the
// record, always empty.
Escritor CONTRATO()
{
    Escritor e = writers2025::CONTRATO(OpcoesConsulta{.colunasPortal = false, .fonteStn = true});
    substitui(e, "idContratoPNCP", campo("codUnicoTCE", "S", 23, vazio()));
    return e;
}

} // namespace writers2024
