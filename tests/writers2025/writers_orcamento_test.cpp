// The budget writers on the seed allocations: entity 1 generated, entity 2 the decoy.
#include "writers2025/writers_orcamento.h"
#include "writers2025/writers_receita.h"

#include "support/escritores_teste.h"

using namespace Qt::StringLiterals;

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
    roda(writers2025::DOTACAO, QString::fromLatin1(c.mes), u"ORÇAMENTO"_s);
    const QByteArray feito = conteudo(u"dotacao.json"_s);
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
    Escritor (*escritor)();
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
    roda(c.escritor, QString::fromLatin1(c.mes), u"ORÇAMENTO"_s);
    const QByteArray feito = conteudo(QString::fromLatin1(c.tipo).toLower() + u".json"_s);
    EXPECT_EQ(feito, c.esperado ? esperado(QString::fromLatin1(c.esperado)) : QByteArray("[]\r\n"));
    for (const char *alheio : {"010101", "4444.44", "8888.88", "alheio", "alheia"})
        EXPECT_FALSE(feito.contains(alheio)) << alheio;
}

INSTANTIATE_TEST_SUITE_P(
    Orcamento, OrcamentoTest,
    ::testing::Values(
        CasoOrcamento{"MOVDOTMENSAL", writers2025::MOVDOTMENSAL, "'03'", "movdotmensal_03.json"},
        CasoOrcamento{"MOVDOTMENSAL", writers2025::MOVDOTMENSAL, "'04'", "movdotmensal_04.json"},
        CasoOrcamento{"MOVDOTMENSAL", writers2025::MOVDOTMENSAL, "'06'", nullptr},
        // an increase of 500 with a reduction of 300 the same day: the increase's net, 200.00
        CasoOrcamento{"MOVDOTMENSAL", writers2025::MOVDOTMENSAL, "'07'", "movdotmensal_07.json"},
        CasoOrcamento{"ACAOGOVERNO", writers2025::ACAOGOVERNO, "'01'", "acaogoverno_01.json"},
        CasoOrcamento{"ACAOGOVERNO", writers2025::ACAOGOVERNO, "'02'", nullptr},
        CasoOrcamento{"PROGRAMATRABALHO", writers2025::PROGRAMATRABALHO, "'01'", "programatrabalho_01.json"},
        CasoOrcamento{"PROGRAMATRABALHO", writers2025::PROGRAMATRABALHO, "'04'", nullptr},
        CasoOrcamento{"INDICADORPROGRAMA", writers2025::INDICADORPROGRAMA, "'01'", "indicadorprograma_01.json"},
        CasoOrcamento{"INDICADORPROGRAMA", writers2025::INDICADORPROGRAMA, "'12'", nullptr},
        CasoOrcamento{"METAACAOGOVERNOPNE", writers2025::METAACAOGOVERNOPNE, "'01'", "metaacaogovernopne_01.json"},
        CasoOrcamento{"METAACAOGOVERNOPNE", writers2025::METAACAOGOVERNOPNE, "'03'", nullptr}),
    [](const auto &info) { return std::string(info.param.tipo) + "_" + std::string(info.param.mes).substr(1, 2); });

// The plan's years come from the plan row each run reads: one writer run twice, the plan row
// changed in between (a new line break among them), writes the new years and the new date of
// the indicator in the second file, every other byte alike.
TEST_F(EscritoresTest, PlanWritersTakeThePlanYearsOfEachRun)
{
    const Escritor e = writers2025::INDICADORPROGRAMA();
    eng->cdsPPA.open();
    roda(e, u"'01'"_s, u"ORÇAMENTO"_s);
    const QByteArray antes = esperado(u"indicadorprograma_01.json"_s);
    EXPECT_EQ(conteudo(u"indicadorprograma.json"_s), antes);

    alteraBase(u"UPDATE PPA_CADASTRO SET ANOINI = '2026', ANOFIM = '20' || ASCII_CHAR(13) || '29' "
               u"WHERE MODULO = 'PPA'; COMMIT;"_s);
    eng->cdsPPA.open();
    roda(e, u"'01'"_s, u"ORÇAMENTO"_s);
    QByteArray depois = antes;
    depois.replace(R"("exercicioInicialPPA":"2022")", R"("exercicioInicialPPA":"2026")")
        .replace(R"("exercicioFinalPPA":"2025")", R"("exercicioFinalPPA":"2029")")
        .replace(R"("dtIndicador":"20220101")", R"("dtIndicador":"20260101")");
    ASSERT_NE(depois, antes);
    EXPECT_EQ(conteudo(u"indicadorprograma.json"_s), depois);
}

