// The program's editions and windows: each exercise has one edition, and every entry of every
// edition's plan writes its file when its type is ticked, or, while it is pending, reports
// that it wrote none. A plan entry that wrote nothing silently would let a run find nothing
// and lock the journal as if all had gone well.
#include "main/programa.h"

#include "app/BaseDados.h"
#include "app/Funcoes.h"
#include "app/encerra_programa.h"
#include "support/instalacao_teste.h"
#include "generator_janela/UGerar25.h"
#include "support/fake_tela.h"
#include "generator/itens_gerar.h"
#include "generator/log_erros.h"
#include "support/fixture_db.h"
#include "platform/ui/messages.h"
#include "support/janela_gerar.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QDate>

#include <algorithm>
#include <bit>
#include <limits>
#include <map>
#include <ostream>
#include <set>

using namespace Qt::StringLiterals;

using namespace testgen;

namespace {

// The exercises at which the gates of the edition's plan open or close, inside the exercises
// the edition serves (a year of each stretch where every gate is open or shut alike).
std::set<int> exerciciosDeTeste(const programa::Edicao &e)
{
    const auto dentro = [&e](int ano) {
        return std::clamp(ano, std::max(e.exercicios.de, 1900), std::min(e.exercicios.ate, 2100));
    };
    std::set<int> anos{dentro(2025)};
    std::unique_ptr<TdmGerarBase> motor = e.cria(nullptr);
    for (const generator::GrupoPlano &g : motor->edicao().plano())
        for (const generator::EntradaPlano &p : g.escritores) {
            if (p.porta.de != std::numeric_limits<int>::min())
                anos.insert(dentro(p.porta.de));
            if (p.porta.ate != std::numeric_limits<int>::max())
                anos.insert(dentro(p.porta.ate));
        }
    return anos;
}

// Whether the run's log holds a finding of the file.
bool temAchado(TdmGerarBase &motor, const QString &arquivo)
{
    for (motor.CdsLog.first(); !motor.CdsLog.eof(); motor.CdsLog.next())
        if (motor.CdsLog.fieldByName(u"ARQUIVO"_s).asString().trimmed() == arquivo)
            return true;
    return false;
}

class EdicoesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setEncerraPrograma([](int) {});
        TDM::setVerificaBibliotecaCliente(nullptr);
        dm = std::make_unique<TDM>();
        ASSERT_TRUE(rec.shown().empty()) << rec.shown()[0].text.toStdString();
    }
    void TearDown() override
    {
        dm.reset();
        setEncerraPrograma(nullptr);
    }

    platform::ui::RecordingMessageService rec;
    platform::ui::ScopedMessageService guard{rec};
    testapp::Instalacao inst;
    std::unique_ptr<TDM> dm;
};

} // namespace

TEST(Edicoes, EachExerciseHasExactlyOneEdition)
{
    ASSERT_FALSE(programa::edicoes().empty());
    for (int ano : {0, 1995, 1999, 2000, 2014, 2015, 2016, 2023, 2024, 2025, 2026, 2100}) {
        const auto quantas = std::count_if(programa::edicoes().begin(), programa::edicoes().end(),
                                           [ano](const programa::Edicao &e) { return e.exercicios.abre(ano); });
        EXPECT_EQ(quantas, 1) << ano;
    }
}

