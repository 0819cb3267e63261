// The payment, retention, annulment, advance and unpaid-commitment writers on the seed rows of
// seed_pagamentos.sql: entity 1 generated, entity 2 the decoy.
#include "generator/writers_pagamento.h"

#include "platform/db/fieldconv.h"
#include "writers_test_support.h"

using namespace testgen;

namespace {

// The standard accounting rows plus the payments' seed, in a database of its own so that no
// other writer's rows reach these files.
QString basePagamentos() { return testsupport::prebuiltDb(QStringLiteral("contabil_pagamentos")); }

class PagamentosTest : public EscritoresTest {
protected:
    PagamentosTest() : EscritoresTest(basePagamentos()) {}
    void SetUp() override
    {
        EscritoresTest::SetUp();
        tela.tipos({QStringLiteral("PAGAMENTOMENSAL"), QStringLiteral("RETENCAOEMPENHO"),
                    QStringLiteral("ANULACAOPAGAMENTOMENSAL"), QStringLiteral("ADIANTAMENTO"),
                    QStringLiteral("RESTOSAPAGAR"), QStringLiteral("RESTOSAPAGARMOVIMENTACAO")});
    }
    QByteArray arquivo(const char *tipo) const
    {
        return conteudo(QString::fromLatin1(tipo).toLower() + QStringLiteral(".json"));
    }
};

const QString kExecucao = QString::fromUtf16(u"EXECUÇÃO ORÇAMENTÁRIA");

struct Caso {
    const char *tipo;
    void (*escritor)(TdmGerarBase &);
    const char *mes;
    const char *esperado; // expected file, or nullptr for "[]"
};

void PrintTo(const Caso &c, std::ostream *os) { *os << c.tipo << ' ' << c.mes << ' ' << (c.esperado ? c.esperado : "[]"); }

class ArquivoTest : public PagamentosTest, public ::testing::WithParamInterface<Caso> {};

} // namespace

// Each writer's file for the month, byte for byte; the decoy's rows, the unpaid commitment's
// payment and retention, the rows of 2024 and those that are not unpaid commitments never show.
// None of these writers has checks, so no finding is ever logged.
TEST_P(ArquivoTest, FileMatchesTheHandWrittenOne)
{
    const Caso &c = GetParam();
    roda(c.escritor, QString::fromLatin1(c.mes), kExecucao);
    const QByteArray feito = arquivo(c.tipo);
    EXPECT_EQ(feito, c.esperado ? esperado(QString::fromLatin1(c.esperado)) : QByteArray("[]\r\n"));
    for (const char *alheio : {"9999.99", "8888.88", "99999999000199", "ALHEIO", "00099", "00880", "7777.77", "77.77",
                               "444.44", "333.33", "00777", "00778", "00779", "20240"})
        EXPECT_FALSE(feito.contains(alheio)) << alheio;
    EXPECT_EQ(achados(), std::vector<AchadoLinha>{});
}

INSTANTIATE_TEST_SUITE_P(
    Pagamentos, ArquivoTest,
    ::testing::Values(
        Caso{"PAGAMENTOMENSAL", generator::PAGAMENTOMENSAL, "'03'", "pagamentomensal_03.json"},
        Caso{"PAGAMENTOMENSAL", generator::PAGAMENTOMENSAL, "'04'", "pagamentomensal_04.json"},
        Caso{"PAGAMENTOMENSAL", generator::PAGAMENTOMENSAL, "'05'", nullptr},
        Caso{"RETENCAOEMPENHO", generator::RETENCAOEMPENHO, "'03'", "retencaoempenho_03.json"},
        Caso{"RETENCAOEMPENHO", generator::RETENCAOEMPENHO, "'04'", "retencaoempenho_04.json"},
        Caso{"RETENCAOEMPENHO", generator::RETENCAOEMPENHO, "'02'", nullptr},
        Caso{"ANULACAOPAGAMENTOMENSAL", generator::ANULACAOPAGAMENTOMENSAL, "'04'", "anulacaopagamentomensal_04.json"},
        Caso{"ANULACAOPAGAMENTOMENSAL", generator::ANULACAOPAGAMENTOMENSAL, "'03'", nullptr},
        Caso{"ADIANTAMENTO", generator::ADIANTAMENTO, "'03'", "adiantamento_03.json"},
        Caso{"ADIANTAMENTO", generator::ADIANTAMENTO, "'04'", "adiantamento_04.json"},
        Caso{"ADIANTAMENTO", generator::ADIANTAMENTO, "'05'", nullptr},
        Caso{"RESTOSAPAGAR", generator::RESTOSAPAGAR, "'01'", "restosapagar.json"},
        Caso{"RESTOSAPAGAR", generator::RESTOSAPAGAR, "'03'", "restosapagar.json"},
        Caso{"RESTOSAPAGAR", generator::RESTOSAPAGAR, "'12'", "restosapagar.json"},
        Caso{"RESTOSAPAGARMOVIMENTACAO", generator::RESTOSAPAGARMOVIMENTACAO, "'03'", "restosapagarmovimentacao_03.json"},
        Caso{"RESTOSAPAGARMOVIMENTACAO", generator::RESTOSAPAGARMOVIMENTACAO, "'04'", "restosapagarmovimentacao_04.json"},
        Caso{"RESTOSAPAGARMOVIMENTACAO", generator::RESTOSAPAGARMOVIMENTACAO, "'05'", nullptr}),
    [](const auto &info) { return std::string(info.param.tipo) + "_" + std::string(info.param.mes).substr(1, 2); });

