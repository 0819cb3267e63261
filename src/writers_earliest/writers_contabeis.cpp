#include "writers_earliest/writers_contabeis.h"

#include "writers2024/writers_contabeis.h"
#include "writers2024/writers_contacorrente.h"
#include "writers2025/writers_contabeis.h"
#include "writers_earliest/uDm_Gerar.h"

using namespace Qt::StringLiterals;

namespace writers_earliest {

using namespace generator::escritores;

namespace {

// The chart's 16 pieces are the 2024 text line's, now filled to their widths: 175 characters
// with a four-character exercise (the raw exercise after the first four zeros).
Leiaute leiauteContas() { return camposDoGemeo(writers2024::CONTAS(), 175); }

// Unit, year, account, movement type, debit, credit, YYYYMM and surplus flag: 59 characters,
// the 2025 keys in the same order.
Leiaute leiauteBalancete(const Escritor &gemeo) { return camposDoGemeo(gemeo, 59); }

// The four writers with their layouts.
EscritorFixo contas() { return doLeiaute(writers2024::CONTAS(), leiauteContas()); }
EscritorFixo balancete(Escritor gemeo)
{
    Leiaute l = leiauteBalancete(gemeo);
    return doLeiaute(std::move(gemeo), std::move(l));
}

} // namespace

Escritor CONTAS() { return contas().escritor; }
Escritor MOVCONINICIAL() { return balancete(writers2025::MOVCONINICIAL()).escritor; }
Escritor MOVCONMENSAL() { return balancete(writers2025::MOVCONMENSAL()).escritor; }
Escritor MOVCONFINAL() { return balancete(writers2025::MOVCONFINAL()).escritor; }

Escritor MOVCONDETALHE() { return writers2024::MOVCONDETALHE(&writers_earliest::PCASP_OBJ); }

std::vector<EscritorFixo> escritoresContabeis()
{
    return {contas(), balancete(writers2025::MOVCONINICIAL()), balancete(writers2025::MOVCONMENSAL()),
            balancete(writers2025::MOVCONFINAL())};
}

} // namespace writers_earliest