// The window's items (one table) against the editions' plans, without a database: every
// writer of a plan has its item, in the writer's group and marked for the edition, and every
// item marked for an edition has its writer there. An item no list of the window holds (the
// work-plan events) keeps its writer in every plan; the run calls it and it writes nothing.
TEST(Edicoes, EveryWriterHasItsItemAndEveryItemOfTheEditionItsWriter)
{
    std::set<QString> tipos;
    for (const generator::ItemGerar &item : generator::kItensGerar)
        EXPECT_TRUE(tipos.insert(item.tipo()).second) << "item repetido: " << item.tipo().toStdString();
    std::uint8_t marcas = 0;
    for (const programa::Edicao &edicao : programa::edicoes()) {
        SCOPED_TRACE(edicao.nome.toStdString());
        EXPECT_EQ(std::popcount(unsigned(edicao.marca)), 1);
        EXPECT_FALSE(marcas & edicao.marca);
        marcas |= edicao.marca;
        std::set<QString> doPlano;
        const std::unique_ptr<TdmGerarBase> motor = edicao.cria(nullptr);
        for (const generator::GrupoPlano &g : motor->edicao().plano())
            for (const generator::EntradaPlano &p : g.escritores) {
                const std::string tipo = p.escritor.tipo.toStdString();
                EXPECT_TRUE(doPlano.insert(p.escritor.tipo).second) << "escritor repetido: " << tipo;
                const generator::ItemGerar *item = generator::itemGerar(p.escritor.tipo);
                ASSERT_NE(item, nullptr) << tipo;
                EXPECT_EQ(item->grupo, g.caixa) << tipo;
                EXPECT_TRUE(item->edicoes & edicao.marca) << tipo;
            }
        for (const generator::ItemGerar &item : generator::kItensGerar)
            if (item.edicoes & edicao.marca) {
                EXPECT_TRUE(doPlano.count(item.tipo())) << item.tipo().toStdString();
            }
    }
    EXPECT_EQ(marcas, generator::kTodasEdicoes);
}

// The editions call the writers they share in the same order within each group; only the
// fixed-width run orders its execution group its own way.
TEST(Edicoes, SharedWritersRunInTheSameOrderInEveryEdition)
{
    // edition -> group -> its writers' types in run order
    std::map<std::uint8_t, std::map<generator::Caixa, QStringList>> ordens;
    for (const programa::Edicao &edicao : programa::edicoes()) {
        const std::unique_ptr<TdmGerarBase> motor = edicao.cria(nullptr);
        for (const generator::GrupoPlano &g : motor->edicao().plano())
            for (const generator::EntradaPlano &p : g.escritores)
                ordens[edicao.marca][g.caixa] << p.escritor.tipo;
    }
    // the types of one edition's group that the other edition writes too
    const auto comuns = [&](std::uint8_t de, std::uint8_t com, generator::Caixa grupo) {
        QStringList r;
        for (const QString &t : ordens[de][grupo])
            if (const generator::ItemGerar *item = generator::itemGerar(t); item && item->edicoes & com)
                r << t;
        return r;
    };
    for (const auto &[a, gruposA] : ordens)
        for (const auto &[b, gruposB] : ordens) {
            if (a >= b)
                continue;
            for (const auto &[grupo, tiposA] : gruposA) {
                if (grupo == generator::Caixa::Execucao && (a | b) & generator::EdicaoFixa)
                    continue;
                SCOPED_TRACE(testing::Message() << int(a) << " e " << int(b) << ", grupo " << int(grupo));
                EXPECT_EQ(comuns(a, b, grupo), comuns(b, a, grupo));
            }
        }
}

