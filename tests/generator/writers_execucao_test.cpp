// The budget-execution writers (commitments, liquidations and their invoices) on the seed
// rows of seed_empenhos.sql: entity 15 generated, entity 16 the decoy.
#include "generator/writers_empenho.h"

#include "writers_test_support.h"

#include <QFile>

using namespace testgen;

namespace {

// SetUp hands these nine names to tela.tipos before every test, so the type of each writer in the
// parameter tables is among them.
const char *const kTipos[] = {"EMPENHO",    "LIQUIDACAOUNIDADE",    "REFORCOEMPENHO",
                              "LIQUIDACAO", "ESTORNOEMPENHO",       "ANULACAOLIQUIDACAO",
                              "NOTAFISCAL", "LIQUIDACAONOTAFISCAL", "CANCELAMENTONOTAFISCAL"};

// The group name holds accented letters in UTF-8, so rodaMes converts it with fromUtf8; fromLatin1
// would turn each accented letter into two wrong characters.
const char kGrupo[] = "EXECUÇÃO ORÇAMENTÁRIA";

// The engine on the writers' database with the execution seed added, generating entity 15.
class ExecucaoFixture : public EscritoresTest {
protected:
    // The base fixture is built on the prebuilt contabil_empenhos database, which carries the
    // execution seed rows these tests read.
    ExecucaoFixture() : EscritoresTest(testsupport::prebuiltDb(QStringLiteral("contabil_empenhos"))) {}
    void SetUp() override
    {
        // The base SetUp runs first; the type list and entity 15 are then set on the screen and
        // engine it prepared.
        EscritoresTest::SetUp();
        QStringList tipos;
        for (const char *t : kTipos)
            tipos << QString::fromLatin1(t);
        tela.tipos(tipos);
        // EMPRESA is text; TheDecoyEntityGetsItsOwnRows replaces it with "16" to generate the
        // decoy.
        eng->EMPRESA = QStringLiteral("15");
    }
    // The month comes quoted as in the engine's own calls, e.g. "'03'", and is passed on as text
    // together with the execution group.
    void rodaMes(void (*escritor)(TdmGerarBase &), const char *mes)
    {
        roda(escritor, QString::fromLatin1(mes), QString::fromUtf8(kGrupo));
    }
};

using Achados = std::vector<std::tuple<int, const char *, const char *>>; // row, problem, remedy

// One parameter row: the writer, its month, the expected file, and the findings the run must log.
struct CasoExecucao {
    const char *tipo;
    void (*escritor)(TdmGerarBase &);
    const char *mes;
    const char *esperado; // expected file, or nullptr for "[]"
    // Each tuple is (row, problem, remedy); the test turns it into an AchadoLinha for the file
    // "<tipo>.JSON" in upper case.
    Achados achados;
};

// Gives gtest a readable parameter, e.g. "EMPENHO '03' empenho_03.json, 3 achado(s)".
void PrintTo(const CasoExecucao &c, std::ostream *os)
{
    *os << c.tipo << ' ' << c.mes << ' ' << (c.esperado ? c.esperado : "[]") << ", " << c.achados.size() << " achado(s)";
}

class ExecucaoTest : public ExecucaoFixture, public ::testing::WithParamInterface<CasoExecucao> {};

// Remedies are UTF-8 byte strings and are read with fromUtf8 when the expected findings are built.
const char kRemedioEmpenho[] = "MÓDULO RARAZ - EMPENHO - (EMPENHO N° 25NE000102)";
const char kRemedioFicha[] = "MÓDULO RARAZ - DESPESA - FICHAS DA DESPESA - MANUTENÇÃO DE FICHA";

} // namespace

