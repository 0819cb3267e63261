// The accounting balance writers on the seed journal: entity 1 generated, entity 2 the decoy.
#include "writers2025/writers_contabeis.h"

#include "support/escritores_teste.h"

using namespace Qt::StringLiterals;

using namespace testgen;

namespace {

const QString kContabeis = u"CONTÁBEIS"_s;

struct CasoBalancete {
    const char *tipo;
    Escritor (*escritor)();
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
    const QString arquivo = QString::fromLatin1(c.tipo).toLower() + u".json"_s;
    const QByteArray feito = conteudo(arquivo);
    EXPECT_EQ(feito, c.esperado ? esperado(QString::fromLatin1(c.esperado)) : QByteArray("[]\r\n"));
    // amounts of the decoy entity and of March 2024 never show
    for (const char *alheio : {"777.77", "666.66", "555.55", "444.44", "888.88"})
        EXPECT_FALSE(feito.contains(alheio)) << alheio;
}

INSTANTIATE_TEST_SUITE_P(
    Contabeis, BalancetesTest,
    ::testing::Values(CasoBalancete{"MOVCONINICIAL", writers2025::MOVCONINICIAL, "'03'", "movconinicial_03.json"},
                      CasoBalancete{"MOVCONMENSAL", writers2025::MOVCONMENSAL, "'03'", "movconmensal_03.json"},
                      CasoBalancete{"MOVCONFINAL", writers2025::MOVCONFINAL, "'03'", "movconfinal_03.json"},
                      CasoBalancete{"MOVCONINICIAL", writers2025::MOVCONINICIAL, "'04'", nullptr},
                      CasoBalancete{"MOVCONMENSAL", writers2025::MOVCONMENSAL, "'04'", "movconmensal_04.json"},
                      CasoBalancete{"MOVCONFINAL", writers2025::MOVCONFINAL, "'04'", nullptr},
                      CasoBalancete{"MOVCONMENSAL", writers2025::MOVCONMENSAL, "'05'", nullptr}),
    [](const auto &info) { return std::string(info.param.tipo) + "_" + std::string(info.param.mes).substr(1, 2); });

TEST_F(EscritoresTest, EmptyUnitIsOneFindingPerGroupOfTheChosenEntityOnly)
{
    const QString remedio = u"VERIFIQUE A UNIDADE DO LANÇAMENTO CONTÁBIL (CONTA CONTÁBIL: 211110100) OU INFORME UMA "
                            "UNIDADE PADRÃO PARA A ENTIDADE QUE ESTÁ GERANDO O ARQUIVO."_s;
    const QString problema = u"CÓD. UNIDADE ORÇAMENTÁRIA VAZIO."_s;
    roda(writers2025::MOVCONINICIAL, u"'03'"_s, kContabeis);
    roda(writers2025::MOVCONMENSAL, u"'03'"_s, kContabeis);
    // the decoy's closing entry has an empty unit too; it is not reported
    roda(writers2025::MOVCONFINAL, u"'03'"_s, kContabeis);
    EXPECT_EQ(achados(), (std::vector<AchadoLinha>{{u"MOVCONMENSAL.JSON"_s, 1, problema, remedio}}));

    // without a default unit every group of the entity's entries without a unit is reported
    alteraBase(u"UPDATE TABEMPRESA SET CODLO_TCE = NULL WHERE EMPRESA = 1; COMMIT;"_s);
    roda(writers2025::MOVCONINICIAL, u"'03'"_s, kContabeis);
    const auto remedioDe = [](const char *conta) {
        return u"VERIFIQUE A UNIDADE DO LANÇAMENTO CONTÁBIL (CONTA CONTÁBIL: "_s + QString::fromLatin1(conta)
               + u") OU INFORME UMA UNIDADE PADRÃO PARA A ENTIDADE QUE ESTÁ GERANDO O ARQUIVO."_s;
    };
    EXPECT_EQ(achados(), (std::vector<AchadoLinha>{{u"MOVCONINICIAL.JSON"_s, 1, problema, remedioDe("111110100")},
                                                   {u"MOVCONINICIAL.JSON"_s, 2, problema, remedioDe("211110100")}}));
    EXPECT_TRUE(conteudo(u"movconinicial.json"_s).startsWith("[{\"codUnidadeOrcamentaria\":\"000000\""));
}

TEST_F(EscritoresTest, SeveralClientRecordsDoNotStopTheRun)
{
    // a second client record of another year: the first by entity and CNPJ gives the year
    // (the chart-of-accounts object refuses two records when the program opens; the run goes on)
    alteraBase(u"INSERT INTO CADCLI (CGC, CLNT1, MEXER, EMPRESA) "
               "VALUES ('04.312.402/0001-85', 'CAMARA', '2030', 2); COMMIT;"_s,
               false);
    roda(writers2025::MOVCONFINAL, u"'03'"_s, kContabeis);
    EXPECT_EQ(conteudo(u"movconfinal.json"_s), esperado(u"movconfinal_03.json"_s));
}

TEST_F(EscritoresTest, UnTickedBalanceTypeTouchesNoFile)
{
    tela.listas[ListaMarcavel::REM].at(1).marcado = false; // MOVCONMENSAL
    roda(writers2025::MOVCONMENSAL, u"'03'"_s, kContabeis);
    EXPECT_EQ(conteudo(u"movconmensal.json"_s), QByteArray("<ausente>"));
    EXPECT_TRUE(tela.memo.isEmpty());
}
