// The generation window and the run end to end on a fixture installation: the user picks
// entity, month and folder and clicks "&Gerar Arquivos"; the engine the window asks of its
// factory runs a plan of the tests' writers.
#include "generator_janela/UGerar25.h"

#include "app/BaseDados.h"
#include "app/TrataErros.h"
#include "app/UPrincipal.h"
#include "app/Funcoes.h"
#include "app/encerra_programa.h"
#include "support/instalacao_teste.h"
#include "generator/execucao_gerar.h"
#include "generator/itens_gerar.h"
#include "generator/writers_base.h"
#include "generator/log_erros.h"
#include "platform/db/gridmodel.h"
#include "platform/db/sqlparams.h"
#include "platform/text/blank.h"
#include "platform/file/safefile.h"
#include "platform/file/privatefolder.h"
#include "platform/file/accounts.h"
#include "platform/text/exceptions.h"
#include "platform/text/inifile.h"
#include "platform/ui/desktop.h"
#include "platform/ui/groupbar.h"
#include "platform/ui/messages.h"
#include "support/fixed_mode_folder.h"
#include "support/janela_gerar.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontInfo>
#include <QHeaderView>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QTest>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>

#include <cerrno>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

#include <chrono>
#include <cstring>
#include <functional>
#include <iostream>
#include <thread>

using namespace Qt::StringLiterals;

using namespace generator::escritores;

namespace {

using PorLinha = std::function<void(TdmGerarBase &)>;

// What a test writer does besides writing its rows: a step on each row, or a failure once its
// file is open. A test may change it between two runs of the same window.
struct Comportamento {
    PorLinha porLinha;
    bool falha = false;
};

// The tests' writers with the names their groups run under, in the order of the 2025 plan;
// each group's box is the one of its items in the window's table.
const std::pair<const char *, const char16_t *> kGrupos[] = {
    {"DOTACAO", u"ORÇAMENTO"},
    {"MOVDOTMENSAL", u"ORÇAMENTO"},
    {"EMPENHO", u"EXECUÇÃO ORÇAMENTÁRIA"},
    {"RESTOSAPAGARMOVIMENTACAO", u"EXECUÇÃO ORÇAMENTÁRIA"},
    {"OBRA", u"OBRAS"},
    {"UNIDADE", u"OBRAS"},
};

void achado(TdmGerarBase &g)
{
    g.Log(u"ENTIDADE SEM CÓDIGO"_s, u"MÓDULO RIVAR AM - MENU CONFIGURAÇÕES > BOTÃO ENTIDADES"_s, g.CDS.recNo());
}

class GerarJanelaTest : public ::testing::Test {
protected:
    // the folder dialog's user cancels (ui.dialogosPasta counts them)
    void SetUp() override { ui.inicia(); }
    void TearDown() override { ui.encerra(); }

    // A writer of the tests' plan over TABEMPRESA (one row per entity), in the shape of the
    // real ones.
    void registra(const QString &tipo, PorLinha porLinha = {}) { comportamentos[tipo] = {std::move(porLinha), false}; }
    void registraFalha(const QString &tipo) { comportamentos[tipo] = {{}, true}; }

    Escritor escritor(const QString &tipo)
    {
        Escritor e;
        e.tipo = tipo;
        e.consulta = [this, tipo](const generator::Periodo &) {
            if (comportamentos[tipo].falha)
                throw platform::Exception(u"falha do escritor de teste"_s);
            return Consulta{u"SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"_s, {}};
        };
        e.edita = [this, tipo](TdmGerarBase &g) {
            if (const PorLinha &f = comportamentos[tipo].porLinha)
                f(g);
        };
        e.campos = {campo("empresa", "N", 4, col("EMPRESA"))};
        return e;
    }

    // The engine the window asks for: the tests' writers registered so far, in their groups.
    generator::FabricaMotor fabrica()
    {
        return [this](int, QObject *dono) {
            generator::PlanoGeracao plano;
            for (const auto &[tipo, grupo] : kGrupos) {
                const QString t = QString::fromLatin1(tipo);
                if (!comportamentos.contains(t))
                    continue;
                const QString nome = QString::fromUtf16(grupo);
                if (plano.empty() || plano.back().TipoREM != nome)
                    plano.push_back({nome, generator::itemGerar(t)->grupo, {}});
                plano.back().escritores.push_back(escritor(t));
            }
            return std::make_unique<TdmGerarBase>(std::make_shared<generator::TEdicaoJson>(std::move(plano)), dono);
        };
    }

    // The program with its main data module and the window shown, as the user finds it.
    void abre()
    {
        if (!dm)
            dm = std::make_unique<TDM>();
        ui.mostra(new TFrmGerar25(fabrica()));
    }
    // Entity, month and folder picked, then "&Gerar Arquivos".
    void gera(int mes = 5, int entidade = 0, const QString &pasta = {})
    {
        janela->Cbent->setCurrentIndex(entidade);
        janela->CbMes->setCurrentIndex(mes - 1);
        janela->EdPasta->setText(pasta.isNull() ? saida.path() + u'/' : pasta);
        rec.clear();
        janela->BtnOk->click();
    }

    QStringList mensagens() const { return ui.mensagens(); }
    QStringList arquivos() const { return QDir(saida.path()).entryList(QDir::Files, QDir::Name); }
    QStringList linhasLista() const { return ui.listaArquivos(); }
    // TRAVADIARIO of an entity, read through the program's own connection.
    QString travaDiario(int empresa = 1) const { return ui.travaDiario(empresa); }
    void mudaTrava(const QVariant &trava, int empresa = 1) const
    {
        platform::db::Params p;
        p.set(u"T"_s, trava.isNull() ? platform::db::Value() : platform::db::Value(trava.toDate()));
        p.set(u"E"_s, empresa);
        ASSERT_TRUE(
            ExecutaSQL(DM->Conexao, u"UPDATE TABEMPRESA SET TRAVA = :T, TRAVADIARIO = NULL WHERE EMPRESA = :E"_s, p));
    }
    int linhasLogSalvo() const
    {
        platform::db::ClientDataSet log(u"log"_s);
        generator::carregaLog(log, PastaPrograma() + u"LOG_ERROS.XML"_s);
        return log.recordCount();
    }
    // The saved log's rows as "STATUS|ARQUIVO|DESCRICAO|RESOLVER".
    QStringList logSalvo() const
    {
        platform::db::ClientDataSet log(u"log"_s);
        generator::carregaLog(log, PastaPrograma() + u"LOG_ERROS.XML"_s);
        QStringList r;
        for (log.first(); !log.eof(); log.next()) {
            QStringList campos;
            for (const char *c : {"STATUS", "ARQUIVO", "DESCRICAO", "RESOLVER"})
                campos << log.fieldByName(QString::fromLatin1(c)).asString().trimmed();
            r << campos.join(u'|');
        }
        return r;
    }