TEST_F(EdicoesTest, EveryPlanEntryOfEveryEditionWritesItsFile)
{
    for (const programa::Edicao &edicao : programa::edicoes()) {
        SCOPED_TRACE(edicao.nome.toStdString());
        std::set<QString> escritos;
        std::vector<std::pair<QString, std::set<int>>> entradas; // type, exercises whose gate opens
        for (int ano : exerciciosDeTeste(edicao)) {
            SCOPED_TRACE(ano);
            testsupport::TempDir saida;
            std::unique_ptr<TdmGerarBase> motor = edicao.cria(nullptr);
            FakeTela tela;
            tela.pastaAtual = saida.path() + u'/';
            QStringList erros;
            motor->tela = &tela;
            motor->aoErro = [&erros](std::exception_ptr p) {
                try {
                    std::rethrow_exception(p);
                } catch (const std::exception &e) {
                    erros << QString::fromUtf8(e.what());
                }
            };
            const generator::PlanoGeracao &plano = motor->edicao().plano();
            for (const generator::GrupoPlano &g : plano)
                for (const generator::EntradaPlano &p : g.escritores)
                    tela.tipos({p.escritor.tipo}); // every type ticked, also those no group lists
            motor->reiniciaLog();
            motor->cdsPPA.open();
            motor->definePeriodo({1, 1, ano});
            ASSERT_TRUE(motor->executaGeracao([&] { motor->executaPlano(); })) << erros.join(u'|').toStdString();

            const QString extensao = motor->edicao().extensao().toLower();
            for (const generator::GrupoPlano &g : plano)
                for (const generator::EntradaPlano &p : g.escritores) {
                    const QString tipo = p.escritor.tipo;
                    if (!p.porta.abre(ano))
                        continue;
                    const QString arquivo = tipo.toLower() + extensao;
                    escritos.insert(tipo);
                    if (p.escritor.pendente) {
                        // no file yet, but a finding that keeps the run from locking the journal
                        EXPECT_FALSE(QFileInfo::exists(saida.file(arquivo))) << arquivo.toStdString();
                        EXPECT_TRUE(temAchado(*motor, tipo.toUpper() + motor->edicao().extensao()))
                            << arquivo.toStdString() << " em " << ano;
                        continue;
                    }
                    EXPECT_TRUE(QFileInfo::exists(saida.file(arquivo))) << arquivo.toStdString() << " em " << ano;
                    const bool listado = std::any_of(tela.arquivos.begin(), tela.arquivos.end(),
                                                     [&](const LinhaArquivo &l) { return l.arquivo == arquivo; });
                    EXPECT_TRUE(listado) << arquivo.toStdString();
                }
            for (const generator::GrupoPlano &g : plano)
                for (const generator::EntradaPlano &p : g.escritores)
                    if (!p.porta.abre(ano)) {
                        EXPECT_FALSE(QFileInfo::exists(saida.file(p.escritor.tipo.toLower() + extensao)))
                            << p.escritor.tipo.toStdString() << " em " << ano;
                    }
        }
        // an entry whose gate never opens in the edition's exercises is one the layout lists
        // on purpose: the 2025 table keeps DISPENSAEMPENHO (before 2024), which never runs there
        const std::map<QString, std::set<QString>> nuncaAbrem = {{u"2025"_s, {u"DISPENSAEMPENHO"_s}}};
        std::set<QString> mortas;
        std::unique_ptr<TdmGerarBase> motor = edicao.cria(nullptr);
        for (const generator::GrupoPlano &g : motor->edicao().plano())
            for (const generator::EntradaPlano &p : g.escritores)
                if (!escritos.count(p.escritor.tipo))
                    mortas.insert(p.escritor.tipo);
        const auto esperadas = nuncaAbrem.find(edicao.nome);
        EXPECT_EQ(mortas, esperadas == nuncaAbrem.end() ? std::set<QString>{} : esperadas->second);
    }
}

TEST_F(EdicoesTest, TheProgramsWindowsAskTheEngineOfTheExercise)
{
    for (int ano : {1999, 2019, 2025, 2031})
        EXPECT_NE(programa::motorDaEdicao(ano, nullptr), nullptr) << ano;

    const JanelasPrincipal janelas = programa::janelas();
    ASSERT_TRUE(janelas.geracao);
    ASSERT_TRUE(janelas.logErros);
    // the maintenance windows and the Anexo XV filler open from the side bar too
    EXPECT_TRUE(janelas.anexo15 && janelas.entidades && janelas.receitas && janelas.restos);
    std::unique_ptr<QWidget> antes(janelas.geracao(2019));
    std::unique_ptr<QWidget> depois(janelas.geracao(2025));
    EXPECT_EQ(antes->objectName(), u"FrmGerar"_s);
    EXPECT_EQ(depois->objectName(), u"FrmGerar25"_s);
}

