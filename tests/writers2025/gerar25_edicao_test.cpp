// The whole 2025 edition end to end through the test driver: the program (with its own
// editions) runs on a program folder whose accounting database is built as the demo's is
// (every schema and every seed file of tests/fixtures/accounting): entity 1 in March 2025,
// then January and April, and entity 15 in March (the demo month itself, with its findings and
// their corrections, is tests/main/mes_demo_test.cpp's). The driver picks entity, month and
// folder, ticks every group and type and clicks "&Gerar Arquivos"; the test reads the files,
// the saved log and the journal lock afterwards.
#include "support/gerar_driver_cliente.h"
#include "app/encerra_programa.h"
#include "support/instalacao_teste.h"
#include "generator/log_erros.h"
#include "platform/db/clientdataset.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"
#include "writers2025/uDm_Gerar25.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <map>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The accounting database of the demo: every schema file, then every seed file, in name order.
QString contabilDemo() { return testsupport::prebuiltDb(u"demo_contabil"_s); }

using testdriver::Execucao;
using testdriver::le;
using testdriver::listados;
using testdriver::mensagens;

Execucao driver(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    return testdriver::roda(args, env);
}

// Every file of a whole 2025 run, in run order, as the plan has them.
QStringList arquivosDaEdicao() { return testdriver::arquivosDoPlano(TdmGerar25::Plano(), u".json"_s, 2025); }

// file, row, problem, remedy
using Achado = std::tuple<QString, int, QString, QString>;

class EdicaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setEncerraPrograma([](int) {});
        QFile::copy(testsupport::fixture(u"tabdef/AM_RECEITAS_2015.xml"_s), inst.base() + u"TABDEF/AM_RECEITAS_2015.xml"_s);
    }
    void TearDown() override { setEncerraPrograma(nullptr); }

    QString programa() const { return QDir(inst.base() + u".."_s).absolutePath() + u'/'; }

    Execucao gera(const char *mes) const
    {
        return driver({programa(), u"1"_s, QString::fromLatin1(mes), saida.path() + u'/'});
    }

    std::vector<Achado> achadosSalvos() const
    {
        platform::db::ClientDataSet log(u"log"_s);
        generator::carregaLog(log, programa() + u"LOG_ERROS.XML"_s);
        std::vector<Achado> r;
        for (log.first(); !log.eof(); log.next()) {
            const auto campo = [&](const char *n) { return log.fieldByName(QString::fromLatin1(n)).asString().trimmed(); };
            r.emplace_back(campo("ARQUIVO"), int(log.fieldByName(u"REGISTRO"_s).asInteger()), campo("DESCRICAO"),
                           campo("RESOLVER"));
        }
        return r;
    }

    testapp::Instalacao inst{true, contabilDemo()};
    testsupport::TempDir saida;
};

} // namespace