// Each writer's file for the month, byte for byte, and its findings as a table. The decoy
// entity, other months and years, extra-budgetary allocations outside the 3211 accounts,
// 'RD' commitments and invoices numbered with zeros never show.
TEST_P(ExecucaoTest, FileAndFindingsMatchTheHandWrittenOnes)
{
    const CasoExecucao &c = GetParam();
    rodaMes(c.escritor, c.mes);
    // The written file is named by the type in lower case: "EMPENHO" gives "empenho.json".
    const QString arquivo = QString::fromLatin1(c.tipo).toLower() + QStringLiteral(".json");
    const QByteArray feito = conteudo(arquivo);
    // A null esperado means the writer had no rows, and the file must then be exactly "[]\r\n".
    EXPECT_EQ(feito, c.esperado ? esperado(QString::fromLatin1(c.esperado)) : QByteArray("[]\r\n"));
    // Each marker belongs to a row that must be filtered out; "\"1.11\"", "\"4.44\"", "\"70.00\""
    // and "\"50.00\"" keep their quotes so that only a whole field value matches, not the same
    // digits inside a larger amount such as "21.11".
    for (const char *alheio : {"9191.91", "9292.92", "6161.61", "\"1.11\"", "\"4.44\"", "99.99", "8181.81", "8282.82",
                               "88.88", "7171.71", "5353.53", "\"70.00\"", "\"50.00\"", "040101"})
        EXPECT_FALSE(feito.contains(alheio)) << alheio;

    // The expected findings are built in table order, and vector equality also checks order, so
    // the writer must log them in that sequence.
    std::vector<AchadoLinha> esperados;
    for (const auto &[linha, problema, remedio] : c.achados)
        esperados.emplace_back(QString::fromLatin1(c.tipo) + QStringLiteral(".JSON"), linha, QString::fromUtf8(problema),
                               QString::fromUtf8(remedio));
    EXPECT_EQ(achados(), esperados);
}

// The name generator takes the two digits between the quotes of the month: "EMPENHO" with "'03'"
// gives "EMPENHO_03", so each type and month pair must appear only once.
INSTANTIATE_TEST_SUITE_P(
    Execucao, ExecucaoTest,
    ::testing::Values(
        // a commitment without source parts: Código, Induso, Grupo, and still written
        CasoExecucao{"EMPENHO",
                     generator::EMPENHO,
                     "'03'",
                     "empenho_03.json",
                     {{4, "NÚMERO DA FONTE DE RECURSO(Código) NÃO PODE SER VAZIO", kRemedioEmpenho},
                      {4, "NÚMERO DA FONTE DE RECURSO(Induso) NÃO PODE SER VAZIO", kRemedioEmpenho},
                      {4, "NÚMERO DA FONTE DE RECURSO(Grupo) NÃO PODE SER VAZIO", kRemedioEmpenho}}},
        CasoExecucao{"EMPENHO", generator::EMPENHO, "'02'", "empenho_02.json", {}},
        CasoExecucao{"EMPENHO", generator::EMPENHO, "'05'", nullptr, {}},
        CasoExecucao{"LIQUIDACAOUNIDADE", generator::LIQUIDACAOUNIDADE, "'03'", "liquidacaounidade_03.json", {}},
        CasoExecucao{"LIQUIDACAOUNIDADE", generator::LIQUIDACAOUNIDADE, "'04'", "liquidacaounidade_04.json", {}},
        CasoExecucao{"LIQUIDACAOUNIDADE", generator::LIQUIDACAOUNIDADE, "'05'", nullptr, {}},
        // a reinforcement without source parts: Induso, Grupo, Código
        CasoExecucao{"REFORCOEMPENHO",
                     generator::REFORCOEMPENHO,
                     "'03'",
                     "reforcoempenho_03.json",
                     {{2, "A FONTE DE RECURSO(Induso) NÃO PODE SER VAZIO", kRemedioFicha},
                      {2, "A FONTE DE RECURSO(Grupo) NÃO PODE SER VAZIO", kRemedioFicha},
                      {2, "A FONTE DE RECURSO(Código) NÃO PODE SER VAZIO", kRemedioFicha}}},
        CasoExecucao{"REFORCOEMPENHO", generator::REFORCOEMPENHO, "'04'", nullptr, {}},
        CasoExecucao{"LIQUIDACAO", generator::LIQUIDACAO, "'03'", "liquidacao_03.json", {}},
        CasoExecucao{"LIQUIDACAO", generator::LIQUIDACAO, "'04'", "liquidacao_04.json", {}},
        CasoExecucao{"LIQUIDACAO", generator::LIQUIDACAO, "'05'", nullptr, {}},
        CasoExecucao{"ESTORNOEMPENHO", generator::ESTORNOEMPENHO, "'03'", "estornoempenho_03.json", {}},
        CasoExecucao{"ESTORNOEMPENHO", generator::ESTORNOEMPENHO, "'04'", nullptr, {}},
        CasoExecucao{"ANULACAOLIQUIDACAO", generator::ANULACAOLIQUIDACAO, "'03'", "anulacaoliquidacao_03.json", {}},
        CasoExecucao{"ANULACAOLIQUIDACAO", generator::ANULACAOLIQUIDACAO, "'04'", nullptr, {}},
        CasoExecucao{"NOTAFISCAL", generator::NOTAFISCAL, "'03'", "notafiscal_03.json", {}},
        CasoExecucao{"NOTAFISCAL", generator::NOTAFISCAL, "'04'", "notafiscal_04.json", {}},
        CasoExecucao{"NOTAFISCAL", generator::NOTAFISCAL, "'05'", nullptr, {}},
        CasoExecucao{"LIQUIDACAONOTAFISCAL", generator::LIQUIDACAONOTAFISCAL, "'03'", "liquidacaonotafiscal_03.json", {}},
        CasoExecucao{"LIQUIDACAONOTAFISCAL", generator::LIQUIDACAONOTAFISCAL, "'05'", nullptr, {}},
        CasoExecucao{
            "CANCELAMENTONOTAFISCAL", generator::CANCELAMENTONOTAFISCAL, "'03'", "cancelamentonotafiscal_03.json", {}},
        CasoExecucao{"CANCELAMENTONOTAFISCAL", generator::CANCELAMENTONOTAFISCAL, "'04'", nullptr, {}}),
    [](const auto &info) { return std::string(info.param.tipo) + "_" + std::string(info.param.mes).substr(1, 2); });