// Every edition's run refuses before it starts, and a refused run leaves the last run's log
// byte for byte and writes no file. Without Ano in the settings no year chose the database: the
// run the year check refuses goes there.
TEST_F(EdicoesTest, ARefusedRunOfEveryEditionLeavesTheLastLog)
{
    dm.reset(); // each edition's program opens the database of an exercise of that edition
    for (const programa::Edicao &edicao : programa::edicoes()) {
        SCOPED_TRACE(edicao.nome.toStdString());
        const int ano = std::clamp(2025, std::max(edicao.exercicios.de, 1900), std::min(edicao.exercicios.ate, 2100));
        // a year of the same edition whose database the program did not open
        const int outroAno = edicao.exercicios.abre(ano + 1) ? ano + 1 : ano - 1;
        ASSERT_TRUE(edicao.exercicios.abre(outroAno));
        testsupport::InstalacaoDoAno pasta(ano, testapp::Modelos::contabil());
        std::unique_ptr<TdmGerarBase> motor;
        const auto fecha = qScopeGuard([&] {
            motor.reset();
            dm.reset();
        });
        dm = std::make_unique<TDM>();
        ASSERT_TRUE(rec.shown().empty()) << rec.shown()[0].text.toStdString();
        testsupport::TempDir saida;
        motor = edicao.cria(nullptr);
        motor->defineExercicio(ano);
        // the last run's log, with its finding
        motor->reiniciaLog();
        generator::adicionaAchado(motor->CdsLog,
                                  {u"ERRO"_s, u"OBRAS"_s, u"OBRA"_s + motor->edicao().extensao(), 1, u"OBRA SEM CÓDIGO"_s,
                                   u"INFORME O CÓDIGO"_s, QDate(2025, 2, 3), QTime(10, 11, 12)});
        motor->salvaLog();
        QFile log(motor->arquivoLog());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QByteArray antes = log.readAll();
        log.close();
        ASSERT_TRUE(antes.contains("OBRA SEM C")) << antes.toStdString();
        const auto tela = [&](bool entidade, bool tipos) {
            auto t = std::make_unique<FakeTela>();
            t->pastaAtual = saida.path() + u'/';
            t->adicionaItem(Combo::Mes, u"01 - Janeiro "_s, std::nullopt);
            t->mudaIndice(Combo::Mes, 0);
            if (entidade) {
                t->adicionaItem(Combo::Ent, u"001 - PREFEITURA"_s, 1);
                t->mudaIndice(Combo::Ent, 0);
            }
            if (tipos)
                for (const generator::GrupoPlano &g : motor->edicao().plano())
                    for (const generator::EntradaPlano &p : g.escritores)
                        t->tipos({p.escritor.tipo});
            return t;
        };

        // an engine its window never handed the exercise: the run is refused, nothing read anew
        {
            SCOPED_TRACE("exercício não informado");
            const std::unique_ptr<TdmGerarBase> semExercicio = edicao.cria(nullptr);
            const std::unique_ptr<FakeTela> t = tela(true, true);
            semExercicio->tela = t.get();
            EXPECT_FALSE(semExercicio->botaoGerar());
            semExercicio->tela = nullptr;
            ASSERT_EQ(t->textosMensagens().size(), 1);
            EXPECT_TRUE(t->textosMensagens()[0].startsWith(u"O exercício não foi informado ao gerador."_s))
                << t->textosMensagens()[0].toStdString();
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            EXPECT_EQ(log.readAll(), antes);
            log.close();
            EXPECT_TRUE(QDir(saida.path()).isEmpty());
        }

        const struct Caso {
            const char *nome;
            bool entidade, tipos;
            QString mensagem; // its start; empty: the run goes
            int exercicio;    // the one the window handed the engine
            bool semAno = false;
        } casos[] = {
            {"nenhuma entidade", false, true, u"Selecione uma Entidade."_s, ano},
            {"nenhum tipo marcado", true, false, u"Nenhum arquivo selecionado para gerar."_s, ano},
            {"exercício de outra base", true, true,
             u"O exercício da entidade (%1) não é o da base de dados aberta (%2, chave Ano do VOVERER.INI)."_s.arg(outroAno)
                 .arg(ano),
             outroAno},
            // the program opened the folder's exercise-less file (ARQ/VOVERER.FDB): the entity
            // row's exercise is the only year there is
            {"sem Ano", true, true, {}, outroAno, true},
        };
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.nome);
            if (c.semAno) {
                motor.reset();
                dm.reset();
                const QString semAnoBanco = pasta.inst.base() + u"ARQ/VOVERER.FDB"_s;
                ASSERT_TRUE(QDir().mkpath(QFileInfo(semAnoBanco).absolutePath()));
                ASSERT_TRUE(QFile::rename(pasta.exercicio(), semAnoBanco));
                platform::IniFile(pasta.programa() + u"VOVERER.INI"_s).deleteKey(u"VOVERER"_s, u"Ano"_s);
                dm = std::make_unique<TDM>();
                ASSERT_TRUE(rec.shown().empty()) << rec.shown()[0].text.toStdString();
                ASSERT_EQ(DM->Conexao.params().database, semAnoBanco);
                motor = edicao.cria(nullptr);
            }
            motor->defineExercicio(c.exercicio);
            const std::unique_ptr<FakeTela> t = tela(c.entidade, c.tipos);
            motor->tela = t.get();
            const bool foi = motor->botaoGerar();
            motor->tela = nullptr;
            ASSERT_FALSE(t->textosMensagens().isEmpty());
            const QString primeira = t->textosMensagens()[0];
            if (!c.mensagem.isEmpty()) {
                EXPECT_FALSE(foi);
                ASSERT_EQ(t->textosMensagens().size(), 1);
                EXPECT_TRUE(primeira.startsWith(c.mensagem)) << primeira.toStdString();
                ASSERT_TRUE(log.open(QIODevice::ReadOnly));
                EXPECT_EQ(log.readAll(), antes);
                log.close();
                EXPECT_TRUE(QDir(saida.path()).isEmpty());
                continue;
            }
            // the run went to its end: its files, its own log, its closing message
            EXPECT_TRUE(foi) << primeira.toStdString();
            EXPECT_TRUE(primeira == u"Existem Arquivos Gerados com Erro!"_s
                        || primeira.startsWith(u"Arquivos Gerados com Sucesso!"_s))
                << primeira.toStdString();
            EXPECT_TRUE(QFileInfo::exists(saida.file(u"obra"_s + motor->edicao().extensao().toLower())));
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            EXPECT_FALSE(log.readAll().contains("OBRA SEM C"));
            log.close();
        }
    }
}