namespace {

struct CasoAlheio {
    const char *tipo;
    void (*escritor)(TdmGerarBase &);
    const char *mes;
    const char *marca; // a value of the decoy's row
};

void PrintTo(const CasoAlheio &c, std::ostream *os) { *os << c.tipo << ' ' << c.mes; }

class AlheioTest : public PagamentosTest, public ::testing::WithParamInterface<CasoAlheio> {};

} // namespace

// The decoy's rows are real rows of each writer's query: generated for entity 2 they show, so
// it is the entity filter that keeps them out of entity 1's files.
TEST_P(AlheioTest, DecoyRowsBelongToTheDecoyEntity)
{
    const CasoAlheio &c = GetParam();
    eng->EMPRESA = QStringLiteral("2");
    roda(c.escritor, QString::fromLatin1(c.mes), kExecucao);
    EXPECT_TRUE(arquivo(c.tipo).contains(c.marca)) << arquivo(c.tipo).constData();
}

INSTANTIATE_TEST_SUITE_P(
    Pagamentos, AlheioTest,
    ::testing::Values(CasoAlheio{"PAGAMENTOMENSAL", generator::PAGAMENTOMENSAL, "'03'", "\"vlPagamento\":\"9999.99\""},
                      CasoAlheio{"RETENCAOEMPENHO", generator::RETENCAOEMPENHO, "'03'", "\"vlRetencao\":\"99.99\""},
                      CasoAlheio{"ANULACAOPAGAMENTOMENSAL", generator::ANULACAOPAGAMENTOMENSAL, "'04'",
                                 "\"vlAnulacaoPagamento\":\"8888.88\""},
                      CasoAlheio{"ADIANTAMENTO", generator::ADIANTAMENTO, "'03'", "\"valor\":\"9999.99\""},
                      CasoAlheio{"RESTOSAPAGAR", generator::RESTOSAPAGAR, "'03'", "\"valorOriginalEmpenho\":\"8888.88\""},
                      CasoAlheio{"RESTOSAPAGARMOVIMENTACAO", generator::RESTOSAPAGARMOVIMENTACAO, "'03'",
                                 "\"numEmpenho\":\"00880\""}),
    [](const auto &info) { return std::string(info.param.tipo); });

namespace {

struct CasoNotas {
    const char *tipo;
    void (*escritor)(TdmGerarBase &);
    const char *mes;
    const char *esperado;
};

void PrintTo(const CasoNotas &c, std::ostream *os) { *os << c.tipo << ' ' << c.mes << ' ' << c.esperado; }

class NotasTest : public PagamentosTest, public ::testing::WithParamInterface<CasoNotas> {};

} // namespace

