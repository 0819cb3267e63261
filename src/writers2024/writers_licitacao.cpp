#include "writers2024/writers_licitacao.h"

#include "writers2025/writers_licitacao.h"

namespace writers2024 {

using namespace generator::escritores;

namespace {

// The 2025 writer read without the procurement portal (no portal table, nor the entity join
// that only fed its identifier), the identifier's key replaced by the court's unique code,
// always empty.
Escritor semPortal(Escritor (*de2025)(const OpcoesConsulta &), const char *chavePortal)
{
    Escritor e = de2025(OpcoesConsulta{.colunasPortal = false, .fonteStn = true});
    substitui(e, chavePortal, campo("codUnicoTCE", "S", 23, vazio()));
    return e;
}

} // namespace

Escritor ADESAOATALICITACAO() { return semPortal(writers2025::ADESAOATALICITACAO, "idContratacaoPNCP"); }

Escritor LICITACAO() { return semPortal(writers2025::LICITACAO, "idContratacaoPNCP"); }

// The result publication of an item is one whose notice flag is set and is not the notice's: a
// publication without the flag is never taken for it.
Escritor ITEMLICITACAO() { return writers2025::ITEMLICITACAO(writers2025::PublicacaoResultado::ComMarcaNaoEdital); }

// Eleven keys: vlTotalCotadoItem carries the quoted unit price, and there is no separate
// unit-price key.
Escritor COTACAO()
{
    Escritor e = writers2025::COTACAO();
    substitui(e, "vlTotalCotadoItem", campo("vlTotalCotadoItem", "V", 16, col("VALORCOTADO")));
    retira(e, "vlUnitarioCotadoItem");
    return e;
}

Escritor LICITACAODISPENSA() { return semPortal(writers2025::LICITACAODISPENSA, "idContratacaoPNCP"); }

} // namespace writers2024