    testapp::Instalacao inst;
    testsupport::TempDir saida;
    testsupport::JanelaGerar ui;
    platform::ui::RecordingMessageService &rec = ui.rec;
    std::unique_ptr<TDM> &dm = ui.dm;
    std::unique_ptr<TFrmGerar25> &janela = ui.janela;
    int &dialogosPasta = ui.dialogosPasta;
    std::map<QString, Comportamento> comportamentos;
};

TEST_F(GerarJanelaTest, OpeningFillsTheListsAndTheChecklistFromTheGroups)
{
    abre();
    ASSERT_TRUE(rec.shown().empty()) << mensagens().join(u'|').toStdString();
    ASSERT_EQ(janela->Cbent->count(), 2);
    EXPECT_EQ(janela->Cbent->itemText(0), u"001 - PREFEITURA MUNICIPAL DE SÃO JOÃO DO IGARAPÉ"_s);
    EXPECT_EQ(janela->Cbent->itemData(1).toLongLong(), 2);
    EXPECT_EQ(janela->Cbent->currentIndex(), 0);
    EXPECT_EQ(janela->CbMes->currentIndex(), 0);
    EXPECT_EQ(janela->EdPasta->text(), QString());
    EXPECT_FALSE(janela->PageGeral->isTabVisible(1)); // LOG de Erros
    EXPECT_FALSE(janela->PageGeral->isTabVisible(3)); // SQL dos Arquivos without "design"
    EXPECT_EQ(janela->PageGeral->currentIndex(), 0);
    EXPECT_EQ(janela->MEXER, 2025);

    // the table's items, CONTÁBIL first, then ORÇAMENTO ... OBRAS; vetoed items disabled and unchecked
    QListWidget *l = janela->CheckREM;
    const auto textos = [l] {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    };
    EXPECT_EQ(textos(), generator::legendas());
    EXPECT_EQ(l->item(0)->text(), u"CONTAS"_s);
    EXPECT_EQ(l->item(5)->text(), u"INDICADORPROGRAMA"_s);
    EXPECT_EQ(l->item(l->count() - 1)->text(), u"UNIDADE"_s);
    for (int i = 0; i < l->count(); ++i) {
        const bool vetado = l->item(i)->text().endsWith(u"(Vetado)"_s);
        EXPECT_EQ(l->item(i)->checkState() == Qt::Checked, !vetado) << l->item(i)->text().toStdString();
        EXPECT_EQ(bool(l->item(i)->flags() & Qt::ItemIsEnabled), !vetado);
    }

    // unchecking a group takes its types out at once; checking it puts them back in place
    janela->CkContab->click();
    EXPECT_EQ(textos(), generator::legendas().mid(generator::legendas(generator::Caixa::Contab).size()));
    EXPECT_EQ(l->item(0)->text(), u"INDICADORPROGRAMA"_s);
    janela->CkContab->click();
    EXPECT_EQ(l->item(0)->text(), u"CONTAS"_s);
    // master box off: every item unchecked, vetoed ones still disabled
    janela->CheckBoxREM->click();
    for (int i = 0; i < l->count(); ++i)
        EXPECT_EQ(l->item(i)->checkState(), Qt::Unchecked);
    janela->CheckBoxREM->click();
    const int vetado = janela->indiceDe(generator::ListaMarcavel::REM, u"CONVENIOEMPENHO (Vetado)"_s);
    ASSERT_GE(vetado, 0);
    EXPECT_EQ(l->item(vetado)->checkState(), Qt::Unchecked);
}

TEST_F(GerarJanelaTest, CleanRunWritesTheFilesLocksTheJournalAndSavesAnEmptyLog)
{
    registra(u"DOTACAO"_s);
    registra(u"OBRA"_s);
    abre();
    gera(5);
    EXPECT_EQ(mensagens(), QStringList{u"Arquivos Gerados com Sucesso!\rContabilidade travada até o dia 31/05/2025!!!"_s});
    EXPECT_EQ(arquivos(), (QStringList{u"dotacao.json"_s, u"obra.json"_s}));
    EXPECT_EQ(linhasLista(), (QStringList{u"dotacao.json"_s, u"obra.json"_s}));
    EXPECT_EQ(janela->LstArqs->topLevelItem(1)->text(2), u"OBRAS"_s);
    // only the chosen entity's row
    QFile f(saida.file(u"dotacao.json"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[{\"empresa\":\"0001\"}]\r\n"));
    EXPECT_EQ(travaDiario(1), u"2025-05-31"_s);
    EXPECT_EQ(travaDiario(2), u"<nulo>"_s);
    EXPECT_EQ(linhasLogSalvo(), 0);
    EXPECT_TRUE(janela->PnSelecao->isEnabled());
    EXPECT_TRUE(janela->PageGeral->isTabVisible(1));
    EXPECT_EQ(janela->PageGeral->currentIndex(), 0); // the log tab stays in the background
    // the choices are kept for the next opening
    const platform::IniFile ini(generator::arquivoIni());
    EXPECT_EQ(ini.readString(u"ZEVIZUV"_s, u"REFERENCIA"_s), u"4"_s);
    EXPECT_EQ(ini.readString(u"ZEVIZUV"_s, u"CAMINHO"_s), saida.path() + u'/');
}

TEST_F(GerarJanelaTest, RunWithFindingsShowsTheLogAndDoesNotLock)
{
    registra(u"EMPENHO"_s, achado);
    registra(u"UNIDADE"_s);
    abre();
    gera(5, 1); // the second entity
    EXPECT_EQ(mensagens(), QStringList{u"Existem Arquivos Gerados com Erro!"_s});
    EXPECT_EQ(rec.shown().at(0).icon, platform::ui::Icon::Error);
    EXPECT_EQ(arquivos(), (QStringList{u"empenho.json"_s, u"unidade.json"_s}));
    EXPECT_TRUE(janela->PageGeral->isTabVisible(1));
    EXPECT_EQ(janela->PageGeral->currentWidget(), janela->TabErros);
    EXPECT_EQ(janela->DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(janela->LabContaErros->text(), u"1 Erro Encontrado."_s);
    EXPECT_EQ(janela->LstArqs->topLevelItem(0)->text(6), u"1 REGISTROS COM ERROS!"_s);
    EXPECT_EQ(janela->LstArqs->topLevelItem(0)->background(0).color(), QColor(255, 230, 230));
    EXPECT_EQ(linhasLogSalvo(), 1);
    EXPECT_EQ(travaDiario(2), u"<nulo>"_s);
    EXPECT_TRUE(janela->PnSelecao->isEnabled());
    // the log's PDF is named after the run's entity and month
    const QString pdf = QFileInfo(janela->motor()->RelLog.relatorio().proposedPdfPath()).fileName();
    EXPECT_EQ(pdf, u"Log de Erros - "_s + janela->Cbent->itemText(1) + u" - 05-2025.pdf"_s);

    // "Imprimir" hands the engine with its log to the report
    int impressoes = 0;
    qsizetype linhasImpressas = -1;
    TFrmGerar25::setImprimeLog([&](TdmGerarBase &g, QWidget *) {
        ++impressoes;
        linhasImpressas = g.CdsLog.recordCount();
    });
    janela->RzBitBtn1->click();
    TFrmGerar25::setImprimeLog(nullptr);
    EXPECT_EQ(impressoes, 1);
    EXPECT_EQ(linhasImpressas, 1);

    // a title click sorts the grid; the next run hides the log tab again and resets it
    janela->DsLog->titleClicked(2);
    registra(u"EMPENHO"_s);
    gera(5, 1);
    EXPECT_EQ(mensagens().value(0).left(29), u"Arquivos Gerados com Sucesso!"_s);
    EXPECT_EQ(linhasLogSalvo(), 0);
    EXPECT_EQ(janela->DBGrid1->model()->rowCount(), 0);
    // an empty log has nothing to print
    rec.clear();
    janela->RzBitBtn1->click();
    EXPECT_EQ(mensagens(), QStringList{u"Não há registros para Imprimir!!!"_s});
}

TEST_F(GerarJanelaTest, CancelInTheMiddleStopsWithoutLockAndTheLogSaysSo)
{
    bool cancelado = false;
    registra(u"DOTACAO"_s, [&](TdmGerarBase &g) {
        achado(g); // a finding made before the cancel stays in the log
        if (!cancelado) {
            cancelado = true;
            // the user's click arrives with the next event processing
            QMetaObject::invokeMethod(janela->BtnCancel, &QPushButton::click, Qt::QueuedConnection);
        }
    });
    registra(u"MOVDOTMENSAL"_s);
    registra(u"OBRA"_s);
    abre();
    gera(5);
    EXPECT_TRUE(cancelado);
    EXPECT_EQ(mensagens(), QStringList{u"Progresso Cancelado"_s});
    EXPECT_EQ(linhasLista(), QStringList{u"dotacao.json"_s}); // later writers skipped
    EXPECT_EQ(arquivos(), QStringList{u"dotacao.json"_s});
    EXPECT_EQ(travaDiario(1), u"<nulo>"_s);
    // the saved log never reads as a run without findings: it names the file and the cancel
    EXPECT_EQ(logSalvo(),
              (QStringList{u"ERRO|DOTACAO.JSON|ENTIDADE SEM CÓDIGO|MÓDULO RIVAR AM - MENU CONFIGURAÇÕES > BOTÃO ENTIDADES"_s,
                           u"CANCELADO|DOTACAO.JSON|GERAÇÃO CANCELADA PELO USUÁRIO|"
                           "GERE OS ARQUIVOS NOVAMENTE PARA CONCLUIR A REMESSA."_s}));
    EXPECT_TRUE(janela->PageGeral->isTabVisible(1));
    EXPECT_TRUE(janela->PnSelecao->isEnabled());
    EXPECT_TRUE(janela->isVisible()); // the cancel did not close the window
    // idle again: "Cancela&r" now closes it
    janela->BtnCancel->click();
    EXPECT_FALSE(janela->isVisible());
}

TEST_F(GerarJanelaTest, WriterThatThrowsLeavesTheWindowUsableAndUnlocked)
{
    registraFalha(u"DOTACAO"_s);
    registra(u"OBRA"_s);
    abre();
    gera(5);
    ASSERT_EQ(rec.shown().size(), 1u) << mensagens().join(u'|').toStdString();
    EXPECT_TRUE(mensagens().at(0).contains(u"falha do escritor de teste"_s));
    EXPECT_EQ(linhasLista(), QStringList{u"dotacao.json"_s}); // nothing after the failure
    EXPECT_EQ(travaDiario(1), u"<nulo>"_s);
    EXPECT_TRUE(janela->PnSelecao->isEnabled());
    // the dropped file's row and the saved log say the run stopped, and why
    EXPECT_EQ(janela->LstArqs->topLevelItem(0)->text(1), u"Interrompido!"_s);
    EXPECT_EQ(janela->LstArqs->topLevelItem(0)->text(5), QString());
    EXPECT_EQ(logSalvo(), QStringList{u"CANCELADO|DOTACAO.JSON|GERAÇÃO INTERROMPIDA POR ERRO: falha do escritor de teste|"
                                      "O ARQUIVO DOTACAO.JSON NÃO FOI GERADO. "
                                      "CORRIJA O PROBLEMA INDICADO E GERE OS ARQUIVOS NOVAMENTE."_s});

    // the window runs again
    registra(u"DOTACAO"_s);
    gera(5);
    EXPECT_EQ(mensagens().value(0).left(29), u"Arquivos Gerados com Sucesso!"_s);
    EXPECT_EQ(travaDiario(1), u"2025-05-31"_s);
}

TEST_F(GerarJanelaTest, BadChoicesStopTheRunBeforeAnyFile)
{
    registra(u"OBRA"_s);
    abre();
    struct Caso {
        const char *nome;
        QString pasta;
        int entidade;
        QString mensagem;
        int dialogos;
    };
    const QString inexistente = u"Local onde o Arquivo será gerado Inexistente!"_s;
    const Caso casos[] = {
        {"empty folder", u""_s, 0, inexistente, 1},
        {"blank folder", u"   "_s, 0, inexistente, 1},
        {"missing folder", saida.file(u"nao_existe"_s), 0, inexistente, 1},
        {"no entity", saida.path(), -1, u"Selecione uma Entidade."_s, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        dialogosPasta = 0;
        gera(5, c.entidade, c.pasta);
        EXPECT_EQ(mensagens(), QStringList{c.mensagem});
        EXPECT_EQ(dialogosPasta, c.dialogos);
        EXPECT_TRUE(arquivos().isEmpty());
        EXPECT_EQ(janela->LstArqs->topLevelItemCount(), 0);
        EXPECT_TRUE(janela->PnSelecao->isEnabled());
        EXPECT_EQ(travaDiario(1), u"<nulo>"_s);
    }

    // a month item that is not 01-12, an entity without its number (an exercise that is no year
    // chooses no edition when the window opens: AnExerciseThatIsNoYearChoosesNoEdition)
    janela->CbMes->setItemText(4, u"xx - Maio"_s);
    gera(5);
    EXPECT_TRUE(mensagens().value(0).startsWith(u"Mês de referência inválido"_s)) << mensagens().join(u'|').toStdString();
    janela->CbMes->setItemText(4, u"05 - Maio "_s);
    janela->Cbent->addItem(u"1000 - SEM NÚMERO"_s);
    gera(5, 2);
    EXPECT_TRUE(mensagens().value(0).startsWith(u"Entidade inválida"_s)) << mensagens().join(u'|').toStdString();
    EXPECT_TRUE(arquivos().isEmpty());
    EXPECT_EQ(travaDiario(1), u"<nulo>"_s);
}

TEST_F(GerarJanelaTest, EntityNumberComesFromTheItemNotItsText)
{
    ASSERT_NO_THROW(inst.isql(u"INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1000, 'CONSORCIO MIL');\nCOMMIT;\n"_s));
    registra(u"OBRA"_s);
    abre();
    ASSERT_EQ(janela->Cbent->count(), 3);
    const int mil = janela->Cbent->findData(qint64(1000));
    ASSERT_GE(mil, 0);
    EXPECT_EQ(janela->Cbent->itemText(mil), u"1000 - CONSORCIO MIL"_s);
    gera(3, mil);
    EXPECT_EQ(janela->motor()->EMPRESA, u"1000"_s);
    QFile f(saida.file(u"obra.json"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[{\"empresa\":\"1000\"}]\r\n"));
    EXPECT_EQ(travaDiario(1000), u"2025-03-31"_s);
    EXPECT_EQ(travaDiario(1), u"<nulo>"_s);
}

// A run that would write no file validated nothing: it says so, and neither writes nor
// locks the month's journal.
TEST_F(GerarJanelaTest, NothingTickedWritesNothingAndDoesNotLock)
{
    registra(u"DOTACAO"_s);
    registra(u"OBRA"_s);
    abre();
    const auto confere = [&](const char *caso) {
        SCOPED_TRACE(caso);
        gera(2);
        EXPECT_EQ(mensagens(), QStringList{u"Nenhum arquivo selecionado para gerar."_s});
        EXPECT_TRUE(arquivos().isEmpty());
        EXPECT_EQ(janela->LstArqs->topLevelItemCount(), 0);
        EXPECT_EQ(travaDiario(1), u"<nulo>"_s);
        EXPECT_FALSE(QFile::exists(PastaPrograma() + u"LOG_ERROS.XML"_s)); // no run, no log
        EXPECT_TRUE(janela->PnSelecao->isEnabled());
    };
    janela->CheckBoxREM->click(); // master box off: nothing ticked
    confere("nenhum tipo marcado");
    // only types of groups whose box is off, or types without a writer in the plan
    janela->CheckBoxREM->click();
    for (QCheckBox *caixa : {janela->CkOrcam, janela->CkExecucao, janela->CkJurid, janela->CkObras})
        caixa->click();
    ASSERT_GT(janela->CheckREM->count(), 0);
    confere("nenhum grupo com escritor marcado");
    janela->CkContab->click();
    ASSERT_EQ(janela->CheckREM->count(), 0);
    confere("nenhum grupo marcado");

    // one type ticked: the run goes on as ever
    janela->CkObras->click();
    gera(2);
    EXPECT_EQ(arquivos(), QStringList{u"obra.json"_s});
    EXPECT_EQ(travaDiario(1), u"2025-02-28"_s);
}

// A run refused before it starts leaves the last run's log byte for byte: "Log de Erros" goes
// on showing the findings of the files still in the folder, and a refusal before any run
// makes no log. It writes no file and locks no journal.
TEST_F(GerarJanelaTest, ARefusedRunLeavesTheLastLogByteForByte)
{
    const QString arquivoLog = PastaPrograma() + u"LOG_ERROS.XML"_s;
    const auto conteudo = [&] {
        QFile f(arquivoLog);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
    };
    registra(u"EMPENHO"_s, achado);
    abre();
    gera(5, -1);
    ASSERT_EQ(mensagens(), QStringList{u"Selecione uma Entidade."_s});
    EXPECT_FALSE(QFile::exists(arquivoLog));

    gera(5);
    ASSERT_EQ(mensagens(), QStringList{u"Existem Arquivos Gerados com Erro!"_s});
    const QByteArray antes = conteudo();
    ASSERT_EQ(linhasLogSalvo(), 1);

    QFile arquivoNoLugar(saida.file(u"um_arquivo"_s));
    ASSERT_TRUE(arquivoNoLugar.open(QIODevice::WriteOnly));
    arquivoNoLugar.close();
    const QString inexistente = u"Local onde o Arquivo será gerado Inexistente!"_s;
    // the window opened again, every group ticked (a refused run may have saved one unticked)
    const auto abreComExercicio = [&](const QString &mexer) {
        ASSERT_TRUE(ExecutaSQL(DM->Conexao, u"UPDATE CADCLI SET MEXER = '%1'"_s.arg(mexer)));
        abre();
        ASSERT_EQ(janela->MEXER, mexer.toInt());
        for (QCheckBox *caixa : {janela->CkContab, janela->CkOrcam, janela->CkExecucao, janela->CkJurid, janela->CkObras})
            if (!caixa->isChecked())
                caixa->click();
    };
    const QStringList arquivosAntes = arquivos();
    const QString travaAntes = travaDiario();
    struct Caso {
        const char *nome;
        QString mensagem; // the start of the refusal's message
        int entidade = 0;
        QString pasta = {};
        std::function<void()> prepara = {}, desfaz = {};
    };
    const Caso casos[] = {
        {"nenhum tipo marcado",
         u"Nenhum arquivo selecionado para gerar."_s,
         0,
         {},
         [&] { janela->CheckBoxREM->click(); },
         [&] { janela->CheckBoxREM->click(); }},
        {"grupo do escritor desmarcado",
         u"Nenhum arquivo selecionado para gerar."_s,
         0,
         {},
         [&] { janela->CkExecucao->click(); },
         [&] { janela->CkExecucao->click(); }},
        {"nenhuma entidade", u"Selecione uma Entidade."_s, -1},
        {"pasta vazia", inexistente, 0, u""_s},
        {"pasta em branco", inexistente, 0, u"   "_s},
        {"pasta inexistente", inexistente, 0, saida.file(u"nao_existe"_s)},
        {"arquivo no lugar da pasta", inexistente, 0, saida.file(u"um_arquivo"_s)},
        {"mês inválido",
         u"Mês de referência inválido"_s,
         0,
         {},
         [&] { janela->CbMes->setItemText(4, u"xx - Maio"_s); },
         [&] { janela->CbMes->setItemText(4, u"05 - Maio "_s); }},
        {"entidade sem número",
         u"Entidade inválida"_s,
         2,
         {},
         [&] { janela->Cbent->addItem(u"1000 - SEM NÚMERO"_s); },
         [&] { janela->Cbent->removeItem(2); }},
        // the window opened on an entity row of another year than the database's (Ano=2025)
        {"exercício de outra base",
         u"O exercício da entidade (2100) não é o da base de dados aberta (2025, chave Ano do VOVERER.INI)."_s,
         0,
         {},
         [&] { abreComExercicio(u"2100"_s); },
         [&] { abreComExercicio(u"2025"_s); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.prepara)
            c.prepara();
        gera(5, c.entidade, c.pasta);
        if (c.desfaz)
            c.desfaz();
        ASSERT_EQ(rec.shown().size(), 1u) << mensagens().join(u'|').toStdString();
        EXPECT_TRUE(mensagens().at(0).startsWith(c.mensagem)) << mensagens().at(0).toStdString();
        EXPECT_EQ(conteudo(), antes);
        EXPECT_EQ(arquivos(), arquivosAntes);
        EXPECT_EQ(travaDiario(), travaAntes);
        EXPECT_TRUE(janela->PnSelecao->isEnabled());
    }

    // the next run that starts replaces it
    registra(u"EMPENHO"_s);
    gera(5);
    EXPECT_EQ(mensagens().value(0).left(29), u"Arquivos Gerados com Sucesso!"_s);
    EXPECT_EQ(linhasLogSalvo(), 0);
}

TEST_F(GerarJanelaTest, ChoicesAreRestoredOnTheNextOpening)
{
    abre();
    janela->CkContab->click();
    janela->CkObras->click();
    janela->CkJurid->click();
    gera(11, 1);
    janela.reset();
    abre();
    EXPECT_EQ(janela->Cbent->currentIndex(), 1);
    EXPECT_EQ(janela->CbMes->currentIndex(), 10);
    EXPECT_EQ(janela->EdPasta->text(), saida.path() + u'/');
    EXPECT_FALSE(janela->CkContab->isChecked());
    EXPECT_FALSE(janela->CkJurid->isChecked());
    EXPECT_TRUE(janela->CkOrcam->isChecked());
    EXPECT_TRUE(janela->CkExecucao->isChecked());
    EXPECT_TRUE(janela->CkObras->isChecked()); // not kept: checked at every opening
    EXPECT_EQ(janela->CheckREM->count(), 7 + 17 + 5);

    // indexes that do not exist leave the entity without selection and the month at January
    platform::IniFile ini(generator::arquivoIni());
    ini.writeInteger(u"ZEVIZUV"_s, u"ENTIDADE"_s, 7);
    ini.writeInteger(u"ZEVIZUV"_s, u"REFERENCIA"_s, 40);
    janela.reset();
    abre();
    EXPECT_EQ(janela->Cbent->currentIndex(), -1);
    EXPECT_EQ(janela->CbMes->currentIndex(), 0);
}

TEST_F(GerarJanelaTest, OpeningTurnsEmptyCourtCodesIntoNull)
{
    ASSERT_NO_THROW(inst.isql(u"INSERT INTO CONPLA_TCE (BALCO, CODIGO_TCE) VALUES ('1.1', '');\n"
                              "INSERT INTO CONPLA_TCE (BALCO, CODIGO_TCE) VALUES ('1.2', '111');\nCOMMIT;\n"_s));
    abre();
    platform::db::Query q(u"q"_s, &DM->Conexao);
    q.setSQL(u"SELECT BALCO, CODIGO_TCE FROM CONPLA_TCE ORDER BY BALCO"_s);
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_TRUE(q.fieldByName(u"CODIGO_TCE"_s).isNull());
    q.next();
    EXPECT_EQ(q.fieldByName(u"CODIGO_TCE"_s).asString(), u"111"_s);
    q.close();
}

TEST_F(GerarJanelaTest, ClosingDuringARunWaitsForTheRunToStop)
{
    registra(u"DOTACAO"_s, [&](TdmGerarBase &) {
        // the close box and a second click on "&Gerar Arquivos" while the rows are written
        QMetaObject::invokeMethod(janela.get(), &QWidget::close, Qt::QueuedConnection);
        QMetaObject::invokeMethod(janela->BtnOk, &QPushButton::click, Qt::QueuedConnection);
    });
    registra(u"OBRA"_s);
    abre();
    gera(5);
    EXPECT_TRUE(janela->isVisible()); // still there while the run unwinds
    EXPECT_EQ(linhasLista(), QStringList{u"dotacao.json"_s});
    QCoreApplication::processEvents(); // the queued close
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(travaDiario(1), u"<nulo>"_s);
    const QStringList log = logSalvo();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(u"CANCELADO|DOTACAO.JSON|GERAÇÃO CANCELADA PELO USUÁRIO (JANELA FECHADA"_s))
        << log[0].toStdString();
}

// ---------------------------------------------------------------- journal lock

TEST(DataTrava, YearAndMonthDecide)
{
    struct Caso {
        std::optional<QDate> trava;
        int mes, ano;
        std::optional<QDate> esperado;
    };
    const Caso casos[] = {
        {std::nullopt, 5, 2025, QDate(2025, 5, 31)},       {std::nullopt, 2, 2028, QDate(2028, 2, 29)},
        {std::nullopt, 2, 2025, QDate(2025, 2, 28)},       {QDate(2025, 3, 15), 5, 2025, QDate(2025, 3, 15)},
        {QDate(2025, 5, 10), 5, 2025, std::nullopt},       {QDate(2025, 7, 20), 5, 2025, std::nullopt},
        {QDate(2024, 7, 20), 5, 2025, QDate(2024, 7, 20)}, // an earlier year, a later month
        {QDate(2026, 3, 15), 5, 2025, std::nullopt},       // a later year, an earlier month
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.trava ? c.trava->toString(Qt::ISODate) : u"vazio"_s).toStdString());
        EXPECT_EQ(generator::dataTrava(c.trava, c.mes, c.ano), c.esperado);
    }
}

TEST_F(GerarJanelaTest, TravaDiarioOnTheDatabase)
{
    dm = std::make_unique<TDM>();
    struct Caso {
        QVariant trava;
        int mes;
        QString travaDiario;
        QString mensagem;
    };
    const Caso casos[] = {
        {QVariant(), 5, u"2025-05-31"_s, u"Contabilidade travada até o dia 31/05/2025!!!"_s},
        {QDate(2025, 3, 15), 5, u"2025-03-15"_s, u"Contabilidade travada até o dia 15/03/2025!!!"_s},
        {QDate(2025, 5, 10), 5, u"<nulo>"_s, QString()},
        {QDate(2025, 7, 20), 5, u"<nulo>"_s, QString()},
        {QDate(2024, 7, 20), 5, u"2024-07-20"_s, u"Contabilidade travada até o dia 20/07/2024!!!"_s},
        {QDate(2026, 3, 15), 5, u"<nulo>"_s, QString()},
        {QVariant(), 12, u"2025-12-31"_s, u"Contabilidade travada até o dia 31/12/2025!!!"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.trava.isNull() ? u"vazio"_s : c.trava.toDate().toString(Qt::ISODate)).toStdString());
        mudaTrava(c.trava);
        EXPECT_EQ(generator::TravaDiario({1, c.mes, 2025}), c.mensagem);
        EXPECT_EQ(travaDiario(1), c.travaDiario);
        EXPECT_EQ(travaDiario(2), u"<nulo>"_s);
    }
    // February of a leap exercise: the run's exercise, whatever the entity row says
    mudaTrava(QVariant());
    EXPECT_EQ(generator::TravaDiario({1, 2, 2028}), u"Contabilidade travada até o dia 29/02/2028!!!"_s);
    EXPECT_EQ(travaDiario(1), u"2028-02-29"_s);
    // a month or an exercise that is none never reaches the database
    mudaTrava(QVariant());
    for (const auto &[mes, ano] : {std::pair{13, 2025}, {0, 2025}, {5, 0}}) {
        SCOPED_TRACE(testing::Message() << mes << " / " << ano);
        EXPECT_THROW(generator::TravaDiario({1, mes, ano}), std::exception);
        EXPECT_EQ(travaDiario(1), u"<nulo>"_s);
    }
}

// The window reads the exercise once, when it opens, and chooses the edition by it: a run of that
// window is of that exercise whole, its files and its journal lock, even when the entity row's
// MEXER has changed since (another desktop turning the year). Locking the month of the new year
// would close a journal whose files were never generated.
TEST_F(GerarJanelaTest, ARunKeepsTheExerciseItsWindowOpenedWith)
{
    QStringList lidos;
    registra(u"OBRA"_s, [&](TdmGerarBase &g) { lidos << competencia()(g) + u'|' + exercicio()(g); });
    abre();
    ASSERT_EQ(janela->MEXER, 2025);
    ASSERT_TRUE(ExecutaSQL(DM->Conexao, u"UPDATE CADCLI SET MEXER = '2026'"_s));
    mudaTrava(QVariant());
    gera(12);
    EXPECT_EQ(mensagens(), QStringList{u"Arquivos Gerados com Sucesso!\rContabilidade travada até o dia 31/12/2025!!!"_s});
    EXPECT_EQ(travaDiario(1), u"2025-12-31"_s);
    EXPECT_EQ(lidos, QStringList{u"202512|2025"_s});
}

} // namespace

TEST_F(GerarJanelaTest, FolderButtonAndTextViewer)
{
    registra(u"OBRA"_s);
    abre();
    // the chosen folder ends with a separator; a cancelled dialog changes nothing
    struct Caso {
        QString escolhida, esperado;
    };
    const Caso casos[] = {
        {u"/tmp"_s, u"/tmp/"_s},
        {u"/"_s, u"/"_s},
        {u"/srv/remessa/"_s, u"/srv/remessa/"_s},
        {QString(), u"/srv/remessa/"_s},
    };
    QString inicial;
    for (const Caso &c : casos) {
        TFrmGerar25::setEscolhePasta([&](QWidget *, const QString &i) {
            inicial = i;
            return c.escolhida;
        });
        janela->BtnAbre->click();
        EXPECT_EQ(janela->EdPasta->text(), c.esperado) << c.escolhida.toStdString();
    }
    // a folder that is not there: the dialog opens in the program folder, never the working one
    EXPECT_EQ(inicial, PastaPrograma());
    // the folder the field names is preselected
    janela->EdPasta->setText(saida.path() + u'/');
    TFrmGerar25::setEscolhePasta([&](QWidget *, const QString &i) {
        inicial = i;
        return QString();
    });
    janela->BtnAbre->click();
    EXPECT_EQ(QDir(inicial), QDir(saida.path()));

    // the viewer of VOVERER.INI gets the file as its one argument
    gera(5);
    platform::IniFile(PastaPrograma() + u"VOVERER.INI"_s)
        .writeString(u"ZUZODIDE2013"_s, u"BLOCO_NOTAS"_s, QCoreApplication::applicationFilePath());
    QStringList chamadas;
    TFrmGerar25::setAbreVisualizador([&](const QString &programa, const QStringList &args) {
        chamadas << programa << args;
        return true;
    });
    janela->LstArqs->setCurrentItem(nullptr);
    janela->LstArqsDblClick(); // an empty area: nothing
    EXPECT_TRUE(chamadas.isEmpty());
    janela->LstArqs->setCurrentItem(janela->LstArqs->topLevelItem(0));
    janela->LstArqsDblClick();
    TFrmGerar25::setAbreVisualizador(nullptr);
    EXPECT_EQ(chamadas, (QStringList{QCoreApplication::applicationFilePath(), saida.file(u"obra.json"_s)}));
}

TEST_F(GerarJanelaTest, MainWindowSideBarOpensOneWindowAndIsDisabledDuringTheRun)
{
    QFile::copy(testsupport::fixture(u"tabdef/AM_RECEITAS_2015.xml"_s), CaminhoDB(u"TD"_s) + u"AM_RECEITAS_2015.xml"_s);
    dm = std::make_unique<TDM>();
    TFrmPrincipal principal;
    principal.setAttribute(Qt::WA_DontShowOnScreen);
    principal.show();
    ASSERT_TRUE(rec.shown().empty()) << mensagens().join(u'|').toStdString();
    JanelasPrincipal janelas;
    janelas.geracao = [this](int exercicio) -> QWidget * { return TFrmGerar25::criaAberta(exercicio, fabrica()); };
    setJanelasPrincipal(std::move(janelas));

    std::optional<bool> barraDuranteRun;
    registra(u"OBRA"_s, [&](TdmGerarBase &) { barraDuranteRun = principal.GrPrinc->isEnabled(); });
    principal.BtnGerar->click();
    ASSERT_NE(FrmGerar25, nullptr);
    TFrmGerar25 *primeira = FrmGerar25;
    EXPECT_EQ(principal.AreaMDI->subWindowList().size(), 1);
    EXPECT_TRUE(principal.AreaMDI->subWindowList().at(0)->isMaximized());
    EXPECT_EQ(FrmGerar25->Cbent->count(), 2);

    // a second click frees the open window first: at most one exists
    QPointer<TFrmGerar25> antiga(primeira);
    principal.BtnGerar->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(antiga.isNull());
    ASSERT_NE(FrmGerar25, nullptr);
    EXPECT_EQ(principal.AreaMDI->subWindowList().size(), 1);

    FrmGerar25->EdPasta->setText(saida.path() + u'/');
    rec.clear();
    FrmGerar25->BtnOk->click();
    EXPECT_EQ(barraDuranteRun, std::optional<bool>(false));
    EXPECT_TRUE(principal.GrPrinc->isEnabled());
    EXPECT_EQ(arquivos(), QStringList{u"obra.json"_s});

    // the exit button closes and frees the window
    QPointer<TFrmGerar25> atual(FrmGerar25);
    principal.SbSair->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(atual.isNull());
    EXPECT_EQ(FrmGerar25, nullptr);
    setJanelasPrincipal({});
}

// ---------------------------------------------------------------- the window on the desktop

namespace {

// The main window with the generation window opened from its side bar, as the user finds it.
struct ComPrincipal {
    ComPrincipal(std::unique_ptr<TDM> &dm, generator::FabricaMotor fabrica)
    {
        QFile::copy(testsupport::fixture(u"tabdef/AM_RECEITAS_2015.xml"_s), CaminhoDB(u"TD"_s) + u"AM_RECEITAS_2015.xml"_s);
        if (!dm)
            dm = std::make_unique<TDM>();
        principal.setAttribute(Qt::WA_DontShowOnScreen);
        principal.show();
        JanelasPrincipal janelas;
        janelas.geracao = [fabrica](int exercicio) -> QWidget * { return TFrmGerar25::criaAberta(exercicio, fabrica); };
        setJanelasPrincipal(std::move(janelas));
    }
    ~ComPrincipal() { setJanelasPrincipal({}); }
    // Opens the window; answers its frame.
    QMdiSubWindow *abreGeracao()
    {
        principal.BtnGerar->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto filhas = principal.AreaMDI->subWindowList();
        return filhas.size() == 1 ? filhas.at(0) : nullptr;
    }
    TFrmPrincipal principal;
};

// PATH for the life of the object.
struct CaminhoDeBusca {
    explicit CaminhoDeBusca(const QString &path) : antes(qgetenv("PATH")) { qputenv("PATH", path.toLocal8Bit()); }
    ~CaminhoDeBusca() { qputenv("PATH", antes); }
    QByteArray antes;
};

// An environment variable for the life of the object; unset again afterwards when it was.
struct Variavel {
    Variavel(const char *nome, const QString &valor)
        : nome(nome), tinha(qEnvironmentVariableIsSet(nome)), antes(qgetenv(nome))
    {
        qputenv(nome, QFile::encodeName(valor));
    }
    ~Variavel()
    {
        if (tinha)
            qputenv(nome, antes);
        else
            qunsetenv(nome);
    }
    const char *nome;
    bool tinha;
    QByteArray antes;
};

} // namespace

// "Cancela&r" with no run going, by click, Esc or Alt+R, closes the window as its close box
// does: the main window's frame goes with it.
TEST_F(GerarJanelaTest, CancelWithoutARunClosesTheFrameToo)
{
    ComPrincipal p(dm, fabrica());
    ASSERT_TRUE(rec.shown().empty()) << mensagens().join(u'|').toStdString();
    const std::function<void(TFrmGerar25 &)> formas[] = {
        [](TFrmGerar25 &j) { j.BtnCancel->click(); },
        [](TFrmGerar25 &j) { QTest::keyClick(j.EdPasta, Qt::Key_Escape); },
        [](TFrmGerar25 &j) {
            QTest::keyClick(j.EdPasta, Qt::Key_R, Qt::AltModifier);
            QTest::qWait(300); // a mnemonic presses its button as an animated click
        },
    };
    int forma = 0;
    for (const auto &cancela : formas) {
        QPointer<QMdiSubWindow> moldura(p.abreGeracao());
        ASSERT_FALSE(moldura.isNull());
        QPointer<TFrmGerar25> janelaAberta(FrmGerar25);
        ASSERT_FALSE(janelaAberta.isNull());
        QApplication::setActiveWindow(&p.principal);
        p.principal.AreaMDI->setActiveSubWindow(moldura);
        janelaAberta->EdPasta->setFocus();
        cancela(*janelaAberta);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(moldura.isNull()) << "forma " << forma;
        EXPECT_TRUE(janelaAberta.isNull()) << "forma " << forma;
        EXPECT_TRUE(p.principal.AreaMDI->subWindowList().isEmpty()) << "forma " << forma;
        ++forma;
    }
}

// BLOCO_NOTAS may name the viewer without its folder (the demo's "xdg-open"): it is looked up
// on PATH and started with the file as its one argument; a name found nowhere is told.
TEST_F(GerarJanelaTest, TextViewerNamedWithoutFolderIsLookedUpOnPath)
{
    registra(u"OBRA"_s);
    abre();
    gera(5);
    testsupport::TempDir bin;
    const QString visualizador = bin.file(u"visualizador-teste"_s);
    {
        QFile f(visualizador);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    CaminhoDeBusca path(bin.path());
    platform::IniFile ini(PastaPrograma() + u"VOVERER.INI"_s);
    QStringList chamadas;
    bool inicia = true;
    TFrmGerar25::setAbreVisualizador([&](const QString &programa, const QStringList &args) {
        chamadas << programa << args;
        return inicia;
    });
    janela->LstArqs->setCurrentItem(janela->LstArqs->topLevelItem(0));
    const QString obra = saida.file(u"obra.json"_s);

    ini.writeString(u"ZUZODIDE2013"_s, u"BLOCO_NOTAS"_s, u"visualizador-teste"_s);
    rec.clear();
    janela->LstArqsDblClick();
    EXPECT_EQ(chamadas, (QStringList{visualizador, obra}));
    EXPECT_TRUE(rec.shown().empty());

    // not found: a message, nothing started
    chamadas.clear();
    ini.writeString(u"ZUZODIDE2013"_s, u"BLOCO_NOTAS"_s, u"nao-instalado"_s);
    janela->LstArqsDblClick();
    EXPECT_TRUE(chamadas.isEmpty());
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].text,
              u"O programa \"nao-instalado\", indicado para abrir os arquivos gerados (chave "
              "BLOCO_NOTAS do arquivo de configurações \"%1\"), não foi encontrado."_s.arg(ini.fileName()));
    EXPECT_EQ(rec.shown()[0].icon, platform::ui::Icon::Error);

    // not found, in the per-user copy in force (TERMINAL_SERVICES=S): the box names the copy
    {
        testsupport::TempDir dados;
        const Variavel appdata("APPDATA", dados.path());
        ini.writeString(u"VOVERER"_s, u"TERMINAL_SERVICES"_s, u"S"_s);
        const QString copia = ArquivoIniUsuario();
        ASSERT_TRUE(copia.startsWith(dados.path() + u'/')) << copia.toStdString();
        platform::IniFile(copia).writeString(u"ZUZODIDE2013"_s, u"BLOCO_NOTAS"_s, u"nao-instalado"_s);
        rec.clear();
        janela->LstArqsDblClick();
        ini.writeString(u"VOVERER"_s, u"TERMINAL_SERVICES"_s, u"N"_s);
        EXPECT_TRUE(chamadas.isEmpty());
        EXPECT_EQ(mensagens(), QStringList{u"O programa \"nao-instalado\", indicado para abrir os arquivos gerados "
                                           "(chave BLOCO_NOTAS do arquivo de configurações \"%1\"), não foi "
                                           "encontrado."_s.arg(copia)});
    }

    // found but not started
    rec.clear();
    inicia = false;
    ini.writeString(u"ZUZODIDE2013"_s, u"BLOCO_NOTAS"_s, visualizador);
    janela->LstArqsDblClick();
    EXPECT_EQ(chamadas, (QStringList{visualizador, obra}));
    EXPECT_EQ(mensagens(), QStringList{u"Não foi possível iniciar o programa \"%1\"."_s.arg(visualizador)});

    // no viewer set (a per-user copy made without the group's): nothing started, and a box says
    // where to set one, in the settings file the program reads
    for (const bool comChave : {true, false}) {
        rec.clear();
        chamadas.clear();
        if (comChave)
            ini.writeString(u"ZUZODIDE2013"_s, u"BLOCO_NOTAS"_s, u" "_s);
        else
            ini.deleteKey(u"ZUZODIDE2013"_s, u"BLOCO_NOTAS"_s);
        janela->LstArqsDblClick();
        EXPECT_TRUE(chamadas.isEmpty());
        ASSERT_EQ(rec.shown().size(), 1u);
        EXPECT_EQ(rec.shown()[0].icon, platform::ui::Icon::Information);
        EXPECT_EQ(rec.shown()[0].text,
                  u"Nenhum programa está indicado para abrir os arquivos gerados. Para abri-los com um duplo clique, "
                  "defina-o na chave BLOCO_NOTAS da seção [ZUZODIDE2013] do arquivo de configurações \"%1\": por "
                  "exemplo, BLOCO_NOTAS=xdg-open abre cada arquivo com o programa que o computador usa para esse tipo "
                  "de arquivo.\n\nO arquivo gerado \"%2\" pode ser aberto também pelo gerenciador de arquivos."_s.arg(
                      ArquivoIniUsuario(), obra));
    }
    TFrmGerar25::setAbreVisualizador(nullptr);
}

namespace {

// chown and chmod of an entry, the link itself for a link
::testing::AssertionResult entrega(const QString &caminho, uid_t dono, gid_t grupo, mode_t modo)
{
    const QByteArray p = QFile::encodeName(caminho);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0 || ::lchown(p.constData(), dono, grupo) != 0
        || (!S_ISLNK(st.st_mode) && ::chmod(p.constData(), modo) != 0))
        return ::testing::AssertionFailure() << caminho.toStdString() << ": " << std::strerror(errno);
    return ::testing::AssertionSuccess();
}

// An access list entry letting `usuario` read and write the file, its mode's bits kept; false
// where the disk keeps no access lists.
bool daGravacao(const QString &caminho, uid_t usuario)
{
    const QByteArray p = QFile::encodeName(caminho);
    acl_t acl = ::acl_get_file(p.constData(), ACL_TYPE_ACCESS);
    if (!acl)
        return false;
    acl_entry_t e = nullptr;
    acl_permset_t bits = nullptr;
    const bool ok = ::acl_create_entry(&acl, &e) == 0 && ::acl_set_tag_type(e, ACL_USER) == 0
                    && ::acl_set_qualifier(e, &usuario) == 0 && ::acl_get_permset(e, &bits) == 0
                    && ::acl_add_perm(bits, ACL_READ) == 0 && ::acl_add_perm(bits, ACL_WRITE) == 0
                    && ::acl_calc_mask(&acl) == 0 && ::acl_set_file(p.constData(), ACL_TYPE_ACCESS, acl) == 0;
    ::acl_free(acl);
    return ok;
}

} // namespace

// BLOCO_NOTAS chooses a program that runs with the user's rights: it is started only from a
// settings file that no one but the user and root may change, nor put another file in place of.
// Each row sets up the program folder's VOVERER.INI as the README's shared program folder, a
// colleague or a careless set-up could leave it (the colleagues maria and jose in the group
// contabilidade); a refused one shows one box that names the file, who else may change it, the
// program not started and the ways out, and starts nothing.
TEST_F(GerarJanelaTest, TextViewerOnlyFromASettingsFileNoOneElseMayChange)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the rows hand the settings file and its folder to other users";
    registra(u"OBRA"_s);
    abre();
    gera(5);
    janela->LstArqs->setCurrentItem(janela->LstArqs->topLevelItem(0));
    const QString obra = saida.file(u"obra.json"_s);
    const QString visualizador = QCoreApplication::applicationFilePath();
    const QString pasta = QDir::cleanPath(PastaPrograma());
    const QString ini = pasta + u"/VOVERER.INI"_s;
    platform::IniFile(ini).writeString(u"ZUZODIDE2013"_s, u"BLOCO_NOTAS"_s, visualizador);
    QByteArray conteudo;
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        conteudo = f.readAll();
    }

    testsupport::TempDir outro; // beside the program folder: another folder of the machine
    const QString contas = outro.path();
    const auto escreve = [](const QString &caminho, const QByteArray &bytes) {
        QFile f(caminho);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    };
    ASSERT_TRUE(escreve(contas + u"/passwd"_s, "root:x:0:0::/root:/bin/sh\nmaria:x:4242:4242::/:/bin/sh\n"
                                               "jose:x:4243:4243::/:/bin/sh\n"));
    ASSERT_TRUE(escreve(contas + u"/group"_s, "root:x:0:\nmaria:x:4242:\njose:x:4243:\n"
                                              "contabilidade:x:4300:maria,jose\n"));
    const platform::AccountFilesForTests accounts(QFile::encodeName(contas + u"/passwd"_s),
                                                  QFile::encodeName(contas + u"/group"_s));
    const QString alheia = contas + u"/da-maria"_s; // a folder of the colleague's
    const QString propria = contas + u"/do-usuario"_s;
    ASSERT_TRUE(QDir().mkdir(alheia));
    ASSERT_TRUE(QDir().mkdir(propria));
    ASSERT_TRUE(escreve(alheia + u"/VOVERER.INI"_s, conteudo));
    ASSERT_TRUE(entrega(alheia, 4242, 4242, 0755));
    ASSERT_TRUE(escreve(propria + u"/VOVERER.INI"_s, conteudo));
    ASSERT_TRUE(entrega(propria + u"/VOVERER.INI"_s, 0, 0, 0600));

    // the settings file as the installation leaves it: root's, 0644, in root's 0700 folder
    const auto inicial = [&] {
        QFile::remove(ini);
        return escreve(ini, conteudo) && entrega(ini, 0, 0, 0644) && entrega(pasta, 0, 0, 0700);
    };
    const auto liga = [&](const QString &alvo) { return QFile::remove(ini) && QFile::link(alvo, ini); };
    // a view that shows every file as the user's and 0700, as the desktop's view of a share
    const testsupport::FixedModeFolder visao(u"0700"_s, {u"--force-user="_s + QString::number(::geteuid())});
    // the desktop's opener, a stand-in on PATH
    testsupport::TempDir bin;
    const QString abridor = bin.file(u"xdg-open"_s);
    ASSERT_TRUE(escreve(abridor, "#!/bin/sh\nexit 0\n"));
    ASSERT_TRUE(entrega(abridor, 0, 0, 0755));
    CaminhoDeBusca path(bin.path());
    const auto comAbridor = [&] {
        platform::IniFile(ini).writeString(u"ZUZODIDE2013"_s, u"BLOCO_NOTAS"_s, u"xdg-open"_s);
        return true;
    };
    bool semListas = false;
    bool semVisao = false;
    const struct Caso {
        const char *nome;
        std::function<bool()> prepara;
        QStringList diz;            // empty: the program starts
        const QString *inicia = {}; // the program started, when not the test's viewer
    } casos[] = {
        {"0664 of a group of several users",
         [&] { return entrega(ini, 0, 4300, 0664); },
         {u"(dono root, grupo contabilidade, modo 0664)"_s,
          u"o grupo contabilidade pode alterá-lo, e o usuário maria é desse grupo"_s}},
        {"an access list entry lets a colleague write it",
         [&] {
             semListas = !daGravacao(ini, 4243);
             return true;
         },
         {u"a lista de acesso (ACL) dele deixa o usuário jose alterá-lo"_s}},
        {"a colleague's file",
         [&] { return entrega(ini, 4242, 4242, 0644); },
         {u"(dono maria, grupo maria, modo 0644)"_s, u"ele pertence ao usuário maria"_s}},
        {"open to everyone", [&] { return entrega(ini, 0, 0, 0666); }, {u"qualquer usuário pode alterá-lo"_s}},
        {"in a program folder everyone may rename entries in",
         [&] { return entrega(pasta, 0, 0, 0777); },
         {u"a pasta %1 (dono root, grupo root, modo 0777), no caminho dele, pode ser alterada por qualquer usuário e "
          "não tem o sticky bit: quem a altera pode pôr outro arquivo no lugar dele"_s.arg(pasta)}},
        {"in the README's shared program folder",
         [&] { return entrega(pasta, 0, 4300, 02775) && entrega(ini, 0, 4300, 0640); },
         {u"a pasta %1 (dono root, grupo contabilidade, modo 2775), no caminho dele, pode ser alterada pelo grupo "
          "contabilidade, e o usuário maria é desse grupo"_s.arg(pasta)}},
        {"in a colleague's program folder",
         [&] { return entrega(pasta, 4242, 4242, 0755); },
         {u"a pasta %1 (dono maria, grupo maria, modo 0755), no caminho dele, pertence ao usuário maria"_s.arg(pasta)}},
        {"a link to a file in a colleague's folder",
         [&] { return liga(alheia + u"/VOVERER.INI"_s); },
         {u"a pasta %1 (dono maria, grupo maria, modo 0755), no caminho dele, pertence ao usuário maria"_s.arg(alheia)}},
        {"a colleague's link to the user's own file",
         [&] { return liga(propria + u"/VOVERER.INI"_s) && entrega(ini, 4242, 4242, 0); },
         {u"o link simbólico %1 (dono maria), no caminho dele, pertence ao usuário maria: quem o fez escolhe aonde "
          "ele leva"_s.arg(ini)}},
        {"a link to a file on a view that shows it as the user's, 0700",
         [&] {
             semVisao = !visao.mounted();
             return semVisao
                    || (escreve(visao.backing() + u"/VOVERER.INI"_s, conteudo) && liga(visao.path() + u"/VOVERER.INI"_s));
         },
         {u"ele fica num disco FUSE, que pode não guardar as permissões do Unix"_s}},
        {"the user's own, 0644", [] { return true; }, {}},
        {"the user's own, 0600, in a folder everyone may write with the sticky bit (as /tmp)",
         [&] { return entrega(ini, 0, 0, 0600) && entrega(pasta, 0, 0, 01777); },
         {}},
        {"the user's own, 0664 of the user's own group", [&] { return entrega(ini, 0, 0, 0664); }, {}},
        {"a link of the user's to the user's own file", [&] { return liga(propria + u"/VOVERER.INI"_s); }, {}},
        // the demo's setting: the desktop's opener, whoever may write it there, opens as the file manager
        {"xdg-open, 0664 of a group of several users, in a folder of theirs",
         [&] { return comAbridor() && entrega(ini, 0, 4300, 0664) && entrega(pasta, 0, 4300, 02775); },
         {},
         &abridor},
    };
    QStringList chamadas;
    TFrmGerar25::setAbreVisualizador([&](const QString &programa, const QStringList &args) {
        chamadas << programa << args;
        return true;
    });
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(inicial());
        ASSERT_TRUE(c.prepara());
        if (semListas) {
            std::cout << "skipped (no access lists on this disk): " << c.nome << '\n';
            semListas = false;
            continue;
        }
        if (semVisao) {
            std::cout << "skipped (" << visao.reason().toStdString() << "): " << c.nome << '\n';
            semVisao = false;
            continue;
        }
        rec.clear();
        chamadas.clear();
        janela->LstArqsDblClick();
        if (c.diz.isEmpty()) {
            EXPECT_EQ(chamadas, (QStringList{c.inicia ? *c.inicia : visualizador, obra}));
            EXPECT_TRUE(rec.shown().empty()) << mensagens().join(u'|').toStdString();
            continue;
        }
        EXPECT_TRUE(chamadas.isEmpty()) << chamadas.join(u' ').toStdString();
        EXPECT_EQ(rec.shown().size(), 1u);
        if (rec.shown().size() != 1)
            continue;
        EXPECT_EQ(rec.shown()[0].icon, platform::ui::Icon::Error);
        const QString texto = rec.shown()[0].text;
        for (const QString &parte :
             QStringList{u"O programa \"%1\", indicado para abrir os arquivos gerados (chave BLOCO_NOTAS de VOVERER.INI), "
                         "não foi iniciado: o arquivo de configurações \"%2\" "_s.arg(visualizador, ini),
                         u"pode ser alterado ou trocado por outros usuários além de você e do root: "_s,
                         u"O arquivo gerado \"%1\" pode ser aberto pelo gerenciador de arquivos"_s.arg(obra),
                         u"com TERMINAL_SERVICES=S na seção [VOVERER] desse arquivo"_s}
                 + c.diz)
            EXPECT_TRUE(texto.contains(parte)) << parte.toStdString() << "\n" << texto.toStdString();
    }
    TFrmGerar25::setAbreVisualizador(nullptr);
    ASSERT_TRUE(inicial());
}