// March 2025 on the demo's data: the run reaches its end with the findings the data provokes
// on purpose, writes every file of the edition in plan order and no other, the files whose
// rows no other seed touches match their hand-written ones, and the journal stays unlocked.
TEST_F(EdicaoTest, MarchWritesEveryFileOfTheEdition)
{
    const Execucao e = gera("03");
    ASSERT_EQ(e.codigo, 0) << e.linhas.join(u'\n').toStdString();
    EXPECT_EQ(mensagens(e), QStringList{u"mensagem: Existem Arquivos Gerados com Erro!"_s});

    // the list of the window, in run order, each with its size on disk
    for (const QString &l : e.linhas.filter(QRegularExpression(u"^arquivo: "_s))) {
        const QStringList partes = l.mid(9).split(u' ');
        ASSERT_EQ(partes.size(), 2) << l.toStdString();
        EXPECT_EQ(partes.at(1).toLongLong(), QFileInfo(saida.file(partes.at(0))).size()) << l.toStdString();
    }
    EXPECT_EQ(listados(e), arquivosDaEdicao());
    QStringList ordenados = arquivosDaEdicao();
    ordenados.sort();
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files, QDir::Name), ordenados);
    // the set the plan gives, against the demo month's hand-checked folder
    EXPECT_EQ(ordenados, testdriver::arquivosEsperados(u"accounting/expected_2025/entidade20_01"_s));

    // byte for byte: the hand-checked files of every writer with rows this month; "[]" for the
    // January-only plan files and the files without rows this month; the schedule holds
    // nothing at all
    const std::map<QString, const char *> esperados = {
        {u"dotacao.json"_s, "dotacao_03.json"},
        {u"movdotmensal.json"_s, "movdotmensal_03.json"},
        {u"movconinicial.json"_s, "movconinicial_03.json"},
        {u"movconmensal.json"_s, "movconmensal_03.json"},
        {u"movconfinal.json"_s, "movconfinal_03.json"},
        {u"pagamentomensal.json"_s, "pagamentomensal_03.json"},
        {u"retencaoempenho.json"_s, "retencaoempenho_03.json"},
        {u"receitalancada.json"_s, "receitalancada_03.json"},
        {u"adiantamento.json"_s, "adiantamento_03.json"},
        {u"restosapagar.json"_s, "restosapagar.json"},
        {u"restosapagarmovimentacao.json"_s, "restosapagarmovimentacao_03.json"},
        {u"contrato.json"_s, "contrato_03.json"},
        {u"responsavelcontrato.json"_s, "responsavelcontrato.json"},
        {u"itemadesaoata.json"_s, "itemadesaoata_03.json"},
        {u"adesaoatalicitacao.json"_s, "adesaoatalicitacao_03.json"},
        {u"licitacao.json"_s, "licitacao_03.json"},
        {u"itemlicitacao.json"_s, "itemlicitacao_03.json"},
        {u"licitacaohistorico.json"_s, "licitacaohistorico_03.json"},
        {u"cotacao.json"_s, "cotacao_03.json"},
        {u"licitacaodispensa.json"_s, "licitacaodispensa_03.json"},
        {u"itemlicitacaodispensa.json"_s, "itemlicitacaodispensa_03.json"},
        {u"certidaolicitacao.json"_s, "certidaolicitacao_03.json"},
        {u"certidaodispensa.json"_s, "certidaodispensa_03.json"},
        {u"participantelicitacao.json"_s, "participantelicitacao_03.json"},
        {u"contratoempenho.json"_s, "contratoempenho_03.json"},
        {u"publicacao.json"_s, "publicacao_03.json"},
        {u"adesaoataempenho.json"_s, "adesaoataempenho_03.json"},
        {u"licitacaoempenho.json"_s, "licitacaoempenho_03.json"},
        {u"transferenciavoluntaria.json"_s, "transferenciavoluntaria_03.json"},
        {u"convenentetv.json"_s, "convenentetv_03.json"},
        {u"certidaotv.json"_s, "certidaotv_03.json"},
        {u"transferenciavoluntariaempenho.json"_s, "transferenciavoluntariaempenho_03.json"},
        {u"obra.json"_s, "obra_03.json"},
        {u"obramedicao.json"_s, "obramedicao_03.json"},
        {u"obralocalizacao.json"_s, "obralocalizacao_03.json"},
        {u"unidade.json"_s, "unidade.json"},
        {u"empenho.json"_s, "entidade01_03/empenho.json"},
        {u"liquidacaounidade.json"_s, "entidade01_03/liquidacaounidade.json"},
        {u"reforcoempenho.json"_s, "entidade01_03/reforcoempenho.json"},
        {u"liquidacao.json"_s, "entidade01_03/liquidacao.json"},
        {u"estornoempenho.json"_s, "entidade01_03/estornoempenho.json"},
        {u"anulacaoliquidacao.json"_s, "entidade01_03/anulacaoliquidacao.json"},
        {u"notafiscal.json"_s, "entidade01_03/notafiscal.json"},
        {u"liquidacaonotafiscal.json"_s, "entidade01_03/liquidacaonotafiscal.json"},
        {u"cancelamentonotafiscal.json"_s, "entidade01_03/cancelamentonotafiscal.json"},
    };
    for (const auto &[arquivo, modelo] : esperados)
        EXPECT_EQ(le(saida.file(arquivo)),
                  le(testsupport::fixture(u"accounting/expected_2025/"_s + QString::fromLatin1(modelo))))
            << arquivo.toStdString();
    for (const char *vazio :
         {"acaogoverno.json", "programatrabalho.json", "indicadorprograma.json", "metaacaogovernopne.json",
          "previsaoreceita.json", "anulacaopagamentomensal.json", "obraresponsavel.json"})
        EXPECT_EQ(le(saida.file(QString::fromLatin1(vazio))), QByteArray("[]\r\n")) << vazio;
    EXPECT_EQ(le(saida.file(u"cronogramatransferenciavoluntaria.json"_s)), QByteArray());

    // the findings: as many in the saved log as the window counted, among them the transfer
    // writers' own, at their rows
    const std::vector<Achado> salvos = achadosSalvos();
    EXPECT_TRUE(e.linhas.contains(u"achados: "_s + QString::number(salvos.size()))) << e.linhas.join(u'\n').toStdString();
    std::vector<std::pair<int, QString>> transferencias;
    int certidoes = 0;
    for (const auto &[arquivo, linha, problema, remedio] : salvos) {
        if (arquivo == u"TRANSFERENCIAVOLUNTARIA.JSON"_s)
            transferencias.emplace_back(linha, problema);
        if (arquivo == u"CERTIDAOTV.JSON"_s)
            ++certidoes;
        EXPECT_NE(arquivo, u"CONVENENTETV.JSON"_s);
        EXPECT_NE(arquivo, u"TRANSFERENCIAVOLUNTARIAEMPENHO.JSON"_s);
    }
    ASSERT_FALSE(transferencias.empty());
    EXPECT_EQ(transferencias.front(), std::make_pair(2, u"DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO"_s));
    EXPECT_EQ(transferencias.back(), std::make_pair(4, u"DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO"_s));
    EXPECT_EQ(certidoes, 6 * 4); // four per row without certificate data

    // with findings the journal is not locked
    EXPECT_TRUE(inst.isql(u"SELECT COALESCE(CAST(TRAVADIARIO AS VARCHAR(10)), 'SEM TRAVA') AS T "
                          "FROM TABEMPRESA WHERE EMPRESA = 1;"_s)
                    .contains(u"SEM TRAVA"_s));
}

