// The 2024 demo month end to end through the test driver: the program (with its own
// editions) runs on a program folder with Ano=2024 whose 2024 database is built as the
// demo's (every ex2024/seed*.sql); the driver picks entity 20, "01 - Janeiro" and the
// folder, ticks every group and every type the window offers and clicks "&Gerar Arquivos".
// The first run writes every file of the 2024 plan and reports the demo's findings on
// purpose; after ex2024/correcoes_janeiro.sql the same month ends clean and locks the
// journal.
#include "app/encerra_programa.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"
#include "writers2024/exercicio2024.h"
#include "writers2025/gerar_driver_cliente.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

using testdriver::Achado;
using testdriver::Execucao;
using testdriver::le;
using testdriver::listados;
using testdriver::mensagens;

// The files of the 2024 plan for 2024 in run order: CONTAS (up to 2015),
// PAGAMENTORETENCAOEMPENHO (2014, and vetoed in the window), DISPENSAEMPENHO (before 2024)
// and EVENTOSPLANOTRABALHO (in no list of the window) are never written.
const QStringList kArquivos = {
    // ORÇAMENTO
    u"acaogoverno.json"_s,
    u"programatrabalho.json"_s,
    u"indicadorprograma.json"_s,
    u"metaacaogovernopne.json"_s,
    u"dotacao.json"_s,
    u"movdotmensal.json"_s,
    u"previsaoreceita.json"_s,
    // CONTÁBEIS
    u"movcondetalhe.json"_s,
    u"movconinicial.json"_s,
    u"movconmensal.json"_s,
    u"movconfinal.json"_s,
    // EXECUÇÃO ORÇAMENTÁRIA
    u"empenho.json"_s,
    u"liquidacaounidade.json"_s,
    u"reforcoempenho.json"_s,
    u"liquidacao.json"_s,
    u"pagamentomensal.json"_s,
    u"retencaoempenho.json"_s,
    u"estornoempenho.json"_s,
    u"anulacaoliquidacao.json"_s,
    u"anulacaopagamentomensal.json"_s,
    u"notafiscal.json"_s,
    u"liquidacaonotafiscal.json"_s,
    u"cancelamentonotafiscal.json"_s,
    u"receitalancada.json"_s,
    u"adiantamento.json"_s,
    u"restosapagar.json"_s,
    u"restosapagarmovimentacao.json"_s,
    // ATOS JURÍDICOS
    u"contrato.json"_s,
    u"responsavelcontrato.json"_s,
    u"itemadesaoata.json"_s,
    u"adesaoatalicitacao.json"_s,
    u"licitacao.json"_s,
    u"itemlicitacao.json"_s,
    u"licitacaohistorico.json"_s,
    u"cotacao.json"_s,
    u"licitacaodispensa.json"_s,
    u"itemlicitacaodispensa.json"_s,
    u"certidaolicitacao.json"_s,
    u"certidaodispensa.json"_s,
    u"participantelicitacao.json"_s,
    u"contratoempenho.json"_s,
    u"publicacao.json"_s,
    u"adesaoataempenho.json"_s,
    u"licitacaoempenho.json"_s,
    u"transferenciavoluntaria.json"_s,
    u"cronogramatransferenciavoluntaria.json"_s,
    u"convenentetv.json"_s,
    u"certidaotv.json"_s,
    u"transferenciavoluntariaempenho.json"_s,
    // OBRAS
    u"obra.json"_s,
    u"obramedicao.json"_s,
    u"obralocalizacao.json"_s,
    u"obraresponsavel.json"_s,
    u"unidade.json"_s,
};

class Demo2024Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        setEncerraPrograma([](int) {});
        QFile::copy(testsupport::fixture(u"tabdef/AM_RECEITAS_2015.xml"_s),
                    inst.inst.base() + u"TABDEF/AM_RECEITAS_2015.xml"_s);
    }
    void TearDown() override { setEncerraPrograma(nullptr); }

    QString programa() const { return QDir(inst.inst.base() + u".."_s).absolutePath() + u'/'; }
    Execucao gera() const { return testdriver::roda({programa(), u"20"_s, u"01"_s, saida.path() + u'/'}); }

    std::vector<Achado> achadosSalvos() const { return testdriver::achadosSalvos(programa()); }
    QString travaDiario() const
    {
        return testsupport::isql(inst.exercicio(), u"SELECT COALESCE(CAST(TRAVADIARIO AS VARCHAR(10)), 'SEM TRAVA') AS T "
                                                   "FROM TABEMPRESA WHERE EMPRESA = 20;"_s);
    }

    test2024::Instalacao2024 inst{test2024::sqlDemo2024()};
    testsupport::TempDir saida;
};

} // namespace

