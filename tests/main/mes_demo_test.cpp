// The demo month of each edition end to end through the test driver: the program (with its own
// editions) runs on a program folder whose settings name the edition's year and whose exercise
// database is the demo's for it (2025: every schema and seed file of tests/fixtures/accounting;
// 2024 and 1999: every ex2024/seed*.sql or ex1999/seed*.sql on the 2024 schema). The driver
// picks the demo's entity, "01 - Janeiro" and the folder, ticks every group and every type the
// window offers and clicks "&Gerar Arquivos". The first run writes every file of the edition's
// plan and reports the demo's findings on purpose; after the edition's corrections file the
// month it mends ends clean and locks the journal.
#include "app/BaseDados.h"
#include "app/encerra_programa.h"
#include "support/instalacao_teste.h"
#include "support/fixture_db.h"
#include "support/locale_br.h"
#include "support/qt_print.h"
#include "support/gerar_driver_cliente.h"
#include "support/janela_gerar.h"
#include "support/fake_tela.h"
#include "main/programa.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using testdriver::Achado;
using testdriver::Execucao;
using testdriver::le;
using testdriver::listados;
using testdriver::mensagens;

// What a file of the demo month holds: rows (JSON objects, or fixed-width lines), the empty
// JSON list, or nothing at all.
enum class Conteudo { Registros, ListaVazia, Nada };

struct Arquivo {
    QString nome;
    Conteudo conteudo = Conteudo::Registros;
    int comprimento = 0; // fixed width: of every line, CR LF apart
};

// The month an edition's corrections file mends: first run with findings, second one clean.
struct Correcao {
    const char *entidade;
    const char *mes;
    const char *sql; // under tests/fixtures
    const char *mensagem;
    const char *trava; // TRAVADIARIO afterwards
};

struct Edicao {
    int ano;
    const char *receita;   // the fixture recipe of the exercise database
    const char *entidade;  // of the demo month
    const char *janela;    // the generation window's object name
    const char *esperados; // the demo month's hand-checked files, under tests/fixtures
    // fixed width: each file's record length (0: the file is always empty); JSON: none
    std::map<QString, int> comprimentos;
    std::vector<Achado> achados;
    std::vector<const char *> alheios; // texts of another entity's rows, in no file
    Correcao correcao;
};

void PrintTo(const Edicao &e, std::ostream *os) { *os << "exercício " << e.ano; }

// What a file of the demo month holds. JSON: OBRARESPONSAVEL writes the empty list and the
// transfers' schedule nothing at all; every other file has rows. Fixed width: rows of the
// record length of its layout, or nothing (length 0); a file without a length is -1, which
// no line has.
Arquivo arquivoDemo(const QString &nome, const std::map<QString, int> &comprimentos)
{
    if (!comprimentos.empty()) {
        const auto it = comprimentos.find(nome);
        const int c = it == comprimentos.end() ? -1 : it->second;
        return {nome, c == 0 ? Conteudo::Nada : Conteudo::Registros, c};
    }
    if (nome == u"obraresponsavel.json"_s)
        return {nome, Conteudo::ListaVazia};
    if (nome == u"cronogramatransferenciavoluntaria.json"_s)
        return {nome, Conteudo::Nada};
    return {nome};
}

// The edition's engine, as the program makes it for the exercise.
std::unique_ptr<TdmGerarBase> motorDe(int ano) { return programa::motorDaEdicao(ano, nullptr); }

// The files of a whole run of the demo month, in run order, as the edition's plan has them.
std::vector<Arquivo> arquivosDe(const Edicao &d)
{
    const std::unique_ptr<TdmGerarBase> m = motorDe(d.ano);
    std::vector<Arquivo> r;
    for (const QString &n : testdriver::arquivosDoPlano(m->edicao().plano(), m->edicao().extensao().toLower(), d.ano))
        r.push_back(arquivoDemo(n, d.comprimentos));
    return r;
}

const QString kNumeroFonte = u"NÚMERO DA FONTE DE RECURSO NÃO PODE SER VAZIO"_s;
const QString kFonte = u"A FONTE DE RECURSO NÃO PODE SER VAZIO"_s;