namespace {

struct CasoEdicao {
    const char *entidade;
    const char *mes;
    std::vector<std::pair<const char *, const char *>> esperados; // file, hand-written file
    bool restoVazio;                                              // every other file "[]" (the schedule: nothing at all)
};

void PrintTo(const CasoEdicao &c, std::ostream *os)
{
    *os << "entidade " << c.entidade << " mes " << c.mes << ", " << c.esperados.size() << " arquivo(s)"
        << (c.restoVazio ? ", resto vazio" : "");
}

class EdicaoOutrasTest : public EdicaoTest, public ::testing::WithParamInterface<CasoEdicao> {};

} // namespace

// The rest of the demo's data through the same run: January writes the plan and forecast
// files, entity 15 in March the commitments, liquidations and invoices, April the payment
// annulments; each run writes every file of the edition, the hand-written ones byte for byte.
TEST_P(EdicaoOutrasTest, RunWritesEveryFileAndTheHandWrittenOnes)
{
    const CasoEdicao &c = GetParam();
    const Execucao e =
        driver({programa(), QString::fromLatin1(c.entidade), QString::fromLatin1(c.mes), saida.path() + u'/'});
    ASSERT_EQ(e.codigo, 0) << e.linhas.join(u'\n').toStdString();
    EXPECT_EQ(mensagens(e), QStringList{u"mensagem: Existem Arquivos Gerados com Erro!"_s});
    EXPECT_EQ(listados(e), arquivosDaEdicao());
    EXPECT_TRUE(e.linhas.contains(u"achados: "_s + QString::number(achadosSalvos().size())));

    QStringList comparados;
    for (const auto &[arquivo, modelo] : c.esperados) {
        EXPECT_EQ(le(saida.file(QString::fromLatin1(arquivo))),
                  le(testsupport::fixture(u"accounting/expected_2025/"_s + QString::fromLatin1(modelo))))
            << arquivo;
        comparados << QString::fromLatin1(arquivo);
    }
    if (!c.restoVazio)
        return;
    for (const QString &arquivo : arquivosDaEdicao()) {
        if (comparados.contains(arquivo))
            continue;
        const bool cronograma = arquivo == u"cronogramatransferenciavoluntaria.json"_s;
        EXPECT_EQ(le(saida.file(arquivo)), cronograma ? QByteArray() : QByteArray("[]\r\n")) << arquivo.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Demo, EdicaoOutrasTest,
    ::testing::Values(CasoEdicao{"1",
                                 "01",
                                 {{"acaogoverno.json", "acaogoverno_01.json"},
                                  {"programatrabalho.json", "programatrabalho_01.json"},
                                  {"indicadorprograma.json", "indicadorprograma_01.json"},
                                  {"metaacaogovernopne.json", "metaacaogovernopne_01.json"},
                                  {"dotacao.json", "dotacao_01.json"},
                                  {"previsaoreceita.json", "previsaoreceita_01.json"},
                                  {"restosapagar.json", "restosapagar.json"},
                                  {"responsavelcontrato.json", "responsavelcontrato.json"},
                                  {"unidade.json", "unidade.json"}},
                                 true},
                      CasoEdicao{"15",
                                 "03",
                                 {{"empenho.json", "empenho_03.json"},
                                  {"liquidacaounidade.json", "liquidacaounidade_03.json"},
                                  {"reforcoempenho.json", "reforcoempenho_03.json"},
                                  {"liquidacao.json", "liquidacao_03.json"},
                                  {"estornoempenho.json", "estornoempenho_03.json"},
                                  {"anulacaoliquidacao.json", "anulacaoliquidacao_03.json"},
                                  {"notafiscal.json", "notafiscal_03.json"},
                                  {"liquidacaonotafiscal.json", "liquidacaonotafiscal_03.json"},
                                  {"cancelamentonotafiscal.json", "cancelamentonotafiscal_03.json"}},
                                 true},
                      CasoEdicao{"1",
                                 "04",
                                 {{"anulacaopagamentomensal.json", "anulacaopagamentomensal_04.json"},
                                  {"pagamentomensal.json", "pagamentomensal_04.json"},
                                  {"retencaoempenho.json", "retencaoempenho_04.json"},
                                  {"movconmensal.json", "movconmensal_04.json"},
                                  {"movdotmensal.json", "movdotmensal_04.json"},
                                  {"receitalancada.json", "receitalancada_04.json"},
                                  {"adiantamento.json", "adiantamento_04.json"},
                                  {"restosapagarmovimentacao.json", "restosapagarmovimentacao_04.json"},
                                  {"contrato.json", "contrato_04.json"},
                                  {"contratoempenho.json", "contratoempenho_04.json"},
                                  {"licitacao.json", "licitacao_04.json"},
                                  {"certidaolicitacao.json", "certidaolicitacao_04.json"},
                                  {"licitacaoempenho.json", "licitacaoempenho_04.json"},
                                  {"obramedicao.json", "obramedicao_04.json"},
                                  {"transferenciavoluntariaempenho.json", "transferenciavoluntariaempenho_04.json"}},
                                 false}),
    [](const auto &info) { return "entidade" + std::string(info.param.entidade) + "_" + std::string(info.param.mes); });

// ---------------------------------------------------------------- the test driver itself

TEST(GerarDriver, RunsOneGenerationOnAProgramFolder)
{
    setEncerraPrograma([](int) {});
    testapp::Instalacao inst;
    testsupport::TempDir destino;
    const QString programa = QDir(inst.base()).absoluteFilePath(u".."_s);
    const Execucao e = driver({programa, u"1"_s, u"05"_s, destino.path() + u'/'});
    setEncerraPrograma(nullptr);
    ASSERT_EQ(e.codigo, 0) << e.linhas.join(u'\n').toStdString();

    const QStringList mensagens = e.linhas.filter(QRegularExpression(u"^mensagem: "_s));
    ASSERT_EQ(mensagens.size(), 1) << e.linhas.join(u'\n').toStdString();
    const QStringList achados = e.linhas.filter(QRegularExpression(u"^achados: \\d+$"_s));
    ASSERT_EQ(achados.size(), 1) << e.linhas.join(u'\n').toStdString();
    const bool comAchados = achados.at(0) != u"achados: 0"_s;
    EXPECT_EQ(mensagens.at(0),
              comAchados ? u"mensagem: Existem Arquivos Gerados com Erro!"_s
                         : u"mensagem: Arquivos Gerados com Sucesso! Contabilidade travada até o dia 31/05/2025!!!"_s);

    // one line per file written, with its size on disk; the edition's writers wrote them
    QStringList listados;
    for (const QString &l : e.linhas.filter(QRegularExpression(u"^arquivo: "_s))) {
        const QStringList partes = l.mid(9).split(u' ');
        ASSERT_EQ(partes.size(), 2) << l.toStdString();
        EXPECT_EQ(partes.at(1).toLongLong(), QFileInfo(QDir(destino.path()).filePath(partes.at(0))).size())
            << l.toStdString();
        listados << partes.at(0);
    }
    EXPECT_TRUE(listados.contains(u"dotacao.json"_s)) << e.linhas.join(u'\n').toStdString();
    EXPECT_TRUE(listados.contains(u"movconmensal.json"_s));
    listados.sort();
    EXPECT_EQ(listados, QDir(destino.path()).entryList(QDir::Files, QDir::Name));
}

TEST(GerarDriver, RefusesBadArgumentsAndStopsOnAMissingFolder)
{
    setEncerraPrograma([](int) {});
    testapp::Instalacao inst;
    testsupport::TempDir destino;
    const QString programa = QDir(inst.base()).absoluteFilePath(u".."_s);
    EXPECT_EQ(driver({programa, u"1"_s, u"13"_s, destino.path()}).codigo, 2);
    EXPECT_EQ(driver({programa, u"1"_s}).codigo, 2);
    // a target that does not exist: the run stops at its check and writes nothing
    const Execucao e = driver({programa, u"1"_s, u"05"_s, destino.file(u"nada"_s)});
    setEncerraPrograma(nullptr);
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.linhas.contains(u"mensagem: Local onde o Arquivo será gerado Inexistente!"_s))
        << e.linhas.join(u'\n').toStdString();
    EXPECT_TRUE(QDir(destino.path()).entryList(QDir::Files).isEmpty());
}

TEST(GerarDriver, AFailedStartUpCheckEndsWithItsMessage)
{
    // no chart-of-accounts database: the data module shows its message and ends the program
    testapp::Instalacao inst(false);
    testsupport::TempDir destino;
    const QString programa = QDir(inst.base()).absoluteFilePath(u".."_s);
    const Execucao e = driver({programa, u"1"_s, u"05"_s, destino.path() + u'/'});
    EXPECT_EQ(e.codigo, 1) << e.linhas.join(u'\n').toStdString();
    // one line: the box, its line breaks as blanks, with the path it looked for
    ASSERT_EQ(e.linhas.size(), 1) << e.linhas.join(u'\n').toStdString();
    EXPECT_TRUE(e.linhas.at(0).startsWith(u"mensagem: Base de Dados com o plano de contas TCE/AM não encontrada "
                                          u"TCE_PCASP.FDB!!! O Sistema será finalizado.  Caminho procurado: "_s
                                          + inst.base() + u"TABDEF/TCE_PCASP.FDB "_s))
        << e.linhas.at(0).toStdString();
    EXPECT_TRUE(QDir(destino.path()).entryList(QDir::Files).isEmpty());
}