// ---------------------------------------------------------------- every edition's window

namespace {

// One edition's window on a program folder of its exercise: a run without findings locks the
// journal to the month's end and leaves the unticked types' files alone; a cancel never locks.
struct LinhaJanela {
    int ano;
    const char *receita;   // the exercise's database
    const char *correcoes; // applied before, under tests/fixtures (none: nullptr)
    qint64 entidade;
    // the clean run: its month, the types unticked (the first has an older file that stays),
    // some of the files it writes, the closing message's lock date
    int mes;
    QStringList desmarcados;
    QStringList escritos;
    const char *trava;
    bool semPendentes = false; // the plan's pending writers unticked too (read from the plan in the test)
};

void PrintTo(const LinhaJanela &l, std::ostream *os) { *os << "exercício " << l.ano; }

// The fixed-width edition's pending writers (they report themselves, so no lock).
QStringList pendentesFixos()
{
    QStringList r;
    const std::unique_ptr<TdmGerarBase> motor = programa::motorDaEdicao(1999, nullptr);
    for (const generator::GrupoPlano &g : motor->edicao().plano())
        for (const generator::EntradaPlano &e : g.escritores)
            if (e.escritor.pendente)
                r << e.escritor.tipo;
    return r;
}

class JanelaDaEdicao : public ::testing::TestWithParam<LinhaJanela> {
protected:
    JanelaDaEdicao() : pasta(GetParam().ano, testsupport::prebuiltDb(QString::fromLatin1(GetParam().receita))) {}
    void SetUp() override
    {
        if (GetParam().correcoes) {
            QFile sql(testsupport::fixture(QString::fromLatin1(GetParam().correcoes)));
            ASSERT_TRUE(sql.open(QIODevice::ReadOnly));
            testsupport::isql(pasta.exercicio(), QString::fromUtf8(sql.readAll()));
        }
        ui.inicia();
        ui.abrePrograma();
    }
    void TearDown() override { ui.encerra(); }
    QString extensao() const { return GetParam().ano < 2000 ? u".rem"_s : u".json"_s; }

