// The planning-and-budget, revenue and accounting groups end to end: the 2025 engine with
// its own plan runs through the generation window on an
// installation whose accounting database holds the writers' seed rows (entity 1 generated,
// entity 2 the decoy). The user picks entity, month and folder and clicks "&Gerar Arquivos";
// the files are compared byte for byte with the hand-written ones, and the closing message,
// the log (window grid and saved file) and TRAVADIARIO are checked.
#include "generator_janela/UGerar25.h"

#include "app/BaseDados.h"
#include "app/Funcoes.h"
#include "app/TrataErros.h"
#include "app/encerra_programa.h"
#include "support/instalacao_teste.h"
#include "generator/log_erros.h"
#include "platform/db/sqlparams.h"
#include "platform/ui/messages.h"
#include "support/fixture_db.h"
#include "support/janela_gerar.h"
#include "support/qt_print.h"
#include "writers2025/uDm_Gerar25.h"
#include "support/escritores_teste.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

#include <map>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using testgen::S;

// file, row, problem, remedy
using Achado = std::tuple<QString, int, QString, QString>;

// The writers of the three groups.
const QStringList kTipos = testgen::tiposComSemente();

const QString kFuncional = u"MÓDULO RARAZ > CADASTROS AUXILIARES > TABELA DA DESPESA > TABELA FUNCIONAL PROGRAMÁTICA"_s;
const QString kPrograma =
    u"MÓDULO RARAZ > CADASTROS AUXILIARES > TABELA DA DESPESA > TABELA FUNCIONAL PROGRAMÁTICA > PROGRAMA"_s;
const QString kObjetivo = u"MÓDULO REDUD > TABELAS AUXILIARES > PROGRAMAS"_s;

// The seed's findings in January: the plan writers' (the other writers have none).
std::vector<Achado> achadosJaneiro()
{
    return {
        {u"ACAOGOVERNO.JSON"_s, 1, u"PROJETO/ATIVIDADE VAZIO"_s, kFuncional},
        {u"ACAOGOVERNO.JSON"_s, 5, u"DESCRIÇÃO DO PROJETO/ATIVIDADE 1004 VAZIO"_s, kFuncional},
        {u"PROGRAMATRABALHO.JSON"_s, 3, u"OBJETIVO DO PROGRAMA 0002 VAZIO"_s, kObjetivo},
        {u"PROGRAMATRABALHO.JSON"_s, 4, u"OBJETIVO DO PROGRAMA 0002 VAZIO"_s, kObjetivo},
        {u"PROGRAMATRABALHO.JSON"_s, 5, u"DESCRIÇÃO DO PROGRAMA 0003 VAZIO"_s, kPrograma},
        {u"METAACAOGOVERNOPNE.JSON"_s, 3, u"DESCRIÇÃO DO PROJETO/ATIVIDADE 1004 VAZIO"_s, kFuncional},
    };
}

// The seed's one finding in March: the entity's movement without unit.
std::vector<Achado> achadosMarco()
{
    return {{u"MOVCONMENSAL.JSON"_s, 1, u"CÓD. UNIDADE ORÇAMENTÁRIA VAZIO."_s,
             u"VERIFIQUE A UNIDADE DO LANÇAMENTO CONTÁBIL (CONTA CONTÁBIL: 211110100) OU INFORME UMA "
             "UNIDADE PADRÃO PARA A ENTIDADE QUE ESTÁ GERANDO O ARQUIVO."_s}};
}

QByteArray esperado(const QString &nome)
{
    QFile f(testsupport::fixture(u"accounting/expected_2025/"_s + nome));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo esperado: ") + nome.toUtf8() + '>';
}

class GruposTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui.inicia();
        ui.abrePrograma();
        ui.mostra(new TFrmGerar25([](int, QObject *dono) { return std::make_unique<TdmGerar25>(dono); }));
        ASSERT_TRUE(rec.shown().empty()) << mensagens().join(u'|').toStdString();
        // only these groups' types: the other groups off, and in the execution group only
        // RECEITALANCADA ticked, so that writers added later do not take part
        janela->CkJurid->click();
        janela->CkObras->click();
        QListWidget *l = janela->CheckREM;
        for (int i = 0; i < l->count(); ++i) {
            const QString tipo = l->item(i)->text();
            if (!kTipos.contains(tipo))
                l->item(i)->setCheckState(Qt::Unchecked);
        }
        for (const QString &t : kTipos)
            ASSERT_GE(janela->indiceDe(generator::ListaMarcavel::REM, t), 0) << t.toStdString();
    }
    void TearDown() override { ui.encerra(); }

    void desmarca(const char *tipo)
    {
        const int i = janela->indiceDe(generator::ListaMarcavel::REM, QString::fromLatin1(tipo));
        ASSERT_GE(i, 0) << tipo;
        janela->CheckREM->item(i)->setCheckState(Qt::Unchecked);
    }

    // Entity, month and folder picked, then "&Gerar Arquivos".
    void gera(int mes, int entidade = 1)
    {
        ui.gera(entidade, mes, saida.path() + u'/');
        ASSERT_TRUE(janela->geracaoConcluida()) << mensagens().join(u'|').toStdString();
    }

    QStringList mensagens() const { return ui.mensagens(); }
    QStringList arquivos() const { return QDir(saida.path()).entryList(QDir::Files, QDir::Name); }
    QByteArray conteudo(const QString &nome) const
    {
        QFile f(saida.file(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }

    // The window's file list: file -> its group and error column.
    std::map<QString, std::pair<QString, QString>> lista() const
    {
        std::map<QString, std::pair<QString, QString>> r;
        for (int i = 0; i < janela->LstArqs->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = janela->LstArqs->topLevelItem(i);
            r[it->text(0)] = {it->text(2), it->text(6)};
        }
        return r;
    }
    QStringList ordemLista() const { return ui.listaArquivos(); }

    // The findings as the window's grid shows them (file, row, problem, remedy).
    std::vector<Achado> achadosGrade() const
    {
        std::vector<Achado> r;
        const QAbstractItemModel *m = janela->DBGrid1->model();
        for (int i = 0; i < m->rowCount(); ++i) {
            const auto celula = [&](int c) { return m->index(i, c).data().toString().trimmed(); };
            r.emplace_back(celula(1), celula(4).toInt(), celula(2), celula(3));
        }
        return r;
    }
    // The findings of the saved LOG_ERROS.XML, with the group of each.
    std::vector<Achado> achadosSalvos(QStringList *grupos = nullptr) const { return ui.achadosSalvos(grupos); }
    QString travaDiario(int empresa) const { return ui.travaDiario(empresa); }

    // Every file of the three groups against its hand-written one ("[]" where none is named).
    void comparaArquivos(const std::map<QString, QString> &esperados, const QStringList &ausentes = {})
    {
        for (const QString &t : kTipos) {
            const QString arquivo = t.toLower() + u".json"_s;
            SCOPED_TRACE(arquivo.toStdString());
            if (ausentes.contains(arquivo)) {
                EXPECT_EQ(conteudo(arquivo), QByteArray("<ausente>"));
                continue;
            }
            const auto it = esperados.find(arquivo);
            EXPECT_EQ(conteudo(arquivo), it == esperados.end() ? QByteArray("[]\r\n") : esperado(it->second));
        }
    }

    testapp::Instalacao inst{true, testgen::contabilComEscritores()};
    testsupport::TempDir saida;
    testsupport::JanelaGerar ui;
    platform::ui::RecordingMessageService &rec = ui.rec;
    std::unique_ptr<TFrmGerar25> &janela = ui.janela;
};

QStringList todosArquivos(const QStringList &tirados = {})
{
    QStringList r;
    for (const QString &t : kTipos) {
        const QString a = t.toLower() + u".json"_s;
        if (!tirados.contains(a))
            r << a;
    }
    r.sort();
    return r;
}

} // namespace

// January: the plan writers, the allocations and the revenue forecast have rows; the plan
// writers' findings stop the journal lock.
TEST_F(GruposTest, JanuaryWritesThePlanAndForecastFilesAndReportsTheirFindings)
{
    gera(1);
    EXPECT_EQ(mensagens(), QStringList{u"Existem Arquivos Gerados com Erro!"_s});
    EXPECT_EQ(arquivos(), todosArquivos());
    comparaArquivos({{u"acaogoverno.json"_s, u"acaogoverno_01.json"_s},
                     {u"programatrabalho.json"_s, u"programatrabalho_01.json"_s},
                     {u"indicadorprograma.json"_s, u"indicadorprograma_01.json"_s},
                     {u"metaacaogovernopne.json"_s, u"metaacaogovernopne_01.json"_s},
                     {u"dotacao.json"_s, u"dotacao_01.json"_s},
                     {u"previsaoreceita.json"_s, u"previsaoreceita_01.json"_s}});

    // the file list in the plan's order, each with its group; the files with findings marked
    EXPECT_EQ(ordemLista(), (QStringList{u"acaogoverno.json"_s, u"programatrabalho.json"_s, u"indicadorprograma.json"_s,
                                         u"metaacaogovernopne.json"_s, u"dotacao.json"_s, u"movdotmensal.json"_s,
                                         u"previsaoreceita.json"_s, u"movconinicial.json"_s, u"movconmensal.json"_s,
                                         u"movconfinal.json"_s, u"receitalancada.json"_s}));
    const auto l = lista();
    EXPECT_EQ(l.at(u"acaogoverno.json"_s), std::make_pair(u"ORÇAMENTO"_s, u"2 REGISTROS COM ERROS!"_s));
    EXPECT_EQ(l.at(u"programatrabalho.json"_s).second, u"3 REGISTROS COM ERROS!"_s);
    EXPECT_EQ(l.at(u"metaacaogovernopne.json"_s).second, u"1 REGISTROS COM ERROS!"_s);
    EXPECT_EQ(l.at(u"dotacao.json"_s), std::make_pair(u"ORÇAMENTO"_s, QString()));
    EXPECT_EQ(l.at(u"movconmensal.json"_s), std::make_pair(u"CONTÁBEIS"_s, QString()));
    EXPECT_EQ(l.at(u"receitalancada.json"_s), std::make_pair(u"EXECUÇÃO ORÇAMENTÁRIA"_s, QString()));

    // the log: in the window, on its tab, and saved
    EXPECT_EQ(achadosGrade(), achadosJaneiro());
    EXPECT_EQ(janela->LabContaErros->text(), u"6 Erros Encontrados."_s);
    EXPECT_EQ(janela->PageGeral->currentWidget(), janela->TabErros);
    QStringList grupos;
    EXPECT_EQ(achadosSalvos(&grupos), achadosJaneiro());
    EXPECT_EQ(grupos, QStringList(6, u"ORÇAMENTO"_s));

    EXPECT_EQ(travaDiario(1), u"<nulo>"_s);
    EXPECT_EQ(travaDiario(2), u"<nulo>"_s);
    EXPECT_TRUE(janela->PnSelecao->isEnabled());
}

