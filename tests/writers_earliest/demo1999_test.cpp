// The 1999 demo month end to end through the test driver: the program (with its own
// editions) runs on a program folder with Ano=1999 whose 1999 database is built as the
// demo's (every ex1999/seed*.sql); the driver picks entity 19, "01 - Janeiro" and the
// folder, ticks every group and every type the window offers and clicks "&Gerar Arquivos".
// The first run writes every file of the fixed-width plan and reports the demo's findings on
// purpose; after ex1999/correcoes_janeiro.sql the same month ends clean and locks the
// journal.
#include "app/encerra_programa.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"
#include "writers2025/gerar_driver_cliente.h"

#include "motor_fixo_teste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

using testdriver::Achado;
using testdriver::Execucao;
using testdriver::le;
using testdriver::listados;
using testdriver::mensagens;

struct Arquivo {
    const char *nome;
    int comprimento; // of every line, CR LF apart; 0: the file is always empty
};

// The files of the fixed-width plan in run order, with the record length of each layout
// (a raw exercise counted in). MOVCONDETALHE, PAGAMENTORETENCAOEMPENHO and ADIANTAMENTO (year
// gates of the 2024 run resolved before 2000), RESPONSAVELCONTRATO and OBRARESPONSAVEL (no
// writer in this edition) and EVENTOSPLANOTRABALHO (in no list of the window) are never
// written; INDICADORPROGRAMA and CRONOGRAMATRANSFERENCIAVOLUNTARIA are always empty.
const std::vector<Arquivo> kArquivos = {
    // ORÇAMENTO
    {"acaogoverno.rem", 548},
    {"programatrabalho.rem", 421},
    {"indicadorprograma.rem", 0},
    {"metaacaogovernopne.rem", 28},
    {"dotacao.rem", 96},
    {"movdotmensal.rem", 158},
    {"previsaoreceita.rem", 41},
    // CONTÁBEIS
    {"contas.rem", 175},
    {"movconinicial.rem", 59},
    {"movconmensal.rem", 59},
    {"movconfinal.rem", 59},
    // EXECUÇÃO ORÇAMENTÁRIA
    {"empenho.rem", 1256},
    {"estornoempenho.rem", 176},
    {"reforcoempenho.rem", 67},
    {"liquidacao.rem", 63},
    {"anulacaoliquidacao.rem", 54},
    {"notafiscal.rem", 433},
    {"cancelamentonotafiscal.rem", 194},
    {"liquidacaonotafiscal.rem", 85},
    {"pagamentomensal.rem", 155},
    {"anulacaopagamentomensal.rem", 61},
    {"retencaoempenho.rem", 97},
    {"liquidacaounidade.rem", 51},
    {"receitalancada.rem", 48},
    {"restosapagar.rem", 78},
    {"restosapagarmovimentacao.rem", 40},
    // ATOS JURÍDICOS
    {"contrato.rem", 1054},
    {"itemadesaoata.rem", 433},
    {"adesaoatalicitacao.rem", 115},
    {"licitacao.rem", 354},
    {"itemlicitacao.rem", 421},
    {"licitacaohistorico.rem", 62},
    {"cotacao.rem", 106},
    {"licitacaodispensa.rem", 915},
    {"itemlicitacaodispensa.rem", 457},
    {"certidaolicitacao.rem", 112},
    {"certidaodispensa.rem", 112},
    {"participantelicitacao.rem", 99},
    {"contratoempenho.rem", 36},
    {"publicacao.rem", 76},
    {"adesaoataempenho.rem", 56},
    {"licitacaoempenho.rem", 39},
    {"dispensaempenho.rem", 39},
    {"transferenciavoluntaria.rem", 2074},
    {"cronogramatransferenciavoluntaria.rem", 0},
    {"convenentetv.rem", 130},
    {"certidaotv.rem", 90},
    {"transferenciavoluntariaempenho.rem", 62},
    // OBRAS
    {"obra.rem", 944},
    {"obramedicao.rem", 328},
    {"obralocalizacao.rem", 490},
    {"unidade.rem", 418},
};

QStringList nomes()
{
    QStringList r;
    for (const Arquivo &a : kArquivos)
        r << QString::fromLatin1(a.nome);
    return r;
}

class Demo1999Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        setEncerraPrograma([](int) {});
        QFile::copy(testsupport::fixture(u"tabdef/AM_RECEITAS_2015.xml"_s),
                    inst.inst.base() + u"TABDEF/AM_RECEITAS_2015.xml"_s);
    }
    void TearDown() override { setEncerraPrograma(nullptr); }

    QString programa() const { return QDir(inst.inst.base() + u".."_s).absolutePath() + u'/'; }
    Execucao gera() const { return testdriver::roda({programa(), u"19"_s, u"01"_s, saida.path() + u'/'}); }

    std::vector<Achado> achadosSalvos() const { return testdriver::achadosSalvos(programa()); }
    QString travaDiario() const
    {
        return testsupport::isql(inst.exercicio(), u"SELECT COALESCE(CAST(TRAVADIARIO AS VARCHAR(10)), 'SEM TRAVA') AS T "
                                                   "FROM TABEMPRESA WHERE EMPRESA = 19;"_s);
    }

    testfixo::Instalacao1999 inst{testfixo::sqlDemo1999()};
    testsupport::TempDir saida;
};

} // namespace

