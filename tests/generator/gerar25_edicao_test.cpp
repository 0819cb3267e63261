// The whole 2025 edition end to end through the test driver: the program (its own writers,
// as it registers them at start) runs on a program folder whose accounting database is built
// as the demo's is (every schema and every seed file of tests/fixtures/accounting): entity 1
// in March 2025, then January and April, and entity 15 in March. The driver picks entity, month and folder, ticks every group and
// type and clicks "&Gerar Arquivos"; the test reads the files, the saved log and the journal
// lock afterwards.
#include "app/encerra_programa.h"
#include "app/instalacao_teste.h"
#include "generator/log_erros.h"
#include "platform/db/clientdataset.h"
#include "support/fixture_db.h"
#include "support/locale_br.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <map>
#include <tuple>
#include <vector>

namespace {

QString S(const char16_t *s) { return QString::fromUtf16(s); }

// The accounting database of the demo: every schema file, then every seed file, in name order.
QString contabilDemo() { return testsupport::prebuiltDb(QStringLiteral("demo_contabil")); }

struct Execucao {
    int codigo = -1;
    QStringList linhas;
};

Execucao driver(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(GERAR_DRIVER), args);
    Execucao e;
    if (!p.waitForFinished(600000)) {
        p.kill();
        p.waitForFinished();
        return e;
    }
    e.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.linhas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return e;
}

QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// The message boxes of a run, and its files in the order the window listed them.
QStringList mensagens(const Execucao &e) { return e.linhas.filter(QRegularExpression(QStringLiteral("^mensagem: "))); }

QStringList listados(const Execucao &e)
{
    QStringList r;
    for (const QString &l : e.linhas.filter(QRegularExpression(QStringLiteral("^arquivo: "))))
        r << l.mid(9).section(u' ', 0, 0);
    return r;
}

// The files of the 2025 run plan in run order for 2025: DISPENSAEMPENHO (before 2024 only)
// and EVENTOSPLANOTRABALHO (not among the group's files) are never written.
const QStringList kArquivos = {
    // ORÇAMENTO
    QStringLiteral("acaogoverno.json"),
    QStringLiteral("programatrabalho.json"),
    QStringLiteral("indicadorprograma.json"),
    QStringLiteral("metaacaogovernopne.json"),
    QStringLiteral("dotacao.json"),
    QStringLiteral("movdotmensal.json"),
    QStringLiteral("previsaoreceita.json"),
    // CONTÁBEIS
    QStringLiteral("movconinicial.json"),
    QStringLiteral("movconmensal.json"),
    QStringLiteral("movconfinal.json"),
    // EXECUÇÃO ORÇAMENTÁRIA
    QStringLiteral("empenho.json"),
    QStringLiteral("liquidacaounidade.json"),
    QStringLiteral("reforcoempenho.json"),
    QStringLiteral("liquidacao.json"),
    QStringLiteral("pagamentomensal.json"),
    QStringLiteral("retencaoempenho.json"),
    QStringLiteral("estornoempenho.json"),
    QStringLiteral("anulacaoliquidacao.json"),
    QStringLiteral("anulacaopagamentomensal.json"),
    QStringLiteral("notafiscal.json"),
    QStringLiteral("liquidacaonotafiscal.json"),
    QStringLiteral("cancelamentonotafiscal.json"),
    QStringLiteral("receitalancada.json"),
    QStringLiteral("adiantamento.json"),
    QStringLiteral("restosapagar.json"),
    QStringLiteral("restosapagarmovimentacao.json"),
    // ATOS JURÍDICOS
    QStringLiteral("contrato.json"),
    QStringLiteral("responsavelcontrato.json"),
    QStringLiteral("itemadesaoata.json"),
    QStringLiteral("adesaoatalicitacao.json"),
    QStringLiteral("licitacao.json"),
    QStringLiteral("itemlicitacao.json"),
    QStringLiteral("licitacaohistorico.json"),
    QStringLiteral("cotacao.json"),
    QStringLiteral("licitacaodispensa.json"),
    QStringLiteral("itemlicitacaodispensa.json"),
    QStringLiteral("certidaolicitacao.json"),
    QStringLiteral("certidaodispensa.json"),
    QStringLiteral("participantelicitacao.json"),
    QStringLiteral("contratoempenho.json"),
    QStringLiteral("publicacao.json"),
    QStringLiteral("adesaoataempenho.json"),
    QStringLiteral("licitacaoempenho.json"),
    QStringLiteral("transferenciavoluntaria.json"),
    QStringLiteral("cronogramatransferenciavoluntaria.json"),
    QStringLiteral("convenentetv.json"),
    QStringLiteral("certidaotv.json"),
    QStringLiteral("transferenciavoluntariaempenho.json"),
    // OBRAS
    QStringLiteral("obra.json"),
    QStringLiteral("obramedicao.json"),
    QStringLiteral("obralocalizacao.json"),
    QStringLiteral("obraresponsavel.json"),
    QStringLiteral("unidade.json"),
};

