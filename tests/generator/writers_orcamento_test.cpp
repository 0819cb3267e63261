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

namespace {

struct CasoOrcamento {
    const char *tipo;
    void (*escritor)(TdmGerarBase &);
    const char *mes;
    const char *esperado; // expected file, or nullptr for "[]"
};

class OrcamentoTest : public EscritoresTest, public ::testing::WithParamInterface<CasoOrcamento> {};

} // namespace

// Each writer's file for the month, byte for byte; the decoy entity's rows and the changes of
// another exercise never show.
TEST_P(OrcamentoTest, FileMatchesTheHandWrittenOne)
{
    const CasoOrcamento &c = GetParam();
    roda(c.escritor, QString::fromLatin1(c.mes), S(u"ORÇAMENTO"));
    const QByteArray feito = conteudo(QString::fromLatin1(c.tipo).toLower() + QStringLiteral(".json"));
    EXPECT_EQ(feito, c.esperado ? esperado(QString::fromLatin1(c.esperado)) : QByteArray("[]\r\n"));
    for (const char *alheio : {"010101", "4444.44", "8888.88", "alheio"})
        EXPECT_FALSE(feito.contains(alheio)) << alheio;
}

INSTANTIATE_TEST_SUITE_P(
    Orcamento, OrcamentoTest,
    ::testing::Values(CasoOrcamento{"MOVDOTMENSAL", generator::MOVDOTMENSAL, "'03'", "movdotmensal_03.json"},
                      CasoOrcamento{"MOVDOTMENSAL", generator::MOVDOTMENSAL, "'04'", "movdotmensal_04.json"},
                      CasoOrcamento{"MOVDOTMENSAL", generator::MOVDOTMENSAL, "'06'", nullptr}),
    [](const auto &info) { return std::string(info.param.tipo) + "_" + std::string(info.param.mes).substr(1, 2); });

// A change without source under a decree without number: two findings for the source, one
// for the decree, on its row of the entity's file; the other rows have none.
TEST_F(EscritoresTest, AllocationChangeWithoutSourceOrDecreeIsReportedOnItsRow)
{
    roda(generator::MOVDOTMENSAL, QStringLiteral("'04'"), S(u"ORÇAMENTO"));
    const QString arquivo = QStringLiteral("MOVDOTMENSAL.JSON");
    const QString raraz = S(u"MÓDULO RARAZ");
    const std::vector<AchadoLinha> abril{
        {arquivo, 3, S(u"NÚMERO DA FONTE DE RECURSO NÃO PODE SER VAZIO"), raraz},
        {arquivo, 3, S(u"NÚMERO DO DECRETO NÃO PODE SER VAZIO"), raraz},
        {arquivo, 3, S(u"A FONTE DE RECURSO NÃO PODE SER VAZIO"),
         S(u"MÓDULO DUVEDUV - MANUTENÇÃO DAS FICHAS DE DESPESA/RECEITA")},
    };
    EXPECT_EQ(achados(), abril);
    roda(generator::MOVDOTMENSAL, QStringLiteral("'03'"), S(u"ORÇAMENTO"));
    EXPECT_EQ(achados(), abril); // March adds none
}