// January 1999 of entity 19: every file of the plan in run order and no other, each byte for
// byte the hand-checked one, every line of its layout's length and ended by CR LF, none of
// the council's rows; every file with lines but the two that are always empty; the findings of
// the data on purpose, as many as the window counted; no lock.
TEST_F(Demo1999Test, DemoMonthWritesEveryFileOfThePlan)
{
    const Execucao e = gera();
    ASSERT_EQ(e.codigo, 0) << e.linhas.join(u'\n').toStdString();
    EXPECT_TRUE(e.linhas.contains(u"janela: FrmGerar"_s)) << e.linhas.join(u'\n').toStdString();
    EXPECT_EQ(mensagens(e), QStringList{u"mensagem: Existem Arquivos Gerados com Erro!"_s});
    EXPECT_EQ(listados(e), nomes());
    QStringList ordenados = nomes();
    ordenados.sort();
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files, QDir::Name), ordenados);

    for (const Arquivo &a : kArquivos) {
        const QString nome = QString::fromLatin1(a.nome);
        SCOPED_TRACE(a.nome);
        const QByteArray escrito = le(saida.file(nome));
        EXPECT_EQ(escrito, le(testsupport::fixture(u"accounting/expected_1999/entidade19_01/"_s + nome)));
        if (a.comprimento == 0) {
            EXPECT_EQ(escrito, QByteArray());
            continue;
        }
        ASSERT_TRUE(escrito.endsWith("\r\n")) << "sem linhas ou sem CR LF no fim";
        QList<QByteArray> linhas = escrito.split('\n');
        linhas.removeLast(); // after the last LF
        for (const QByteArray &linha : linhas) {
            EXPECT_TRUE(linha.endsWith('\r')) << linha.toStdString();
            EXPECT_EQ(linha.size() - 1, a.comprimento) << linha.toStdString();
        }
        for (const char *alheio : {"lheia", "lheio", "0911/1999", "CAM-0", "666666", "00666", "096/1999"})
            EXPECT_FALSE(escrito.contains(alheio)) << alheio;
    }

    // allocation 19402 (its allocation line and its change of January) and the commitment 00013
    // on allocation 19412, all without source of funds
    const QString numeroFonte = u"NÚMERO DA FONTE DE RECURSO NÃO PODE SER VAZIO"_s;
    const QString fonte = u"A FONTE DE RECURSO NÃO PODE SER VAZIO"_s;
    const std::vector<Achado> esperados = {
        {u"DOTACAO.REM"_s, 3, numeroFonte}, {u"DOTACAO.REM"_s, 3, fonte},       {u"MOVDOTMENSAL.REM"_s, 3, numeroFonte},
        {u"MOVDOTMENSAL.REM"_s, 3, fonte},  {u"EMPENHO.REM"_s, 2, numeroFonte}, {u"EMPENHO.REM"_s, 2, fonte},
    };
    const std::vector<Achado> achados = achadosSalvos();
    EXPECT_EQ(achados, esperados);
    EXPECT_TRUE(e.linhas.contains(u"achados: "_s + QString::number(achados.size()))) << e.linhas.join(u'\n').toStdString();
    EXPECT_TRUE(travaDiario().contains(u"SEM TRAVA"_s));
}

// The same month after ex1999/correcoes_janeiro.sql mended the data behind every finding:
// no finding, an empty saved log, the closing message of a clean run and the journal locked
// to 31/01/1999; the same files in the same order.
TEST_F(Demo1999Test, AfterTheCorrectionsTheMonthEndsCleanAndLocks)
{
    const Execucao primeira = gera();
    ASSERT_EQ(primeira.codigo, 0) << primeira.linhas.join(u'\n').toStdString();
    ASSERT_FALSE(achadosSalvos().empty());

    testsupport::isql(inst.exercicio(),
                      QString::fromUtf8(le(testsupport::fixture(u"accounting/ex1999/correcoes_janeiro.sql"_s))));
    const Execucao segunda = gera();
    ASSERT_EQ(segunda.codigo, 0) << segunda.linhas.join(u'\n').toStdString();
    EXPECT_EQ(mensagens(segunda),
              QStringList{u"mensagem: Arquivos Gerados com Sucesso! Contabilidade travada até o dia 31/01/1999!!!"_s});
    EXPECT_TRUE(segunda.linhas.contains(u"achados: 0"_s)) << segunda.linhas.join(u'\n').toStdString();
    EXPECT_TRUE(achadosSalvos().empty());
    EXPECT_EQ(listados(segunda), nomes());
    EXPECT_TRUE(travaDiario().contains(u"1999-01-31"_s)) << travaDiario().toStdString();
}
