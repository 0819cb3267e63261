// The current-account detail writer's statements (one detail statement per kind for the month)
// give the rows of the layout's form (tests/writers2024/movcondetalhe_literal.h: one statement
// per account): the account statement row for row, and for every account and kind the rows of
// its own statement, every column, NULLs included, in the same order. On the writer's test
// databases, rows at the edges of those statements, the 2024 demo, the 1999 one and the
// generation benchmark's synthetic database; then the writer itself on the edge rows.
#include "movcondetalhe_literal.h"

#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASP_ContaCorrente.h"
#include "platform/db/connection.h"
#include "platform/db/fieldconv.h"
#include "support/fixture_db.h"
#include "support/resultado_consulta.h"
#include "writers2024/writers_contacorrente.h"
#include "support/escritores_teste.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using generator::Periodo;
using generator::escritores::Consulta;
using platform::db::Connection;
namespace cc = writers2024::contacorrente;

namespace {

using testconsulta::executa;
using testconsulta::kNulo;
using testconsulta::Linha;
using testconsulta::mostra;
using testconsulta::Resultado;

// The rows, or none when the database refuses the statement (a plan's list naming a column the
// database lacks, or a grouping list that does not match its select list): the writer then
// reports the account.
std::optional<Resultado> tenta(Connection &conn, const Consulta &c)
{
    try {
        return executa(conn, c);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// The plan's lists of a kind; none when the plan has no select or no grouping list for it
// (the writer reports the account then and runs nothing).
struct Listas {
    QString selecao, grupo;
};
std::optional<Listas> listas(const QString &estado, int ano, int tipo)
{
    const pcasp::CamposValue s = pcasp::GetCamposContaCorrente(estado, QString::number(ano), tipo, u"S");
    const pcasp::CamposValue g = pcasp::GetCamposContaCorrente(estado, QString::number(ano), tipo, u"G");
    if (!s.isText() || !g.isText() || s.text().trimmed().isEmpty() || g.text().trimmed().isEmpty())
        return std::nullopt;
    return Listas{s.text(), g.text()};
}

struct Base {
    const char *receita;
    std::vector<int> anos; // every month of each
};

void PrintTo(const Base &b, std::ostream *os) { *os << b.receita; }

class MovconDetalheConsultas : public ::testing::TestWithParam<Base> {
protected:
    void SetUp() override
    {
        db = std::make_unique<testsupport::FixtureDb>(testsupport::Recipe{GetParam().receita});
        conn.params().database = db->path();
        conn.params().user = QString::fromLatin1(testsupport::kDbUser);
        conn.params().password = QString::fromLatin1(testsupport::kDbPassword);
    }
    void TearDown() override { conn.close(); }

    std::unique_ptr<testsupport::FixtureDb> db;
    Connection conn;
};

// The lists of every plan state the program knows (the court's AM first) and of a state
// without lists of its own: every account of every entity, month and exercise of the base.
TEST_P(MovconDetalheConsultas, EveryAccountGetsTheRowsOfItsOwnStatement)
{
    QStringList estados{u"XX"_s};
    for (const pcasp::ColumnListMember &m : pcasp::ColumnListMembers())
        estados << QString::fromStdU16String(std::u16string(m.planState));
    qsizetype contas = 0, linhas = 0, recusadas = 0;
    for (int ano : GetParam().anos) {
        for (int mes = 1; mes <= 12; ++mes) {
            const Periodo p{0, mes, ano};
            SCOPED_TRACE(u"%1/%2"_s.arg(mes).arg(ano).toStdString());
            const Resultado lit = executa(conn, literal::contasMovconDetalhe(p));
            const Resultado nossa = executa(conn, cc::consultaContas(p));
            ASSERT_EQ(nossa.colunas, lit.colunas);
            EXPECT_EQ(nossa.linhas, lit.linhas) << "esperado:\n"
                                                << mostra(lit.linhas) << "obtido:\n"
                                                << mostra(nossa.linhas);
            contas += qsizetype(lit.linhas.size());

            for (const QString &estado : estados) {
                // the accounts of each entity whose kinds have the same lists, in the account
                // statement's order: one statement serves them all
                std::map<std::tuple<qint64, QString, QString>, std::vector<const Linha *>> grupos;
                for (const Linha &l : lit.linhas) {
                    const int tipo = cc::tipoDaEspecificacao(lit.valor(l, "CC"));
                    const std::optional<Listas> listasDoTipo = tipo < 0 ? std::nullopt : listas(estado, ano, tipo);
                    if (lit.valor(l, "EMPRESA") != kNulo && listasDoTipo)
                        grupos[{lit.valor(l, "EMPRESA").toLongLong(), listasDoTipo->selecao, listasDoTipo->grupo}].push_back(
                            &l);
                }
                for (const auto &[chave, daqui] : grupos) {
                    const auto &[ug, selecao, grupo] = chave;
                    QStringList especificacoes;
                    for (const Linha *c : daqui)
                        if (!especificacoes.contains(lit.valor(*c, "CC")))
                            especificacoes << lit.valor(*c, "CC");
                    const std::optional<Resultado> doGrupo =
                        tenta(conn, cc::consultaDetalheDoTipo(selecao, grupo, p, ug, especificacoes));
                    for (const Linha *c : daqui) {
                        const QString balco = lit.valor(*c, "BALCO");
                        SCOPED_TRACE(u"%1 %2 %3"_s.arg(estado).arg(ug).arg(balco).toStdString());
                        const std::optional<Resultado> esperado =
                            tenta(conn, literal::detalheMovconDetalhe(selecao, grupo, p, lit.valor(*c, "CC"), balco, ug));
                        ASSERT_EQ(doGrupo.has_value(), esperado.has_value());
                        if (!esperado) {
                            ++recusadas;
                            continue;
                        }
                        ASSERT_EQ(doGrupo->colunas, esperado->colunas);
                        std::vector<Linha> obtido;
                        for (const Linha &r : doGrupo->linhas)
                            if (cc::chaveConta(doGrupo->valor(r, "BALCO")) == cc::chaveConta(balco))
                                obtido.push_back(r);
                        EXPECT_EQ(obtido, esperado->linhas) << "esperado:\n"
                                                            << mostra(esperado->linhas) << "obtido:\n"
                                                            << mostra(obtido);
                        linhas += qsizetype(esperado->linhas.size());
                    }
                }
            }
        }
    }
    EXPECT_GT(contas, 0);
    EXPECT_GT(linhas, 0);
    RecordProperty("linhas", int(linhas));
    RecordProperty("recusadas", int(recusadas));
}

INSTANTIATE_TEST_SUITE_P(Bases, MovconDetalheConsultas,
                         ::testing::Values(Base{"contabil_2024_movcondetalhe", {2022, 2023, 2024}},
                                           Base{"contabil_2024_movcondetalhe_bordas", {2023, 2024, 2025}},
                                           Base{"demo_contabil_2024", {2024}}, Base{"sintetica_2024", {2024}},
                                           Base{"contabil_1999_movcondetalhe", {1999}}),
                         [](const auto &info) { return std::string(info.param.receita); });

// ---------------------------------------------------------------- the writer on the edge rows

class PlanoAM : public pcasp::TPCASP {
public:
    pcasp::CamposValue GetCampos_ContaCorrente(int tipo, const QString &modo) const override
    {
        return pcasp::GetCamposContaCorrente(u"AM"_s, u"2024"_s, tipo, modo);
    }
};

const QString &baseBordas()
{
    static const testsupport::FixtureDb db(testsupport::Recipe{"contabil_2024_movcondetalhe_bordas"});
    return db.path();
}

class MovconDetalheBordas : public testgen::EscritoresTest {
protected:
    MovconDetalheBordas() : EscritoresTest(baseBordas()) {}
    void SetUp() override
    {
        EscritoresTest::SetUp();
        tela.tipos({u"MOVCONDETALHE"_s});
        writers2024::PCASP_OBJ = std::make_shared<PlanoAM>();
    }
    void TearDown() override
    {
        writers2024::PCASP_OBJ.reset();
        EscritoresTest::TearDown();
    }
};

// An amount as the file writes it: NULL and empty as zero.
QString valor(QString v) { return QString::number(v == kNulo ? 0.0 : v.replace(u',', u'.').toDouble(), 'f', 2); }

// The file holds, account after account, the rows of each account's own statement: the
// accounts of one kind share one statement, so a wrong cut between them or a row of an
// account left out of the month's list shows here.
TEST_F(MovconDetalheBordas, FileHoldsEachAccountsOwnRowsInOrder)
{
    Connection conn;
    conn.params().database = baseBordas();
    conn.params().user = QString::fromLatin1(testsupport::kDbUser);
    conn.params().password = QString::fromLatin1(testsupport::kDbPassword);
    for (const auto &[empresa, mes] : {std::pair{20, 1}, {2, 1}, {20, 3}, {2, 3}}) {
        SCOPED_TRACE(u"%1 %2"_s.arg(empresa).arg(mes).toStdString());
        const Periodo p{empresa, mes, 2024};
        QStringList esperado;
        const Resultado contas = executa(conn, literal::contasMovconDetalhe(p));
        for (const Linha &c : contas.linhas) {
            const int tipo = cc::tipoDaEspecificacao(contas.valor(c, "CC"));
            const std::optional<Listas> l = listas(u"AM"_s, 2024, tipo);
            if (contas.valor(c, "EMPRESA") != QString::number(empresa) || tipo < 0 || !l)
                continue;
            const Resultado r = executa(conn, literal::detalheMovconDetalhe(l->selecao, l->grupo, p, contas.valor(c, "CC"),
                                                                            contas.valor(c, "BALCO"), empresa));
            for (const Linha &d : r.linhas)
                esperado << u"%1 %2 %3"_s.arg(r.valor(d, "BALCO"), valor(r.valor(d, "DEBITO")),
                                              valor(r.valor(d, "CREDITO")));
        }
        eng->Mexer = u"2024"_s;
        eng->EMPRESA = QString::number(empresa);
        eng->reiniciaLog();
        roda(writers2024::MOVCONDETALHE(), u"'%1'"_s.arg(mes, 2, 10, QChar(u'0')), u"CONTÁBEIS"_s);
        QStringList obtido;
        for (const QJsonValue &v : QJsonDocument::fromJson(conteudo(u"movcondetalhe.json"_s)).array()) {
            const QJsonObject o = v.toObject();
            obtido << u"%1 %2 %3"_s.arg(o.value(u"codContaContabil"_s).toString(), valor(o.value(u"vlDebito"_s).toString()),
                                        valor(o.value(u"vlCredito"_s).toString()));
        }
        EXPECT_EQ(obtido, esperado);
        EXPECT_FALSE(esperado.isEmpty());
    }
    conn.close();
}

} // namespace
