// The budget-execution writers (commitments, liquidations and their invoices) on the seed
// rows of seed_empenhos.sql: entity 15 generated, entity 16 the decoy.
#include "writers2025/writers_empenho.h"

#include "support/escritores_teste.h"

using namespace Qt::StringLiterals;

using namespace testgen;

namespace {

// Kinds of file the screen offers for this group. SetUp hands all nine to tela.tipos before any
// run, and each case's tipo must be one of them.
const char *const kTipos[] = {"EMPENHO",    "LIQUIDACAOUNIDADE",    "REFORCOEMPENHO",
                              "LIQUIDACAO", "ESTORNOEMPENHO",       "ANULACAOLIQUIDACAO",
                              "NOTAFISCAL", "LIQUIDACAONOTAFISCAL", "CANCELAMENTONOTAFISCAL"};

// The group name is UTF-8 text with accented letters, so rodaMes reads it with fromUtf8. The kind
// names are plain ASCII and are read as Latin-1.
const char kGrupo[] = "EXECUÇÃO ORÇAMENTÁRIA";

// The engine on the writers' database with the execution seed added, generating entity 15.
class ExecucaoFixture : public EscritoresTest {
protected:
    // Every test of this fixture runs on the prebuilt database contabil_empenhos, not on the
    // writers' default one.
    ExecucaoFixture() : EscritoresTest(testsupport::prebuiltDb(u"contabil_empenhos"_s)) {}
    void SetUp() override
    {
        // The base SetUp runs first because it creates tela and eng, which the next lines use.
        EscritoresTest::SetUp();
        QStringList tipos;
        for (const char *t : kTipos)
            tipos << QString::fromLatin1(t);
        tela.tipos(tipos);
        // Entity 15 is the one generated by default. The decoy test below replaces this with 16
        // after SetUp.
        eng->EMPRESA = u"15"_s;
    }
    void rodaMes(Escritor (*escritor)(), const char *mes)
    {
        // The month is passed with its quotes, as in "'03'", exactly as the case gives it.
        roda(escritor, QString::fromLatin1(mes), QString::fromUtf8(kGrupo));
    }
};

using Achados = std::vector<std::tuple<int, const char *, const char *>>; // row, problem, remedy

// One row of the file-and-findings table: the writer, the month, the file expected byte for byte,
// and the findings expected in order.
struct CasoExecucao {
    const char *tipo;
    Escritor (*escritor)();
    const char *mes;
    const char *esperado; // expected file, or nullptr for "[]"
    // Findings are compared as a whole vector, so their count and order both count.
    Achados achados;
};

// gtest prints a failing parameter with this function, for example "EMPENHO '05' [], 0 achado(s)".
void PrintTo(const CasoExecucao &c, std::ostream *os)
{
    *os << c.tipo << ' ' << c.mes << ' ' << (c.esperado ? c.esperado : "[]") << ", " << c.achados.size() << " achado(s)";
}

class ExecucaoTest : public ExecucaoFixture, public ::testing::WithParamInterface<CasoExecucao> {};

// Remedy expected on each of the three missing-source findings of the March commitment.
const char kRemedioEmpenho[] = "MÓDULO RARAZ - EMPENHO - (EMPENHO N° 25NE000102)";
// Remedy expected on each of the three missing-source findings of the March reinforcement.
const char kRemedioFicha[] = "MÓDULO RARAZ - DESPESA - FICHAS DA DESPESA - MANUTENÇÃO DE FICHA";

} // namespace

// Each writer's file for the month, byte for byte, and its findings as a table. The decoy
// entity, other months and years, extra-budgetary allocations outside the 3211 accounts,
// 'RD' commitments and invoices numbered with zeros never show.
TEST_P(ExecucaoTest, FileAndFindingsMatchTheHandWrittenOnes)
{
    const CasoExecucao &c = GetParam();
    rodaMes(c.escritor, c.mes);
    // The file name is the lowercased kind, so "NOTAFISCAL" is read from notafiscal.json.
    const QString arquivo = QString::fromLatin1(c.tipo).toLower() + u".json"_s;
    const QByteArray feito = conteudo(arquivo);
    // A month with no rows must still produce a file, holding exactly "[]" followed by CRLF.
    EXPECT_EQ(feito, c.esperado ? esperado(QString::fromLatin1(c.esperado)) : QByteArray("[]\r\n"));
    // None of these values may appear in any generated file. 9191.91, 9292.92 and 99.99 are entity
    // 16's values, as the decoy test shows. The quoted entries include their quotes so that only a
    // whole JSON value matches: "1.11" alone would also match inside an amount such as 41.11.
    for (const char *alheio : {"9191.91", "9292.92", "6161.61", "\"1.11\"", "\"4.44\"", "99.99", "8181.81", "8282.82",
                               "88.88", "7171.71", "5353.53", "\"70.00\"", "\"50.00\"", "040101"})
        EXPECT_FALSE(feito.contains(alheio)) << alheio;

    std::vector<AchadoLinha> esperados;
    for (const auto &[linha, problema, remedio] : c.achados)
        esperados.emplace_back(QString::fromLatin1(c.tipo) + u".JSON"_s, linha, QString::fromUtf8(problema),
                               QString::fromUtf8(remedio));
    EXPECT_EQ(achados(), esperados);
}