Edicao edicao2025()
{
    return {
        2025,
        "demo_contabil",
        "20",
        "FrmGerar25",
        "accounting/expected_2025/entidade20_01/",
        {},
        {
            {u"MOVDOTMENSAL.JSON"_s, 2, u"NÚMERO DO DECRETO NÃO PODE SER VAZIO"_s},
            {u"CONTRATO.JSON"_s, 3, u"DATA DE PUBLICAÇÃO DO ADITIVO TA 01/2025-FME NÃO PODE SER VAZIO"_s},
            {u"ADESAOATALICITACAO.JSON"_s, 1, u"DATA DE REALIZAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO"_s},
            {u"CERTIDAODISPENSA.JSON"_s, 1, u"DATA DE EMISSÃO DA CERTIDÃO NÃO PODE SER VAZIO"_s},
            {u"CERTIDAOTV.JSON"_s, 3, u"DATA DE VALIDADE DA CERTIDÃO NÃO PODE SER VAZIO"_s},
        },
        {},
        // the 2025 corrections mend March of entity 1
        {"1", "03", "accounting/correcoes_marco.sql",
         "mensagem: Arquivos Gerados com Sucesso! Contabilidade travada até o dia 31/03/2025!!!", "2025-03-31"},
    };
}

Edicao edicao2024()
{
    return {
        2024,
        "demo_contabil_2024",
        "20",
        "FrmGerar",
        "accounting/expected_2024/entidade20_01/",
        {},
        // the commitment 00102 whose allocation has no source of funds, contract 0014/2024
        // whose allocation has no unit (the managers file reports every month), the
        // unpublished amendment, the adhesion without date and the two undated certificates
        {
            {u"EMPENHO.JSON"_s, 2, kNumeroFonte},
            {u"EMPENHO.JSON"_s, 2, kFonte},
            {u"REFORCOEMPENHO.JSON"_s, 2, kFonte},
            {u"CONTRATO.JSON"_s, 3, u"DATA DE PUBLICAÇÃO DO ADITIVO TA 01/2024-FME NÃO PODE SER VAZIO"_s},
            {u"RESPONSAVELCONTRATO.JSON"_s, 5,
             u"UNIDADE ORÇAMENTÁRIA DO CONTRATO NÃO PODE SER VAZIO. INFORME A UNIDADE PADRÃO PARA A ENTIDADE."_s},
            {u"ADESAOATALICITACAO.JSON"_s, 1, u"DATA DE REALIZAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO"_s},
            {u"CERTIDAODISPENSA.JSON"_s, 1, u"DATA DE EMISSÃO DA CERTIDÃO NÃO PODE SER VAZIO"_s},
            {u"CERTIDAOTV.JSON"_s, 3, u"DATA DE VALIDADE DA CERTIDÃO NÃO PODE SER VAZIO"_s},
        },
        {},
        {"20", "01", "accounting/ex2024/correcoes_janeiro.sql",
         "mensagem: Arquivos Gerados com Sucesso! Contabilidade travada até o dia 31/01/2024!!!", "2024-01-31"},
    };
}

// The record length of each fixed-width file of the demo month (a raw exercise counted in; 0:
// always empty, as INDICADORPROGRAMA and CRONOGRAMATRANSFERENCIAVOLUNTARIA). Which files a run
// writes is the plan's: the year gates of the 2024 run resolved before 2000 leave out
// MOVCONDETALHE, PAGAMENTORETENCAOEMPENHO and ADIANTAMENTO, this edition has no
// RESPONSAVELCONTRATO nor OBRARESPONSAVEL, and EVENTOSPLANOTRABALHO is in no list of the window.
std::map<QString, int> comprimentos1999()
{
    return {
        {u"acaogoverno.rem"_s, 548},
        {u"programatrabalho.rem"_s, 421},
        {u"indicadorprograma.rem"_s, 0},
        {u"metaacaogovernopne.rem"_s, 28},
        {u"dotacao.rem"_s, 96},
        {u"movdotmensal.rem"_s, 158},
        {u"previsaoreceita.rem"_s, 41},
        {u"contas.rem"_s, 175},
        {u"movconinicial.rem"_s, 59},
        {u"movconmensal.rem"_s, 59},
        {u"movconfinal.rem"_s, 59},
        {u"empenho.rem"_s, 1256},
        {u"estornoempenho.rem"_s, 176},
        {u"reforcoempenho.rem"_s, 67},
        {u"liquidacao.rem"_s, 63},
        {u"anulacaoliquidacao.rem"_s, 54},
        {u"notafiscal.rem"_s, 433},
        {u"cancelamentonotafiscal.rem"_s, 194},
        {u"liquidacaonotafiscal.rem"_s, 85},
        {u"pagamentomensal.rem"_s, 155},
        {u"anulacaopagamentomensal.rem"_s, 61},
        {u"retencaoempenho.rem"_s, 97},
        {u"liquidacaounidade.rem"_s, 51},
        {u"receitalancada.rem"_s, 48},
        {u"restosapagar.rem"_s, 78},
        {u"restosapagarmovimentacao.rem"_s, 40},
        {u"contrato.rem"_s, 1054},
        {u"itemadesaoata.rem"_s, 433},
        {u"adesaoatalicitacao.rem"_s, 115},
        {u"licitacao.rem"_s, 354},
        {u"itemlicitacao.rem"_s, 421},
        {u"licitacaohistorico.rem"_s, 62},
        {u"cotacao.rem"_s, 106},
        {u"licitacaodispensa.rem"_s, 915},
        {u"itemlicitacaodispensa.rem"_s, 457},
        {u"certidaolicitacao.rem"_s, 112},
        {u"certidaodispensa.rem"_s, 112},
        {u"participantelicitacao.rem"_s, 99},
        {u"contratoempenho.rem"_s, 36},
        {u"publicacao.rem"_s, 76},
        {u"adesaoataempenho.rem"_s, 56},
        {u"licitacaoempenho.rem"_s, 39},
        {u"dispensaempenho.rem"_s, 39},
        {u"transferenciavoluntaria.rem"_s, 2074},
        {u"cronogramatransferenciavoluntaria.rem"_s, 0},
        {u"convenentetv.rem"_s, 130},
        {u"certidaotv.rem"_s, 90},
        {u"transferenciavoluntariaempenho.rem"_s, 62},
        {u"obra.rem"_s, 944},
        {u"obramedicao.rem"_s, 328},
        {u"obralocalizacao.rem"_s, 490},
        {u"unidade.rem"_s, 418},
    };
}

