// The run plan of the 2024 edition: which writers run in each exercise and in what order,
// which entries are still pending, and that every other entry is the 2025 writer itself.
#include "writers2024/uDm_Gerar24.h"

#include "app/TrataErros.h"

#include "support/fake_tela.h"
#include "generator/itens_gerar.h"
#include "generator/writers_base.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"
#include "writers2025/uDm_Gerar25.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace Qt::StringLiterals;

using namespace testgen;
using generator::escritores::Campo;
using generator::escritores::Escritor;

namespace {

// The names the 2024 run's groups run under, by group box.
std::map<generator::Caixa, QString> nomesDosGrupos()
{
    std::map<generator::Caixa, QString> r;
    for (const generator::GrupoPlano &g : TdmGerar24::Plano())
        r[g.caixa] = g.TipoREM;
    return r;
}

// The plan's writers, each replaced by one that only leaves its (empty) file: the file list
// of the window then records which ran, in order, and under which group.
generator::PlanoGeracao planoGravador()
{
    generator::PlanoGeracao plano = TdmGerar24::Plano();
    for (generator::GrupoPlano &g : plano)
        for (generator::EntradaPlano &e : g.escritores)
            e.escritor = generator::escritores::arquivoFixo(e.escritor.tipo.toUtf8().constData(), {});
    return plano;
}

struct Rodada {
    QStringList arquivos;               // in the order the run created them
    std::map<QString, QString> grupoDe; // file -> TipoREM it ran under
};

Rodada roda(int exercicio, const std::set<generator::Caixa> &desmarcadas = {})
{
    testsupport::TempDir saida;
    // the run's LOG_ERROS.XML goes to the program folder: a temporary one, not the test's
    setPastaPrograma(saida.path());
    struct Volta {
        ~Volta() { setPastaPrograma(QString()); }
    } volta;
    TdmGerarBase motor(std::make_shared<generator::TEdicaoJson>(planoGravador()));
    FakeTela tela;
    tela.pastaAtual = saida.path() + u'/';
    for (generator::Caixa c : desmarcadas)
        tela.caixas[c] = false;
    for (const generator::ItemGerar &i : generator::kItensGerar)
        tela.tipos({i.tipo()}); // every type ticked, the vetoed and unlisted ones too
    motor.tela = &tela;
    motor.reiniciaLog();
    motor.definePeriodo({20, 1, exercicio});
    EXPECT_TRUE(motor.executaGeracao([&] { motor.executaPlano(); }));
    Rodada r;
    for (const LinhaArquivo &l : tela.arquivos) {
        r.arquivos << l.arquivo;
        for (const auto &[caixa, grupo] : nomesDosGrupos())
            if (l.subItens.contains(grupo))
                r.grupoDe[l.arquivo] = grupo;
    }
    return r;
}

} // namespace

// Each exercise runs the items of the 2024 edition in the window's table under their groups,
// the gated ones only where their gate opens, in the plan's order.
TEST(Plano2024, WritersOfEachExerciseInTheirGroups)
{
    // exercise -> the gated writers that run in it; every other writer runs in all of them
    const std::map<int, QStringList> casos = {
        {2014, {u"CONTAS"_s, u"PAGAMENTORETENCAOEMPENHO"_s, u"DISPENSAEMPENHO"_s}},
        {2015, {u"CONTAS"_s, u"DISPENSAEMPENHO"_s}},
        {2016, {u"MOVCONDETALHE"_s, u"DISPENSAEMPENHO"_s}},
        {2020, {u"MOVCONDETALHE"_s, u"DISPENSAEMPENHO"_s}},
        {2021, {u"MOVCONDETALHE"_s, u"ADIANTAMENTO"_s, u"DISPENSAEMPENHO"_s}},
        {2023, {u"MOVCONDETALHE"_s, u"ADIANTAMENTO"_s, u"DISPENSAEMPENHO"_s}},
        {2024, {u"MOVCONDETALHE"_s, u"ADIANTAMENTO"_s, u"OBRARESPONSAVEL"_s}},
    };
    QStringList comPorta;
    for (const auto &[ano, abertos] : casos)
        comPorta << abertos;
    QStringList ordemDoPlano;
    for (const generator::GrupoPlano &g : TdmGerar24::Plano())
        for (const generator::EntradaPlano &e : g.escritores)
            ordemDoPlano << e.escritor.tipo.toLower() + u".json"_s;
    for (const auto &[ano, abertos] : casos) {
        SCOPED_TRACE(ano);
        std::map<QString, QString> grupos;
        for (const generator::ItemGerar &i : generator::kItensGerar)
            if (i.edicoes & generator::Edicao2024 && (!comPorta.contains(i.tipo()) || abertos.contains(i.tipo())))
                grupos[i.tipo().toLower() + u".json"_s] = nomesDosGrupos().at(i.grupo);
        const Rodada r = roda(ano);
        EXPECT_EQ(r.grupoDe, grupos);
        ASSERT_EQ(r.arquivos.size(), qsizetype(grupos.size()));
        for (qsizetype k = 1; k < r.arquivos.size(); ++k)
            EXPECT_LT(ordemDoPlano.indexOf(r.arquivos[k - 1]), ordemDoPlano.indexOf(r.arquivos[k]));
        // the vetoed payment of withholdings runs right after the invoice cancellations
        if (abertos.contains(u"PAGAMENTORETENCAOEMPENHO"_s)) {
            EXPECT_EQ(r.arquivos.indexOf(u"pagamentoretencaoempenho.json"_s),
                      r.arquivos.indexOf(u"cancelamentonotafiscal.json"_s) + 1);
        }
    }
}

