// Every writer of the edition with a layout table, family by family.
#include "writers_earliest/leiaute.h"
#include "writers_earliest/writers_contabeis.h"
#include "writers_earliest/writers_execucao.h"
#include "writers_earliest/writers_orcamento.h"

namespace writers_earliest {

std::vector<EscritorFixo> escritoresFixos()
{
    std::vector<EscritorFixo> r;
    for (std::vector<EscritorFixo> familia : {escritoresContabeis(), escritoresOrcamento(), escritoresExecucao()})
        for (EscritorFixo &e : familia)
            r.push_back(std::move(e));
    return r;
}

} // namespace writers_earliest