// The file list as drawn: a row with findings on light red, the selected row on the selection
// colour with its text readable; while a file is written its bar sits in the status column
// and the row's type stays in view; the columns hold their whole texts.
TEST_F(GerarJanelaTest, FileListPaintsRowsAndKeepsTheirTextsWhole)
{
    const QString grupoExecucao = u"EXECUÇÃO ORÇAMENTÁRIA"_s;
    struct DuranteAEscrita {
        bool barraVisivel = false;
        bool barraNaColunaStatus = false;
        bool tipoAVista = false;
        int barrasDeOutrasLinhas = -1;
    } durante;
    registra(u"RESTOSAPAGARMOVIMENTACAO"_s, [&](TdmGerarBase &g) {
        achado(g);
        QTreeWidget *l = janela->LstArqs;
        QTreeWidgetItem *it = l->topLevelItem(l->topLevelItemCount() - 1);
        auto *barra = qobject_cast<QProgressBar *>(l->itemWidget(it, 1));
        durante.barraNaColunaStatus = barra && !l->itemWidget(it, 2);
        durante.barraVisivel = barra && barra->isVisible();
        const QRect tipo = l->visualRect(l->indexFromItem(it, 2));
        durante.tipoAVista = it->text(2) == grupoExecucao && barra && !barra->geometry().intersects(tipo);
    });
    registra(u"UNIDADE"_s, [&](TdmGerarBase &) {
        // the finished file's bar is gone while the next one is written
        durante.barrasDeOutrasLinhas = 0;
        QTreeWidget *l = janela->LstArqs;
        for (auto *b : l->viewport()->findChildren<QProgressBar *>())
            if (b->isVisible() && b != l->itemWidget(l->topLevelItem(1), 1))
                ++durante.barrasDeOutrasLinhas;
    });
    abre();
    janela->resize(999, 486);
    gera(5);
    EXPECT_EQ(durante.barrasDeOutrasLinhas, 0);
    EXPECT_TRUE(durante.barraNaColunaStatus);
    EXPECT_TRUE(durante.barraVisivel);
    EXPECT_TRUE(durante.tipoAVista);
    janela->PageGeral->setCurrentWidget(janela->TabGeracao);
    QTreeWidget *l = janela->LstArqs;
    ASSERT_EQ(l->topLevelItemCount(), 2);
    EXPECT_EQ(l->topLevelItem(0)->text(6), u"1 REGISTROS COM ERROS!"_s);

    // every text whole, and the columns within the list
    const QFontMetrics fm(l->font());
    for (int i = 0; i < 2; ++i) {
        QTreeWidgetItem *it = l->topLevelItem(i);
        for (int c : {0, 2, 6})
            EXPECT_GE(l->visualRect(l->indexFromItem(it, c)).width(),
                      fm.horizontalAdvance(it->text(c)) + (c == 0 ? l->iconSize().width() : 0))
                << it->text(c).toStdString();
    }
    EXPECT_LE(l->header()->length(), l->viewport()->width());

    l->setCurrentItem(l->topLevelItem(1));
    QCoreApplication::processEvents();
    const QImage img = l->viewport()->grab().toImage();
    const QRect comErros = l->visualItemRect(l->topLevelItem(0));
    const QRect selecionada = l->visualItemRect(l->topLevelItem(1));
    const int vazio = l->viewport()->width() - 4; // right of the last column's text
    EXPECT_EQ(img.pixelColor(vazio, comErros.center().y()), QColor(255, 230, 230));
    const QColor realce = img.pixelColor(vazio, selecionada.center().y());
    EXPECT_EQ(realce, l->palette().color(QPalette::Active, QPalette::Highlight));
    // the selected row's name: light strokes on the highlight, right of the icon
    int pontosDeTexto = 0;
    const QRect nome = l->visualRect(l->indexFromItem(l->topLevelItem(1), 0));
    for (int x = nome.left() + l->iconSize().width() + 4; x < nome.right(); ++x)
        for (int y = nome.top() + 1; y < nome.bottom(); ++y)
            if (img.pixelColor(x, y).lightness() > realce.lightness() + 60)
                ++pontosDeTexto;
    EXPECT_GT(pontosDeTexto, 20) << "the selected row's name is not drawn";
    // no bar is left over the finished rows
    for (auto *b : l->viewport()->findChildren<QProgressBar *>())
        EXPECT_FALSE(b->isVisible());
}

