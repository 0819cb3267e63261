#include "writers2024/writers_empenho.h"

#include "app/Funcoes.h"
#include "generator/uDm_GerarBase.h"
#include "writers2025/writers_empenho.h"

namespace writers2024 {

using namespace generator::escritores;
using namespace Qt::StringLiterals;

namespace {

// From 2023 the court reads the national source of funds (FONTE_STN, its digits) with the
// source kind 710; before, the suite's own code FONCODIGO with the kind 0.
constexpr int kAnoFonteStn = 2023;

bool fonteStn(const TdmGerarBase &g) { return g.periodo().ano >= kAnoFonteStn; }

Fonte codigoFonte()
{
    return [stn = col("FONTE_STN"), codigo = col("FONCODIGO")](const TdmGerarBase &g) {
        return fonteStn(g) ? pegaNumero(stn(g)) : codigo(g);
    };
}

Fonte tipoFonte()
{
    return [](const TdmGerarBase &g) { return fonteStn(g) ? u"710"_s : u"0"_s; };
}

const char *const kFonteVazia = "A FONTE DE RECURSO NÃO PODE SER VAZIO";
const char *const kManutencaoFicha = "MÓDULO RARAZ - DESPESA - FICHAS DA DESPESA - MANUTENÇÃO DE FICHA";

} // namespace

Escritor EMPENHO()
{
    // an 'AN' or 'DA' movement whose commitment is missing has no commitment kind (written "0")
    Escritor e = writers2025::EMPENHO({.fonteStn = true, .tipoEmpenhoSemOriginalVazio = true});
    // both checks in every exercise, whichever column the record uses
    e.verificacoes = {
        verifica(vazia("FONCODIGO"), texto("NÚMERO DA FONTE DE RECURSO NÃO PODE SER VAZIO"),
                 textoCom("MÓDULO RARAZ - EMPENHO - (EMPENHO N° ", "EMPENHO", ")")),
        verifica(vazia("FONTE_STN"), texto(kFonteVazia), texto(kManutencaoFicha)),
    };
    substitui(e, "codFonteRecurso", campo("codFonteRecurso", "N", 10, codigoFonte()));
    substitui(e, "numProcessoLicitatorio", campo("numProcessoLicitatorio", "S", 21, vazio()));
    substitui(e, "tpFonteRecurso", campo("tpFonteRecurso", "N", 8, tipoFonte()));
    return e;
}

Escritor REFORCOEMPENHO()
{
    Escritor e = writers2025::REFORCOEMPENHO({.fonteStn = true});
    e.verificacoes = {verifica(vazia("FONTE_STN"), texto(kFonteVazia), texto(kManutencaoFicha))};
    substitui(e, "codFonteRecurso", campo("codFonteRecurso", "N", 10, codigoFonte()));
    substitui(e, "tpFonteRecurso", campo("tpFonteRecurso", "N", 3, tipoFonte()));
    return e;
}

} // namespace writers2024