Edicao edicao1999()
{
    return {
        1999,
        "demo_contabil_1999",
        "19",
        "FrmGerar",
        "accounting/expected_1999/entidade19_01/",
        comprimentos1999(),
        // allocation 19402 (its allocation line and its change of January) and the commitment
        // 00013 on allocation 19412, all without source of funds
        {
            {u"DOTACAO.REM"_s, 3, kNumeroFonte},
            {u"DOTACAO.REM"_s, 3, kFonte},
            {u"MOVDOTMENSAL.REM"_s, 3, kNumeroFonte},
            {u"MOVDOTMENSAL.REM"_s, 3, kFonte},
            {u"EMPENHO.REM"_s, 2, kNumeroFonte},
            {u"EMPENHO.REM"_s, 2, kFonte},
        },
        // the council's rows (entity 3)
        {"lheia", "lheio", "0911/1999", "CAM-0", "666666", "00666", "096/1999"},
        {"19", "01", "accounting/ex1999/correcoes_janeiro.sql",
         "mensagem: Arquivos Gerados com Sucesso! Contabilidade travada até o dia 31/01/1999!!!", "1999-01-31"},
    };
}

// A program folder with the edition's year in its settings and the demo's database of that
// year as the exercise's (and as the 2025 one, which every program folder has).
class MesDemo : public ::testing::TestWithParam<Edicao> {
protected:
    MesDemo() : pasta(GetParam().ano, testsupport::prebuiltDb(QString::fromLatin1(GetParam().receita))) {}
    void SetUp() override
    {
        setEncerraPrograma([](int) {});
        QFile::copy(testsupport::fixture(u"tabdef/AM_RECEITAS_2015.xml"_s),
                    pasta.inst.base() + u"TABDEF/AM_RECEITAS_2015.xml"_s);
        arquivos = arquivosDe(GetParam());
    }
    void TearDown() override { setEncerraPrograma(nullptr); }

    QString exercicio() const { return pasta.exercicio(); }
    QString programa() const { return pasta.programa(); }
    Execucao gera(const char *entidade, const char *mes,
                  const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment()) const
    {
        return testdriver::roda({programa(), QString::fromLatin1(entidade), QString::fromLatin1(mes), saida.path() + u'/'},
                                env);
    }
    std::vector<Achado> achadosSalvos() const { return testdriver::achadosSalvos(programa()); }
    QString travaDiario(const char *entidade) const
    {
        return testsupport::isql(exercicio(), u"SELECT COALESCE(CAST(TRAVADIARIO AS VARCHAR(10)), 'SEM TRAVA') AS T "
                                              "FROM TABEMPRESA WHERE EMPRESA = %1;"_s.arg(QString::fromLatin1(entidade)));
    }
    QStringList nomes() const
    {
        QStringList r;
        for (const Arquivo &a : arquivos)
            r << a.nome;
        return r;
    }
    QByteArray esperado(const QString &nome) const
    {
        return le(testsupport::fixture(QString::fromLatin1(GetParam().esperados) + nome));
    }