// Test names drop the quotes from the month: substr(1, 2) turns "'03'" into "03", which gives
// EMPENHO_03.
INSTANTIATE_TEST_SUITE_P(
    Execucao, ExecucaoTest,
    ::testing::Values(
        // a commitment without source parts: Código, Induso, Grupo, and still written
        CasoExecucao{"EMPENHO",
                     writers2025::EMPENHO,
                     "'03'",
                     "empenho_03.json",
                     {{4, "NÚMERO DA FONTE DE RECURSO(Código) NÃO PODE SER VAZIO", kRemedioEmpenho},
                      {4, "NÚMERO DA FONTE DE RECURSO(Induso) NÃO PODE SER VAZIO", kRemedioEmpenho},
                      {4, "NÚMERO DA FONTE DE RECURSO(Grupo) NÃO PODE SER VAZIO", kRemedioEmpenho}}},
        CasoExecucao{"EMPENHO", writers2025::EMPENHO, "'02'", "empenho_02.json", {}},
        CasoExecucao{"EMPENHO", writers2025::EMPENHO, "'05'", nullptr, {}},
        CasoExecucao{"LIQUIDACAOUNIDADE", writers2025::LIQUIDACAOUNIDADE, "'03'", "liquidacaounidade_03.json", {}},
        CasoExecucao{"LIQUIDACAOUNIDADE", writers2025::LIQUIDACAOUNIDADE, "'04'", "liquidacaounidade_04.json", {}},
        CasoExecucao{"LIQUIDACAOUNIDADE", writers2025::LIQUIDACAOUNIDADE, "'05'", nullptr, {}},
        // a reinforcement without source parts: Induso, Grupo, Código
        CasoExecucao{"REFORCOEMPENHO",
                     writers2025::REFORCOEMPENHO,
                     "'03'",
                     "reforcoempenho_03.json",
                     {{2, "A FONTE DE RECURSO(Induso) NÃO PODE SER VAZIO", kRemedioFicha},
                      {2, "A FONTE DE RECURSO(Grupo) NÃO PODE SER VAZIO", kRemedioFicha},
                      {2, "A FONTE DE RECURSO(Código) NÃO PODE SER VAZIO", kRemedioFicha}}},
        CasoExecucao{"REFORCOEMPENHO", writers2025::REFORCOEMPENHO, "'04'", nullptr, {}},
        CasoExecucao{"LIQUIDACAO", writers2025::LIQUIDACAO, "'03'", "liquidacao_03.json", {}},
        CasoExecucao{"LIQUIDACAO", writers2025::LIQUIDACAO, "'04'", "liquidacao_04.json", {}},
        CasoExecucao{"LIQUIDACAO", writers2025::LIQUIDACAO, "'05'", nullptr, {}},
        CasoExecucao{"ESTORNOEMPENHO", writers2025::ESTORNOEMPENHO, "'03'", "estornoempenho_03.json", {}},
        CasoExecucao{"ESTORNOEMPENHO", writers2025::ESTORNOEMPENHO, "'04'", nullptr, {}},
        CasoExecucao{"ANULACAOLIQUIDACAO", writers2025::ANULACAOLIQUIDACAO, "'03'", "anulacaoliquidacao_03.json", {}},
        CasoExecucao{"ANULACAOLIQUIDACAO", writers2025::ANULACAOLIQUIDACAO, "'04'", nullptr, {}},
        CasoExecucao{"NOTAFISCAL", writers2025::NOTAFISCAL, "'03'", "notafiscal_03.json", {}},
        CasoExecucao{"NOTAFISCAL", writers2025::NOTAFISCAL, "'04'", "notafiscal_04.json", {}},
        CasoExecucao{"NOTAFISCAL", writers2025::NOTAFISCAL, "'05'", nullptr, {}},
        CasoExecucao{"LIQUIDACAONOTAFISCAL", writers2025::LIQUIDACAONOTAFISCAL, "'03'", "liquidacaonotafiscal_03.json", {}},
        CasoExecucao{"LIQUIDACAONOTAFISCAL", writers2025::LIQUIDACAONOTAFISCAL, "'05'", nullptr, {}},
        CasoExecucao{
            "CANCELAMENTONOTAFISCAL", writers2025::CANCELAMENTONOTAFISCAL, "'03'", "cancelamentonotafiscal_03.json", {}},
        CasoExecucao{"CANCELAMENTONOTAFISCAL", writers2025::CANCELAMENTONOTAFISCAL, "'04'", nullptr, {}}),
    [](const auto &info) { return std::string(info.param.tipo) + "_" + std::string(info.param.mes).substr(1, 2); });