namespace {

// A writer is reached through a function returning a reference, so its query can be checked
// without a database or engine.
struct CasoConsulta {
    const char *tipo;
    const generator::escritores::Escritor &(*escritor)();
};

void PrintTo(const CasoConsulta &c, std::ostream *os) { *os << c.tipo; }

class ConsultaExecucaoTest : public ::testing::TestWithParam<CasoConsulta> {};

} // namespace

// The month and the year reach each query as bound parameters, never as text.
TEST_P(ConsultaExecucaoTest, MonthAndYearAreBound)
{
    const generator::escritores::Escritor &e = GetParam().escritor();
    // The writer's own tipo must match the name in the table, which ties each row to the right
    // writer.
    EXPECT_EQ(e.tipo, QString::fromLatin1(GetParam().tipo));
    // The period carries 7 and 2031, values the checks below look for as literals in the SQL.
    const generator::escritores::Consulta c = e.consulta(generator::escritores::Periodo{2025, 7, 2031});
    // Finding any of these texts would mean the month or year was written into the SQL instead of
    // bound.
    for (const char *texto : {"2031", "'07'", "'7'", "= 7"})
        EXPECT_FALSE(c.sql.contains(QString::fromLatin1(texto))) << texto << "\n" << c.sql.toStdString();
    EXPECT_TRUE(c.sql.contains(QStringLiteral("= :MES"))) << c.sql.toStdString();
    EXPECT_TRUE(c.sql.contains(QStringLiteral("= :ANO"))) << c.sql.toStdString();
    // The bound values must be the plain integers 7 and 2031, not the padded text "07".
    EXPECT_EQ(c.params.value(QStringLiteral("MES")), platform::db::Value(7));
    EXPECT_EQ(c.params.value(QStringLiteral("ANO")), platform::db::Value(2031));
    // Every query must carry an ORDER BY, so the order of written rows, and the row numbers of
    // findings, does not depend on the database.
    EXPECT_TRUE(c.sql.contains(QStringLiteral("ORDER BY"))) << c.sql.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Execucao, ConsultaExecucaoTest,
    ::testing::Values(CasoConsulta{"EMPENHO", generator::escritores::escritorEMPENHO},
                      CasoConsulta{"LIQUIDACAOUNIDADE", generator::escritores::escritorLIQUIDACAOUNIDADE},
                      CasoConsulta{"REFORCOEMPENHO", generator::escritores::escritorREFORCOEMPENHO},
                      CasoConsulta{"LIQUIDACAO", generator::escritores::escritorLIQUIDACAO},
                      CasoConsulta{"ESTORNOEMPENHO", generator::escritores::escritorESTORNOEMPENHO},
                      CasoConsulta{"ANULACAOLIQUIDACAO", generator::escritores::escritorANULACAOLIQUIDACAO},
                      CasoConsulta{"NOTAFISCAL", generator::escritores::escritorNOTAFISCAL},
                      CasoConsulta{"LIQUIDACAONOTAFISCAL", generator::escritores::escritorLIQUIDACAONOTAFISCAL},
                      CasoConsulta{"CANCELAMENTONOTAFISCAL", generator::escritores::escritorCANCELAMENTONOTAFISCAL}),
    [](const auto &info) { return std::string(info.param.tipo); });

