// The 2024 budget, revenue and chart-file writers on the 2024 exercise database (every
// ex2024/seed*.sql plus the budget and chart cases of this family): entity 20 generated, the
// council (entity 2) the decoy. Files byte for byte against hand-checked expected files,
// findings as tables, and the year rules of the edition over the exercises that differ.
#include "writers2024/writers_contabeis.h"
#include "writers2024/writers_orcamento.h"
#include "writers2024/writers_receita.h"

#include "support/escritores_teste.h"

using namespace Qt::StringLiterals;
using namespace testgen;

namespace {

class Escritores2024Test : public EscritoresTest {
protected:
    // the chart-of-accounts database with the 2018 correlation of revenue codes
    Escritores2024Test() : EscritoresTest(testsupport::prebuiltDb(u"contabil_2024_orcamento"_s))
    {
        const QString referencia = inst.base() + u"TABDEF/TCE_PCASP.FDB"_s;
        QFile::remove(referencia);
        testsupport::copyDatabase(testsupport::prebuiltDb(u"referencia_correlacao"_s), referencia);
    }
    void SetUp() override
    {
        EscritoresTest::SetUp();
        tela.tipos({u"CONTAS"_s});
    }
    // Runs the writer for entity 20 in the month ("'03'") of the exercise.
    void roda24(Escritor (*escritor)(), int ano, const char *mes)
    {
        eng->Mexer = QString::number(ano);
        eng->EMPRESA = u"20"_s;
        roda(escritor(), QString::fromLatin1(mes), u"ORÇAMENTO"_s);
    }
    static QByteArray esperado24(const QString &nome)
    {
        QFile f(testsupport::fixture(u"accounting/expected_2024/"_s + nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo esperado>");
    }
};

struct CasoArquivo {
    const char *tipo;
    Escritor (*escritor)();
    const char *mes;
    const char *esperado; // under expected_2024/, or nullptr for "[]"
};

class Arquivos2024Test : public Escritores2024Test, public ::testing::WithParamInterface<CasoArquivo> {};

} // namespace

// Each writer's file of 2024, January and another month; the council's rows never show.
TEST_P(Arquivos2024Test, FileMatchesTheHandCheckedOne)
{
    const CasoArquivo &c = GetParam();
    roda24(c.escritor, 2024, c.mes);
    const QByteArray feito = conteudo(QString::fromLatin1(c.tipo).toLower() + u".json"_s);
    EXPECT_EQ(feito, c.esperado ? esperado24(QString::fromLatin1(c.esperado)) : QByteArray("[]\r\n"));
    for (const char *alheio : {"010101", "3333.33", "999.99", "4444.44", "900000.00"})
        EXPECT_FALSE(feito.contains(alheio)) << alheio;
}

INSTANTIATE_TEST_SUITE_P(
    Ano2024, Arquivos2024Test,
    ::testing::Values(
        CasoArquivo{"DOTACAO", writers2024::DOTACAO, "'01'", "dotacao_01.json"},
        CasoArquivo{"DOTACAO", writers2024::DOTACAO, "'03'", nullptr},
        CasoArquivo{"MOVDOTMENSAL", writers2024::MOVDOTMENSAL, "'01'", "entidade20_01/movdotmensal.json"},
        CasoArquivo{"MOVDOTMENSAL", writers2024::MOVDOTMENSAL, "'03'", "movdotmensal_03.json"},
        CasoArquivo{"MOVDOTMENSAL", writers2024::MOVDOTMENSAL, "'05'", "movdotmensal_05.json"},
        CasoArquivo{"PREVISAORECEITA", writers2024::PREVISAORECEITA, "'01'", "entidade20_01/previsaoreceita.json"},
        CasoArquivo{"PREVISAORECEITA", writers2024::PREVISAORECEITA, "'03'", nullptr},
        CasoArquivo{"RECEITALANCADA", writers2024::RECEITALANCADA, "'01'", "entidade20_01/receitalancada.json"},
        CasoArquivo{"RECEITALANCADA", writers2024::RECEITALANCADA, "'03'", nullptr}),
    [](const auto &info) { return std::string(info.param.tipo) + "_" + std::string(info.param.mes).substr(1, 2); });

// The findings of the budget writers in 2024: the allocation without source of funds in
// January (DOTACAO, one), its change of March (MOVDOTMENSAL, two, in the stated order).
TEST_F(Escritores2024Test, AllocationWithoutSourceOfFundsIsReportedOnItsRow)
{
    const QString duveduv = u"MÓDULO DUVEDUV - MANUTENÇÃO DAS FICHAS DE DESPESA/RECEITA"_s;
    roda24(writers2024::DOTACAO, 2024, "'01'");
    EXPECT_EQ(achados(), (std::vector<AchadoLinha>{
                             {u"DOTACAO.JSON"_s, 2, u"A FONTE DE RECURSO NÃO PODE SER VAZIO"_s, duveduv},
                         }));
    eng->reiniciaLog();
    roda24(writers2024::MOVDOTMENSAL, 2024, "'03'");
    EXPECT_EQ(achados(),
              (std::vector<AchadoLinha>{
                  {u"MOVDOTMENSAL.JSON"_s, 1, u"NÚMERO DA FONTE DE RECURSO NÃO PODE SER VAZIO"_s, u"MÓDULO RARAZ"_s},
                  {u"MOVDOTMENSAL.JSON"_s, 1, u"A FONTE DE RECURSO NÃO PODE SER VAZIO"_s, duveduv},
              }));
}

// After its query MOVDOTMENSAL leaves the memo with that query's text alone; the other
// writers add their query under a header, as every writer does.
TEST_F(Escritores2024Test, AllocationChangesShowTheirQueryAloneInTheMemo)
{
    roda24(writers2024::DOTACAO, 2024, "'01'");
    ASSERT_FALSE(tela.memo.isEmpty());
    EXPECT_EQ(tela.memo.first(), u"--********** DOTACAO.JSON **********"_s);
    roda24(writers2024::MOVDOTMENSAL, 2024, "'01'");
    EXPECT_EQ(tela.memo, QStringList{writers2024::MOVDOTMENSAL().consulta({20, 1, 2024}).sql});
}

namespace {

// One writer in one month of one exercise: its whole file (nullptr: not compared) or pieces
// it must hold, and its findings (row, revenue code).
struct CasoExercicio {
    const char *nome;
    Escritor (*escritor)();
    int ano;
    const char *mes;
    const char *arquivo;
    std::vector<const char *> trechos;
    std::vector<std::pair<int, const char *>> semCodigoTce;
    int semFonte = 0; // row of the allocation without source of funds (DOTACAO); 0: none
};

class RegrasDoExercicioTest : public Escritores2024Test, public ::testing::WithParamInterface<CasoExercicio> {};

QByteArray linhas(const char *json) { return json ? QByteArray(json) + "\r\n" : QByteArray(); }

} // namespace

// The year rules: up to 2018 a revenue in use without court code (one of blanks, one of the
// council's: the check looks at every entity) leaves the file empty, with one finding per
// code; the forecast's check lists January only. 2019 to 2021: a deduction's code found in
// the 2018 correlation becomes the earlier code (the lowest of two), one not found stays.
// From 2022 the marker '9' is dropped; the use code of the source of funds is "0" before
// 2023 ("000" in DOTACAO) and "710" from 2023.
TEST_P(RegrasDoExercicioTest, FileAndFindingsOfTheExercise)
{
    const CasoExercicio &c = GetParam();
    roda24(c.escritor, c.ano, c.mes);
    const QString tipo = c.escritor().tipo;
    const QByteArray feito = conteudo(tipo.toLower() + u".json"_s);
    if (c.arquivo) {
        EXPECT_EQ(feito, linhas(*c.arquivo ? c.arquivo : nullptr));
    }
    for (const char *t : c.trechos)
        EXPECT_TRUE(feito.contains(t)) << t << "\n" << feito.toStdString();
    std::vector<AchadoLinha> esperados;
    for (const auto &[linha, codre] : c.semCodigoTce)
        esperados.emplace_back(tipo + u".JSON"_s, linha,
                               u"CÓDIGO DE RECEITA TCE NÃO PODE SER VAZIO. (RECEITA VOVERER N° "_s
                                   + QString::fromLatin1(codre) + u')',
                               u"MÓDULO RIVAR AM - CONFIGURAÇÕES - RELACIONAR RECEITAS"_s);
    if (c.semFonte)
        esperados.emplace_back(tipo + u".JSON"_s, c.semFonte, u"A FONTE DE RECURSO NÃO PODE SER VAZIO"_s,
                               u"MÓDULO DUVEDUV - MANUTENÇÃO DAS FICHAS DE DESPESA/RECEITA"_s);
    EXPECT_EQ(achados(), esperados);
}

INSTANTIATE_TEST_SUITE_P(
    Exercicios, RegrasDoExercicioTest,
    ::testing::Values(
        CasoExercicio{"Previsao2017Janeiro",
                      writers2024::PREVISAORECEITA,
                      2017,
                      "'01'",
                      "",
                      {},
                      {{1, "1.1.1.3.03.1.1"}, {2, "1.3.2.1.00.1.1"}}},
        CasoExercicio{"Previsao2017Marco", writers2024::PREVISAORECEITA, 2017, "'03'", "[]", {}, {}},
        CasoExercicio{"Lancada2017Marco",
                      writers2024::RECEITALANCADA,
                      2017,
                      "'03'",
                      "",
                      {},
                      {{1, "1.1.1.3.03.1.1"}, {2, "1.3.2.1.00.1.1"}}},
        CasoExercicio{
            "Lancada2017Abril",
            writers2024::RECEITALANCADA,
            2017,
            "'04'",
            R"([{"codUnidadeOrcamentaria":"050101","codTipoLancamentoReceita":"00001","codItemReceita":"000000017115111","vlLancado":"30.00","competencia":"201704"}])",
            {},
            {}},
        CasoExercicio{
            "Previsao2020",
            writers2024::PREVISAORECEITA,
            2020,
            "'01'",
            R"([{"codUnidadeOrcamentaria":"050101","codItemReceita":"13210011","vlItemReceita":"1200.00","exercicio":"2020","codFonteRecurso":"0015000000"},)"
            R"({"codUnidadeOrcamentaria":"050101","codItemReceita":"17115111","vlItemReceita":"250000.00","exercicio":"2020","codFonteRecurso":"0015400000"},)"
            R"({"codUnidadeOrcamentaria":"050101","codItemReceita":"913210011","vlItemReceita":"240.00","exercicio":"2020","codFonteRecurso":"0015000000"},)"
            R"({"codUnidadeOrcamentaria":"050101","codItemReceita":"917213401","vlItemReceita":"50000.00","exercicio":"2020","codFonteRecurso":"0015400000"}])",
            {},
            {}},
        CasoExercicio{
            "Lancada2020",
            writers2024::RECEITALANCADA,
            2020,
            "'01'",
            R"([{"codUnidadeOrcamentaria":"050101","codTipoLancamentoReceita":"00002","codItemReceita":"000000917213401","vlLancado":"400.00","competencia":"202001"}])",
            {},
            {}},
        CasoExercicio{
            "Previsao2022",
            writers2024::PREVISAORECEITA,
            2022,
            "'01'",
            R"([{"codUnidadeOrcamentaria":"050101","codItemReceita":"13210011","vlItemReceita":"1200.00","exercicio":"2022","codFonteRecurso":"0015000000"},)"
            R"({"codUnidadeOrcamentaria":"050101","codItemReceita":"17115111","vlItemReceita":"250000.00","exercicio":"2022","codFonteRecurso":"0015400000"},)"
            R"({"codUnidadeOrcamentaria":"050101","codItemReceita":"13210011","vlItemReceita":"240.00","exercicio":"2022","codFonteRecurso":"0015000000"},)"
            R"({"codUnidadeOrcamentaria":"050101","codItemReceita":"17115111","vlItemReceita":"50000.00","exercicio":"2022","codFonteRecurso":"0015400000"}])",
            {},
            {}},
        CasoExercicio{
            "Lancada2022",
            writers2024::RECEITALANCADA,
            2022,
            "'01'",
            R"([{"codUnidadeOrcamentaria":"050101","codTipoLancamentoReceita":"00002","codItemReceita":"000000017115111","vlLancado":"500.00","competencia":"202201"}])",
            {},
            {}},
        CasoExercicio{"Dotacao2022",
                      writers2024::DOTACAO,
                      2022,
                      "'01'",
                      nullptr,
                      {R"("codFonteRecurso":"0015500000","numProjetoAtividade":"0002020","tpFonteRecursoUtilizada":"000",)",
                       R"("codFonteRecurso":"0015000000","numProjetoAtividade":"0002020","tpFonteRecursoUtilizada":"000",)"},
                      {},
                      2},
        CasoExercicio{"Movdotmensal2022",
                      writers2024::MOVDOTMENSAL,
                      2022,
                      "'05'",
                      nullptr,
                      {R"("numFundamento":"72022",)", R"("tpFonteRecursoUtilizada":"0","dtAlteracao":"20220510",)"},
                      {}},
        CasoExercicio{"Dotacao2023",
                      writers2024::DOTACAO,
                      2023,
                      "'01'",
                      nullptr,
                      {R"("codFonteRecurso":"0015500000","numProjetoAtividade":"0002020","tpFonteRecursoUtilizada":"710",)"},
                      {},
                      2}),
    [](const auto &info) { return std::string(info.param.nome); });

// The chart file of 2015: text lines (Windows-1252, CR LF) of every entity's chart, with the
// skip rule, levels, superior accounts, banks and natures of the edge cases.
TEST_F(Escritores2024Test, ChartFileOf2015MatchesTheHandCheckedOne)
{
    roda24(writers2024::CONTAS, 2015, "'01'");
    EXPECT_EQ(conteudo(u"contas.json"_s), esperado24(u"contas_2015.json"_s));
    EXPECT_TRUE(achados().empty());
}

// A chart without rows leaves the file empty (no bytes), never "[]".
TEST_F(Escritores2024Test, EmptyChartLeavesTheChartFileEmpty)
{
    alteraBase(u"DELETE FROM DESCON;\nDELETE FROM CONPLA_TCE;\nCOMMIT;"_s);
    roda24(writers2024::CONTAS, 2015, "'01'");
    EXPECT_EQ(conteudo(u"contas.json"_s), QByteArray());
}
