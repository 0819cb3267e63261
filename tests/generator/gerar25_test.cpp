// The generation window and the run end to end on a fixture installation: the user picks
// entity, month and folder and clicks "&Gerar Arquivos"; the engine the window asks of its
// factory runs a plan of the tests' writers.
#include "generator/UGerar25.h"

#include "app/BaseDados.h"
#include "app/TrataErros.h"
#include "app/UPrincipal.h"
#include "app/Funcoes.h"
#include "app/encerra_programa.h"
#include "app/instalacao_teste.h"
#include "generator/execucao_gerar.h"
#include "generator/writers_base.h"
#include "generator/log_erros.h"
#include "platform/db/gridmodel.h"
#include "platform/db/sqlparams.h"
#include "platform/text/arquivo_seguro.h"
#include "platform/text/exceptions.h"
#include "platform/text/inifile.h"
#include "platform/ui/desktop.h"
#include "platform/ui/groupbar.h"
#include "platform/ui/messages.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontInfo>
#include <QHeaderView>
#include <QProgressBar>
#include <QTest>
#include <QTranslator>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>

#include <cerrno>
#include <unistd.h>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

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

// The groups of the tests' writers, in the order of the 2025 plan.
const std::pair<const char *, std::pair<const char16_t *, generator::Caixa>> kGrupos[] = {
    {"DOTACAO", {u"ORÇAMENTO", generator::Caixa::Orcam}},
    {"MOVDOTMENSAL", {u"ORÇAMENTO", generator::Caixa::Orcam}},
    {"EMPENHO", {u"EXECUÇÃO ORÇAMENTÁRIA", generator::Caixa::Execucao}},
    {"RESTOSAPAGARMOVIMENTACAO", {u"EXECUÇÃO ORÇAMENTÁRIA", generator::Caixa::Execucao}},
    {"OBRA", {u"OBRAS", generator::Caixa::Obras}},
    {"UNIDADE", {u"OBRAS", generator::Caixa::Obras}},
};

void achado(TdmGerarBase &g)
{
    g.Log(u"ENTIDADE SEM CÓDIGO"_s, u"MÓDULO RIVAR AM - MENU CONFIGURAÇÕES > BOTÃO ENTIDADES"_s, g.CDS.recNo());
}

class GerarJanelaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setEncerraPrograma([](int) {});
        TDM::setVerificaBibliotecaCliente(nullptr);
        TFrmGerar25::setEscolhePasta([this](QWidget *, const QString &) {
            ++dialogosPasta;
            return QString(); // the user cancels
        });
    }
    void TearDown() override
    {
        janela.reset();
        dm.reset();
        TFrmGerar25::setEscolhePasta(nullptr);
        setEncerraPrograma(nullptr);
    }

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
                const QString nome = QString::fromUtf16(grupo.first);
                if (plano.empty() || plano.back().TipoREM != nome)
                    plano.push_back({nome, grupo.second, {}});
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
        janela = std::make_unique<TFrmGerar25>(fabrica());
        janela->setAttribute(Qt::WA_DontShowOnScreen);
        janela->show();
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

    QStringList mensagens() const
    {
        QStringList r;
        for (const auto &m : rec.shown())
            r << m.text;
        return r;
    }
    QStringList arquivos() const { return QDir(saida.path()).entryList(QDir::Files, QDir::Name); }
    QStringList linhasLista() const
    {
        QStringList r;
        for (int i = 0; i < janela->LstArqs->topLevelItemCount(); ++i)
            r << janela->LstArqs->topLevelItem(i)->text(0);
        return r;
    }
    // TRAVADIARIO of an entity, read through the program's own connection.
    QString travaDiario(int empresa = 1) const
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

    testapp::Instalacao inst;
    testsupport::TempDir saida;
    platform::ui::RecordingMessageService rec;
    platform::ui::ScopedMessageService guarda{rec};
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TFrmGerar25> janela;
    std::map<QString, Comportamento> comportamentos;
    int dialogosPasta = 0;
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

    // CONTÁBIL first, then ORÇAMENTO ... OBRAS; vetoed items disabled and unchecked
    QListWidget *l = janela->CheckREM;
    ASSERT_EQ(l->count(), 5 + 7 + 17 + 25 + 5);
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
    EXPECT_EQ(l->count(), 7 + 17 + 25 + 5);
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