namespace {

struct CasoConsulta {
    const char *tipo;
    Escritor (*escritor)();
};

void PrintTo(const CasoConsulta &c, std::ostream *os) { *os << c.tipo; }

// No database fixture here. These cases only build each writer and inspect its query.
class ConsultaExecucaoTest : public ::testing::TestWithParam<CasoConsulta> {};

} // namespace

// The month and the year reach each query as bound parameters, never as text.
TEST_P(ConsultaExecucaoTest, MonthAndYearAreBound)
{
    const Escritor e = GetParam().escritor();
    // Catches a case whose factory builds the writer of a different kind than the name it is
    // listed under.
    EXPECT_EQ(e.tipo, QString::fromLatin1(GetParam().tipo));
    // The month 7 and the year 2031 must reach the query as MES and ANO. The loop below rejects
    // each literal form they could take if written into the SQL text: "2031", "'07'", "'7'" and "=
    // 7".
    const generator::escritores::Consulta c = e.consulta(generator::Periodo{1, 7, 2031});
    for (const char *texto : {"2031", "'07'", "'7'", "= 7"})
        EXPECT_FALSE(c.sql.contains(QString::fromLatin1(texto))) << texto << "\n" << c.sql.toStdString();
    EXPECT_TRUE(c.sql.contains(u"= :MES"_s)) << c.sql.toStdString();
    EXPECT_TRUE(c.sql.contains(u"= :ANO"_s)) << c.sql.toStdString();
    EXPECT_EQ(c.params.value(u"MES"_s), platform::db::Value(7));
    EXPECT_EQ(c.params.value(u"ANO"_s), platform::db::Value(2031));
    // The file is compared byte for byte and findings carry row numbers, so the query must fix the
    // row order.
    EXPECT_TRUE(c.sql.contains(u"ORDER BY"_s)) << c.sql.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Execucao, ConsultaExecucaoTest,
                         ::testing::Values(CasoConsulta{"EMPENHO", writers2025::EMPENHO},
                                           CasoConsulta{"LIQUIDACAOUNIDADE", writers2025::LIQUIDACAOUNIDADE},
                                           CasoConsulta{"REFORCOEMPENHO", writers2025::REFORCOEMPENHO},
                                           CasoConsulta{"LIQUIDACAO", writers2025::LIQUIDACAO},
                                           CasoConsulta{"ESTORNOEMPENHO", writers2025::ESTORNOEMPENHO},
                                           CasoConsulta{"ANULACAOLIQUIDACAO", writers2025::ANULACAOLIQUIDACAO},
                                           CasoConsulta{"NOTAFISCAL", writers2025::NOTAFISCAL},
                                           CasoConsulta{"LIQUIDACAONOTAFISCAL", writers2025::LIQUIDACAONOTAFISCAL},
                                           CasoConsulta{"CANCELAMENTONOTAFISCAL", writers2025::CANCELAMENTONOTAFISCAL}),
                         [](const auto &info) { return std::string(info.param.tipo); });

// The series of an electronic invoice is blanked in the written files only: the database
// keeps it.
TEST_F(ExecucaoFixture, InvoiceSeriesIsBlankedInMemoryOnly)
{
    // Both invoice writers run for March on the same seed before the stored series is checked.
    rodaMes(writers2025::NOTAFISCAL, "'03'");
    rodaMes(writers2025::LIQUIDACAONOTAFISCAL, "'03'");
    EXPECT_FALSE(conteudo(u"notafiscal.json"_s).contains("\"serieNotaFiscal\":\"00000010\""));
    EXPECT_FALSE(conteudo(u"liquidacaonotafiscal.json"_s).contains("\"serieNF\":\"00000010\""));
    // eng and dm are released before the database is read through inst.isql.
    eng.reset();
    dm.reset();
    // The '<' and '>' around SERIE make any padding of the stored value visible in the result.
    const QString serie = inst.isql(u"SELECT '<'||SERIE||'>' FROM NOTA WHERE PKEMP = 15101 AND NUMSUB = 1;"_s);
    EXPECT_TRUE(serie.contains(u"<1,0>"_s)) << serie.toStdString();
}

// The decoy's own run finds its rows: the entity filter, not the query, keeps them out of
// entity 15's files.
TEST_F(ExecucaoFixture, TheDecoyEntityGetsItsOwnRows)
{
    // This replaces the 15 set in SetUp, so the same seed is generated for entity 16.
    eng->EMPRESA = u"16"_s;
    rodaMes(writers2025::EMPENHO, "'03'");
    rodaMes(writers2025::LIQUIDACAO, "'03'");
    rodaMes(writers2025::NOTAFISCAL, "'03'");
    // These amounts appear among the values that every entity-15 case rejects. Finding them here
    // shows the rows exist in the seed and come in under their own entity.
    EXPECT_TRUE(conteudo(u"empenho.json"_s).contains("\"vlEmpenho\":\"9191.91\""));
    EXPECT_TRUE(conteudo(u"liquidacao.json"_s).contains("\"vlLiquidacao\":\"9292.92\""));
    EXPECT_TRUE(conteudo(u"notafiscal.json"_s).contains("\"vlLiquido\":\"99.99\""));
}