TEST(Plano2024, AnUntickedGroupIsSkippedWhole)
{
    const Rodada r = roda(2016, {generator::Caixa::Contab, generator::Caixa::Obras});
    for (const QString &a : r.arquivos)
        EXPECT_NE(r.grupoDe.at(a), u"CONTÁBEIS"_s) << a.toStdString();
    EXPECT_FALSE(r.arquivos.contains(u"movconinicial.json"_s));
    EXPECT_FALSE(r.arquivos.contains(u"unidade.json"_s));
    EXPECT_TRUE(r.arquivos.contains(u"acaogoverno.json"_s));
    EXPECT_EQ(r.arquivos.last(), u"transferenciavoluntariaempenho.json"_s);
}

// The 2024 forms that are the 2025 writer with differences of their own; an entry here is
// compared with nothing.
const std::set<QString> kProprios = {
    // the current-account detail (2024's own, no 2025 writer)
    u"MOVCONDETALHE"_s,
    // contracts, adhesions, tenders, waivers, voluntary transfers
    u"TRANSFERENCIAVOLUNTARIA"_s, u"CONTRATO"_s, u"ADESAOATALICITACAO"_s, u"LICITACAO"_s, u"ITEMLICITACAO"_s, u"COTACAO"_s,
    u"LICITACAODISPENSA"_s,
    // budget execution
    u"EMPENHO"_s, u"REFORCOEMPENHO"_s, u"PAGAMENTOMENSAL"_s, u"RETENCAOEMPENHO"_s,
    u"PAGAMENTORETENCAOEMPENHO"_s, // 2024's own, no 2025 writer
    // planning and budget, revenue
    u"DOTACAO"_s, u"MOVDOTMENSAL"_s, u"PREVISAORECEITA"_s, u"RECEITALANCADA"_s,
    u"CONTAS"_s, // 2024's own, no 2025 writer
};

namespace {

struct Forma {
    QStringList campos; // key letter width, one item each
    QString sql;        // the query of entity 20, January 2024
    int verificacoes = 0;
    std::optional<QStringList> linhas; // a fixed-content file's
    bool operator==(const Forma &) const = default;
};

Forma forma(const Escritor &e)
{
    Forma f;
    for (const Campo &c : e.campos)
        f.campos << u"%1 %2 %3"_s.arg(c.chave, c.letra).arg(c.largura);
    if (e.consulta)
        f.sql = e.consulta({20, 1, 2024}).sql;
    f.verificacoes = int(e.verificacoes.size());
    f.linhas = e.linhasFixas;
    return f;
}

} // namespace

// Every entry of the 2024 plan has its 2024 form: none is pending; a shared one is the 2025
// writer itself.
TEST(Plano2024, NoEntryIsPendingAndSharedOnesAreThe2025Writers)
{
    std::map<QString, Escritor> de2025;
    for (const generator::GrupoPlano &g : TdmGerar25::Plano())
        for (const generator::EntradaPlano &e : g.escritores)
            de2025.emplace(e.escritor.tipo, e.escritor);

    for (const generator::GrupoPlano &g : TdmGerar24::Plano())
        for (const generator::EntradaPlano &e : g.escritores) {
            const Escritor &w = e.escritor;
            SCOPED_TRACE(w.tipo.toStdString());
            EXPECT_FALSE(w.pendente);
            if (kProprios.contains(w.tipo))
                continue;
            // shared: the 2025 definition itself, nothing copied and changed
            ASSERT_TRUE(de2025.contains(w.tipo));
            EXPECT_EQ(forma(w), forma(de2025.at(w.tipo)));
        }
}

TEST(Plano2024, TheEngineKeepsItsOwnChartOfAccountsGlobal)
{
    // without the main data module nothing is built; the edition still names its global
    TdmGerar24 motor;
    EXPECT_EQ(motor.edicao().PCASP_OBJ(), &writers2024::PCASP_OBJ);
    EXPECT_EQ(motor.edicao().extensao(), u".JSON"_s);
}
