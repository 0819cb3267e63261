// The payment, retention, annulment, advance and unpaid-commitment writers on the seed rows of
// seed_pagamentos.sql: entity 1 generated, entity 2 the decoy.
#include "writers2025/writers_pagamento.h"

#include "app/BaseDados.h"
#include "platform/db/connection.h"
#include "support/escritores_teste.h"

using namespace Qt::StringLiterals;

using namespace testgen;

namespace {

// The standard accounting rows plus the payments' seed, in a database of its own so that no
// other writer's rows reach these files.
QString basePagamentos() { return testsupport::prebuiltDb(u"contabil_pagamentos"_s); }

class PagamentosTest : public EscritoresTest {
protected:
    PagamentosTest() : EscritoresTest(basePagamentos()) {}
    void SetUp() override
    {
        EscritoresTest::SetUp();
        tela.tipos({u"PAGAMENTOMENSAL"_s, u"RETENCAOEMPENHO"_s, u"ANULACAOPAGAMENTOMENSAL"_s, u"ADIANTAMENTO"_s,
                    u"RESTOSAPAGAR"_s, u"RESTOSAPAGARMOVIMENTACAO"_s});
    }
    QByteArray arquivo(const char *tipo) const { return conteudo(QString::fromLatin1(tipo).toLower() + u".json"_s); }
};

const QString kExecucao = QString::fromUtf16(u"EXECUÇÃO ORÇAMENTÁRIA");

struct Caso {
    const char *tipo;
    Escritor (*escritor)();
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
        Caso{"PAGAMENTOMENSAL", writers2025::PAGAMENTOMENSAL, "'03'", "pagamentomensal_03.json"},
        Caso{"PAGAMENTOMENSAL", writers2025::PAGAMENTOMENSAL, "'04'", "pagamentomensal_04.json"},
        Caso{"PAGAMENTOMENSAL", writers2025::PAGAMENTOMENSAL, "'05'", nullptr},
        Caso{"RETENCAOEMPENHO", writers2025::RETENCAOEMPENHO, "'03'", "retencaoempenho_03.json"},
        Caso{"RETENCAOEMPENHO", writers2025::RETENCAOEMPENHO, "'04'", "retencaoempenho_04.json"},
        Caso{"RETENCAOEMPENHO", writers2025::RETENCAOEMPENHO, "'02'", nullptr},
        Caso{"ANULACAOPAGAMENTOMENSAL", writers2025::ANULACAOPAGAMENTOMENSAL, "'04'", "anulacaopagamentomensal_04.json"},
        Caso{"ANULACAOPAGAMENTOMENSAL", writers2025::ANULACAOPAGAMENTOMENSAL, "'03'", nullptr},
        Caso{"ADIANTAMENTO", writers2025::ADIANTAMENTO, "'03'", "adiantamento_03.json"},
        Caso{"ADIANTAMENTO", writers2025::ADIANTAMENTO, "'04'", "adiantamento_04.json"},
        Caso{"ADIANTAMENTO", writers2025::ADIANTAMENTO, "'05'", nullptr},
        Caso{"RESTOSAPAGAR", writers2025::RESTOSAPAGAR, "'01'", "restosapagar.json"},
        Caso{"RESTOSAPAGAR", writers2025::RESTOSAPAGAR, "'03'", "restosapagar.json"},
        Caso{"RESTOSAPAGAR", writers2025::RESTOSAPAGAR, "'12'", "restosapagar.json"},
        Caso{"RESTOSAPAGARMOVIMENTACAO", writers2025::RESTOSAPAGARMOVIMENTACAO, "'03'", "restosapagarmovimentacao_03.json"},
        Caso{"RESTOSAPAGARMOVIMENTACAO", writers2025::RESTOSAPAGARMOVIMENTACAO, "'04'", "restosapagarmovimentacao_04.json"},
        Caso{"RESTOSAPAGARMOVIMENTACAO", writers2025::RESTOSAPAGARMOVIMENTACAO, "'05'", nullptr}),
    [](const auto &info) { return std::string(info.param.tipo) + "_" + std::string(info.param.mes).substr(1, 2); });