// The series of an electronic invoice is blanked in the written files only: the database
// keeps it.
TEST_F(ExecucaoFixture, InvoiceSeriesIsBlankedInMemoryOnly)
{
    // Both invoice writers run, so the series blanking is checked in the file of each.
    rodaMes(generator::NOTAFISCAL, "'03'");
    rodaMes(generator::LIQUIDACAONOTAFISCAL, "'03'");
    // A search for "00000010" in either file must find nothing: the series is not written in that
    // form.
    EXPECT_FALSE(conteudo(QStringLiteral("notafiscal.json")).contains("\"serieNotaFiscal\":\"00000010\""));
    EXPECT_FALSE(conteudo(QStringLiteral("liquidacaonotafiscal.json")).contains("\"serieNF\":\"00000010\""));
    // The engine and data module are released before the direct isql query, so the database is
    // read after the run's own objects are gone.
    eng.reset();
    dm.reset();
    // Wrapping SERIE in '<' and '>' makes the comparison see the stored value exactly, blanks
    // included.
    const QString serie = inst.isql(QStringLiteral("SELECT '<'||SERIE||'>' FROM NOTA WHERE PKEMP = 15101 AND NUMSUB = 1;"));
    EXPECT_TRUE(serie.contains(QStringLiteral("<1,0>"))) << serie.toStdString();
}

// The decoy's own run finds its rows: the entity filter, not the query, keeps them out of
// entity 15's files.
TEST_F(ExecucaoFixture, TheDecoyEntityGetsItsOwnRows)
{
    // Entity 16 is the decoy; the markers below are the same amounts the parameterized test
    // requires to be absent from entity 15's files.
    eng->EMPRESA = QStringLiteral("16");
    rodaMes(generator::EMPENHO, "'03'");
    rodaMes(generator::LIQUIDACAO, "'03'");
    rodaMes(generator::NOTAFISCAL, "'03'");
    // Each check looks for a named field with its value, so a match proves the decoy row was
    // written by that writer.
    EXPECT_TRUE(conteudo(QStringLiteral("empenho.json")).contains("\"vlEmpenho\":\"9191.91\""));
    EXPECT_TRUE(conteudo(QStringLiteral("liquidacao.json")).contains("\"vlLiquidacao\":\"9292.92\""));
    EXPECT_TRUE(conteudo(QStringLiteral("notafiscal.json")).contains("\"vlLiquido\":\"99.99\""));
}
