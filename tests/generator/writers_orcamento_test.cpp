// The budget writers on the seed allocations: entity 1 generated, entity 2 the decoy.
#include "generator/writers_orcamento.h"

#include "writers_test_support.h"

using namespace testgen;

namespace {

struct CasoDotacao {
    const char *mes;
    const char *esperado; // expected file, or nullptr for "[]"
};

class DotacaoTest : public EscritoresTest, public ::testing::WithParamInterface<CasoDotacao> {};

} // namespace

// January: every budgetary allocation with an initial amount; later months: those changed
// by a decree of the month.
TEST_P(DotacaoTest, FileMatchesTheHandWrittenOne)
{
    const CasoDotacao &c = GetParam();
    roda(generator::DOTACAO, QString::fromLatin1(c.mes), S(u"ORÇAMENTO"));
    const QByteArray feito = conteudo(QStringLiteral("dotacao.json"));
    EXPECT_EQ(feito, c.esperado ? esperado(QString::fromLatin1(c.esperado)) : QByteArray("[]\r\n"));
    // the decoy's allocation, the extra-budgetary one and the one without amount never show
    for (const char *alheio : {"8888.88", "9999.00", "\"codElemento\":\"30\""})
        EXPECT_FALSE(feito.contains(alheio)) << alheio;
    EXPECT_TRUE(achados().empty());
}

INSTANTIATE_TEST_SUITE_P(Orcamento, DotacaoTest,
                         ::testing::Values(CasoDotacao{"'01'", "dotacao_01.json"}, CasoDotacao{"'02'", nullptr},
                                           CasoDotacao{"'03'", "dotacao_03.json"},
                                           CasoDotacao{"'05'", "dotacao_05.json"}),
                         [](const auto &info) { return std::string(info.param.mes).substr(1, 2); });
