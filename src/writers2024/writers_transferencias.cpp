#include "writers2024/writers_transferencias.h"

#include "writers2025/writers_transferencias.h"

namespace writers2024 {

using namespace generator::escritores;

// The 2025 agreements and amendments without the amendment kind. The superior transfer's
// kind stands after the period; nothing in the selection holds it, so it is always "000".
// The court's unique code closes the record, always empty.
Escritor TRANSFERENCIAVOLUNTARIA()
{
    Escritor e = writers2025::TRANSFERENCIAVOLUNTARIA();
    retira(e, "tpAditivo");
    insereApos(e, "competencia", campo("tpTransferenciaSuperior", "N", 3, vazio()));
    insereApos(e, "emendaParlamentar", campo("codUnicoTCE", "S", 23, vazio()));
    return e;
}

} // namespace writers2024