    testsupport::InstalacaoDoAno pasta;
    testsupport::TempDir saida;
    std::vector<Arquivo> arquivos; // of a whole run, in run order
};

std::string nomeDoCaso(const ::testing::TestParamInfo<Edicao> &info) { return "ano" + std::to_string(info.param.ano); }

} // namespace

// January of the demo's entity: every file of the plan in run order and no other, each byte
// for byte the hand-checked one and holding what its writer gives the demo (rows, fixed-width
// lines of its layout's length ended by CR LF, none of another entity's rows); the findings
// of the data on purpose, as many as the window counted; no lock.
TEST_P(MesDemo, WritesEveryFileOfThePlan)
{
    const Edicao &d = GetParam();
    const Execucao e = gera(d.entidade, "01");
    ASSERT_EQ(e.codigo, 0) << e.linhas.join(u'\n').toStdString();
    EXPECT_TRUE(e.linhas.contains(u"janela: "_s + QString::fromLatin1(d.janela))) << e.linhas.join(u'\n').toStdString();
    EXPECT_EQ(mensagens(e), QStringList{u"mensagem: Existem Arquivos Gerados com Erro!"_s});
    EXPECT_EQ(listados(e), nomes());
    QStringList ordenados = nomes();
    ordenados.sort();
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files, QDir::Name), ordenados);
    // the plan's set is the hand-checked folder's; fixed width: the lengths' table holds the same
    EXPECT_EQ(ordenados, testdriver::arquivosEsperados(QString::fromLatin1(d.esperados)));
    if (!d.comprimentos.empty()) {
        QStringList comLargura;
        for (const auto &[nome, comprimento] : d.comprimentos)
            comLargura << nome;
        EXPECT_EQ(comLargura, ordenados);
    }

    for (const Arquivo &a : arquivos) {
        SCOPED_TRACE(a.nome.toStdString());
        const QByteArray escrito = le(saida.file(a.nome));
        EXPECT_EQ(escrito, esperado(a.nome));
        if (a.conteudo == Conteudo::Nada) {
            EXPECT_EQ(escrito, QByteArray());
        } else if (a.conteudo == Conteudo::ListaVazia) {
            EXPECT_EQ(escrito, QByteArray("[]\r\n"));
        } else if (a.comprimento == 0) {
            EXPECT_TRUE(escrito.startsWith("[{")) << "sem registros";
        } else if (!escrito.endsWith("\r\n")) {
            ADD_FAILURE() << "sem linhas ou sem CR LF no fim";
        } else {
            QList<QByteArray> linhas = escrito.split('\n');
            linhas.removeLast(); // after the last LF
            for (const QByteArray &linha : linhas) {
                EXPECT_TRUE(linha.endsWith('\r')) << linha.toStdString();
                EXPECT_EQ(linha.size() - 1, a.comprimento) << linha.toStdString();
            }
        }
        for (const char *alheio : d.alheios)
            EXPECT_FALSE(escrito.contains(alheio)) << alheio;
    }

    const std::vector<Achado> achados = achadosSalvos();
    EXPECT_EQ(achados, d.achados);
    EXPECT_TRUE(e.linhas.contains(u"achados: "_s + QString::number(achados.size()))) << e.linhas.join(u'\n').toStdString();
    EXPECT_TRUE(travaDiario(d.entidade).contains(u"SEM TRAVA"_s));
}

