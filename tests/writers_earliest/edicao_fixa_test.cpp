// The fixed-width edition as the program runs it: chosen for an exercise before 2000, its
// run plan in this edition's order, and a whole run through the generation window on the
// 1999 fixture (the accounting files written, the writers not built yet reported, the journal
// locked only by a run without findings, never after a cancel).
#include "writers_earliest/uDm_Gerar.h"

#include "generator_janela/UGerar25.h"
#include "generator/itens_gerar.h"
#include "generator/log_erros.h"
#include "main/programa.h"
#include "motor_fixo_teste.h"
#include "support/janela_gerar.h"
#include "support/qt_print.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

QStringList tiposDe(const generator::GrupoPlano &g)
{
    QStringList r;
    for (const generator::EntradaPlano &e : g.escritores)
        r << e.escritor.tipo;
    return r;
}

QStringList pendentes()
{
    QStringList r;
    for (const generator::GrupoPlano &g : TdmGerar::Plano())
        for (const generator::EntradaPlano &e : g.escritores)
            if (e.escritor.pendente)
                r << e.escritor.tipo;
    return r;
}

} // namespace

// The groups in the edition's order, no gate left; which writers each holds is the window's
// table's (tests/main: every writer has its item and every item of the edition its writer).
TEST(PlanoFixo, GroupsInTheEditionsOrderWithoutGates)
{
    const generator::PlanoGeracao plano = TdmGerar::Plano();
    const std::pair<const char16_t *, generator::Caixa> esperados[] = {
        {u"ORÇAMENTO", generator::Caixa::Orcam},
        {u"CONTÁBEIS", generator::Caixa::Contab},
        {u"EXECUÇÃO ORÇAMENTÁRIA", generator::Caixa::Execucao},
        {u"ATOS JURÍDICOS", generator::Caixa::Jurid},
        {u"OBRAS", generator::Caixa::Obras},
    };
    ASSERT_EQ(plano.size(), std::size(esperados));
    for (std::size_t i = 0; i < plano.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plano[i].TipoREM, QString::fromUtf16(esperados[i].first));
        EXPECT_EQ(plano[i].caixa, esperados[i].second);
        // every exercise of the edition is before 2000: no gate is left in the plan
        for (const generator::EntradaPlano &e : plano[i].escritores)
            EXPECT_EQ(e.porta, generator::sempre) << e.escritor.tipo.toStdString();
    }
    // unlike 2024: NOTAFISCAL before PAGAMENTOMENSAL, LIQUIDACAOUNIDADE after RETENCAOEMPENHO
    const QStringList execucao = tiposDe(plano[2]);
    EXPECT_LT(execucao.indexOf(u"NOTAFISCAL"_s), execucao.indexOf(u"PAGAMENTOMENSAL"_s));
    EXPECT_GT(execucao.indexOf(u"LIQUIDACAOUNIDADE"_s), execucao.indexOf(u"RETENCAOEMPENHO"_s));
}

namespace {

// The window of the main window's side bar over the writers' program folder (the base's data
// module; the window's boxes, the saved log and the lock read through the shared fixture).
class EdicaoFixaTest : public testfixo::MotorFixoTest {
protected:
    void SetUp() override
    {
        MotorFixoTest::SetUp();
        ui.inicia();
    }
    void TearDown() override
    {
        ui.encerra();
        MotorFixoTest::TearDown();
    }
    void abreJanela() { ui.abreJanela(1999); }
    // Entity 19, the month, the folder, every type ticked but `desmarcados`; "&Gerar Arquivos".
    void gera(int mes, const QStringList &desmarcados = {})
    {
        ui.marcaTodosMenos(desmarcados);
        ui.gera(19, mes, saida.path() + u'/');
    }
    QStringList mensagens() const { return ui.mensagens(); }
    std::vector<std::pair<QString, QString>> achadosSalvos() const
    {
        std::vector<std::pair<QString, QString>> r;
        for (const auto &[arquivo, linha, problema, remedio] : ui.achadosSalvos())
            r.emplace_back(arquivo, problema);
        return r;
    }
    QString travaDiario() const { return ui.travaDiario(19); }

