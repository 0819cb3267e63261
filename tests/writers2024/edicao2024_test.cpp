// The 2024 edition on a 2024 exercise database (Ano=2024): the program routes the exercise to
// TFrmGerar with TdmGerar24, every writer of the plan runs on the database without error, the
// shared writers' files are the hand-checked 2024 ones, a pending entry keeps the run from a
// clean end, and a cancel never locks the journal.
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

QString problemaPendente(const QString &tipo)
{
    return u"O ARQUIVO %1.json DO LAYOUT 2024 AINDA NÃO É GERADO POR ESTA VERSÃO DO PROGRAMA. NENHUM ARQUIVO FOI "
           u"GRAVADO."_s.arg(tipo.toLower());
}

// The pending entries of the 2024 plan whose gates open in the exercise.
QStringList pendentesEm(int ano)
{
    QStringList r;
    for (const generator::GrupoPlano &g : TdmGerar24::Plano())
        for (const generator::EntradaPlano &e : g.escritores)
            if (e.escritor.pendente && e.porta.abre(ano))
                r << e.escritor.tipo;
    return r;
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

TEST_F(Edicao2024Test, PendingEntriesKeepTheRunFromSuccessUntilUnticked)
{
    abreJanela();
    gera(1);
    EXPECT_EQ(mensagens(), QStringList{u"Existem Arquivos Gerados com Erro!"_s});
    EXPECT_EQ(travaDiario(20), u"<nulo>"_s);
    // one finding per pending type the run met, in plan order; none wrote or left a file
    std::vector<LinhaLog> esperados;
    for (const QString &t : pendentesEm(2024)) {
        if (t == u"PAGAMENTORETENCAOEMPENHO"_s)
            continue; // vetoed in the checklist: never ticked
        esperados.emplace_back(t + u".JSON"_s, 0, problemaPendente(t));
        EXPECT_FALSE(QFileInfo::exists(saida.file(t.toLower() + u".json"_s))) << t.toStdString();
    }
    ASSERT_FALSE(esperados.empty());
    EXPECT_EQ(achadosSalvos(), esperados);
    EXPECT_TRUE(QFileInfo::exists(saida.file(u"acaogoverno.json"_s)));

    // with the pending types unticked the run ends clean and locks the journal; EMPENHO is
    // unticked too, to keep its older file
    QFile antigo(saida.file(u"empenho.json"_s));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("arquivo de outra geração");
    antigo.close();
    gera(1, pendentesEm(2024) << u"EMPENHO"_s);
    EXPECT_EQ(mensagens(), QStringList{u"Arquivos Gerados com Sucesso!\rContabilidade travada até o dia 31/01/2024!!!"_s});
    EXPECT_EQ(travaDiario(20), u"2024-01-31"_s);
    EXPECT_TRUE(achadosSalvos().empty());
    // a type not ticked leaves its older file as it was
    QFile f(saida.file(u"empenho.json"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("arquivo de outra geração"));
}

// A cancel ends the run quietly, with or without findings before it: no closing message, the
// log left as the run's start saved it (empty), the journal not locked, no later file.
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
        EXPECT_TRUE(achadosSalvos().empty());
        EXPECT_EQ(travaDiario(20), u"<nulo>"_s);
        EXPECT_FALSE(QFileInfo::exists(pasta.file(u"movconinicial.json"_s)));
        EXPECT_FALSE(QFileInfo::exists(pasta.file(u"unidade.json"_s)));
        EXPECT_TRUE(tela.selecaoAtiva);
        EXPECT_TRUE(tela.barraLateralAtiva);
    }
}

// Every entry of the 2024 plan on the demo's 2024 database (entity 20, January 2024), every
// type ticked: no writer fails on a database without the 2025-only objects; each pending entry
// writes nothing and reports itself; each shared writer's file is byte for byte the
// hand-checked 2024 file, so a change of a 2025 writer that reaches the 2024 files fails here.
TEST_F(Demo2024Test, EveryWriterRunsAndSharedFilesAreTheHandCheckedOnes)
{
    testsupport::TempDir pasta;
    TdmGerar24 motor;
    FakeTela tela;
    tela.pastaAtual = pasta.path() + u'/';
    QStringList erros;
    motor.tela = &tela;
    motor.aoErro = [&erros](std::exception_ptr p) {
        try {
            std::rethrow_exception(p);
        } catch (const std::exception &e) {
            erros << QString::fromUtf8(e.what());
        }
    };
    const generator::PlanoGeracao &plano = motor.edicao().plano();
    for (const generator::GrupoPlano &g : plano)
        for (const generator::EntradaPlano &e : g.escritores)
            tela.tipos({e.escritor.tipo});
    motor.reiniciaLog();
    motor.cdsPPA.open();
    motor.definePeriodo({20, 1, 2024});
    ASSERT_TRUE(motor.executaGeracao([&] { motor.executaPlano(); })) << erros.join(u'|').toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();

    std::vector<LinhaLog> pendentes;
    for (const generator::GrupoPlano &g : plano)
        for (const generator::EntradaPlano &e : g.escritores) {
            const QString arquivo = e.escritor.tipo.toLower() + u".json"_s;
            SCOPED_TRACE(arquivo.toStdString());
            if (!e.porta.abre(2024)) {
                EXPECT_FALSE(QFileInfo::exists(pasta.file(arquivo)));
                continue;
            }
            if (e.escritor.pendente) {
                EXPECT_FALSE(QFileInfo::exists(pasta.file(arquivo)));
                pendentes.emplace_back(e.escritor.tipo + u".JSON"_s, 0, problemaPendente(e.escritor.tipo));
                continue;
            }
            QFile f(pasta.file(arquivo));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            QFile esperado(testsupport::fixture(u"accounting/expected_2024/entidade20_01/"_s + arquivo));
            ASSERT_TRUE(esperado.open(QIODevice::ReadOnly)) << esperado.fileName().toStdString();
            EXPECT_EQ(f.readAll(), esperado.readAll());
        }
    // each pending entry reports itself once (the demo's findings on purpose are the writers' own)
    const std::vector<LinhaLog> achados = achadosDe(motor.CdsLog);
    for (const LinhaLog &p : pendentes)
        EXPECT_EQ(std::count(achados.begin(), achados.end(), p), 1) << std::get<0>(p).toStdString();
}