// A change without source under a decree without number: two findings for the source, one
// for the decree, on its row of the entity's file; the other rows have none.
TEST_F(EscritoresTest, AllocationChangeWithoutSourceOrDecreeIsReportedOnItsRow)
{
    roda(writers2025::MOVDOTMENSAL, u"'04'"_s, u"ORÇAMENTO"_s);
    const QString arquivo = u"MOVDOTMENSAL.JSON"_s;
    const QString raraz = u"MÓDULO RARAZ"_s;
    const std::vector<AchadoLinha> abril{
        {arquivo, 3, u"NÚMERO DA FONTE DE RECURSO NÃO PODE SER VAZIO"_s, raraz},
        {arquivo, 3, u"NÚMERO DO DECRETO NÃO PODE SER VAZIO"_s, raraz},
        {arquivo, 3, u"A FONTE DE RECURSO NÃO PODE SER VAZIO"_s,
         u"MÓDULO DUVEDUV - MANUTENÇÃO DAS FICHAS DE DESPESA/RECEITA"_s},
    };
    EXPECT_EQ(achados(), abril);
    roda(writers2025::MOVDOTMENSAL, u"'03'"_s, u"ORÇAMENTO"_s);
    EXPECT_EQ(achados(), abril); // March adds none
}

namespace {

struct CasoAchados {
    const char *tipo;
    Escritor (*escritor)();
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
    const QString arquivo = QString::fromLatin1(c.tipo) + u".JSON"_s;
    roda(c.escritor, u"'02'"_s, u"ORÇAMENTO"_s);
    EXPECT_EQ(achados(), std::vector<AchadoLinha>{});
    roda(c.escritor, u"'01'"_s, u"ORÇAMENTO"_s);
    std::vector<AchadoLinha> esperados;
    for (const auto &[linha, problema] : c.problemas) {
        const QString p = S(problema);
        const QString remedio = c.remedioUnico ? S(c.remedioUnico)
                                : p.startsWith(u"OBJETIVO"_s)
                                    ? u"MÓDULO REDUD > TABELAS AUXILIARES > PROGRAMAS"_s
                                    : u"MÓDULO RARAZ > CADASTROS AUXILIARES > TABELA DA DESPESA > TABELA FUNCIONAL "
                                      "PROGRAMÁTICA > PROGRAMA"_s;
        esperados.emplace_back(arquivo, linha, p, remedio);
    }
    EXPECT_EQ(achados(), esperados);
}

INSTANTIATE_TEST_SUITE_P(Orcamento, AchadosPlanoTest,
                         ::testing::Values(CasoAchados{"ACAOGOVERNO",
                                                       writers2025::ACAOGOVERNO,
                                                       {{1, u"PROJETO/ATIVIDADE VAZIO"},
                                                        {5, u"DESCRIÇÃO DO PROJETO/ATIVIDADE 1004 VAZIO"}},
                                                       kFuncional},
                                           CasoAchados{"METAACAOGOVERNOPNE",
                                                       writers2025::METAACAOGOVERNOPNE,
                                                       {{3, u"DESCRIÇÃO DO PROJETO/ATIVIDADE 1004 VAZIO"}},
                                                       kFuncional},
                                           CasoAchados{"PROGRAMATRABALHO",
                                                       writers2025::PROGRAMATRABALHO,
                                                       {{3, u"OBJETIVO DO PROGRAMA 0002 VAZIO"},
                                                        {4, u"OBJETIVO DO PROGRAMA 0002 VAZIO"},
                                                        {5, u"DESCRIÇÃO DO PROGRAMA 0003 VAZIO"}},
                                                       nullptr},
                                           CasoAchados{"INDICADORPROGRAMA", writers2025::INDICADORPROGRAMA, {}, nullptr}),
                         [](const auto &info) { return std::string(info.param.tipo); });

// The source of funds from FONTE_STN alone (the option of an edition that keeps it there):
// with FONTE_STN holding the same source as FONINDUSO and FONGRUPO, the allocation changes
// and the revenue forecast come out as the 2025 files, and the statements read neither part.
TEST_F(EscritoresTest, SourceOfFundsFromFonteStnGivesTheSameFilesWhenItHoldsTheSameSource)
{
    alteraBase(u"UPDATE DESDIS SET FONTE_STN = FONINDUSO || FONGRUPO;\n"
               u"UPDATE RECORC SET FONTE_STN = FONINDUSO || FONGRUPO;\nCOMMIT;"_s);
    const generator::escritores::OpcoesConsulta stn{.fonteStn = true};
    for (const Escritor &e : {writers2025::MOVDOTMENSAL(stn), writers2025::PREVISAORECEITA(stn)}) {
        const QString sql = e.consulta({1, 4, 2025}).sql;
        EXPECT_FALSE(sql.contains(u"FONINDUSO"_s) || sql.contains(u"FONGRUPO"_s)) << sql.toStdString();
    }
    roda(writers2025::MOVDOTMENSAL(stn), u"'04'"_s, u"ORÇAMENTO"_s);
    EXPECT_EQ(conteudo(u"movdotmensal.json"_s), esperado(u"movdotmensal_04.json"_s));
    roda(writers2025::PREVISAORECEITA(stn), u"'01'"_s, u"ORÇAMENTO"_s);
    EXPECT_EQ(conteudo(u"previsaoreceita.json"_s), esperado(u"previsaoreceita_01.json"_s));
}