    testsupport::JanelaGerar ui;
    std::unique_ptr<TFrmGerar25> &janela = ui.janela;
};

} // namespace

TEST_F(EdicaoFixaTest, The1999RunWritesTheAccountingFilesAndLocksOnlyWhenClean)
{
    abreJanela();
    EXPECT_EQ(janela->objectName(), u"FrmGerar"_s);
    ASSERT_NE(dynamic_cast<TdmGerar *>(janela->motor()), nullptr);

    // every type ticked: the allocation and the commitment without source of funds (their
    // lines written) and the pending types report themselves, so no lock
    gera(1);
    EXPECT_EQ(mensagens(), QStringList{u"Existem Arquivos Gerados com Erro!"_s});
    EXPECT_EQ(travaDiario(), u"<nulo>"_s);
    const QString numeroFonte = u"NÚMERO DA FONTE DE RECURSO NÃO PODE SER VAZIO"_s;
    const QString fonte = u"A FONTE DE RECURSO NÃO PODE SER VAZIO"_s;
    const QStringList comAchados{u"DOTACAO"_s, u"MOVDOTMENSAL"_s, u"EMPENHO"_s};
    std::vector<std::pair<QString, QString>> esperados;
    for (const QString &t : comAchados) {
        esperados.emplace_back(t + u".REM"_s, numeroFonte);
        esperados.emplace_back(t + u".REM"_s, fonte);
    }
    for (const QString &t : pendentes())
        esperados.emplace_back(t + u".REM"_s,
                               u"O ARQUIVO %1.rem DO LAYOUT DOS EXERCÍCIOS ANTERIORES A 2000 AINDA NÃO É "
                               u"GERADO POR ESTA VERSÃO DO PROGRAMA. NENHUM ARQUIVO FOI GRAVADO."_s.arg(t.toLower()));
    EXPECT_EQ(achadosSalvos(), esperados);
    // a file for every built writer (those without rows in January empty), none for a pending
    // one nor for a type that no group lists
    QStringList escritos;
    for (const generator::GrupoPlano &g : TdmGerar::Plano())
        for (const generator::EntradaPlano &e : g.escritores)
            if (!e.escritor.pendente && generator::itemGerar(e.escritor.tipo)->naJanela)
                escritos << e.escritor.tipo.toLower() + u".rem"_s;
    escritos.sort();
    const QStringList arquivos = QDir(saida.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_TRUE(arquivos.contains(u"contas.rem"_s) && arquivos.contains(u"movconmensal.rem"_s))
        << arquivos.join(u' ').toStdString();
    EXPECT_EQ(arquivos, escritos);
    EXPECT_EQ(arquivo(u"CONTAS"_s), esperado(u"contas_01.rem"_s));
    EXPECT_EQ(arquivo(u"MOVCONMENSAL"_s), esperado(u"movconmensal_01.rem"_s));

    // the pending types and those with findings unticked: a clean run locks the journal up to
    // the month's end
    gera(1, pendentes() + comAchados);
    EXPECT_EQ(mensagens(), QStringList{u"Arquivos Gerados com Sucesso!\rContabilidade travada até o dia 31/01/1999!!!"_s});
    EXPECT_EQ(travaDiario(), u"1999-01-31"_s);
    EXPECT_TRUE(achadosSalvos().empty());

    // February's too-wide amount is a finding: the files are written, the journal stays
    gera(2, pendentes() + comAchados);
    EXPECT_EQ(mensagens(), QStringList{u"Existem Arquivos Gerados com Erro!"_s});
    EXPECT_EQ(travaDiario(), u"1999-01-31"_s);
    ASSERT_EQ(achadosSalvos().size(), 1u);
    EXPECT_EQ(achadosSalvos()[0].first, u"MOVCONFINAL.REM"_s);
    EXPECT_EQ(arquivo(u"MOVCONFINAL"_s), esperado(u"movconfinal_02.rem"_s));
}

// A cancel during the run is a row of every edition's cancel in tests/main/edicoes_test.cpp.