// March: the balances, the entries of revenue and the allocation changes of the month; the
// entity's movement without unit is the one finding.
TEST_F(GruposTest, MarchWritesTheBalancesAndMonthlyFilesAndReportsTheMissingUnit)
{
    gera(3);
    EXPECT_EQ(mensagens(), QStringList{u"Existem Arquivos Gerados com Erro!"_s});
    EXPECT_EQ(arquivos(), todosArquivos());
    comparaArquivos({{u"movconinicial.json"_s, u"movconinicial_03.json"_s},
                     {u"movconmensal.json"_s, u"movconmensal_03.json"_s},
                     {u"movconfinal.json"_s, u"movconfinal_03.json"_s},
                     {u"dotacao.json"_s, u"dotacao_03.json"_s},
                     {u"movdotmensal.json"_s, u"movdotmensal_03.json"_s},
                     {u"receitalancada.json"_s, u"receitalancada_03.json"_s}});
    EXPECT_EQ(lista().at(u"movconmensal.json"_s), std::make_pair(u"CONTÁBEIS"_s, u"1 REGISTROS COM ERROS!"_s));
    EXPECT_EQ(achadosGrade(), achadosMarco());
    EXPECT_EQ(janela->LabContaErros->text(), u"1 Erro Encontrado."_s);
    QStringList grupos;
    EXPECT_EQ(achadosSalvos(&grupos), achadosMarco());
    EXPECT_EQ(grupos, QStringList{u"CONTÁBEIS"_s});
    EXPECT_EQ(travaDiario(1), u"<nulo>"_s);
}

// March without the monthly balance: no finding, so the run ends with success, the journal
// of the chosen entity (only) is locked at the month's end and the saved log is empty.
TEST_F(GruposTest, CleanMarchRunLocksTheJournalOfTheChosenEntity)
{
    desmarca("MOVCONMENSAL");
    gera(3);
    EXPECT_EQ(mensagens(), QStringList{u"Arquivos Gerados com Sucesso!\rContabilidade travada até o dia 31/03/2025!!!"_s});
    const QStringList tirados{u"movconmensal.json"_s};
    EXPECT_EQ(arquivos(), todosArquivos(tirados));
    comparaArquivos({{u"movconinicial.json"_s, u"movconinicial_03.json"_s},
                     {u"movconfinal.json"_s, u"movconfinal_03.json"_s},
                     {u"dotacao.json"_s, u"dotacao_03.json"_s},
                     {u"movdotmensal.json"_s, u"movdotmensal_03.json"_s},
                     {u"receitalancada.json"_s, u"receitalancada_03.json"_s}},
                    tirados);
    EXPECT_EQ(lista().count(u"movconmensal.json"_s), 0u);
    EXPECT_EQ(janela->DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(achadosSalvos(), std::vector<Achado>{});
    EXPECT_EQ(janela->PageGeral->currentIndex(), 0);
    EXPECT_EQ(travaDiario(1), u"2025-03-31"_s);
    EXPECT_EQ(travaDiario(2), u"<nulo>"_s);

    // April, with its findings on the allocation changes: the lock stays at March
    gera(4);
    EXPECT_EQ(mensagens(), QStringList{u"Existem Arquivos Gerados com Erro!"_s});
    EXPECT_EQ(conteudo(u"movdotmensal.json"_s), esperado(u"movdotmensal_04.json"_s));
    EXPECT_EQ(conteudo(u"receitalancada.json"_s), esperado(u"receitalancada_04.json"_s));
    EXPECT_EQ(conteudo(u"movconinicial.json"_s), QByteArray("[]\r\n"));
    EXPECT_EQ(janela->LabContaErros->text(), u"3 Erros Encontrados."_s);
    EXPECT_EQ(travaDiario(1), u"2025-03-31"_s);
}
