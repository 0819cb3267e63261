// The 2024 edition on a 2024 exercise database (Ano=2024): the program routes the exercise to
// TFrmGerar with TdmGerar24, a run without findings locks the journal and leaves unticked
// types alone, every entry of the plan writes its file when its type is ticked (the demo
// month's files the hand-checked ones), and a cancel never locks the journal.
#include "writers2024/uDm_Gerar24.h"
#include "writers_earliest/uDm_Gerar.h"

#include "app/BaseDados.h"
#include "app/TrataErros.h"
#include "app/encerra_programa.h"
#include "generator/UGerar25.h"
#include "generator/fake_tela.h"
#include "generator/log_erros.h"
#include "main/programa.h"
#include "platform/db/dataset.h"
#include "platform/ui/messages.h"
#include "support/qt_print.h"
#include "writers2024/exercicio2024.h"
#include "writers2025/uDm_Gerar25.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <set>

using namespace Qt::StringLiterals;

using namespace testgen;

namespace {

// file, row, problem
using LinhaLog = std::tuple<QString, int, QString>;

std::vector<LinhaLog> achadosDe(platform::db::ClientDataSet &log)
{
    std::vector<LinhaLog> r;
    for (log.first(); !log.eof(); log.next())
        r.emplace_back(log.fieldByName(u"ARQUIVO"_s).asString().trimmed(), int(log.fieldByName(u"REGISTRO"_s).asInteger()),
                       log.fieldByName(u"DESCRICAO"_s).asString().trimmed());
    return r;
}

std::vector<LinhaLog> achadosSalvos()
{
    platform::db::ClientDataSet log(u"log"_s);
    generator::carregaLog(log, PastaPrograma() + u"LOG_ERROS.XML"_s);
    return achadosDe(log);
}

class Edicao2024Test : public ::testing::Test {
protected:
    explicit Edicao2024Test(const QStringList &sql = test2024::sqlBase2024()) : inst(sql) {}
    void SetUp() override
    {
        setEncerraPrograma([](int) {});
        TDM::setVerificaBibliotecaCliente(nullptr);
        TFrmGerar25::setEscolhePasta([](QWidget *, const QString &) { return QString(); });
        dm = std::make_unique<TDM>();
        ASSERT_TRUE(rec.shown().empty()) << rec.shown()[0].text.toStdString();
        ASSERT_EQ(DM->QRCliente.fieldByName(u"MEXER"_s).asString(), u"2024"_s);
    }
    void TearDown() override
    {
        janela.reset();
        dm.reset();
        TFrmGerar25::setEscolhePasta(nullptr);
        setEncerraPrograma(nullptr);
    }

    // The generation window the main window's side bar opens for the entity row's exercise.
    void abreJanela()
    {
        janela.reset(qobject_cast<TFrmGerar25 *>(programa::janelas().geracao(2024)));
        ASSERT_TRUE(janela);
        janela->setAttribute(Qt::WA_DontShowOnScreen);
        janela->show();
        ASSERT_TRUE(rec.shown().empty()) << rec.shown()[0].text.toStdString();
    }
    // Entity 20, the month, the folder, every group and type ticked but `desmarcados`; then
    // "&Gerar Arquivos".
    void gera(int mes, const QStringList &desmarcados = {})
    {
        janela->Cbent->setCurrentIndex(janela->Cbent->findData(20));
        janela->CbMes->setCurrentIndex(mes - 1);
        janela->EdPasta->setText(saida.path() + u'/');
        QListWidget *l = janela->CheckREM;
        for (int i = 0; i < l->count(); ++i)
            if (desmarcados.contains(l->item(i)->text()))
                l->item(i)->setCheckState(Qt::Unchecked);
        rec.clear();
        janela->BtnOk->click();
    }
    QStringList mensagens() const
    {
        QStringList r;
        for (const auto &m : rec.shown())
            r << m.text;
        return r;
    }
    QString travaDiario(int empresa) const
    {
        platform::db::Query q(u"q"_s, &DM->Conexao);
        q.setSQL(u"SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = :E"_s);
        q.params().set(u"E"_s, empresa);
        q.open();
        const QString r = q.fieldByName(u"TRAVADIARIO"_s).isNull()
                              ? u"<nulo>"_s
                              : q.fieldByName(u"TRAVADIARIO"_s).asDate().toString(Qt::ISODate);
        q.close();
        return r;
    }

