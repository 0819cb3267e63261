// The layout tables written with the court's positions: a position that does not follow from
// the widths before it, a key the twin lacks and a total that is not the record's length each
// stop the table with a message naming the layout and the field.
#include "writers_earliest/tabela.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Qt::StringLiterals;
using namespace generator::escritores;
using writers_earliest::Tabela;

namespace {

Escritor gemeo()
{
    Escritor e;
    e.tipo = u"PUBLICACAO"_s;
    e.campos = {campo("numProcessoLicitatorio", "S", 21, col("PROCLIC")), campo("dtPublicacaoEdital", "D", 8, col("DTPUB"))};
    return e;
}

// The message of the logic_error that `f` raises, or "" when none.
template<typename F>
std::string erro(F f)
{
    try {
        f();
    } catch (const std::logic_error &e) {
        return e.what();
    }
    return {};
}

} // namespace

TEST(TabelaFixa, TakesTheTwinsSourcesWithTheLayoutsLettersAndWidths)
{
    const Escritor g = gemeo();
    const writers_earliest::Leiaute l = Tabela(g, 33)
                                            .g(1, "numProcessoLicitatorio", "S", 18)
                                            .g(19, "dtPublicacaoEdital", "D", 8)
                                            .f(27, "x", "N", 7, vazio())
                                            .leiaute();
    EXPECT_EQ(l.tipo, u"PUBLICACAO"_s);
    ASSERT_EQ(l.campos.size(), 3u);
    EXPECT_EQ(l.campos[0].largura, 18);
    EXPECT_EQ(l.campos[1].letra, u"D"_s);
    EXPECT_EQ(l.campos[2].chave, u"x"_s);
}

TEST(TabelaFixa, ASlipInAPositionAWidthOrAKeyStopsTheTable)
{
    const Escritor g = gemeo();
    const std::string posicao =
        erro([&] { Tabela(g, 26).g(1, "numProcessoLicitatorio", "S", 18).g(20, "dtPublicacaoEdital", "D", 8); });
    EXPECT_NE(posicao.find("dtPublicacaoEdital"), std::string::npos) << posicao;
    EXPECT_NE(posicao.find("19"), std::string::npos) << posicao;
    const std::string chave = erro([&] { Tabela(g, 8).g(1, "dtPublicacao", "D", 8); });
    EXPECT_NE(chave.find("dtPublicacao"), std::string::npos) << chave;
    const std::string total = erro(
        [&] { (void)Tabela(g, 27).g(1, "numProcessoLicitatorio", "S", 18).g(19, "dtPublicacaoEdital", "D", 8).leiaute(); });
    EXPECT_NE(total.find("PUBLICACAO"), std::string::npos) << total;
    EXPECT_NE(total.find("26"), std::string::npos) << total;
}