// A file's bar takes its rows' advances when the window's events run (it is painted only then):
// the count up to its end, none lost to or taken from another file's bar.
TEST_F(GerarJanelaTest, AFilesBarShowsItsRowsWhenEventsRun)
{
    abre();
    generator::TTela &t = *janela;
    const auto barra = [&](int linha) {
        return qobject_cast<QProgressBar *>(janela->LstArqs->itemWidget(janela->LstArqs->topLevelItem(linha), 1));
    };
    const int a = t.adicionaArquivo(u"a.json"_s, generator::ImagemArquivo::SendoPreenchido);
    t.criaBarraArquivo(a);
    t.mostraBarraArquivo(a, 10);
    for (int i = 0; i < 4; ++i)
        t.avancaBarraArquivo(a);
    t.processaEventos();
    ASSERT_TRUE(barra(a));
    EXPECT_EQ(barra(a)->value(), 4);
    for (int i = 0; i < 20; ++i)
        t.avancaBarraArquivo(a);
    t.processaEventosEntreLinhas();
    t.processaEventos();
    EXPECT_EQ(barra(a)->value(), 10); // never beyond its end

    // advances left when the next file starts stay with the first one
    const int b = t.adicionaArquivo(u"b.json"_s, generator::ImagemArquivo::SendoPreenchido);
    t.mostraBarraArquivo(a, 5);
    t.avancaBarraArquivo(a);
    t.criaBarraArquivo(b);
    t.mostraBarraArquivo(b, 5);
    t.avancaBarraArquivo(b);
    t.avancaBarraArquivo(a);
    t.avancaBarraArquivo(b);
    t.avancaBarraArquivo(b);
    t.processaEventos();
    EXPECT_EQ(barra(a)->value(), 2);
    EXPECT_EQ(barra(b)->value(), 3);
    // a hidden bar takes its advances before it goes
    t.avancaBarraArquivo(b);
    t.escondeBarraArquivo(b);
    t.processaEventos();
    EXPECT_EQ(barra(b), nullptr);
    EXPECT_EQ(barra(a)->value(), 2);
}