    platform::ui::RecordingMessageService rec;
    platform::ui::ScopedMessageService guarda{rec};
    test2024::Instalacao2024 inst;
    testsupport::TempDir saida;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TFrmGerar25> janela;
};

class Demo2024Test : public Edicao2024Test {
protected:
    Demo2024Test() : Edicao2024Test(test2024::sqlDemo2024()) {}
};

} // namespace

TEST(Edicoes2024, EachExerciseGetsTheEngineOfItsEdition)
{
    // below 2000 the fixed-width edition
    for (const auto &[ano, edicao] : std::vector<std::pair<int, int>>{
             {0, 1999}, {1995, 1999}, {1999, 1999}, {2000, 2024}, {2014, 2024}, {2024, 2024}, {2025, 2025}, {2031, 2025}}) {
        SCOPED_TRACE(ano);
        const std::unique_ptr<TdmGerarBase> m = programa::motorDaEdicao(ano, nullptr);
        ASSERT_TRUE(m);
        EXPECT_EQ(dynamic_cast<TdmGerar *>(m.get()) != nullptr, edicao == 1999);
        EXPECT_EQ(dynamic_cast<TdmGerar24 *>(m.get()) != nullptr, edicao == 2024);
        EXPECT_EQ(dynamic_cast<TdmGerar25 *>(m.get()) != nullptr, edicao == 2025);
        EXPECT_EQ(m->edicao().extensao(), edicao == 1999 ? u".REM"_s : u".JSON"_s);
    }
}

TEST_F(Edicao2024Test, The2024ExerciseOpensTFrmGerarWithTheTdmGerar24Engine)
{
    abreJanela();
    EXPECT_EQ(janela->objectName(), u"FrmGerar"_s);
    EXPECT_NE(qobject_cast<TFrmGerar *>(janela.get()), nullptr);
    EXPECT_EQ(janela->MEXER, 2024);
    EXPECT_NE(dynamic_cast<TdmGerar24 *>(janela->motor()), nullptr);
    // the parameter file goes to the 2024 exercise folder
    gera(1);
    EXPECT_TRUE(QFileInfo::exists(inst.pastaExercicio() + u"DIDAVIVOZIZU.INI"_s));
}