// file, row, problem, remedy
using Achado = std::tuple<QString, int, QString, QString>;

class EdicaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setEncerraPrograma([](int) {});
        QFile::copy(testsupport::fixture(QStringLiteral("tabdef/AM_RECEITAS_2015.xml")),
                    inst.base() + QStringLiteral("TABDEF/AM_RECEITAS_2015.xml"));
    }
    void TearDown() override { setEncerraPrograma(nullptr); }

    QString programa() const { return QDir(inst.base() + QStringLiteral("..")).absolutePath() + u'/'; }

    Execucao gera(const char *mes) const
    {
        return driver({programa(), QStringLiteral("1"), QString::fromLatin1(mes), saida.path() + u'/'});
    }

    std::vector<Achado> achadosSalvos() const
    {
        platform::db::ClientDataSet log(QStringLiteral("log"));
        generator::carregaLog(log, programa() + QStringLiteral("LOG_ERROS.XML"));
        std::vector<Achado> r;
        for (log.first(); !log.eof(); log.next()) {
            const auto campo = [&](const char *n) { return log.fieldByName(QString::fromLatin1(n)).asString().trimmed(); };
            r.emplace_back(campo("ARQUIVO"), int(log.fieldByName(QStringLiteral("REGISTRO")).asInteger()),
                           campo("DESCRICAO"), campo("RESOLVER"));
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
    EXPECT_EQ(mensagens(e), QStringList{QStringLiteral("mensagem: Existem Arquivos Gerados com Erro!")});

    // the list of the window, in run order, each with its size on disk
    for (const QString &l : e.linhas.filter(QRegularExpression(QStringLiteral("^arquivo: ")))) {
        const QStringList partes = l.mid(9).split(u' ');
        ASSERT_EQ(partes.size(), 2) << l.toStdString();
        EXPECT_EQ(partes.at(1).toLongLong(), QFileInfo(saida.file(partes.at(0))).size()) << l.toStdString();
    }
    EXPECT_EQ(listados(e), kArquivos);
    QStringList ordenados = kArquivos;
    ordenados.sort();
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files, QDir::Name), ordenados);

    // byte for byte: the hand-checked files of every writer with rows this month; "[]" for the
    // January-only plan files and the files without rows this month; the schedule holds
    // nothing at all
    const std::map<QString, const char *> esperados = {
        {QStringLiteral("dotacao.json"), "dotacao_03.json"},
        {QStringLiteral("movdotmensal.json"), "movdotmensal_03.json"},
        {QStringLiteral("movconinicial.json"), "movconinicial_03.json"},
        {QStringLiteral("movconmensal.json"), "movconmensal_03.json"},
        {QStringLiteral("movconfinal.json"), "movconfinal_03.json"},
        {QStringLiteral("pagamentomensal.json"), "pagamentomensal_03.json"},
        {QStringLiteral("retencaoempenho.json"), "retencaoempenho_03.json"},
        {QStringLiteral("receitalancada.json"), "receitalancada_03.json"},
        {QStringLiteral("adiantamento.json"), "adiantamento_03.json"},
        {QStringLiteral("restosapagar.json"), "restosapagar.json"},
        {QStringLiteral("restosapagarmovimentacao.json"), "restosapagarmovimentacao_03.json"},
        {QStringLiteral("contrato.json"), "contrato_03.json"},
        {QStringLiteral("responsavelcontrato.json"), "responsavelcontrato.json"},
        {QStringLiteral("itemadesaoata.json"), "itemadesaoata_03.json"},
        {QStringLiteral("adesaoatalicitacao.json"), "adesaoatalicitacao_03.json"},
        {QStringLiteral("licitacao.json"), "licitacao_03.json"},
        {QStringLiteral("itemlicitacao.json"), "itemlicitacao_03.json"},
        {QStringLiteral("licitacaohistorico.json"), "licitacaohistorico_03.json"},
        {QStringLiteral("cotacao.json"), "cotacao_03.json"},
        {QStringLiteral("licitacaodispensa.json"), "licitacaodispensa_03.json"},
        {QStringLiteral("itemlicitacaodispensa.json"), "itemlicitacaodispensa_03.json"},
        {QStringLiteral("certidaolicitacao.json"), "certidaolicitacao_03.json"},
        {QStringLiteral("certidaodispensa.json"), "certidaodispensa_03.json"},
        {QStringLiteral("participantelicitacao.json"), "participantelicitacao_03.json"},
        {QStringLiteral("contratoempenho.json"), "contratoempenho_03.json"},
        {QStringLiteral("publicacao.json"), "publicacao_03.json"},
        {QStringLiteral("adesaoataempenho.json"), "adesaoataempenho_03.json"},
        {QStringLiteral("licitacaoempenho.json"), "licitacaoempenho_03.json"},
        {QStringLiteral("transferenciavoluntaria.json"), "transferenciavoluntaria_03.json"},
        {QStringLiteral("convenentetv.json"), "convenentetv_03.json"},
        {QStringLiteral("certidaotv.json"), "certidaotv_03.json"},
        {QStringLiteral("transferenciavoluntariaempenho.json"), "transferenciavoluntariaempenho_03.json"},
        {QStringLiteral("obra.json"), "obra_03.json"},
        {QStringLiteral("obramedicao.json"), "obramedicao_03.json"},
        {QStringLiteral("obralocalizacao.json"), "obralocalizacao_03.json"},
        {QStringLiteral("unidade.json"), "unidade.json"},
        {QStringLiteral("empenho.json"), "entidade01_03/empenho.json"},
        {QStringLiteral("liquidacaounidade.json"), "entidade01_03/liquidacaounidade.json"},
        {QStringLiteral("reforcoempenho.json"), "entidade01_03/reforcoempenho.json"},
        {QStringLiteral("liquidacao.json"), "entidade01_03/liquidacao.json"},
        {QStringLiteral("estornoempenho.json"), "entidade01_03/estornoempenho.json"},
        {QStringLiteral("anulacaoliquidacao.json"), "entidade01_03/anulacaoliquidacao.json"},
        {QStringLiteral("notafiscal.json"), "entidade01_03/notafiscal.json"},
        {QStringLiteral("liquidacaonotafiscal.json"), "entidade01_03/liquidacaonotafiscal.json"},
        {QStringLiteral("cancelamentonotafiscal.json"), "entidade01_03/cancelamentonotafiscal.json"},
    };
    for (const auto &[arquivo, modelo] : esperados)
        EXPECT_EQ(le(saida.file(arquivo)),
                  le(testsupport::fixture(QStringLiteral("accounting/expected_2025/") + QString::fromLatin1(modelo))))
            << arquivo.toStdString();
    for (const char *vazio :
         {"acaogoverno.json", "programatrabalho.json", "indicadorprograma.json", "metaacaogovernopne.json",
          "previsaoreceita.json", "anulacaopagamentomensal.json", "obraresponsavel.json"})
        EXPECT_EQ(le(saida.file(QString::fromLatin1(vazio))), QByteArray("[]\r\n")) << vazio;
    EXPECT_EQ(le(saida.file(QStringLiteral("cronogramatransferenciavoluntaria.json"))), QByteArray());

    // the findings: as many in the saved log as the window counted, among them the transfer
    // writers' own, at their rows
    const std::vector<Achado> salvos = achadosSalvos();
    EXPECT_TRUE(e.linhas.contains(QStringLiteral("achados: ") + QString::number(salvos.size())))
        << e.linhas.join(u'\n').toStdString();
    std::vector<std::pair<int, QString>> transferencias;
    int certidoes = 0;
    for (const auto &[arquivo, linha, problema, remedio] : salvos) {
        if (arquivo == QStringLiteral("TRANSFERENCIAVOLUNTARIA.JSON"))
            transferencias.emplace_back(linha, problema);
        if (arquivo == QStringLiteral("CERTIDAOTV.JSON"))
            ++certidoes;
        EXPECT_NE(arquivo, QStringLiteral("CONVENENTETV.JSON"));
        EXPECT_NE(arquivo, QStringLiteral("TRANSFERENCIAVOLUNTARIAEMPENHO.JSON"));
    }
    ASSERT_FALSE(transferencias.empty());
    EXPECT_EQ(transferencias.front(), std::make_pair(2, S(u"DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO")));
    EXPECT_EQ(transferencias.back(), std::make_pair(4, S(u"DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO")));
    EXPECT_EQ(certidoes, 6 * 4); // four per row without certificate data

    // with findings the journal is not locked
    EXPECT_TRUE(inst.isql(QStringLiteral("SELECT COALESCE(CAST(TRAVADIARIO AS VARCHAR(10)), 'SEM TRAVA') AS T "
                                         "FROM TABEMPRESA WHERE EMPRESA = 1;"))
                    .contains(QStringLiteral("SEM TRAVA")));
}