    testsupport::InstalacaoDoAno pasta;
    testsupport::TempDir saida;
    testsupport::JanelaGerar ui;
};

std::string nomeDaLinha(const ::testing::TestParamInfo<LinhaJanela> &info) { return "ano" + std::to_string(info.param.ano); }

} // namespace

// The run ends clean: the closing message says so with the lock, the journal is locked to the
// month's last day, the saved log is empty, the ticked types' files are written, no file of the
// work-plan events (in no list of the window) and the unticked type's older file as it was.
TEST_P(JanelaDaEdicao, ACleanRunLocksTheJournalAndLeavesUntickedTypesAlone)
{
    const LinhaJanela &l = GetParam();
    const QString antigo = saida.file(l.desmarcados.first().toLower() + extensao());
    {
        QFile f(antigo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("arquivo de outra geração");
    }
    ui.abreJanela(l.ano);
    ui.marcaTodosMenos(l.semPendentes ? l.desmarcados + pendentesFixos() : l.desmarcados);
    ui.gera(l.entidade, l.mes, saida.path() + u'/');
    const QString trava = QString::fromLatin1(l.trava);
    EXPECT_EQ(ui.mensagens(), QStringList{u"Arquivos Gerados com Sucesso!\rContabilidade travada até o dia %1!!!"_s.arg(
                                  QDate::fromString(trava, Qt::ISODate).toString(u"dd/MM/yyyy"_s))});
    EXPECT_EQ(ui.travaDiario(l.entidade), trava);
    EXPECT_TRUE(ui.achadosSalvos().empty());
    for (const QString &f : l.escritos)
        EXPECT_TRUE(QFileInfo::exists(saida.file(f))) << f.toStdString();
    EXPECT_FALSE(QFileInfo::exists(saida.file(u"eventosplanotrabalho"_s + extensao())));
    QFile f(antigo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("arquivo de outra geração"));
}

// The window reads the exercise once, when it opens: a run of it is of that exercise whole, its
// files and its journal lock, even when the entity row's MEXER has changed since (another
// desktop turning the year). Locking the month of the next year would close a journal whose
// files were never generated.
TEST_P(JanelaDaEdicao, ARunKeepsTheExerciseItsWindowOpenedWith)
{
    const LinhaJanela &l = GetParam();
    ui.abreJanela(l.ano);
    ASSERT_EQ(ui.janela->MEXER, l.ano);
    ASSERT_TRUE(ExecutaSQL(DM->Conexao, u"UPDATE CADCLI SET MEXER = '%1'"_s.arg(l.ano + 1)));
    // one type of the clean run is enough
    const QString tipo = l.escritos.first().section(u'.', 0, 0).toUpper();
    QStringList outros;
    for (int i = 0; i < ui.janela->CheckREM->count(); ++i)
        if (ui.janela->CheckREM->item(i)->text() != tipo)
            outros << ui.janela->CheckREM->item(i)->text();
    ASSERT_EQ(outros.size(), ui.janela->CheckREM->count() - 1) << tipo.toStdString();
    ui.marcaTodosMenos(outros);
    ui.gera(l.entidade, l.mes, saida.path() + u'/');
    const QString trava = QString::fromLatin1(l.trava);
    EXPECT_EQ(ui.mensagens(), QStringList{u"Arquivos Gerados com Sucesso!\rContabilidade travada até o dia %1!!!"_s.arg(
                                  QDate::fromString(trava, Qt::ISODate).toString(u"dd/MM/yyyy"_s))});
    EXPECT_EQ(ui.travaDiario(l.entidade), trava);
    EXPECT_TRUE(QFileInfo::exists(saida.file(l.escritos.first()))) << l.escritos.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(edicoes, JanelaDaEdicao,
                         ::testing::Values(
                             // the demo's March of entity 1 after its corrections
                             LinhaJanela{2025,
                                         "demo_contabil",
                                         "accounting/correcoes_marco.sql",
                                         1,
                                         3,
                                         {u"EMPENHO"_s},
                                         {u"acaogoverno.json"_s, u"transferenciavoluntaria.json"_s},
                                         "2025-03-31"},
                             // the base 2024 database has no finding in January
                             LinhaJanela{2024,
                                         "contabil_2024",
                                         nullptr,
                                         20,
                                         1,
                                         {u"EMPENHO"_s},
                                         {u"acaogoverno.json"_s, u"transferenciavoluntaria.json"_s},
                                         "2024-01-31"},
                             // the fixed-width writers' January without the types with findings and the pending ones
                             LinhaJanela{1999,
                                         "contabil_1999_escritores",
                                         nullptr,
                                         19,
                                         1,
                                         {u"DOTACAO"_s, u"MOVDOTMENSAL"_s, u"EMPENHO"_s},
                                         {u"contas.rem"_s, u"movconmensal.rem"_s},
                                         "1999-01-31",
                                         true}),
                         nomeDaLinha);

namespace {

// A cancel during a run of the edition's engine, under a window without widgets.
struct CasoCancela {
    const char *nome;
    int ano;
    const char *receita;
    qint64 entidade;
    const char *sql;         // run before (none: nullptr)
    QStringList tipos;       // ticked
    bool aposAchado;         // cancel once a finding is in the log; else as the first file opens
    const char *naoEm;       // or when this file opens (then the log's last row names it)
    QStringList anteriores;  // files written before the cancel
    QStringList posteriores; // files never made
};

void PrintTo(const CasoCancela &c, std::ostream *os) { *os << c.nome; }

class CancelaNaEdicao : public ::testing::TestWithParam<CasoCancela> {
protected:
    CancelaNaEdicao() : pasta(GetParam().ano, testsupport::prebuiltDb(QString::fromLatin1(GetParam().receita))) {}
    void SetUp() override
    {
        if (GetParam().sql)
            testsupport::isql(pasta.exercicio(), QString::fromLatin1(GetParam().sql));
        ui.inicia();
        ui.abrePrograma();
    }
    void TearDown() override { ui.encerra(); }

    testsupport::InstalacaoDoAno pasta;
    testsupport::TempDir saida;
    testsupport::JanelaGerar ui;
};

} // namespace

// No closing message, the log saved with what the run found and the cancel, the journal not
// locked, the later files never made; the selection and the side bar usable again.
TEST_P(CancelaNaEdicao, ACancelNeverLocksTheJournal)
{
    const CasoCancela &c = GetParam();
    const std::unique_ptr<TdmGerarBase> motor = programa::motorDaEdicao(c.ano, nullptr);
    FakeTela tela;
    tela.adicionaItem(generator::Combo::Mes, u"01 - Janeiro"_s, std::nullopt);
    motor->tela = &tela;
    motor->defineExercicio(c.ano);
    motor->iniciaForm();
    const ComboFake &ent = tela.combos[generator::Combo::Ent];
    const auto it = std::find(ent.dados.begin(), ent.dados.end(), std::optional<qint64>(c.entidade));
    ASSERT_NE(it, ent.dados.end());
    tela.mudaIndice(generator::Combo::Ent, int(it - ent.dados.begin()));
    tela.mudaIndice(generator::Combo::Mes, 0);
    tela.pastaAtual = saida.path() + u'/';
    tela.tipos(c.tipos);
    bool cancelou = false;
    tela.aoProcessarEventos = [&](int) {
        if (cancelou || !motor->emExecucao() || motor->Arq.isEmpty())
            return;
        const bool agora = c.aposAchado ? motor->ErrosGeral > 0
                           : c.naoEm    ? motor->Arq == QString::fromLatin1(c.naoEm)
                                        : true;
        if (agora) {
            cancelou = true;
            motor->Cancelar();
        }
    };
    EXPECT_TRUE(motor->botaoGerar());
    EXPECT_TRUE(cancelou);
    EXPECT_TRUE(motor->PararProgresso);
    for (const QString &m : tela.textosMensagens()) {
        EXPECT_FALSE(m.startsWith(u"Arquivos Gerados com Sucesso!"_s)) << m.toStdString();
        EXPECT_FALSE(m.startsWith(u"Existem Arquivos"_s)) << m.toStdString();
    }
    EXPECT_EQ(motor->ErrosGeral > 0, c.aposAchado);
    // the saved log keeps the findings made before the cancel and ends saying it was cancelled
    const std::vector<testgen::AchadoCompleto> salvos = ui.achadosSalvos();
    ASSERT_EQ(int(salvos.size()), motor->ErrosGeral + 1);
    EXPECT_EQ(std::get<2>(salvos.back()), u"GERAÇÃO CANCELADA PELO USUÁRIO"_s);
    if (c.naoEm)
        EXPECT_EQ(std::get<0>(salvos.back()), QString::fromLatin1(c.naoEm).toUpper());
    EXPECT_EQ(ui.travaDiario(c.entidade), u"<nulo>"_s);
    for (const QString &f : c.anteriores)
        EXPECT_TRUE(QFileInfo::exists(saida.file(f))) << f.toStdString();
    for (const QString &f : c.posteriores)
        EXPECT_FALSE(QFileInfo::exists(saida.file(f))) << f.toStdString();
    EXPECT_TRUE(tela.selecaoAtiva);
    EXPECT_TRUE(tela.barraLateralAtiva);
}

namespace {

const QStringList kTipos2024{u"ACAOGOVERNO"_s,   u"PROGRAMATRABALHO"_s, u"DOTACAO"_s,
                             u"MOVCONINICIAL"_s, u"MOVCONMENSAL"_s,     u"UNIDADE"_s};

} // namespace

INSTANTIATE_TEST_SUITE_P(edicoes, CancelaNaEdicao,
                         ::testing::Values(
                             // the plan writers' findings of January (ACAOGOVERNO's first row)
                             CasoCancela{"ano2025_apos_achado",
                                         2025,
                                         "contabil_escritores",
                                         1,
                                         nullptr,
                                         kTipos2024,
                                         true,
                                         nullptr,
                                         {},
                                         {u"movconinicial.json"_s, u"unidade.json"_s}},
                             CasoCancela{"ano2024_sem_achado",
                                         2024,
                                         "contabil_2024",
                                         20,
                                         "UPDATE DESDIS SET FONTE_STN = '1.550.0000' WHERE FICHA = 20001; COMMIT;",
                                         kTipos2024,
                                         false,
                                         nullptr,
                                         {},
                                         {u"movconinicial.json"_s, u"unidade.json"_s}},
                             // the allocation 20001 without source of funds: DOTACAO's finding
                             CasoCancela{"ano2024_apos_achado",
                                         2024,
                                         "contabil_2024",
                                         20,
                                         "UPDATE DESDIS SET FONTE_STN = NULL WHERE FICHA = 20001; COMMIT;",
                                         kTipos2024,
                                         true,
                                         nullptr,
                                         {},
                                         {u"movconinicial.json"_s, u"unidade.json"_s}},
                             CasoCancela{"ano1999_em_movconinicial",
                                         1999,
                                         "contabil_1999_escritores",
                                         19,
                                         nullptr,
                                         {u"CONTAS"_s, u"MOVCONINICIAL"_s, u"MOVCONMENSAL"_s, u"MOVCONFINAL"_s},
                                         false,
                                         "movconinicial.rem",
                                         {u"contas.rem"_s},
                                         {u"movconinicial.rem"_s, u"movconmensal.rem"_s, u"movconfinal.rem"_s}}),
                         [](const auto &info) { return std::string(info.param.nome); });