// The invoices only decide the document type: with a third and a fourth invoice on the
// liquidations that have two (and on the annulling parcel that has two), every payment,
// retention and annulment is still written once with its own amount.
TEST_P(NotasTest, MoreInvoicesNeverRepeatAnAmount)
{
    const CasoNotas &c = GetParam();
    alteraBase(QStringLiteral("INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, VALOR) VALUES (1601, 1, '102', 1.00);\n"
                              "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, VALOR) VALUES (1601, 1, '103', 1.00);\n"
                              "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, VALOR) VALUES (1605, 2, '502', 1.00);\n"
                              "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, VALOR) VALUES (1603, 1, '301', 1.00);\n"
                              "COMMIT;\n"));
    roda(c.escritor, QString::fromLatin1(c.mes), kExecucao);
    EXPECT_EQ(arquivo(c.tipo), esperado(QString::fromLatin1(c.esperado)));
}

INSTANTIATE_TEST_SUITE_P(
    Pagamentos, NotasTest,
    ::testing::Values(CasoNotas{"PAGAMENTOMENSAL", generator::PAGAMENTOMENSAL, "'03'", "pagamentomensal_03.json"},
                      CasoNotas{"PAGAMENTOMENSAL", generator::PAGAMENTOMENSAL, "'04'", "pagamentomensal_04.json"},
                      CasoNotas{"RETENCAOEMPENHO", generator::RETENCAOEMPENHO, "'03'", "retencaoempenho_03.json"},
                      CasoNotas{"RETENCAOEMPENHO", generator::RETENCAOEMPENHO, "'04'", "retencaoempenho_04.json"},
                      CasoNotas{"ANULACAOPAGAMENTOMENSAL", generator::ANULACAOPAGAMENTOMENSAL, "'04'",
                                "anulacaopagamentomensal_04.json"}),
    [](const auto &info) { return std::string(info.param.tipo) + "_" + std::string(info.param.mes).substr(1, 2); });

// The item of a split payment is read through DM's CdsAUXILIAR with one command text and the
// row's values bound: after March it holds that text and the last split row's values.
TEST_F(PagamentosTest, ItemQueryKeepsOneTextWithTheRowValuesBound)
{
    roda(generator::PAGAMENTOMENSAL, QStringLiteral("'03'"), kExecucao);
    auto &aux = DM->CdsAUXILIAR;
    EXPECT_EQ(aux.commandText(), generator::escritores::consultaItemPagamento());
    EXPECT_FALSE(aux.commandText().contains(u'\'' + QStringLiteral("00012")));
    const std::vector<std::pair<const char *, const char *>> valores{
        {"NEMPG", "00012"}, {"ORDPG", "123"}, {"CONTA", "16002"}, {"AGENCIA", "0987"}, {"BANCO", "104"}};
    for (const auto &[nome, valor] : valores)
        EXPECT_EQ(platform::db::valueAsString(aux.params().value(QString::fromLatin1(nome))), QString::fromLatin1(valor))
            << nome;
    ASSERT_FALSE(aux.eof());
    EXPECT_EQ(aux.fieldByName(QStringLiteral("ITEM")).asInteger(), 2);
}

// Account and branch codes with an apostrophe reach the item query as values: the split
// payment of May finds each account's own item.
TEST_F(PagamentosTest, ApostropheInAnAccountIsAValueNotSql)
{
    alteraBase(QStringLiteral(
        "INSERT INTO DESCON (CONTA, BANCO, AGENCIA) VALUES ('16''05', '033', '12''3');\n"
        "INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, NEMPG, ORDPG, CONTA, DTLAN, VALOR, ITEM, CHEQN) "
        "VALUES (20, 1, 1602, 2, '0013/2025', 160, '16''05', '2025-05-02', 10.00, 3, 'X');\n"
        "INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, NEMPG, ORDPG, CONTA, DTLAN, VALOR, ITEM, CHEQN) "
        "VALUES (21, 1, 1602, 2, '0013/2025', 160, '16003', '2025-05-02', 20.00, 4, 'Y');\n"
        "COMMIT;\n"));
    roda(generator::PAGAMENTOMENSAL, QStringLiteral("'05'"), kExecucao);
    const QByteArray feito = arquivo("PAGAMENTOMENSAL");
    EXPECT_TRUE(feito.contains("\"vlPagamento\":\"10.00\"")) << feito.constData();
    EXPECT_TRUE(feito.contains("\"numContaPag1\":\"16'05\"")) << feito.constData();
    EXPECT_TRUE(feito.contains("\"codEvento\":\"001603\"")) << feito.constData();
    EXPECT_TRUE(feito.contains("\"codEvento\":\"001604\"")) << feito.constData();
}