// The log grid fits the window: every column in view, the long texts wrapped on taller rows.
TEST_F(GerarJanelaTest, LogGridFitsTheWindowAndWrapsLongTexts)
{
    registra(u"EMPENHO"_s, achado);
    abre();
    janela->resize(999, 486);
    gera(5, 1);
    ASSERT_EQ(janela->PageGeral->currentWidget(), janela->TabErros);
    QCoreApplication::processEvents();
    QTableView *g = janela->DBGrid1;
    ASSERT_EQ(g->model()->rowCount(), 1);
    EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width());
    for (int c = 0; c < g->model()->columnCount(); ++c)
        EXPECT_GT(g->columnWidth(c), 20) << c;
    // the solution is wider than its column: it wraps and the row grows
    const QString solucao = g->model()->index(0, 3).data().toString();
    const QFontMetrics fm(g->font());
    ASSERT_GT(fm.horizontalAdvance(solucao), g->columnWidth(3));
    EXPECT_GE(g->rowHeight(0), 2 * fm.lineSpacing());
}

// Counts the log grid's measuring of its cells.
class DelegateQueConta : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        ++medidas;
        return QStyledItemDelegate::sizeHint(opcao, indice);
    }
    mutable int medidas = 0;
};

// Counts the times the window really processes its events.
class JanelaQueConta : public TFrmGerar25 {
public:
    using TFrmGerar25::TFrmGerar25;
    void processaEventos() override
    {
        ++processamentos;
        TFrmGerar25::processaEventos();
    }
    int processamentos = 0;
};