namespace {

struct CasoAlheio {
    const char *tipo;
    Escritor (*escritor)();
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
    eng->EMPRESA = u"2"_s;
    roda(c.escritor, QString::fromLatin1(c.mes), kExecucao);
    EXPECT_TRUE(arquivo(c.tipo).contains(c.marca)) << arquivo(c.tipo).constData();
}

INSTANTIATE_TEST_SUITE_P(
    Pagamentos, AlheioTest,
    ::testing::Values(CasoAlheio{"PAGAMENTOMENSAL", writers2025::PAGAMENTOMENSAL, "'03'", "\"vlPagamento\":\"9999.99\""},
                      CasoAlheio{"RETENCAOEMPENHO", writers2025::RETENCAOEMPENHO, "'03'", "\"vlRetencao\":\"99.99\""},
                      CasoAlheio{"ANULACAOPAGAMENTOMENSAL", writers2025::ANULACAOPAGAMENTOMENSAL, "'04'",
                                 "\"vlAnulacaoPagamento\":\"8888.88\""},
                      CasoAlheio{"ADIANTAMENTO", writers2025::ADIANTAMENTO, "'03'", "\"valor\":\"9999.99\""},
                      CasoAlheio{"RESTOSAPAGAR", writers2025::RESTOSAPAGAR, "'03'", "\"valorOriginalEmpenho\":\"8888.88\""},
                      CasoAlheio{"RESTOSAPAGARMOVIMENTACAO", writers2025::RESTOSAPAGARMOVIMENTACAO, "'03'",
                                 "\"numEmpenho\":\"00880\""}),
    [](const auto &info) { return std::string(info.param.tipo); });

namespace {

struct CasoNotas {
    const char *tipo;
    Escritor (*escritor)();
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
    alteraBase(u"INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, VALOR) VALUES (1601, 1, '102', 1.00);\n"
               "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, VALOR) VALUES (1601, 1, '103', 1.00);\n"
               "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, VALOR) VALUES (1605, 2, '502', 1.00);\n"
               "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, VALOR) VALUES (1603, 1, '301', 1.00);\n"
               "COMMIT;\n"_s);
    roda(c.escritor, QString::fromLatin1(c.mes), kExecucao);
    EXPECT_EQ(arquivo(c.tipo), esperado(QString::fromLatin1(c.esperado)));
}

INSTANTIATE_TEST_SUITE_P(
    Pagamentos, NotasTest,
    ::testing::Values(CasoNotas{"PAGAMENTOMENSAL", writers2025::PAGAMENTOMENSAL, "'03'", "pagamentomensal_03.json"},
                      CasoNotas{"PAGAMENTOMENSAL", writers2025::PAGAMENTOMENSAL, "'04'", "pagamentomensal_04.json"},
                      CasoNotas{"RETENCAOEMPENHO", writers2025::RETENCAOEMPENHO, "'03'", "retencaoempenho_03.json"},
                      CasoNotas{"RETENCAOEMPENHO", writers2025::RETENCAOEMPENHO, "'04'", "retencaoempenho_04.json"},
                      CasoNotas{"ANULACAOPAGAMENTOMENSAL", writers2025::ANULACAOPAGAMENTOMENSAL, "'04'",
                                "anulacaopagamentomensal_04.json"}),
    [](const auto &info) { return std::string(info.param.tipo) + "_" + std::string(info.param.mes).substr(1, 2); });

// The item of a split payment comes with its row: the writer runs one statement however many
// split payments the month has (March has one, order 123 over two accounts, items 1 and 2), and
// leaves DM's auxiliary dataset alone.
TEST_F(PagamentosTest, SplitPaymentItemsComeInTheWritersOneStatement)
{
    QStringList selects;
    platform::db::setSelectObserver([&selects](const QString &sql, const platform::db::Params &) { selects << sql; });
    roda(writers2025::PAGAMENTOMENSAL, u"'03'"_s, kExecucao);
    platform::db::setSelectObserver(nullptr);
    ASSERT_EQ(selects.size(), 1) << selects.join(u"\n"_s).toStdString();
    EXPECT_TRUE(selects.front().contains(u"ITEM_EVENTO"_s));
    EXPECT_FALSE(DM->CdsAUXILIAR.active());
    const QByteArray feito = arquivo("PAGAMENTOMENSAL");
    EXPECT_TRUE(feito.contains("\"codEvento\":\"001231\"")) << feito.constData();
    EXPECT_TRUE(feito.contains("\"codEvento\":\"001232\"")) << feito.constData();
}

// Account and branch codes with an apostrophe reach the item query as values: the split
// payment of May finds each account's own item.
TEST_F(PagamentosTest, ApostropheInAnAccountIsAValueNotSql)
{
    alteraBase(u"INSERT INTO DESCON (CONTA, BANCO, AGENCIA) VALUES ('16''05', '033', '12''3');\n"
               "INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, NEMPG, ORDPG, CONTA, DTLAN, VALOR, ITEM, CHEQN) "
               "VALUES (20, 1, 1602, 2, '0013/2025', 160, '16''05', '2025-05-02', 10.00, 3, 'X');\n"
               "INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, NEMPG, ORDPG, CONTA, DTLAN, VALOR, ITEM, CHEQN) "
               "VALUES (21, 1, 1602, 2, '0013/2025', 160, '16003', '2025-05-02', 20.00, 4, 'Y');\n"
               "COMMIT;\n"_s);
    roda(writers2025::PAGAMENTOMENSAL, u"'05'"_s, kExecucao);
    const QByteArray feito = arquivo("PAGAMENTOMENSAL");
    EXPECT_TRUE(feito.contains("\"vlPagamento\":\"10.00\"")) << feito.constData();
    EXPECT_TRUE(feito.contains("\"numContaPag1\":\"16'05\"")) << feito.constData();
    EXPECT_TRUE(feito.contains("\"codEvento\":\"001603\"")) << feito.constData();
    EXPECT_TRUE(feito.contains("\"codEvento\":\"001604\"")) << feito.constData();
}
