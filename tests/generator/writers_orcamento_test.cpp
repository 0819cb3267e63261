// The budget writers on the seed allocations: entity 1 generated, entity 2 the decoy.
#include "generator/writers_orcamento.h"

#include "writers_test_support.h"

using namespace testgen;

namespace {

struct CasoDotacao {
    const char *mes;
    const char *esperado; // expected file, or nullptr for "[]"
};

void PrintTo(const CasoDotacao &c, std::ostream *os)
{
    *os << "DOTACAO " << c.mes << ' ' << (c.esperado ? c.esperado : "[]");
}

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
                                           CasoDotacao{"'03'", "dotacao_03.json"}, CasoDotacao{"'05'", "dotacao_05.json"}),
                         [](const auto &info) { return std::string(info.param.mes).substr(1, 2); });

namespace {

struct CasoOrcamento {
    const char *tipo;
    void (*escritor)(TdmGerarBase &);
    const char *mes;
    const char *esperado; // expected file, or nullptr for "[]"
};

void PrintTo(const CasoOrcamento &c, std::ostream *os)
{
    *os << c.tipo << ' ' << c.mes << ' ' << (c.esperado ? c.esperado : "[]");
}

class OrcamentoTest : public EscritoresTest, public ::testing::WithParamInterface<CasoOrcamento> {
protected:
    void SetUp() override
    {
        EscritoresTest::SetUp();
        eng->cdsPPA.open(); // as the run opens it
    }
};

} // namespace

// Each writer's file for the month, byte for byte; the decoy entity's rows and the changes of
// another exercise never show. The plan writers write "[]" outside January.
TEST_P(OrcamentoTest, FileMatchesTheHandWrittenOne)
{
    const CasoOrcamento &c = GetParam();
    roda(c.escritor, QString::fromLatin1(c.mes), S(u"ORÇAMENTO"));
    const QByteArray feito = conteudo(QString::fromLatin1(c.tipo).toLower() + QStringLiteral(".json"));
    EXPECT_EQ(feito, c.esperado ? esperado(QString::fromLatin1(c.esperado)) : QByteArray("[]\r\n"));
    for (const char *alheio : {"010101", "4444.44", "8888.88", "alheio", "alheia"})
        EXPECT_FALSE(feito.contains(alheio)) << alheio;
}

INSTANTIATE_TEST_SUITE_P(
    Orcamento, OrcamentoTest,
    ::testing::Values(CasoOrcamento{"MOVDOTMENSAL", generator::MOVDOTMENSAL, "'03'", "movdotmensal_03.json"},
                      CasoOrcamento{"MOVDOTMENSAL", generator::MOVDOTMENSAL, "'04'", "movdotmensal_04.json"},
                      CasoOrcamento{"MOVDOTMENSAL", generator::MOVDOTMENSAL, "'06'", nullptr},
                      CasoOrcamento{"ACAOGOVERNO", generator::ACAOGOVERNO, "'01'", "acaogoverno_01.json"},
                      CasoOrcamento{"ACAOGOVERNO", generator::ACAOGOVERNO, "'02'", nullptr},
                      CasoOrcamento{"PROGRAMATRABALHO", generator::PROGRAMATRABALHO, "'01'", "programatrabalho_01.json"},
                      CasoOrcamento{"PROGRAMATRABALHO", generator::PROGRAMATRABALHO, "'04'", nullptr},
                      CasoOrcamento{"INDICADORPROGRAMA", generator::INDICADORPROGRAMA, "'01'", "indicadorprograma_01.json"},
                      CasoOrcamento{"INDICADORPROGRAMA", generator::INDICADORPROGRAMA, "'12'", nullptr},
                      CasoOrcamento{"METAACAOGOVERNOPNE", generator::METAACAOGOVERNOPNE, "'01'",
                                    "metaacaogovernopne_01.json"},
                      CasoOrcamento{"METAACAOGOVERNOPNE", generator::METAACAOGOVERNOPNE, "'03'", nullptr}),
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

namespace {

struct CasoAchados {
    const char *tipo;
    void (*escritor)(TdmGerarBase &);
    std::vector<std::pair<int, const char16_t *>> problemas; // row, problem
    const char16_t *remedioUnico;                            // the remedy of every finding, or nullptr: by problem below
};

void PrintTo(const CasoAchados &c, std::ostream *os) { *os << c.tipo << ", " << c.problemas.size() << " achado(s)"; }

class AchadosPlanoTest : public EscritoresTest, public ::testing::WithParamInterface<CasoAchados> {
protected:
    void SetUp() override
    {
        EscritoresTest::SetUp();
        eng->cdsPPA.open();
    }
};

const char16_t *const kFuncional =
    u"MÓDULO RARAZ > CADASTROS AUXILIARES > TABELA DA DESPESA > TABELA FUNCIONAL PROGRAMÁTICA";

} // namespace

// The findings of the plan writers in January, as a table: the action without code and the
// ones without description, the programme without description and those without objective;
// never the decoy's (an action without description too). In February they have no rows and so
// no findings.
TEST_P(AchadosPlanoTest, FindingsOfTheEntityInJanuaryOnly)
{
    const CasoAchados &c = GetParam();
    const QString arquivo = QString::fromLatin1(c.tipo) + QStringLiteral(".JSON");
    roda(c.escritor, QStringLiteral("'02'"), S(u"ORÇAMENTO"));
    EXPECT_EQ(achados(), std::vector<AchadoLinha>{});
    roda(c.escritor, QStringLiteral("'01'"), S(u"ORÇAMENTO"));
    std::vector<AchadoLinha> esperados;
    for (const auto &[linha, problema] : c.problemas) {
        const QString p = S(problema);
        const QString remedio = c.remedioUnico ? S(c.remedioUnico)
                                : p.startsWith(QStringLiteral("OBJETIVO"))
                                    ? S(u"MÓDULO REDUD > TABELAS AUXILIARES > PROGRAMAS")
                                    : S(u"MÓDULO RARAZ > CADASTROS AUXILIARES > TABELA DA DESPESA > TABELA FUNCIONAL "
                                        u"PROGRAMÁTICA > PROGRAMA");
        esperados.emplace_back(arquivo, linha, p, remedio);
    }
    EXPECT_EQ(achados(), esperados);
}

INSTANTIATE_TEST_SUITE_P(Orcamento, AchadosPlanoTest,
                         ::testing::Values(CasoAchados{"ACAOGOVERNO",
                                                       generator::ACAOGOVERNO,
                                                       {{1, u"PROJETO/ATIVIDADE VAZIO"},
                                                        {5, u"DESCRIÇÃO DO PROJETO/ATIVIDADE 1004 VAZIO"}},
                                                       kFuncional},
                                           CasoAchados{"METAACAOGOVERNOPNE",
                                                       generator::METAACAOGOVERNOPNE,
                                                       {{3, u"DESCRIÇÃO DO PROJETO/ATIVIDADE 1004 VAZIO"}},
                                                       kFuncional},
                                           CasoAchados{"PROGRAMATRABALHO",
                                                       generator::PROGRAMATRABALHO,
                                                       {{3, u"OBJETIVO DO PROGRAMA 0002 VAZIO"},
                                                        {4, u"OBJETIVO DO PROGRAMA 0002 VAZIO"},
                                                        {5, u"DESCRIÇÃO DO PROGRAMA 0003 VAZIO"}},
                                                       nullptr},
                                           CasoAchados{"INDICADORPROGRAMA", generator::INDICADORPROGRAMA, {}, nullptr}),
                         [](const auto &info) { return std::string(info.param.tipo); });