// A run with many findings: the window processes its events and takes the findings into the
// grid in batches, not at every finding, and the grid measures the rows in view, never the
// whole log again; still every finding reaches the grid, the counter and the saved log.
TEST_F(GerarJanelaTest, ManyFindingsReachTheGridInBatchesWithoutMeasuringTheLogEachTime)
{
    constexpr int kAchados = 600;
    registra(u"EMPENHO"_s, [](TdmGerarBase &g) {
        for (int i = 0; i < kAchados; ++i)
            g.Log(u"ACHADO %1: O CAMPO DA LINHA NÃO TEM O VALOR QUE O TRIBUNAL EXIGE PARA ESTE TIPO DE ARQUIVO"_s.arg(i),
                  u"CORRIJA O CADASTRO NO MÓDULO PRINCIPAL E GERE O ARQUIVO OUTRA VEZ"_s, i + 1);
    });
    dm = std::make_unique<TDM>();
    auto contada = std::make_unique<JanelaQueConta>(fabrica());
    JanelaQueConta *j = contada.get();
    janela = std::move(contada);
    janela->setAttribute(Qt::WA_DontShowOnScreen);
    janela->resize(999, 486);
    janela->show();
    auto *contador = new DelegateQueConta(janela->DBGrid1);
    janela->DBGrid1->setItemDelegate(contador);
    int lotes = 0;
    QObject ouvinte;
    QObject::connect(janela->DsLog, &QAbstractItemModel::rowsInserted, &ouvinte, [&] { ++lotes; });
    QObject::connect(janela->DsLog, &QAbstractItemModel::modelReset, &ouvinte, [&] { ++lotes; });

    gera(5);
    QCoreApplication::processEvents();
    EXPECT_LT(j->processamentos, kAchados / 10);
    EXPECT_LT(lotes, kAchados / 10);
    EXPECT_LT(contador->medidas, kAchados) << "the grid measured rows out of view";

    // every finding, in order
    EXPECT_EQ(janela->LabContaErros->text(), u"600 Erros Encontrados."_s);
    EXPECT_EQ(janela->motor()->CdsLog.recordCount(), kAchados);
    EXPECT_EQ(linhasLogSalvo(), kAchados);
    QAbstractItemModel *m = janela->DBGrid1->model();
    ASSERT_EQ(m->rowCount(), kAchados);
    for (int i = 0; i < kAchados; ++i)
        ASSERT_TRUE(m->index(i, 2).data().toString().startsWith(u"ACHADO %1:"_s.arg(i))) << i;
    // the rows measured as they come into view: the user scrolls down to the end
    for (int i = 0; i < 20; ++i) {
        janela->DBGrid1->scrollToBottom();
        QCoreApplication::processEvents();
    }
    const int ultima = kAchados - 1;
    EXPECT_EQ(janela->DBGrid1->rowHeight(ultima), janela->DBGrid1->rowHeight(0));
    EXPECT_GT(janela->DBGrid1->rowHeight(0), 2 * QFontMetrics(janela->DBGrid1->font()).lineSpacing());
}

// Each row of the log grid is as tall as its wrapped texts in the columns as they are shown, at
// any width of the window, and again after the window is resized.
TEST_F(GerarJanelaTest, LogRowsAreAsTallAsTheirWrappedTextsInTheColumnsShown)
{
    const QString palavras = u"O VALOR INFORMADO NO CAMPO NÃO CORRESPONDE AO CADASTRO DA ENTIDADE "_s;
    registra(u"EMPENHO"_s, [&](TdmGerarBase &g) {
        for (int i = 0; i < 8; ++i)
            g.Log(palavras.repeated(1 + (i % 4) * 3), u"CORRIJA O CADASTRO"_s, i + 1);
    });
    abre();
    QTableView *g = janela->DBGrid1;
    const auto confere = [&](int largura) {
        SCOPED_TRACE(largura);
        janela->resize(largura, 800);
        for (int i = 0; i < 5; ++i) // the layout settles: a scroll bar may come and narrow the columns
            QCoreApplication::processEvents();
        const QFontMetrics fm(g->font());
        const int margem = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
        std::vector<int> alturas;
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            if (g->rowViewportPosition(r) >= g->viewport()->height())
                break; // out of view: measured when it comes in
            int texto = fm.height();
            for (int c : {2, 3}) {
                const QRect caixa =
                    fm.boundingRect(QRect(0, 0, g->columnWidth(c) - 2 * margem, 100000), Qt::TextWordWrap,
                                    platform::text::trimBlanks(g->model()->index(r, c).data().toString()).toString());
                texto = std::max(texto, caixa.height());
            }
            EXPECT_GE(g->rowHeight(r), texto) << r;
            EXPECT_LE(g->rowHeight(r), texto + fm.height()) << r << " " << g->columnWidth(2);
            alturas.push_back(g->rowHeight(r));
        }
        return alturas;
    };
    gera(5);
    ASSERT_EQ(janela->PageGeral->currentWidget(), janela->TabErros);
    ASSERT_EQ(g->model()->rowCount(), 8);
    const std::vector<int> largas = confere(1600);
    const std::vector<int> estreitas = confere(1000);
    ASSERT_GE(largas.size(), 4u);
    ASSERT_GE(estreitas.size(), 3u);
    EXPECT_GT(estreitas[2], largas[2]);
    EXPECT_EQ(confere(1600), largas);
}

// The columns of the file list and of the checklist fit their longest texts from the start, and
// do not move while a run fills the list.
TEST_F(GerarJanelaTest, FileColumnsFitTheirLongestNamesFromTheStart)
{
    registra(u"EMPENHO"_s, achado);
    registra(u"UNIDADE"_s);
    abre();
    janela->resize(999, 486);
    QCoreApplication::processEvents();
    QTreeWidget *l = janela->LstArqs;
    const QFontMetrics fm(l->font());
    const int folga = l->iconSize().width() + 8;
    EXPECT_GE(l->columnWidth(0), fm.horizontalAdvance(u"cronogramatransferenciavoluntaria.json"_s) + folga);
    EXPECT_GE(l->columnWidth(2), fm.horizontalAdvance(u"EXECUÇÃO ORÇAMENTÁRIA"_s) + 8);
    EXPECT_LE(l->header()->length(), l->viewport()->width());
    std::vector<int> antes;
    for (int c = 0; c < 6; ++c)
        antes.push_back(l->columnWidth(c));
    gera(5);
    janela->PageGeral->setCurrentWidget(janela->TabGeracao);
    QCoreApplication::processEvents();
    ASSERT_EQ(l->topLevelItemCount(), 2);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(l->columnWidth(c), antes[std::size_t(c)]) << c;

    // every type of the checklist whole in its column
    janela->PageGeral->setCurrentWidget(janela->TabEscolha);
    QCoreApplication::processEvents();
    QListWidget *k = janela->CheckREM;
    ASSERT_GT(k->count(), 50);
    for (int i = 0; i < k->count(); ++i)
        EXPECT_GE(k->gridSize().width(), k->sizeHintForIndex(k->model()->index(i, 0)).width())
            << k->item(i)->text().toStdString();
    const QModelIndex longo =
        k->model()->index(janela->indiceDe(generator::ListaMarcavel::REM, u"CRONOGRAMATRANSFERENCIAVOLUNTARIA"_s), 0);
    EXPECT_GE(k->visualRect(longo).width(), fm.horizontalAdvance(u"CRONOGRAMATRANSFERENCIAVOLUNTARIA"_s));
}

// The windows ask for Tahoma: it resolves, and at it no label or button of the window is cut.
TEST_F(GerarJanelaTest, AtTahomaNoTextOfTheWindowIsCut)
{
    ASSERT_TRUE(platform::ui::registerTahomaFont());
    abre();
    janela->resize(999, 486);
    EXPECT_EQ(QFontInfo(janela->font()).family(), u"Tahoma"_s);
    for (QWidget *aba : {janela->TabGeracao, janela->TabErros, janela->TabEscolha}) {
        janela->PageGeral->setCurrentWidget(aba);
        QCoreApplication::processEvents();
        for (QWidget *w : janela->findChildren<QWidget *>()) {
            if (!w->isVisible() || !(qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)))
                continue;
            if (qobject_cast<QLabel *>(w) && static_cast<QLabel *>(w)->text().isEmpty())
                continue;
            EXPECT_GE(w->width(), w->sizeHint().width())
                << w->objectName().toStdString() << " " << w->metaObject()->className();
            EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->objectName().toStdString();
        }
    }
}

// A file that cannot be written: the error box, with the error icon, says why in Portuguese,
// in the program's words (Qt's catalogue, installed or not, has no say).
TEST_F(GerarJanelaTest, FileThatCannotBeWrittenIsAnErrorBoxWithTheReasonInPortuguese)
{
    registra(u"OBRA"_s);
    // the file's name leads into a folder that is not there
    ASSERT_TRUE(QFile::link(saida.file(u"sumiu/obra.json"_s), saida.file(u"obra.json"_s)));
    abre();
    gera(5);
    ASSERT_EQ(rec.shown().size(), 1u) << mensagens().join(u'|').toStdString();
    const platform::ui::Message &m = rec.shown()[0];
    EXPECT_EQ(m.icon, platform::ui::Icon::Error);
    EXPECT_EQ(m.caption, u"Atenção"_s);
    const QString esperado =
        u"O seguinte erro ocorreu...\nErro: Não foi possível criar o arquivo \"%1\": "_s.arg(saida.path() + u"/obra.json"_s);
    EXPECT_TRUE(m.text.startsWith(esperado)) << m.text.toStdString();
    // and the folder holds none of the run's one file
    EXPECT_EQ(m.text.mid(esperado.size()),
              u"a pasta ou o arquivo não existe\n\nA pasta \"%1/\" contém uma remessa incompleta (0 de 1 arquivo). "
              u"Não envie estes arquivos ao TCE: gere os arquivos novamente para concluir a remessa."_s.arg(saida.path()));
}

// The edition follows from the entity's exercise, so a MEXER that is no four-digit year
// chooses none: the window says so and has no engine to run (never the edition of year 0).
TEST_F(GerarJanelaTest, AnExerciseThatIsNoYearChoosesNoEdition)
{
    registra(u"OBRA"_s);
    dm = std::make_unique<TDM>();
    for (const char *mexer : {"", "abc", "0", "199", "20 5", "2O25"}) {
        SCOPED_TRACE(mexer);
        ASSERT_TRUE(ExecutaSQL(DM->Conexao, u"UPDATE CADCLI SET MEXER = '%1'"_s.arg(QString::fromLatin1(mexer))));
        rec.clear();
        std::vector<int> pedidos;
        janela = std::make_unique<TFrmGerar25>([&pedidos](int exercicio, QObject *) {
            pedidos.push_back(exercicio);
            return std::unique_ptr<TdmGerarBase>();
        });
        janela->setAttribute(Qt::WA_DontShowOnScreen);
        janela->show();
        EXPECT_TRUE(pedidos.empty());
        EXPECT_EQ(janela->motor(), nullptr);
        EXPECT_TRUE(mensagens().join(u'|').contains(u"Exercício inválido"_s)) << mensagens().join(u'|').toStdString();
        janela->BtnOk->click(); // nothing to run, nothing written
        EXPECT_TRUE(arquivos().isEmpty());
    }
}