// January 2024 of entity 20: every file of the plan in plan order and no other, each byte
// for byte the hand-checked one and, but for the two that never hold rows, with rows; the
// findings of the data on purpose, as many as the window counted; no lock.
TEST_F(Demo2024Test, DemoMonthWritesEveryFileOfThePlan)
{
    const Execucao e = gera();
    ASSERT_EQ(e.codigo, 0) << e.linhas.join(u'\n').toStdString();
    EXPECT_TRUE(e.linhas.contains(u"janela: FrmGerar"_s)) << e.linhas.join(u'\n').toStdString();
    EXPECT_EQ(mensagens(e), QStringList{u"mensagem: Existem Arquivos Gerados com Erro!"_s});
    EXPECT_EQ(listados(e), kArquivos);
    QStringList ordenados = kArquivos;
    ordenados.sort();
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files, QDir::Name), ordenados);

    for (const QString &arquivo : kArquivos) {
        const QByteArray escrito = le(saida.file(arquivo));
        EXPECT_EQ(escrito, le(testsupport::fixture(u"accounting/expected_2024/entidade20_01/"_s + arquivo)))
            << arquivo.toStdString();
        if (arquivo == u"obraresponsavel.json"_s)
            EXPECT_EQ(escrito, QByteArray("[]\r\n"));
        else if (arquivo == u"cronogramatransferenciavoluntaria.json"_s)
            EXPECT_EQ(escrito, QByteArray());
        else
            EXPECT_TRUE(escrito.startsWith("[{")) << arquivo.toStdString() << " sem registros";
    }

    // the commitment 00102 whose allocation has no source of funds, contract 0014/2024 whose
    // allocation has no unit (the managers file reports every month), the unpublished
    // amendment, the adhesion without date and the two undated certificates
    const std::vector<Achado> esperados = {
        {u"EMPENHO.JSON"_s, 2, u"NÚMERO DA FONTE DE RECURSO NÃO PODE SER VAZIO"_s},
        {u"EMPENHO.JSON"_s, 2, u"A FONTE DE RECURSO NÃO PODE SER VAZIO"_s},
        {u"REFORCOEMPENHO.JSON"_s, 2, u"A FONTE DE RECURSO NÃO PODE SER VAZIO"_s},
        {u"CONTRATO.JSON"_s, 3, u"DATA DE PUBLICAÇÃO DO ADITIVO TA 01/2024-FME NÃO PODE SER VAZIO"_s},
        {u"RESPONSAVELCONTRATO.JSON"_s, 5,
         u"UNIDADE ORÇAMENTÁRIA DO CONTRATO NÃO PODE SER VAZIO. INFORME A UNIDADE PADRÃO PARA A ENTIDADE."_s},
        {u"ADESAOATALICITACAO.JSON"_s, 1, u"DATA DE REALIZAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO"_s},
        {u"CERTIDAODISPENSA.JSON"_s, 1, u"DATA DE EMISSÃO DA CERTIDÃO NÃO PODE SER VAZIO"_s},
        {u"CERTIDAOTV.JSON"_s, 3, u"DATA DE VALIDADE DA CERTIDÃO NÃO PODE SER VAZIO"_s},
    };
    const std::vector<Achado> achados = achadosSalvos();
    EXPECT_EQ(achados, esperados);
    EXPECT_TRUE(e.linhas.contains(u"achados: "_s + QString::number(achados.size()))) << e.linhas.join(u'\n').toStdString();
    EXPECT_TRUE(travaDiario().contains(u"SEM TRAVA"_s));
}

// The same month after ex2024/correcoes_janeiro.sql mended the data behind every finding:
// no finding, an empty saved log, the closing message of a clean run and the journal locked
// to 31/01/2024; the same files in the same order.
TEST_F(Demo2024Test, AfterTheCorrectionsTheMonthEndsCleanAndLocks)
{
    const Execucao primeira = gera();
    ASSERT_EQ(primeira.codigo, 0) << primeira.linhas.join(u'\n').toStdString();
    ASSERT_FALSE(achadosSalvos().empty());

    testsupport::isql(inst.exercicio(),
                      QString::fromUtf8(le(testsupport::fixture(u"accounting/ex2024/correcoes_janeiro.sql"_s))));
    const Execucao segunda = gera();
    ASSERT_EQ(segunda.codigo, 0) << segunda.linhas.join(u'\n').toStdString();
    EXPECT_EQ(mensagens(segunda),
              QStringList{u"mensagem: Arquivos Gerados com Sucesso! Contabilidade travada até o dia 31/01/2024!!!"_s});
    EXPECT_TRUE(segunda.linhas.contains(u"achados: 0"_s)) << segunda.linhas.join(u'\n').toStdString();
    EXPECT_TRUE(achadosSalvos().empty());
    EXPECT_EQ(listados(segunda), kArquivos);
    EXPECT_TRUE(travaDiario().contains(u"2024-01-31"_s)) << travaDiario().toStdString();
}
