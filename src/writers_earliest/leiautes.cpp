// Every writer of the edition with a layout table, family by family.
#include "writers_earliest/leiaute.h"
#include "writers_earliest/writers_contabeis.h"
#include "writers_earliest/writers_contratos.h"
#include "writers_earliest/writers_licitacao.h"
#include "writers_earliest/writers_obras.h"
#include "writers_earliest/writers_transferencias.h"
#include "writers_earliest/writers_execucao.h"
#include "writers_earliest/writers_orcamento.h"

namespace writers_earliest {

std::vector<EscritorFixo> escritoresFixos()
{
    std::vector<EscritorFixo> r;
    // Each family's vector is copied out of the list, which lets its writers be moved into the
    // result. The result keeps the families in this order, which is not the order of the run plan.
    for (std::vector<EscritorFixo> familia :
         {escritoresContabeis(), escritoresOrcamento(), escritoresExecucao(), escritoresContratos(), escritoresLicitacao(),
          escritoresTransferencias(), escritoresObras()})
        for (EscritorFixo &e : familia)
            r.push_back(std::move(e));
    // A writer appears once for each family call that returns it; nothing here removes duplicates.
    return r;
}

} // namespace writers_earliest