TEST_F(GerarJanelaTest, CancelInTheMiddleStopsWithoutLockOrLogSave)
{
    bool cancelado = false;
    registra(u"DOTACAO"_s, [&](TdmGerarBase &g) {
        achado(g); // a finding in memory that must not reach the saved log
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
    EXPECT_EQ(linhasLogSalvo(), 0);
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
    EXPECT_EQ(janela->LstArqs->topLevelItem(0)->text(1), u"Concluído!"_s);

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

    // a month item that is not 01-12, an entity without its number, an exercise that is no year
    janela->CbMes->setItemText(4, u"xx - Maio"_s);
    gera(5);
    EXPECT_TRUE(mensagens().value(0).startsWith(u"Mês de referência inválido"_s)) << mensagens().join(u'|').toStdString();
    janela->CbMes->setItemText(4, u"05 - Maio "_s);
    janela->Cbent->addItem(u"1000 - SEM NÚMERO"_s);
    gera(5, 2);
    EXPECT_TRUE(mensagens().value(0).startsWith(u"Entidade inválida"_s)) << mensagens().join(u'|').toStdString();
    janela->motor()->Mexer = u"25"_s;
    gera(5);
    EXPECT_TRUE(mensagens().value(0).startsWith(u"Exercício inválido"_s)) << mensagens().join(u'|').toStdString();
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

TEST_F(GerarJanelaTest, NoTypeTickedWritesNothingButReportsSuccessAndLocks)
{
    registra(u"OBRA"_s);
    abre();
    janela->CheckBoxREM->click(); // master box off: nothing ticked
    gera(2);
    EXPECT_TRUE(arquivos().isEmpty());
    EXPECT_EQ(mensagens(), QStringList{u"Arquivos Gerados com Sucesso!\rContabilidade travada até o dia 28/02/2025!!!"_s});
    EXPECT_EQ(travaDiario(1), u"2025-02-28"_s);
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
        const char *mes;
        QString travaDiario;
        QString mensagem;
    };
    const Caso casos[] = {
        {QVariant(), "05", u"2025-05-31"_s, u"Contabilidade travada até o dia 31/05/2025!!!"_s},
        {QDate(2025, 3, 15), "05", u"2025-03-15"_s, u"Contabilidade travada até o dia 15/03/2025!!!"_s},
        {QDate(2025, 5, 10), "05", u"<nulo>"_s, QString()},
        {QDate(2025, 7, 20), "05", u"<nulo>"_s, QString()},
        {QDate(2024, 7, 20), "05", u"2024-07-20"_s, u"Contabilidade travada até o dia 20/07/2024!!!"_s},
        {QDate(2026, 3, 15), "05", u"<nulo>"_s, QString()},
        {QVariant(), "12", u"2025-12-31"_s, u"Contabilidade travada até o dia 31/12/2025!!!"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.trava.isNull() ? u"vazio"_s : c.trava.toDate().toString(Qt::ISODate)).toStdString());
        mudaTrava(c.trava);
        EXPECT_EQ(generator::TravaDiario(QString::fromLatin1(c.mes), u"1"_s), c.mensagem);
        EXPECT_EQ(travaDiario(1), c.travaDiario);
        EXPECT_EQ(travaDiario(2), u"<nulo>"_s);
    }
    // February of a leap exercise
    ASSERT_TRUE(ExecutaSQL(DM->Conexao, u"UPDATE CADCLI SET MEXER = '2028'"_s));
    mudaTrava(QVariant());
    EXPECT_EQ(generator::TravaDiario(u"02"_s, u"1"_s), u"Contabilidade travada até o dia 29/02/2028!!!"_s);
    EXPECT_EQ(travaDiario(1), u"2028-02-29"_s);
    // bad month or entity text never reaches the database
    for (const auto &[mes, cod] : {std::pair{"13", "1"}, {"5", "1"}, {"05", "1' OR '1'='1"}, {"05", ""}}) {
        SCOPED_TRACE(std::string(mes) + " / " + cod);
        EXPECT_THROW(generator::TravaDiario(QString::fromLatin1(mes), QString::fromLatin1(cod)), std::exception);
    }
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
    EXPECT_EQ(inicial, u"/srv/remessa/"_s); // the current folder is preselected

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
    janelas.geracao = [this](int exercicio) -> QWidget * {
        return exercicio < 2025 ? new TFrmGerar(fabrica()) : new TFrmGerar25(fabrica());
    };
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
        janelas.geracao = [fabrica](int exercicio) -> QWidget * {
            return exercicio < 2025 ? new TFrmGerar(fabrica) : new TFrmGerar25(fabrica);
        };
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
    EXPECT_EQ(rec.shown()[0].text, u"O programa \"nao-instalado\", indicado para abrir os arquivos gerados (chave "
                                   "BLOCO_NOTAS de VOVERER.INI), não foi encontrado."_s);
    EXPECT_EQ(rec.shown()[0].icon, platform::ui::Icon::Error);

    // found but not started
    rec.clear();
    inicia = false;
    ini.writeString(u"ZUZODIDE2013"_s, u"BLOCO_NOTAS"_s, visualizador);
    janela->LstArqsDblClick();
    EXPECT_EQ(chamadas, (QStringList{visualizador, obra}));
    EXPECT_EQ(mensagens(), QStringList{u"Não foi possível iniciar o programa \"%1\"."_s.arg(visualizador)});

    // an empty setting: nothing, as before
    rec.clear();
    chamadas.clear();
    ini.writeString(u"ZUZODIDE2013"_s, u"BLOCO_NOTAS"_s, QString());
    janela->LstArqsDblClick();
    EXPECT_TRUE(chamadas.isEmpty());
    EXPECT_TRUE(rec.shown().empty());
    TFrmGerar25::setAbreVisualizador(nullptr);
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

// The windows ask for Tahoma: it resolves, and at it no label or button of the window is cut.
TEST_F(GerarJanelaTest, AtTahomaNoTextOfTheWindowIsCut)
{
    ASSERT_TRUE(platform::ui::registraFonteTahoma());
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
// the system's reason translated by Qt's catalogue.
TEST_F(GerarJanelaTest, FileThatCannotBeWrittenIsAnErrorBoxWithTheReasonInPortuguese)
{
    registra(u"OBRA"_s);
    QTranslator *traducao = platform::ui::instalaTraducoesQt();
    ASSERT_NE(traducao, nullptr);
    // the file's name leads into a folder that is not there
    ASSERT_TRUE(QFile::link(saida.file(u"sumiu/obra.json"_s), saida.file(u"obra.json"_s)));
    abre();
    gera(5);
    const QString traduzido = QCoreApplication::translate("QIODevice", "No such file or directory");
    QCoreApplication::removeTranslator(traducao);
    delete traducao;
    ASSERT_EQ(rec.shown().size(), 1u) << mensagens().join(u'|').toStdString();
    const platform::ui::Message &m = rec.shown()[0];
    EXPECT_EQ(m.icon, platform::ui::Icon::Error);
    EXPECT_EQ(m.caption, u"Atenção"_s);
    const QString esperado =
        u"O seguinte erro ocorreu...\nErro: Não foi possível criar o arquivo \"%1\": "_s.arg(saida.path() + u"/obra.json"_s);
    EXPECT_TRUE(m.text.startsWith(esperado)) << m.text.toStdString();
    const QString motivo = m.text.mid(esperado.size());
    EXPECT_FALSE(motivo.isEmpty());
    EXPECT_NE(traduzido, u"No such file or directory"_s);
    EXPECT_EQ(motivo, traduzido);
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

namespace {
// The sync before the rename fails (a full disk) for the n-th save of one kind of file: the
// error log (an XML packet) or the window's settings (an INI file, "[SECAO]").
struct SyncFalha {
    enum Tipo { Log, Ini };
    static inline Tipo tipo = Log;
    static inline int falhaNo = 0;
    static inline int vistos = 0;
    static int fdatasync(int fd)
    {
        char b[8] = {};
        const bool xml = ::pread(fd, b, sizeof b, 0) > 0 && QByteArray(b).startsWith("<?xml");
        const bool ini = b[0] == '[' && QChar::fromLatin1(b[1]).isLetter();
        if ((tipo == Log ? xml : ini) && ++vistos == falhaNo) {
            errno = ENOSPC;
            return -1;
        }
        return ::fdatasync(fd);
    }
};
} // namespace

// A run whose error log or settings cannot be saved has failed: the error box says why in
// Portuguese, no success is told, the journal is not locked and the older file stays whole.
TEST_F(GerarJanelaTest, ARunWhoseLogOrSettingsCannotBeSavedNeitherLocksNorClaimsSuccess)
{
    registra(u"DOTACAO"_s);
    const struct Caso {
        const char *nome;
        SyncFalha::Tipo tipo;
        int falhaNo; // the log is saved empty at the start, then at the end
        QString arquivo;
    } casos[] = {
        {"log de erros", SyncFalha::Log, 2, PastaPrograma() + u"LOG_ERROS.XML"_s},
        {"parâmetros da janela", SyncFalha::Ini, 1, generator::arquivoIni()},
    };
    const platform::ArquivoSeguro::Sistema real = platform::ArquivoSeguro::sistema();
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
        platform::ArquivoSeguro::sistema().fdatasync = &SyncFalha::fdatasync;
        gera(6);
        platform::ArquivoSeguro::sistema() = real;
        ASSERT_EQ(rec.shown().size(), 1u) << mensagens().join(u'|').toStdString();
        EXPECT_TRUE(mensagens()[0].contains(u"Não foi possível gravar o arquivo \"%1\": não há espaço livre no disco"_s.arg(c.arquivo)))
            << mensagens()[0].toStdString();
        EXPECT_EQ(travaDiario(1), u"<nulo>"_s);
        QFile depois(c.arquivo);
        ASSERT_TRUE(depois.open(QIODevice::ReadOnly));
        EXPECT_EQ(depois.readAll(), conteudoAntes);
        EXPECT_TRUE(janela->PnSelecao->isEnabled());
    }
}

// A run killed midway on a file system without unnamed temporary files left the temporaries
// of its files: the next run removes those of every file of its plan before its first file,
// and leaves every other file of the folder alone.
TEST_F(GerarJanelaTest, ARunRemovesTheStaleTemporariesOfItsOwnFiles)
{
    const QStringList velhos = {u"obra.json.AFvkTJ"_s, u"dotacao.json.x9Y2kq"_s};
    const QStringList alheios = {u"obra.json.backup"_s, u"outro.json.AFvkTJ"_s, u"notas.txt"_s};
    for (const QString &n : velhos + alheios) {
        QFile f(saida.file(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000, 'x'));
    }
    bool obraVelhoNaDotacao = true;
    registra(u"DOTACAO"_s, [&](TdmGerarBase &) { obraVelhoNaDotacao = QFile::exists(saida.file(velhos[0])); });
    registra(u"OBRA"_s);
    abre();
    gera(5);
    EXPECT_EQ(mensagens().value(0).left(29), u"Arquivos Gerados com Sucesso!"_s);
    EXPECT_FALSE(obraVelhoNaDotacao); // gone before the first file, not only when its own comes
    QStringList esperados = alheios + QStringList{u"dotacao.json"_s, u"obra.json"_s};
    esperados.sort();
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), esperados);
}