// ---------------------------------------------------------------- several desktops on one database

namespace {

// Another desktop on the same database: its own attachment, whose open transaction holds the
// rows `sql` changes. Released (committed) from a thread of its own once a statement of the
// program containing `trecho` waits on those rows, else rolled back at the end.
class OutroUsuario {
public:
    explicit OutroUsuario(const QString &sql)
    {
        m_c.params() = DM->Conexao.params();
        m_c.startTransaction();
        m_c.execute(sql);
    }
    ~OutroUsuario()
    {
        if (m_liberador.joinable())
            m_liberador.join();
        if (m_c.inTransaction())
            m_c.rollback();
    }
    void liberaQuandoEsperar(const QString &trecho)
    {
        m_liberador = std::thread([this, trecho] {
            platform::db::Connection mon;
            mon.params() = m_c.params();
            for (int i = 0; i < 400; ++i) {
                platform::db::Query q(u"mon"_s, &mon);
                q.setSQL(u"SELECT COUNT(*) AS N FROM MON$STATEMENTS WHERE MON$STATE = 1 "
                         u"AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SQL_TEXT CONTAINING :T"_s);
                q.params().set(u"T"_s, trecho);
                q.open();
                const bool esperando = q.fieldByName(u"N"_s).asInteger() > 0;
                q.close();
                if (esperando)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
            m_c.commit();
        });
    }

private:
    platform::db::Connection m_c;
    std::thread m_liberador;
};

} // namespace

TEST_F(GerarJanelaTest, ARunReadsOneSnapshotWhateverAnotherDesktopCommitsMeanwhile)
{
    QStringList nomes;
    platform::db::Connection outra;
    registra(u"EMPENHO"_s, [&](TdmGerarBase &g) {
        nomes << g.CDS.fieldByName(u"NOME"_s).asString();
        if (nomes.size() == 1) {
            // another desktop renames the entity between two files of the run and commits
            outra.params() = DM->Conexao.params();
            outra.execute(u"UPDATE TABEMPRESA SET NOME = 'NOME NOVO' WHERE EMPRESA = 1"_s);
        }
    });
    registra(u"UNIDADE"_s, [&](TdmGerarBase &g) { nomes << g.CDS.fieldByName(u"NOME"_s).asString(); });
    abre();
    gera(5);
    ASSERT_EQ(nomes.size(), 2) << nomes.join(u'|').toStdString();
    EXPECT_NE(nomes[0], u"NOME NOVO"_s);
    EXPECT_EQ(nomes[1], nomes[0]);             // both files name the entity alike
    EXPECT_FALSE(DM->Conexao.inTransaction()); // the snapshot ended with the run
    // the journal lock is a write of its own, after the snapshot
    EXPECT_EQ(mensagens(), QStringList{u"Arquivos Gerados com Sucesso!\rContabilidade travada até o dia 31/05/2025!!!"_s});
    EXPECT_EQ(travaDiario(1), u"2025-05-31"_s);
    // the next run sees the committed name
    nomes.clear();
    gera(5);
    ASSERT_EQ(nomes.size(), 2);
    EXPECT_EQ(nomes[0], u"NOME NOVO"_s);
}

TEST_F(GerarJanelaTest, JournalLockHeldByAnotherDesktopSaysSoInPortugueseAndTheNextRunLocks)
{
    registra(u"DOTACAO"_s);
    abre();
    struct Caso {
        const char *nome;
        bool liberaDuranteAEspera; // the other desktop commits while the lock waits: update conflict
    };
    for (const Caso &c : {Caso{"conflito de atualização", true}, Caso{"tempo de espera esgotado", false}}) {
        SCOPED_TRACE(c.nome);
        mudaTrava(QVariant());
        {
            OutroUsuario outro(u"UPDATE TABEMPRESA SET NOME = NOME WHERE EMPRESA = 1"_s);
            if (c.liberaDuranteAEspera)
                outro.liberaQuandoEsperar(u"TRAVADIARIO"_s);
            gera(5);
        }
        EXPECT_EQ(mensagens(), QStringList{u"Arquivos Gerados com Sucesso!\r"_s + generator::mensagemTravaOcupada()});
        EXPECT_EQ(rec.shown().at(0).icon, platform::ui::Icon::Information);
        EXPECT_EQ(arquivos(), QStringList{u"dotacao.json"_s});
        EXPECT_EQ(travaDiario(1), u"<nulo>"_s);
        EXPECT_EQ(linhasLogSalvo(), 0);
        EXPECT_TRUE(janela->PnSelecao->isEnabled());
        // generating again locks it
        gera(5);
        EXPECT_EQ(mensagens(),
                  QStringList{u"Arquivos Gerados com Sucesso!\rContabilidade travada até o dia 31/05/2025!!!"_s});
        EXPECT_EQ(travaDiario(1), u"2025-05-31"_s);
    }
}

TEST_F(GerarJanelaTest, OpeningDoesNotHangOnAChartRowAnotherDesktopHolds)
{
    ASSERT_NO_THROW(inst.isql(u"INSERT INTO CONPLA_TCE (BALCO, CODIGO_TCE) VALUES ('1.1', '');\nCOMMIT;\n"_s));
    registra(u"OBRA"_s);
    dm = std::make_unique<TDM>();
    {
        OutroUsuario outro(u"UPDATE CONPLA_TCE SET CODIGO_TCE = CODIGO_TCE WHERE BALCO = '1.1'"_s);
        outro.liberaQuandoEsperar(u"CODIGO_TCE = null"_s);
        abre();
    }
    EXPECT_EQ(mensagens(), QStringList{generator::mensagemPlanoOcupado()});
    ASSERT_NE(janela->motor(), nullptr); // the window opened all the same
    EXPECT_EQ(janela->Cbent->count(), 2);
    platform::db::Query q(u"q"_s, &DM->Conexao);
    q.setSQL(u"SELECT CODIGO_TCE FROM CONPLA_TCE WHERE BALCO = '1.1'"_s);
    q.open();
    EXPECT_FALSE(q.fieldByName(u"CODIGO_TCE"_s).isNull()); // left for the next opening
    q.close();
    EXPECT_FALSE(DM->Conexao.inTransaction());
    // the next opening clears it
    rec.clear();
    abre();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'|').toStdString();
    q.open();
    EXPECT_TRUE(q.fieldByName(u"CODIGO_TCE"_s).isNull());
    q.close();
}

namespace {
// The sync before the rename fails (a full disk) from the n-th save of one kind of file on: the
// error log (an XML packet) or the window's settings (an INI file, "[SECAO]").
struct SyncFalha {
    enum Tipo { Log, Ini };
    static inline Tipo tipo = Log;
    static inline int falhaNo = 0;
    static inline int vistos = 0;
    static int fdatasync(int fd)
    {
        char b[8] = {};
        // pread leaves no terminating zero: the text is the bytes it read
        const ssize_t lidos = ::pread(fd, b, sizeof b, 0);
        const bool xml = lidos > 0 && QByteArray(b, lidos).startsWith("<?xml");
        const bool ini = b[0] == '[' && QChar::fromLatin1(b[1]).isLetter();
        if ((tipo == Log ? xml : ini) && ++vistos >= falhaNo) { // a full disk stays full
            errno = ENOSPC;
            return -1;
        }
        return ::fdatasync(fd);
    }
};
} // namespace

// A run whose error log or settings cannot be saved has failed: the error box says why in
// Portuguese (and, once the files were written, that the run did not end), no success is told,
// the journal is not locked and the older file stays whole.
TEST_F(GerarJanelaTest, ARunWhoseLogOrSettingsCannotBeSavedNeitherLocksNorClaimsSuccess)
{
    registra(u"DOTACAO"_s);
    const struct Caso {
        const char *nome;
        SyncFalha::Tipo tipo;
        int falhaNo; // the log is saved empty at the start, then at the end
        QString arquivo;
        QString fim; // how the box ends
    } casos[] = {
        {"log de erros", SyncFalha::Log, 2, PastaPrograma() + u"LOG_ERROS.XML"_s,
         u"não há espaço livre no disco\n\nO arquivo foi gravado na pasta \"%1\", mas a geração não chegou ao fim. "
         u"Gere-o novamente antes de enviá-lo ao TCE."_s.arg(QDir::toNativeSeparators(saida.path() + u'/'))},
        // before the first file: nothing to say of the folder
        {"parâmetros da janela", SyncFalha::Ini, 1, generator::arquivoIni(), u"não há espaço livre no disco"_s},
    };
    const platform::SafeFile::System real = platform::SafeFile::system();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        abre();
        gera(5); // a first run leaves both files
        ASSERT_EQ(mensagens().value(0).left(29), u"Arquivos Gerados com Sucesso!"_s);
        mudaTrava(QVariant());
        QFile antes(c.arquivo);
        ASSERT_TRUE(antes.open(QIODevice::ReadOnly));
        const QByteArray conteudoAntes = antes.readAll();
        antes.close();
        SyncFalha::tipo = c.tipo;
        SyncFalha::falhaNo = c.falhaNo;
        SyncFalha::vistos = 0;
        platform::SafeFile::system().fdatasync = &SyncFalha::fdatasync;
        gera(6);
        platform::SafeFile::system() = real;
        ASSERT_EQ(rec.shown().size(), 1u) << mensagens().join(u'|').toStdString();
        EXPECT_TRUE(mensagens()[0].contains(
            u"Não foi possível gravar o arquivo \"%1\": não há espaço livre no disco"_s.arg(c.arquivo)))
            << mensagens()[0].toStdString();
        EXPECT_TRUE(mensagens()[0].endsWith(c.fim)) << mensagens()[0].toStdString();
        EXPECT_EQ(travaDiario(1), u"<nulo>"_s);
        QFile depois(c.arquivo);
        ASSERT_TRUE(depois.open(QIODevice::ReadOnly));
        const QByteArray conteudoDepois = depois.readAll();
        if (c.tipo == SyncFalha::Ini) {
            EXPECT_EQ(conteudoDepois, conteudoAntes);
        } else {
            // the run's start emptied the last run's log; the failed saves after it left that file whole
            EXPECT_TRUE(conteudoDepois.contains("<ROWDATA></ROWDATA></DATAPACKET>")) << conteudoDepois.toStdString();
            EXPECT_FALSE(conteudoDepois.contains("CANCELADO"));
        }
        EXPECT_TRUE(janela->PnSelecao->isEnabled());
    }
}

// A run killed midway left its files' private folder: the next run removes it before its first
// file. Copies the user made by hand beside the output and beside the log, whatever their
// suffix, stay, and so does a folder of the same shape that another computer left.
TEST_F(GerarJanelaTest, ARunRemovesOnlyTheFolderAKilledRunLeft)
{
    const pid_t morto = ::fork();
    if (morto == 0)
        ::_exit(0);
    ASSERT_GT(morto, 0);
    ASSERT_EQ(::waitpid(morto, nullptr, 0), morto);
    const QString desteComputador =
        platform::privateFolderPrefix().chopped(QString::number(QCoreApplication::applicationPid()).size() + 1);
    const QString velho = desteComputador + QString::number(morto) + u"-AFvkTJ"_s;
    const QStringList alheios = {u"empenho.json.copiaA"_s,
                                 u"empenho.json.JanFev"_s,
                                 u"empenho.json.bkpOLD"_s,
                                 u"empenho.json.v2Copy"_s,
                                 u"obra.json.AFvkTJ"_s,
                                 u"notas.txt"_s,
                                 u".vazerav-tmp-outro-pc-%1-AFvkTJ"_s.arg(morto)};
    const QString copiaDoLog = PastaPrograma() + u"LOG_ERROS.XML.BkpJan"_s;
    for (const QString &n :
         alheios + QStringList{velho + u'/' + QString::fromLatin1(platform::PrivateFolder::fileName()), copiaDoLog}) {
        const QString p = QFileInfo(n).isAbsolute() ? n : saida.file(n);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000, 'x'));
    }
    bool velhoNaDotacao = true;
    registra(u"DOTACAO"_s, [&](TdmGerarBase &) { velhoNaDotacao = QFileInfo::exists(saida.file(velho)); });
    registra(u"OBRA"_s);
    registra(u"EMPENHO"_s);
    abre();
    gera(5);
    EXPECT_EQ(mensagens().value(0).left(29), u"Arquivos Gerados com Sucesso!"_s);
    EXPECT_FALSE(velhoNaDotacao); // gone before the first file
    QStringList esperados = alheios + QStringList{u"dotacao.json"_s, u"empenho.json"_s, u"obra.json"_s};
    esperados.sort();
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), esperados);
    EXPECT_EQ(QFileInfo(copiaDoLog).size(), 1000);
    QFile::remove(copiaDoLog);
}