// Each entry of the edition's plan with its type alone ticked, on the demo's data for the
// demo's entity and January, in the demo's exercise or, when its gate is shut then, in the
// exercise of the edition where it opens: the run writes that file and no other (a pending
// writer none), without error; a file of the demo month is byte for byte the one of the
// whole run, so no writer leans on another having run before it.
TEST_P(MesDemo, EachEntryOfThePlanAloneWritesOnlyItsFile)
{
    const Edicao &d = GetParam();
    TDM::setVerificaBibliotecaCliente(nullptr);
    platform::ui::RecordingMessageService rec;
    platform::ui::ScopedMessageService guarda{rec};
    const auto dm = std::make_unique<TDM>();
    ASSERT_TRUE(rec.shown().empty()) << rec.shown()[0].text.toStdString();
    const programa::Edicao *edicao = nullptr;
    for (const programa::Edicao &e : programa::edicoes())
        if (e.exercicios.abre(d.ano))
            edicao = &e;
    ASSERT_NE(edicao, nullptr);
    const QStringList demo = nomes();
    int rodadas = 0;
    const std::unique_ptr<TdmGerarBase> doPlano = motorDe(d.ano);
    for (const generator::GrupoPlano &g : doPlano->edicao().plano())
        for (const generator::EntradaPlano &p : g.escritores) {
            const QString tipo = p.escritor.tipo;
            int ano = d.ano;
            if (!p.porta.abre(ano))
                ano = p.porta.ate < ano ? p.porta.ate : p.porta.de;
            if (!edicao->exercicios.abre(ano))
                continue; // never runs in this edition (tests/main/edicoes_test.cpp)
            std::unique_ptr<TdmGerarBase> motor = motorDe(ano);
            const QString arquivo = tipo.toLower() + motor->edicao().extensao().toLower();
            SCOPED_TRACE(arquivo.toStdString() + " em " + std::to_string(ano));
            testsupport::TempDir destino;
            testgen::FakeTela tela;
            tela.pastaAtual = destino.path() + u'/';
            tela.tipos({tipo});
            QStringList erros;
            motor->tela = &tela;
            motor->aoErro = [&erros](std::exception_ptr e) {
                try {
                    std::rethrow_exception(e);
                } catch (const std::exception &x) {
                    erros << QString::fromUtf8(x.what());
                }
            };
            motor->reiniciaLog();
            motor->cdsPPA.open();
            motor->definePeriodo({QString::fromLatin1(d.entidade).toLongLong(), 1, ano});
            ++rodadas;
            ASSERT_TRUE(motor->executaGeracao([&] { motor->executaPlano(); })) << erros.join(u'|').toStdString();
            EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
            EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files),
                      p.escritor.pendente ? QStringList{} : QStringList{arquivo});
            if (ano == d.ano && demo.contains(arquivo)) {
                EXPECT_EQ(le(destino.file(arquivo)), esperado(arquivo));
            }
        }
    EXPECT_GE(rodadas, int(demo.size()));
}

// The month the edition's corrections file mends, run again after it mended the data behind
// every finding: no finding, an empty saved log, the closing message of a clean run and the
// journal locked to the month's last day; the same files in the same order.
TEST_P(MesDemo, AfterTheCorrectionsTheMonthEndsCleanAndLocks)
{
    const Correcao &c = GetParam().correcao;
    const Execucao primeira = gera(c.entidade, c.mes);
    ASSERT_EQ(primeira.codigo, 0) << primeira.linhas.join(u'\n').toStdString();
    ASSERT_FALSE(achadosSalvos().empty());

    testsupport::isql(exercicio(), QString::fromUtf8(le(testsupport::fixture(QString::fromLatin1(c.sql)))));
    const Execucao segunda = gera(c.entidade, c.mes);
    ASSERT_EQ(segunda.codigo, 0) << segunda.linhas.join(u'\n').toStdString();
    EXPECT_EQ(mensagens(segunda), QStringList{QString::fromUtf8(c.mensagem)});
    EXPECT_TRUE(segunda.linhas.contains(u"achados: 0"_s)) << segunda.linhas.join(u'\n').toStdString();
    EXPECT_TRUE(achadosSalvos().empty());
    EXPECT_EQ(listados(segunda), nomes());
    EXPECT_TRUE(travaDiario(c.entidade).contains(QString::fromLatin1(c.trava))) << travaDiario(c.entidade).toStdString();
}

INSTANTIATE_TEST_SUITE_P(demo, MesDemo, ::testing::Values(edicao2025(), edicao2024(), edicao1999()), nomeDoCaso);

namespace {

class MesDemoBrasil : public MesDemo {};

} // namespace

// The demo month on a desktop under Brazilian settings, which the application applies to the
// whole process (decimal comma in LC_NUMERIC): every file byte for byte as under any other.
TEST_P(MesDemoBrasil, WritesTheSameFilesUnderABrazilianDesktop)
{
    QString motivo;
    if (testsupport::brazilianLocale(&motivo).isEmpty())
        GTEST_SKIP() << motivo.toStdString();
    const Execucao e = gera(GetParam().entidade, "01", testsupport::brazilianEnvironment());
    ASSERT_EQ(e.codigo, 0) << e.linhas.join(u'\n').toStdString();
    EXPECT_EQ(mensagens(e), QStringList{u"mensagem: Existem Arquivos Gerados com Erro!"_s});
    EXPECT_EQ(listados(e), nomes());
    for (const Arquivo &a : arquivos)
        EXPECT_EQ(le(saida.file(a.nome)), esperado(a.nome)) << a.nome.toStdString();
}

// The 2025 edition's month alone: each case is a whole month through the program.
INSTANTIATE_TEST_SUITE_P(demo, MesDemoBrasil, ::testing::Values(edicao2025()), nomeDoCaso);