// The base database has no finding in January: the run ends clean, reports success with
// the lock and locks the journal; the window never offers EVENTOSPLANOTRABALHO, so no file of
// it is written; a type not ticked (EMPENHO) leaves its older file as it was.
TEST_F(Edicao2024Test, ACleanRunLocksTheJournalAndLeavesUntickedTypesAlone)
{
    QFile antigo(saida.file(u"empenho.json"_s));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("arquivo de outra geração");
    antigo.close();
    abreJanela();
    gera(1, {u"EMPENHO"_s});
    EXPECT_EQ(mensagens(), QStringList{u"Arquivos Gerados com Sucesso!\rContabilidade travada até o dia 31/01/2024!!!"_s});
    EXPECT_EQ(travaDiario(20), u"2024-01-31"_s);
    EXPECT_TRUE(achadosSalvos().empty());
    EXPECT_TRUE(QFileInfo::exists(saida.file(u"acaogoverno.json"_s)));
    EXPECT_TRUE(QFileInfo::exists(saida.file(u"transferenciavoluntaria.json"_s)));
    EXPECT_FALSE(QFileInfo::exists(saida.file(u"eventosplanotrabalho.json"_s)));
    QFile f(saida.file(u"empenho.json"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("arquivo de outra geração"));
}

// A cancel ends the run quietly, with or without findings before it: no closing message, the
// log saved with what the run found and the cancel, the journal not locked, no later file.
TEST_F(Edicao2024Test, ACancelNeverLocksTheJournal)
{
    struct Caso {
        const char *nome;
        bool aposAchado; // cancel once the first finding (DOTACAO, of an allocation without source) is in the log
    };
    for (const Caso c : {Caso{"sem achado", false}, Caso{"após achado", true}}) {
        SCOPED_TRACE(c.nome);
        DM->Conexao.execute(c.aposAchado ? u"UPDATE DESDIS SET FONTE_STN = NULL WHERE FICHA = 20001"_s
                                         : u"UPDATE DESDIS SET FONTE_STN = '1.550.0000' WHERE FICHA = 20001"_s);
        testsupport::TempDir pasta;
        TdmGerar24 motor;
        FakeTela tela;
        tela.adicionaItem(generator::Combo::Mes, u"01 - Janeiro"_s, std::nullopt);
        motor.tela = &tela;
        motor.defineExercicio(2024);
        motor.iniciaForm();
        const ComboFake &ent = tela.combos[generator::Combo::Ent];
        const auto it = std::find(ent.dados.begin(), ent.dados.end(), std::optional<qint64>(20));
        ASSERT_NE(it, ent.dados.end());
        tela.mudaIndice(generator::Combo::Ent, int(it - ent.dados.begin()));
        tela.mudaIndice(generator::Combo::Mes, 0);
        tela.pastaAtual = pasta.path() + u'/';
        tela.tipos(
            {u"ACAOGOVERNO"_s, u"PROGRAMATRABALHO"_s, u"DOTACAO"_s, u"MOVCONINICIAL"_s, u"MOVCONMENSAL"_s, u"UNIDADE"_s});
        bool cancelou = false;
        tela.aoProcessarEventos = [&](int) {
            if (cancelou || !motor.emExecucao() || motor.Arq.isEmpty())
                return;
            if (c.aposAchado ? motor.ErrosGeral > 0 : true) {
                cancelou = true;
                motor.Cancelar();
            }
        };
        EXPECT_TRUE(motor.botaoGerar());
        EXPECT_TRUE(cancelou);
        EXPECT_TRUE(motor.PararProgresso);
        const QStringList msgs = tela.textosMensagens();
        EXPECT_FALSE(msgs.contains(u"Existem Arquivos Gerados com Erro!"_s)) << msgs.join(u'|').toStdString();
        for (const QString &m : msgs)
            EXPECT_FALSE(m.startsWith(u"Arquivos Gerados com Sucesso!"_s)) << m.toStdString();
        EXPECT_EQ(motor.ErrosGeral > 0, c.aposAchado);
        // the saved log keeps the findings made before the cancel and ends saying it was cancelled
        const std::vector<LinhaLog> salvos = achadosSalvos();
        ASSERT_EQ(int(salvos.size()), motor.ErrosGeral + 1);
        EXPECT_EQ(std::get<2>(salvos.back()), u"GERAÇÃO CANCELADA PELO USUÁRIO"_s);
        EXPECT_EQ(travaDiario(20), u"<nulo>"_s);
        EXPECT_FALSE(QFileInfo::exists(pasta.file(u"movconinicial.json"_s)));
        EXPECT_FALSE(QFileInfo::exists(pasta.file(u"unidade.json"_s)));
        EXPECT_TRUE(tela.selecaoAtiva);
        EXPECT_TRUE(tela.barraLateralAtiva);
    }
}

namespace {

// Each entry of the 2024 plan, the exercise in which its gate opens, and its file of January
// for entity 20 on the demo's database: the demo month's hand-checked file, or for the
// entries closed in 2024 only that the file is written.
struct EntradaTabela {
    const char *tipo;
    int ano;
    bool comparaDemo; // byte for byte against expected_2024/entidade20_01/
};

const EntradaTabela kTabela[] = {
    {"ACAOGOVERNO", 2024, true},
    {"PROGRAMATRABALHO", 2024, true},
    {"INDICADORPROGRAMA", 2024, true},
    {"METAACAOGOVERNOPNE", 2024, true},
    {"DOTACAO", 2024, true},
    {"MOVDOTMENSAL", 2024, true},
    {"PREVISAORECEITA", 2024, true},
    {"CONTAS", 2015, false},
    {"MOVCONDETALHE", 2024, true},
    {"MOVCONINICIAL", 2024, true},
    {"MOVCONMENSAL", 2024, true},
    {"MOVCONFINAL", 2024, true},
    {"EMPENHO", 2024, true},
    {"LIQUIDACAOUNIDADE", 2024, true},
    {"REFORCOEMPENHO", 2024, true},
    {"LIQUIDACAO", 2024, true},
    {"PAGAMENTOMENSAL", 2024, true},
    {"RETENCAOEMPENHO", 2024, true},
    {"ESTORNOEMPENHO", 2024, true},
    {"ANULACAOLIQUIDACAO", 2024, true},
    {"ANULACAOPAGAMENTOMENSAL", 2024, true},
    {"NOTAFISCAL", 2024, true},
    {"LIQUIDACAONOTAFISCAL", 2024, true},
    {"CANCELAMENTONOTAFISCAL", 2024, true},
    {"PAGAMENTORETENCAOEMPENHO", 2014, false},
    {"RECEITALANCADA", 2024, true},
    {"ADIANTAMENTO", 2024, true},
    {"RESTOSAPAGAR", 2024, true},
    {"RESTOSAPAGARMOVIMENTACAO", 2024, true},
    {"CONTRATO", 2024, true},
    {"RESPONSAVELCONTRATO", 2024, true},
    {"ITEMADESAOATA", 2024, true},
    {"ADESAOATALICITACAO", 2024, true},
    {"LICITACAO", 2024, true},
    {"ITEMLICITACAO", 2024, true},
    {"LICITACAOHISTORICO", 2024, true},
    {"COTACAO", 2024, true},
    {"LICITACAODISPENSA", 2024, true},
    {"ITEMLICITACAODISPENSA", 2024, true},
    {"CERTIDAOLICITACAO", 2024, true},
    {"CERTIDAODISPENSA", 2024, true},
    {"PARTICIPANTELICITACAO", 2024, true},
    {"CONTRATOEMPENHO", 2024, true},
    {"PUBLICACAO", 2024, true},
    {"ADESAOATAEMPENHO", 2024, true},
    {"LICITACAOEMPENHO", 2024, true},
    {"DISPENSAEMPENHO", 2023, false},
    {"TRANSFERENCIAVOLUNTARIA", 2024, true},
    {"CRONOGRAMATRANSFERENCIAVOLUNTARIA", 2024, true},
    {"EVENTOSPLANOTRABALHO", 2024, false}, // in no list of the window; ticked, an empty file
    {"CONVENENTETV", 2024, true},
    {"CERTIDAOTV", 2024, true},
    {"TRANSFERENCIAVOLUNTARIAEMPENHO", 2024, true},
    {"OBRA", 2024, true},
    {"OBRAMEDICAO", 2024, true},
    {"OBRALOCALIZACAO", 2024, true},
    {"OBRARESPONSAVEL", 2024, true},
    {"UNIDADE", 2024, true},
};

} // namespace

// Every entry of the 2024 plan, its type alone ticked, in an exercise whose gate opens for
// it: the run writes that file and no other, without error; in 2024 the file is the demo
// month's. The table holds the plan's entries, no more and no fewer.
TEST_F(Demo2024Test, EveryEntryOfThePlanWritesItsFile)
{
    QStringList plano, tabela;
    for (const generator::GrupoPlano &g : TdmGerar24::Plano())
        for (const generator::EntradaPlano &e : g.escritores)
            plano << e.escritor.tipo;
    for (const EntradaTabela &t : kTabela)
        tabela << QString::fromLatin1(t.tipo);
    ASSERT_EQ(tabela, plano);

    for (const EntradaTabela &t : kTabela) {
        const QString tipo = QString::fromLatin1(t.tipo);
        const QString arquivo = tipo.toLower() + u".json"_s;
        SCOPED_TRACE(arquivo.toStdString());
        testsupport::TempDir pasta;
        TdmGerar24 motor;
        FakeTela tela;
        tela.pastaAtual = pasta.path() + u'/';
        tela.tipos({tipo});
        QStringList erros;
        motor.tela = &tela;
        motor.aoErro = [&erros](std::exception_ptr p) {
            try {
                std::rethrow_exception(p);
            } catch (const std::exception &e) {
                erros << QString::fromUtf8(e.what());
            }
        };
        motor.reiniciaLog();
        motor.cdsPPA.open();
        motor.definePeriodo({20, 1, t.ano});
        ASSERT_TRUE(motor.executaGeracao([&] { motor.executaPlano(); })) << erros.join(u'|').toStdString();
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{arquivo});
        if (!t.comparaDemo)
            continue;
        QFile f(pasta.file(arquivo));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QFile esperado(testsupport::fixture(u"accounting/expected_2024/entidade20_01/"_s + arquivo));
        ASSERT_TRUE(esperado.open(QIODevice::ReadOnly)) << esperado.fileName().toStdString();
        EXPECT_EQ(f.readAll(), esperado.readAll());
    }
}
