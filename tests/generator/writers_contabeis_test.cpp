// The accounting balance writers on the seed journal: entity 1 generated, entity 2 the decoy.
#include "generator/writers_contabeis.h"

#include "writers_test_support.h"

using namespace testgen;

namespace {

const QString kContabeis = S(u"CONTÁBEIS");

struct CasoBalancete {
    const char *tipo;
    void (*escritor)(TdmGerarBase &);
    const char *mes;
    const char *esperado; // expected file, or nullptr for "[]"
};

void PrintTo(const CasoBalancete &c, std::ostream *os)
{
    *os << c.tipo << ' ' << c.mes << ' ' << (c.esperado ? c.esperado : "[]");
}

class BalancetesTest : public EscritoresTest, public ::testing::WithParamInterface<CasoBalancete> {};

} // namespace

TEST_P(BalancetesTest, FileMatchesTheHandWrittenOne)
{
    const CasoBalancete &c = GetParam();
    roda(c.escritor, QString::fromLatin1(c.mes), kContabeis);
    const QString arquivo = QString::fromLatin1(c.tipo).toLower() + QStringLiteral(".json");
    const QByteArray feito = conteudo(arquivo);
    EXPECT_EQ(feito, c.esperado ? esperado(QString::fromLatin1(c.esperado)) : QByteArray("[]\r\n"));
    // amounts of the decoy entity and of March 2024 never show
    for (const char *alheio : {"777.77", "666.66", "555.55", "444.44", "888.88"})
        EXPECT_FALSE(feito.contains(alheio)) << alheio;
}

INSTANTIATE_TEST_SUITE_P(
    Contabeis, BalancetesTest,
    ::testing::Values(CasoBalancete{"MOVCONINICIAL", generator::MOVCONINICIAL, "'03'", "movconinicial_03.json"},
                      CasoBalancete{"MOVCONMENSAL", generator::MOVCONMENSAL, "'03'", "movconmensal_03.json"},
                      CasoBalancete{"MOVCONFINAL", generator::MOVCONFINAL, "'03'", "movconfinal_03.json"},
                      CasoBalancete{"MOVCONINICIAL", generator::MOVCONINICIAL, "'04'", nullptr},
                      CasoBalancete{"MOVCONMENSAL", generator::MOVCONMENSAL, "'04'", "movconmensal_04.json"},
                      CasoBalancete{"MOVCONFINAL", generator::MOVCONFINAL, "'04'", nullptr},
                      CasoBalancete{"MOVCONMENSAL", generator::MOVCONMENSAL, "'05'", nullptr}),
    [](const auto &info) { return std::string(info.param.tipo) + "_" + std::string(info.param.mes).substr(1, 2); });

TEST_F(EscritoresTest, EmptyUnitIsOneFindingPerGroupOfTheChosenEntityOnly)
{
    const QString remedio = S(u"VERIFIQUE A UNIDADE DO LANÇAMENTO CONTÁBIL (CONTA CONTÁBIL: 211110100) OU INFORME UMA "
                              u"UNIDADE PADRÃO PARA A ENTIDADE QUE ESTÁ GERANDO O ARQUIVO.");
    const QString problema = S(u"CÓD. UNIDADE ORÇAMENTÁRIA VAZIO.");
    roda(generator::MOVCONINICIAL, QStringLiteral("'03'"), kContabeis);
    roda(generator::MOVCONMENSAL, QStringLiteral("'03'"), kContabeis);
    // the decoy's closing entry has an empty unit too; it is not reported
    roda(generator::MOVCONFINAL, QStringLiteral("'03'"), kContabeis);
    EXPECT_EQ(achados(), (std::vector<AchadoLinha>{{QStringLiteral("MOVCONMENSAL.JSON"), 1, problema, remedio}}));

    // without a default unit every group of the entity's entries without a unit is reported
    alteraBase(QStringLiteral("UPDATE TABEMPRESA SET CODLO_TCE = NULL WHERE EMPRESA = 1; COMMIT;"));
    roda(generator::MOVCONINICIAL, QStringLiteral("'03'"), kContabeis);
    const auto remedioDe = [](const char *conta) {
        return S(u"VERIFIQUE A UNIDADE DO LANÇAMENTO CONTÁBIL (CONTA CONTÁBIL: ") + QString::fromLatin1(conta)
               + S(u") OU INFORME UMA UNIDADE PADRÃO PARA A ENTIDADE QUE ESTÁ GERANDO O ARQUIVO.");
    };
    EXPECT_EQ(achados(),
              (std::vector<AchadoLinha>{{QStringLiteral("MOVCONINICIAL.JSON"), 1, problema, remedioDe("111110100")},
                                        {QStringLiteral("MOVCONINICIAL.JSON"), 2, problema, remedioDe("211110100")}}));
    EXPECT_TRUE(conteudo(QStringLiteral("movconinicial.json")).startsWith("[{\"codUnidadeOrcamentaria\":\"000000\""));
}

TEST_F(EscritoresTest, SeveralClientRecordsDoNotStopTheRun)
{
    // a second client record of another year: the first by entity and CNPJ gives the year
    // (the chart-of-accounts object refuses two records when the program opens; the run goes on)
    alteraBase(QStringLiteral("INSERT INTO CADCLI (CGC, CLNT1, MEXER, EMPRESA) "
                              "VALUES ('04.312.402/0001-85', 'CAMARA', '2030', 2); COMMIT;"),
               false);
    roda(generator::MOVCONFINAL, QStringLiteral("'03'"), kContabeis);
    EXPECT_EQ(conteudo(QStringLiteral("movconfinal.json")), esperado(QStringLiteral("movconfinal_03.json")));
}

TEST_F(EscritoresTest, UnTickedBalanceTypeTouchesNoFile)
{
    tela.listas[ListaMarcavel::REM].at(1).marcado = false; // MOVCONMENSAL
    roda(generator::MOVCONMENSAL, QStringLiteral("'03'"), kContabeis);
    EXPECT_EQ(conteudo(QStringLiteral("movconmensal.json")), QByteArray("<ausente>"));
    EXPECT_TRUE(tela.memo.isEmpty());
}