// The same month again after mending the data behind every finding (correcoes_marco.sql):
// no findings, an empty saved log, the closing message of a clean run and the journal locked
// to the month's last day.
TEST_F(EdicaoTest, SecondRunAfterMendingLocksTheJournal)
{
    const Execucao primeira = gera("03");
    ASSERT_EQ(primeira.codigo, 0) << primeira.linhas.join(u'\n').toStdString();
    ASSERT_FALSE(achadosSalvos().empty());

    inst.isql(QString::fromUtf8(le(testsupport::fixture(QStringLiteral("accounting/correcoes_marco.sql")))));
    const Execucao segunda = gera("03");
    ASSERT_EQ(segunda.codigo, 0) << segunda.linhas.join(u'\n').toStdString();
    EXPECT_EQ(mensagens(segunda),
              QStringList{S(u"mensagem: Arquivos Gerados com Sucesso! Contabilidade travada até o dia 31/03/2025!!!")});
    EXPECT_TRUE(segunda.linhas.contains(QStringLiteral("achados: 0"))) << segunda.linhas.join(u'\n').toStdString();
    EXPECT_TRUE(achadosSalvos().empty());
    EXPECT_EQ(listados(segunda), kArquivos);
    EXPECT_TRUE(inst.isql(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1;"))
                    .contains(QStringLiteral("2025-03-31")));
}

// The demo month: entity 20 in January 2025 has rows for every file of the edition. Every
// file matches its hand-checked one and holds rows, but for the two writers that never write
// any (OBRARESPONSAVEL's "[]" and the empty schedule); the findings are exactly the ones the
// data provokes on purpose, and with them the journal stays unlocked.
TEST_F(EdicaoTest, DemoMonthFillsEveryFile)
{
    const Execucao e = driver({programa(), QStringLiteral("20"), QStringLiteral("01"), saida.path() + u'/'});
    ASSERT_EQ(e.codigo, 0) << e.linhas.join(u'\n').toStdString();
    EXPECT_EQ(mensagens(e), QStringList{QStringLiteral("mensagem: Existem Arquivos Gerados com Erro!")});
    EXPECT_EQ(listados(e), kArquivos);

    for (const QString &arquivo : kArquivos) {
        const QByteArray escrito = le(saida.file(arquivo));
        EXPECT_EQ(escrito, le(testsupport::fixture(QStringLiteral("accounting/expected_2025/entidade20_01/") + arquivo)))
            << arquivo.toStdString();
        if (arquivo != QStringLiteral("obraresponsavel.json")
            && arquivo != QStringLiteral("cronogramatransferenciavoluntaria.json")) {
            EXPECT_TRUE(escrito.startsWith("[{")) << arquivo.toStdString() << " sem registros";
        }
    }

    std::vector<std::tuple<QString, int, QString>> achados;
    for (const auto &[arquivo, linha, problema, remedio] : achadosSalvos())
        achados.emplace_back(arquivo, linha, problema);
    const std::vector<std::tuple<QString, int, QString>> esperados = {
        {QStringLiteral("MOVDOTMENSAL.JSON"), 2, S(u"NÚMERO DO DECRETO NÃO PODE SER VAZIO")},
        {QStringLiteral("CONTRATO.JSON"), 3, S(u"DATA DE PUBLICAÇÃO DO ADITIVO TA 01/2025-FME NÃO PODE SER VAZIO")},
        {QStringLiteral("ADESAOATALICITACAO.JSON"), 1, S(u"DATA DE REALIZAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO")},
        {QStringLiteral("CERTIDAODISPENSA.JSON"), 1, S(u"DATA DE EMISSÃO DA CERTIDÃO NÃO PODE SER VAZIO")},
        {QStringLiteral("CERTIDAOTV.JSON"), 3, S(u"DATA DE VALIDADE DA CERTIDÃO NÃO PODE SER VAZIO")},
    };
    EXPECT_EQ(achados, esperados);
    EXPECT_TRUE(e.linhas.contains(QStringLiteral("achados: ") + QString::number(achados.size())));

    EXPECT_TRUE(inst.isql(QStringLiteral("SELECT COALESCE(CAST(TRAVADIARIO AS VARCHAR(10)), 'SEM TRAVA') AS T "
                                         "FROM TABEMPRESA WHERE EMPRESA = 20;"))
                    .contains(QStringLiteral("SEM TRAVA")));
}

// The demo month on a desktop under Brazilian settings, which the application applies to the
// whole process (decimal comma in LC_NUMERIC): every file byte for byte as under any other.
TEST_F(EdicaoTest, DemoMonthUnderABrazilianDesktop)
{
    QString motivo;
    if (testsupport::brazilianLocale(&motivo).isEmpty())
        GTEST_SKIP() << motivo.toStdString();
    const Execucao e = driver({programa(), QStringLiteral("20"), QStringLiteral("01"), saida.path() + u'/'},
                              testsupport::brazilianEnvironment());
    ASSERT_EQ(e.codigo, 0) << e.linhas.join(u'\n').toStdString();
    EXPECT_EQ(mensagens(e), QStringList{QStringLiteral("mensagem: Existem Arquivos Gerados com Erro!")});
    EXPECT_EQ(listados(e), kArquivos);
    for (const QString &arquivo : kArquivos)
        EXPECT_EQ(le(saida.file(arquivo)),
                  le(testsupport::fixture(QStringLiteral("accounting/expected_2025/entidade20_01/") + arquivo)))
            << arquivo.toStdString();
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
    EXPECT_EQ(mensagens(e), QStringList{QStringLiteral("mensagem: Existem Arquivos Gerados com Erro!")});
    EXPECT_EQ(listados(e), kArquivos);
    EXPECT_TRUE(e.linhas.contains(QStringLiteral("achados: ") + QString::number(achadosSalvos().size())));

    QStringList comparados;
    for (const auto &[arquivo, modelo] : c.esperados) {
        EXPECT_EQ(le(saida.file(QString::fromLatin1(arquivo))),
                  le(testsupport::fixture(QStringLiteral("accounting/expected_2025/") + QString::fromLatin1(modelo))))
            << arquivo;
        comparados << QString::fromLatin1(arquivo);
    }
    if (!c.restoVazio)
        return;
    for (const QString &arquivo : kArquivos) {
        if (comparados.contains(arquivo))
            continue;
        const bool cronograma = arquivo == QStringLiteral("cronogramatransferenciavoluntaria.json");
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