// A run removes the older remittance file and the older log at its start; the files that take
// their names keep their group and mode (a group-shared 0640 file stays the group's, closed to
// everyone else).
TEST_F(GerarJanelaTest, ARunKeepsTheGroupAndModeOfTheFilesItReplaces)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "dar os arquivos a outro grupo pede o superusuário";
    const gid_t grupo = ::getegid() + 4343;
    const QStringList arquivos = {saida.file(u"obra.json"_s), PastaPrograma() + u"LOG_ERROS.XML"_s};
    for (const QString &p : arquivos) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antigo");
        f.close();
        ASSERT_EQ(::chown(QFile::encodeName(p).constData(), uid_t(-1), grupo), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0640), 0);
    }
    registra(u"OBRA"_s);
    abre();
    gera(5);
    EXPECT_EQ(mensagens().value(0).left(29), u"Arquivos Gerados com Sucesso!"_s);
    for (const QString &p : arquivos) {
        SCOPED_TRACE(p.toStdString());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(p).constData(), &st), 0);
        EXPECT_NE(QFileInfo(p).size(), 6);
        EXPECT_EQ(st.st_gid, grupo);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
}

// A disk whose folders show 0700 and the user's but that stores no modes nor owners (the
// desktop's gvfs view of a Windows share refuses fchmod with EOPNOTSUPP): the second month into
// the same folder works as the first, replacing every file whole (the log and the window's
// choices too), and nothing of the first month is lost on the way.
TEST_F(GerarJanelaTest, ASecondMonthWorksOnADiskThatCannotStoreModes)
{
    // the real calls again however the test ends
    const struct Restaura {
        platform::SafeFile::System real = platform::SafeFile::system();
        ~Restaura() { platform::SafeFile::system() = real; }
    } restaura;
    platform::SafeFile::system().fchmod = [](int, mode_t) {
        errno = EOPNOTSUPP;
        return -1;
    };
    platform::SafeFile::system().fchown = [](int, uid_t, gid_t) {
        errno = EOPNOTSUPP;
        return -1;
    };
    registra(u"DOTACAO"_s);
    registra(u"EMPENHO"_s);
    registra(u"OBRA"_s);
    abre();
    const QStringList esperados = {u"dotacao.json"_s, u"empenho.json"_s, u"obra.json"_s};
    for (const int mes : {5, 6}) {
        SCOPED_TRACE(mes);
        gera(mes);
        EXPECT_EQ(mensagens().value(0).left(29), u"Arquivos Gerados com Sucesso!"_s) << mensagens().join(u'|').toStdString();
        EXPECT_EQ(QDir(saida.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                  esperados);
        for (const QString &n : esperados) {
            QFile f(saida.file(n));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(n);
            EXPECT_EQ(f.readAll(), QByteArray("[{\"empresa\":\"0001\"}]\r\n")) << qPrintable(n);
        }
        EXPECT_EQ(linhasLogSalvo(), 0);
        EXPECT_EQ(platform::IniFile(generator::arquivoIni()).readString(u"ZEVIZUV"_s, u"CAMINHO"_s), saida.path() + u'/');
    }
}

// ---------------------------------------------------------------- opening, narrow screens, closing mid-run

// The server goes down under the open program: "Gerador Mensal" says so in one Portuguese box
// and opens no window (one half-built would show its hidden tabs, no entity, and a "&Gerar
// Arquivos" that does nothing), click after click; once the server is back, the next click
// opens the window whole. The connection goes before the opening, or after the engine is made
// (the entity query fails).
TEST_F(GerarJanelaTest, AWindowWhoseOpeningFailsIsNotShownAndTheNextClickTriesAgain)
{
    registra(u"OBRA"_s);
    const auto servidorFora = [this] {
        // nothing listens on port 1: every connection, the error handler's reconnect too, is refused
        inst.set(u"Servidor"_s, u"127.0.0.1/1"_s);
        DM->Conexao.close();
    };
    bool caiComOMotor = false;
    const generator::FabricaMotor motores = fabrica();
    ComPrincipal p(dm, [&](int exercicio, QObject *dono) {
        auto motor = motores(exercicio, dono);
        if (caiComOMotor)
            servidorFora();
        return motor;
    });
    ASSERT_TRUE(rec.shown().empty()) << mensagens().join(u'|').toStdString();

    const struct Caso {
        const char *nome;
        bool comOMotor;
    } casos[] = {{"servidor fora do ar ao abrir", false}, {"conexão perdida depois de criado o motor", true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        caiComOMotor = c.comOMotor;
        if (!c.comOMotor)
            servidorFora();
        for (int clique = 1; clique <= 2; ++clique) {
            SCOPED_TRACE(clique);
            rec.clear();
            EXPECT_EQ(p.abreGeracao(), nullptr);
            EXPECT_TRUE(p.principal.AreaMDI->subWindowList().isEmpty());
            EXPECT_EQ(FrmGerar25, nullptr);
            ASSERT_EQ(rec.shown().size(), 1u) << mensagens().join(u'|').toStdString();
            EXPECT_TRUE(mensagens()[0].startsWith(u"A conexão com o servidor de banco de dados foi perdida"_s))
                << mensagens()[0].toStdString();
            EXPECT_TRUE(p.principal.GrPrinc->isEnabled());
        }

        // the server is back
        caiComOMotor = false;
        inst.set(u"Servidor"_s, QString());
        rec.clear();
        ASSERT_NE(p.abreGeracao(), nullptr);
        ASSERT_NE(FrmGerar25, nullptr);
        EXPECT_TRUE(rec.shown().empty()) << mensagens().join(u'|').toStdString();
        EXPECT_EQ(FrmGerar25->Cbent->count(), 2);
        EXPECT_FALSE(FrmGerar25->PageGeral->isTabVisible(1));
        EXPECT_FALSE(FrmGerar25->PageGeral->isTabVisible(3));
        FrmGerar25->EdPasta->setText(saida.path() + u'/');
        FrmGerar25->BtnOk->click();
        EXPECT_EQ(mensagens().value(0).left(29), u"Arquivos Gerados com Sucesso!"_s);
        EXPECT_EQ(arquivos(), QStringList{u"obra.json"_s});
        QFile::remove(saida.file(u"obra.json"_s));
        p.principal.SbSair->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(FrmGerar25, nullptr);
    }
}

// In a main window 1000 px wide (a 1024-px screen) the log grid's short columns give way first:
// the description and its solution keep a readable width, the titles stay whole and the grid
// scrolls sideways to the rest. In a wide window every column is whole and in view.
TEST_F(GerarJanelaTest, LogGridKeepsItsTextsReadableInANarrowMainWindow)
{
    registra(u"EMPENHO"_s, achado);
    ComPrincipal p(dm, fabrica());
    p.principal.resize(1000, 740);
    ASSERT_EQ(p.principal.width(), 1000);
    ASSERT_NE(p.abreGeracao(), nullptr);
    TFrmGerar25 *j = FrmGerar25;
    ASSERT_NE(j, nullptr);
    j->EdPasta->setText(saida.path() + u'/');
    j->BtnOk->click();
    ASSERT_EQ(j->PageGeral->currentWidget(), j->TabErros);
    QTableView *g = j->DBGrid1;
    const QFontMetrics fm(g->font());
    const int legivel = fm.horizontalAdvance(QString(24, u'x'));
    const int nomeLongo = fm.horizontalAdvance(u"CRONOGRAMATRANSFERENCIAVOLUNTARIA.JSON"_s);
    const auto assenta = [] {
        for (int i = 0; i < 5; ++i) // the layout settles: a scroll bar may come and narrow the viewport
            QCoreApplication::processEvents();
    };
    const auto confere = [&] {
        QHeaderView *h = g->horizontalHeader();
        for (int c : {2, 3})
            EXPECT_GE(g->columnWidth(c), legivel) << c;
        for (int c : {1, 4, 5, 6, 7})
            EXPECT_GE(g->columnWidth(c), h->sectionSizeHint(c)) << c;
        EXPECT_EQ(g->columnWidth(0), 34);
        // whatever does not fit is reached by the scroll bar
        const int fora = h->length() - g->viewport()->width();
        EXPECT_EQ(g->horizontalScrollBar()->isVisible(), fora > 0);
        if (fora > 0) {
            EXPECT_GE(g->horizontalScrollBar()->maximum(), fora);
        }
    };
    assenta();
    {
        SCOPED_TRACE("1000 px");
        confere();
        EXPECT_LT(g->columnWidth(1), nomeLongo); // the file column gave way
    }
    p.principal.resize(1600, 900);
    assenta();
    {
        SCOPED_TRACE("1600 px");
        confere();
        EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width());
        EXPECT_GE(g->columnWidth(1), nomeLongo); // every file name whole again
        EXPECT_GT(g->columnWidth(2), 2 * legivel);
    }
}

namespace {

// Records each message with whether the window was still on screen when it came.
struct VigiaMensagens : platform::ui::MessageService {
    platform::ui::Answer show(const platform::ui::Message &m) override
    {
        vistas.push_back({m, janela && janela->isVisible()});
        return platform::ui::Ok;
    }
    QPointer<QWidget> janela;
    std::vector<std::pair<platform::ui::Message, bool>> vistas;
};

// A window whose events between rows run always (a close on a row is acted on at the next
// row) or never (a close on a file's last row is acted on once that file is written).
class JanelaEntreLinhas : public TFrmGerar25 {
public:
    JanelaEntreLinhas(generator::FabricaMotor fabrica, bool entreLinhas)
        : TFrmGerar25(std::move(fabrica)), m_entreLinhas(entreLinhas)
    {}
    void processaEventosEntreLinhas() override
    {
        if (m_entreLinhas)
            processaEventos();
    }

private:
    bool m_entreLinhas;
};

} // namespace

// Closing the window during a run: before it goes, one warning says that the run was cancelled
// and that the folder holds an incomplete remittance (files written of the run's files) not to be
// sent; when the close came after the last file, that the files are there but the run did not end.
TEST_F(GerarJanelaTest, ClosingDuringARunSaysWhatTheFolderHoldsBeforeTheWindowGoes)
{
    const QString pasta = QDir::toNativeSeparators(saida.path() + u'/');
    const QString inicio = u"Geração cancelada: a janela foi fechada antes do fim da geração.\n\n"_s;
    const struct Caso {
        const char *nome;
        const char16_t *fechaEm; // the writer on whose row the close box is clicked
        bool semEventosEntreLinhas;
        QStringList arquivos;
        QString texto;
    } casos[] = {
        {"no meio",
         u"MOVDOTMENSAL",
         false,
         {u"dotacao.json"_s},
         inicio
             + u"A pasta \"%1\" contém uma remessa incompleta (1 de 3 arquivos). Não envie estes arquivos ao TCE: "
               u"gere os arquivos novamente para concluir a remessa."_s.arg(pasta)},
        {"no primeiro",
         u"DOTACAO",
         false,
         {},
         inicio
             + u"A pasta \"%1\" contém uma remessa incompleta (0 de 3 arquivos). Não envie estes arquivos ao TCE: "
               u"gere os arquivos novamente para concluir a remessa."_s.arg(pasta)},
        {"depois do último",
         u"OBRA",
         true,
         {u"dotacao.json"_s, u"movdotmensal.json"_s, u"obra.json"_s},
         inicio
             + u"Os 3 arquivos foram gravados na pasta \"%1\", mas a geração não chegou ao fim. Gere os arquivos "
               u"novamente antes de enviá-los ao TCE."_s.arg(pasta)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString &f : arquivos())
            QFile::remove(saida.file(f));
        bool fechou = false;
        for (const char *tipo : {"DOTACAO", "MOVDOTMENSAL", "OBRA"})
            registra(QString::fromLatin1(tipo), [&, tipo](TdmGerarBase &) {
                if (fechou || QString::fromLatin1(tipo) != QString::fromUtf16(c.fechaEm))
                    return;
                fechou = true;
                QMetaObject::invokeMethod(janela.get(), &QWidget::close, Qt::QueuedConnection);
            });
        if (!dm)
            dm = std::make_unique<TDM>();
        janela = std::make_unique<JanelaEntreLinhas>(fabrica(), !c.semEventosEntreLinhas);
        janela->setAttribute(Qt::WA_DontShowOnScreen);
        janela->show();
        VigiaMensagens vigia;
        vigia.janela = janela.get();
        platform::ui::ScopedMessageService vigiando(vigia);
        gera(5);
        QCoreApplication::processEvents(); // the queued close
        EXPECT_TRUE(fechou);
        EXPECT_FALSE(janela->isVisible());
        EXPECT_EQ(arquivos(), c.arquivos);
        ASSERT_EQ(vigia.vistas.size(), 1u);
        EXPECT_TRUE(vigia.vistas[0].second) << "said after the window went";
        EXPECT_EQ(vigia.vistas[0].first.text, c.texto);
        EXPECT_EQ(vigia.vistas[0].first.icon, platform::ui::Icon::Warning);
        EXPECT_EQ(travaDiario(1), u"<nulo>"_s);
    }
}
