// The writers that run a query of their own in place of the layout's give the same rows as the
// layout's query (tests/writers2025/consultas_literais.h), on the writers' test databases, on
// rows at the edges of those queries and on the generation benchmark's synthetic database at a
// small N, for every month: every column the layout's query returns, NULLs included, in the same
// order within each entity (the engine writes one entity's rows in the query's order).
#include "consultas_literais.h"

#include "generator/writers_base.h"
#include "platform/db/connection.h"
#include "platform/db/fieldconv.h"
#include "support/fixture_db.h"
#include "support/resultado_consulta.h"
#include "writers2024/writers_orcamento.h"
#include "writers2024/writers_pagamento.h"
#include "writers2025/writers_empenho.h"
#include "writers2025/writers_orcamento.h"
#include "writers2025/writers_pagamento.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;
using generator::Periodo;
using generator::escritores::Consulta;
using generator::escritores::Escritor;
using platform::db::Connection;

namespace {

using testconsulta::executa;
using testconsulta::kNulo;
using testconsulta::Linha;
using testconsulta::Resultado;

// The rows of `r` limited to `colunas` (in that order), grouped by entity, each entity's rows in
// the query's order.
std::map<QString, std::vector<Linha>> porEntidade(const Resultado &r, const QStringList &colunas)
{
    std::vector<int> indices;
    for (const QString &c : colunas) {
        const int i = int(r.colunas.indexOf(c));
        EXPECT_GE(i, 0) << "coluna ausente: " << c.toStdString();
        indices.push_back(i);
    }
    const int empresa = int(r.colunas.indexOf(u"EMPRESA"_s));
    std::map<QString, std::vector<Linha>> m;
    for (const Linha &l : r.linhas) {
        Linha x;
        for (int i : indices)
            x << (i >= 0 ? l[i] : QString());
        m[l[empresa]].push_back(x);
    }
    return m;
}

std::string mostra(const std::map<QString, std::vector<Linha>> &m)
{
    std::string s;
    for (const auto &[empresa, linhas] : m) {
        for (const Linha &l : linhas)
            s += empresa.toStdString() + ": " + l.join(u" | "_s).toStdString() + "\n";
    }
    return s;
}

// The writer's query and the layout's give the same rows in every column of the layout's query,
// or in `colunas` when given (a writer that reads only those from it). Answers the number of
// rows, so that a case can show it met rows at all.
qsizetype comparaMesmasLinhas(Connection &conn, const Consulta &nossa, const Consulta &literal,
                              const generator::escritores::Arranjo &arranjo = {}, QStringList colunas = {})
{
    const Resultado l = executa(conn, literal);
    const Resultado n = executa(conn, nossa, arranjo);
    if (colunas.isEmpty())
        colunas = l.colunas;
    const auto esperado = porEntidade(l, colunas);
    const auto obtido = porEntidade(n, colunas);
    EXPECT_EQ(obtido, esperado) << "esperado:\n" << mostra(esperado) << "obtido:\n" << mostra(obtido);
    return qsizetype(l.linhas.size());
}

struct Base {
    const char *receita;
    int ano;
    bool dividePagamentos = true; // has a payment split over two accounts
};

void PrintTo(const Base &b, std::ostream *os) { *os << b.receita << ' ' << b.ano; }

class ConsultaPropriaTest : public ::testing::TestWithParam<Base> {
protected:
    void SetUp() override
    {
        db = std::make_unique<testsupport::FixtureDb>(testsupport::Recipe{GetParam().receita});
        conn.params().database = db->path();
        conn.params().user = QString::fromLatin1(testsupport::kDbUser);
        conn.params().password = QString::fromLatin1(testsupport::kDbPassword);
    }
    void TearDown() override { conn.close(); }

    int ano() const { return GetParam().ano; }
    // The writer of the database's exercise.
    Escritor escritor(Escritor (*de2025)(), Escritor (*de2024)()) const { return ano() >= 2025 ? de2025() : de2024(); }

    std::unique_ptr<testsupport::FixtureDb> db;
    Connection conn;
};

class MovDotMensalTest : public ConsultaPropriaTest {};
class MovDotMensalBordasTest : public ConsultaPropriaTest {};
class PlanoTest : public ConsultaPropriaTest {};
class PlanoBordasTest : public ConsultaPropriaTest {};
class PagamentoMensalTest : public ConsultaPropriaTest {};

// Entity 1 is the generated one in the 2025 databases, 20 in the 2024 ones; the query reads
// every entity either way.
Periodo periodo(int mes, int ano) { return {ano >= 2025 ? 1 : 20, mes, ano}; }

// The layout's MOVDOTMENSAL: correlated sums per change and per group.
TEST_P(MovDotMensalTest, GivesTheLayoutsRows)
{
    const Escritor e = escritor(writers2025::MOVDOTMENSAL, writers2024::MOVDOTMENSAL);
    const generator::escritores::OpcoesConsulta opcoes{.colunasPortal = ano() >= 2025, .fonteStn = ano() < 2025};
    qsizetype linhas = 0;
    for (int mes = 1; mes <= 12; ++mes) {
        SCOPED_TRACE(mes);
        linhas += comparaMesmasLinhas(conn, e.consulta(periodo(mes, ano())),
                                      literal::movDotMensal(periodo(mes, ano()), opcoes, ano() < 2025), e.arranjo);
    }
    EXPECT_GT(linhas, 0);
}

// Changes that the layout's distinct rows merge although they are different rows: entry codes
// other than 1 to 4 (event code 000000 either way), a reopened special credit (one event code
// for every entry code), a second decree of the same number and day; each beside a twin and an
// increase of the same day, so the same-day sums count both rows and the group's sum one.
TEST_P(MovDotMensalBordasTest, MergesChangesTheLayoutsDistinctRowsMerge)
{
    conn.execute(u"INSERT INTO CADDECRETO (PK_CADDECRETO, DECRETO, DTLAN) VALUES (966, '40', '2025-05-10')"_s);
    conn.execute(u"INSERT INTO DESDIS (FICHA, PK_DESDIS, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, "
                 u"PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, FONINDUSO, FONGRUPO, FONCODIGO, "
                 u"FONTE_STN, EXTRA, DOTAC, CREDITO, REABERTURA) VALUES (670, 670, 1, '02', '01', '01', '020101', "
                 u"'04', '122', '0001', '2001', '3', '3', '90', '39', '1', '500', '1000', '1500', 'N', 0, 'ES', 'S')"_s);
    const QString desald = u"INSERT INTO DESALD (NLANC, FICHA, FK_DESDIS, FK_DECRETO, DECRETO, DTLAN, VALOR, IE) "
                           u"VALUES (%1, %2, %2, %3, '40', '2025-05-10', %4, %5)"_s;
    struct Mov {
        int nlanc, ficha, decreto;
        const char *valor;
        int ie;
    };
    for (const Mov &m : {Mov{680, 601, 961, "-4.00", 5}, Mov{680, 601, 961, "-4.00", 6}, Mov{681, 601, 961, "7.00", 7},
                         Mov{682, 670, 961, "-6.00", 1}, Mov{682, 670, 961, "-6.00", 3}, Mov{683, 670, 961, "9.00", 2},
                         Mov{684, 602, 961, "-2.50", 1}, Mov{684, 602, 966, "-2.50", 1}})
        conn.execute(desald.arg(m.nlanc).arg(m.ficha).arg(m.decreto).arg(QLatin1StringView(m.valor)).arg(m.ie));
    const Periodo p = periodo(5, ano());
    EXPECT_GT(comparaMesmasLinhas(conn, writers2025::MOVDOTMENSAL().consulta(p),
                                  literal::movDotMensal(p, {.colunasPortal = true}), writers2025::MOVDOTMENSAL().arranjo),
              0);
}

// The class sums on rows at their edges, every month, with the source of 2025 and of FONTE_STN:
// a class of two allocations (one a reopened extraordinary credit, one event code for every
// entry code) whose changes of January tie on their entry numbers (an increase with an increase
// of another code, two later increases, a reduction with those), come before and after, or have
// no entry number, no amount or amount zero; a change whose date falls in another month than its
// decree's, one without date, one naming no allocation; allocations of the class with no source
// and no function (their class has a NULL value); changes of December, of December of the year
// before and of January of the next.
TEST_P(MovDotMensalBordasTest, ClassSumsMatchTheLayoutsAtTheirEdges)
{
    const QString desdis =
        u"INSERT INTO DESDIS (FICHA, PK_DESDIS, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
        u"PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, FONINDUSO, FONGRUPO, FONCODIGO, FONTE_STN, EXTRA, DOTAC, "
        u"CREDITO, REABERTURA) VALUES (%1, %1, 1, '02', '01', '01', '020101', %2, '122', '0001', '2001', '3', '3', "
        u"'90', '34', %3, '500', '1000', %4, 'N', %5, '%6', %7)"_s;
    struct Dotacao {
        int ficha;
        const char *funcao, *foninduso, *fonteStn, *dotac, *credito, *reabertura;
    };
    for (const Dotacao &d : {Dotacao{701, "'04'", "'1'", "'1500'", "100.00", "OR", "NULL"},
                             Dotacao{702, "'04'", "'1'", "'1500'", "0", "EX", "'S'"},
                             Dotacao{703, "'04'", "NULL", "NULL", "50.00", "OR", "NULL"},
                             Dotacao{704, "NULL", "'1'", "'1500'", "60.00", "OR", "NULL"}})
        conn.execute(desdis.arg(d.ficha).arg(QLatin1StringView(d.funcao), QLatin1StringView(d.foninduso),
                                             QLatin1StringView(d.fonteStn), QLatin1StringView(d.dotac),
                                             QLatin1StringView(d.credito), QLatin1StringView(d.reabertura)));
    for (const auto &[pk, numero, data] : {std::tuple{971, "50", "2025-01-15"},
                                           {972, "51", "2025-12-20"},
                                           {973, "52", "2024-12-20"},
                                           {974, "53", "2025-01-20"},
                                           {975, "54", "2026-01-10"}})
        conn.execute(u"INSERT INTO CADDECRETO (PK_CADDECRETO, DECRETO, DTLAN) VALUES (%1, '%2', '%3')"_s.arg(pk).arg(
            QLatin1StringView(numero), QLatin1StringView(data)));
    const QString desald = u"INSERT INTO DESALD (NLANC, FICHA, FK_DESDIS, FK_DECRETO, DECRETO, DTLAN, VALOR, IE) "
                           u"VALUES (%1, %2, %3, %4, '50', %5, %6, %7)"_s;
    struct Mov {
        const char *nlanc;
        int ficha, fkDesdis, decreto;
        const char *data, *valor;
        int ie;
    };
    for (const Mov &m :
         {Mov{"700", 701, 701, 971, "'2025-01-15'", "10.00", 2},  Mov{"700", 702, 702, 971, "'2025-01-15'", "20.00", 2},
          Mov{"701", 702, 702, 971, "'2025-01-15'", "30.00", 1},  Mov{"701", 701, 701, 971, "'2025-01-15'", "35.00", 3},
          Mov{"701", 701, 701, 971, "'2025-01-15'", "-8.00", 2},  Mov{"699", 702, 702, 971, "'2025-01-15'", "40.00", 2},
          Mov{"699", 701, 701, 971, "'2025-01-15'", "41.00", 2},  Mov{"NULL", 702, 702, 971, "'2025-01-15'", "45.00", 2},
          Mov{"NULL", 701, 701, 971, "'2025-01-15'", "46.00", 2}, Mov{"NULL", 701, 701, 971, "'2025-01-15'", "-47.00", 1},
          Mov{"702", 701, 701, 971, "'2025-01-15'", "0", 2},      Mov{"703", 701, 701, 971, "'2025-01-15'", "NULL", 2},
          Mov{"704", 701, 701, 974, "'2025-02-03'", "12.00", 1},  Mov{"705", 701, 701, 971, "NULL", "13.00", 4},
          Mov{"706", 703, 703, 971, "'2025-01-15'", "14.00", 2},  Mov{"707", 703, 703, 971, "'2025-01-15'", "-15.00", 2},
          Mov{"708", 704, 704, 971, "'2025-01-15'", "16.00", 2},  Mov{"709", 701, 999999, 971, "'2025-01-15'", "17.00", 2},
          Mov{"719", 701, 701, 972, "'2025-12-20'", "-23.00", 1}, Mov{"720", 701, 701, 972, "'2025-12-20'", "21.00", 2},
          Mov{"721", 702, 702, 972, "'2025-12-20'", "22.00", 2},  Mov{"722", 701, 701, 973, "'2024-12-20'", "24.00", 2},
          Mov{"723", 702, 702, 973, "'2024-12-20'", "-25.00", 2}, Mov{"724", 702, 702, 975, "'2026-01-10'", "26.00", 1}})
        conn.execute(desald.arg(QLatin1StringView(m.nlanc))
                         .arg(m.ficha)
                         .arg(m.fkDesdis)
                         .arg(m.decreto)
                         .arg(QLatin1StringView(m.data), QLatin1StringView(m.valor))
                         .arg(m.ie));
    for (const generator::escritores::OpcoesConsulta &o :
         {generator::escritores::OpcoesConsulta{.colunasPortal = true},
          generator::escritores::OpcoesConsulta{.colunasPortal = false, .fonteStn = true}}) {
        SCOPED_TRACE(o.fonteStn);
        for (int mes = 1; mes <= 12; ++mes) {
            SCOPED_TRACE(mes);
            const Periodo p = periodo(mes, ano());
            const qsizetype linhas = comparaMesmasLinhas(conn, writers2025::MOVDOTMENSAL(o).consulta(p),
                                                         literal::movDotMensal(p, o), writers2025::MOVDOTMENSAL(o).arranjo);
            if (mes == 1 || mes == 12) {
                EXPECT_GT(linhas, 0);
            }
        }
    }
}

// The same-day sums over groups of several entities: allocations of one class in entities 1 and 2
// (one of them with a trailing blank in its action, which Firebird compares as equal), whose
// changes of one day and decree increase and reduce it, a reduction larger than the day's
// increases and one smaller, and a change of the same day under another decree.
TEST_P(MovDotMensalBordasTest, SameDaySumsSpanEntitiesAndTrailingBlanks)
{
    const QString desdis =
        u"INSERT INTO DESDIS (FICHA, PK_DESDIS, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
        u"PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, FONINDUSO, FONGRUPO, FONCODIGO, FONTE_STN, EXTRA, DOTAC, "
        u"CREDITO, REABERTURA) VALUES (%1, %1, %2, '02', '01', '01', '020101', '04', '122', '0001', '%3', '3', '3', "
        u"'90', '39', '1', '500', '1000', '1500', 'N', 100.00, 'OR', NULL)"_s;
    for (const auto &[ficha, empresa, projativ] : {std::tuple{801, 1, "2001"}, {802, 2, "2001 "}, {803, 2, "2001"}})
        conn.execute(desdis.arg(ficha).arg(empresa).arg(QLatin1StringView(projativ)));
    for (const auto &[pk, numero] : {std::pair{981, "81"}, {982, "82"}})
        conn.execute(u"INSERT INTO CADDECRETO (PK_CADDECRETO, DECRETO, DTLAN) VALUES (%1, '%2', '2025-03-11')"_s.arg(pk).arg(
            QLatin1StringView(numero)));
    const QString desald = u"INSERT INTO DESALD (NLANC, FICHA, FK_DESDIS, FK_DECRETO, DECRETO, DTLAN, VALOR, IE) "
                           u"VALUES (%1, %2, %2, %3, '81', '2025-03-11', %4, 2)"_s;
    for (const auto &[nlanc, ficha, decreto, valor] : {std::tuple{810, 801, 981, "10.00"},
                                                       {811, 802, 981, "-4.00"},
                                                       {812, 803, 981, "-30.00"},
                                                       {813, 801, 981, "-3.00"},
                                                       {814, 803, 981, "6.00"},
                                                       {815, 803, 982, "8.00"},
                                                       {816, 802, 982, "-1.00"}})
        conn.execute(desald.arg(nlanc).arg(ficha).arg(decreto).arg(QLatin1StringView(valor)));
    for (const generator::escritores::OpcoesConsulta &o :
         {generator::escritores::OpcoesConsulta{.colunasPortal = true},
          generator::escritores::OpcoesConsulta{.colunasPortal = false, .fonteStn = true}}) {
        SCOPED_TRACE(o.fonteStn);
        const Periodo p = periodo(3, ano());
        EXPECT_GT(comparaMesmasLinhas(conn, writers2025::MOVDOTMENSAL(o).consulta(p), literal::movDotMensal(p, o),
                                      writers2025::MOVDOTMENSAL(o).arranjo),
                  0);
    }
}

// The layout's PROGRAMATRABALHO: the union of two grouped joins with the programmes.
TEST_P(PlanoTest, ProgramaTrabalhoGivesTheLayoutsRows)
{
    const Escritor e = writers2025::PROGRAMATRABALHO();
    qsizetype linhas = 0;
    for (int mes : {1, 2}) {
        SCOPED_TRACE(mes);
        linhas += comparaMesmasLinhas(conn, e.consulta(periodo(mes, ano())), literal::programaTrabalho(periodo(mes, ano())),
                                      e.arranjo);
    }
    EXPECT_GT(linhas, 0);
}

// The columns of the layout's INDICADORPROGRAMA that the writer reads.
const QStringList kColunasDoIndicador{u"EMPRESA"_s, u"UNIDADE"_s, u"PROGRAMA"_s};

// The layouts' PROGRAMATRABALHO and INDICADORPROGRAMA on rows at their edges, added to the
// budget writers' seeds: one unit and programme summed NULL on both sides (one row), NULL on
// one side only (two rows), equal and different sums on the two sides, a programme of two rows
// whose objectives differ only past the cut (alike once cut: counted twice), a programme of
// five texts (a NULL name, a NULL objective, names and objectives out of order) met by two
// sums, an extra-budgetary allocation, a line without unit (alone in its programme, and beside
// units of another: a NULL goes first), a programme without row, and the same unit and
// programme in another entity.
TEST_P(PlanoBordasTest, GivesTheLayoutsRows)
{
    const QString longo = QString(u'O').repeated(255);
    const QString programa = u"INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) VALUES ('%1', %2, %3)"_s;
    for (const auto &[codigo, nome, objetivo] : {std::tuple{"0070", u"Nulos"_s, u"Objetivo"_s},
                                                 {"0071", u"Metade"_s, u"Objetivo"_s},
                                                 {"0072", u"Iguais"_s, u"Objetivo"_s},
                                                 {"0073", u"Cortado"_s, longo + u"A"_s},
                                                 {"0073", u"Cortado"_s, longo + u"B"_s},
                                                 {"0074", u"Outra"_s, u"Objetivo"_s},
                                                 {"0076", u"B"_s, u"x"_s},
                                                 {"0076", u"A"_s, u"z"_s},
                                                 {"0076", u"A"_s, u"y"_s},
                                                 {"0076", QString(), u"w"_s},
                                                 {"0076", u"A"_s, QString()}})
        conn.execute(programa.arg(QLatin1StringView(codigo), nome.isNull() ? u"NULL"_s : u"'%1'"_s.arg(nome),
                                  objetivo.isNull() ? u"NULL"_s : u"'%1'"_s.arg(objetivo)));
    const QString desorc = u"INSERT INTO DESORC (EMPRESA, PODER, ORGAO, UNIDADE, PROGRAMA, PROJATIV, FUNCAO, DOTAC) "
                           u"VALUES (%1, '02', '07', %2, '%3', '2001', '10', %4)"_s;
    const QString desdis =
        u"INSERT INTO DESDIS (FICHA, PK_DESDIS, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, "
        u"PROGRAMA, PROJATIV, FONCODIGO, FONTE_STN, EXTRA, DOTAC) VALUES (%1, %1, %2, '02', '07', %3, '020701', "
        u"'10', '301', '%4', '2001', '1000', '1500', '%5', %6)"_s;
    const struct {
        int empresa;
        const char *unidade, *programa, *valor;
    } orcamento[] = {
        {1, "'01'", "0070", "NULL"}, {1, "'01'", "0071", "NULL"}, {1, "'01'", "0072", "10.00"}, {1, "'02'", "0072", "10.00"},
        {1, "'01'", "0073", "3.00"}, {1, "NULL", "0074", "4.00"}, {1, "'01'", "0075", "5.00"},  {2, "'01'", "0072", "10.00"},
        {1, "'01'", "0076", "8.00"}, {1, "NULL", "0072", "2.00"},
    };
    for (const auto &l : orcamento)
        conn.execute(desorc.arg(l.empresa).arg(QLatin1StringView(l.unidade), QLatin1StringView(l.programa),
                                               QLatin1StringView(l.valor)));
    const struct {
        int ficha, empresa;
        const char *unidade, *programa, *extra, *valor;
    } dotacoes[] = {
        {27001, 1, "'01'", "0070", "N", "NULL"},  {27002, 1, "'01'", "0071", "N", "2.00"},
        {27003, 1, "'01'", "0072", "N", "6.00"},  {27004, 1, "'01'", "0072", "N", "4.00"},
        {27005, 1, "'02'", "0072", "N", "11.00"}, {27006, 1, "'01'", "0073", "N", "3.00"},
        {27007, 1, "'01'", "0073", "S", "9.00"},  {27008, 2, "'01'", "0072", "N", "1.00"},
        {27009, 1, "'01'", "0076", "N", "7.00"},
    };
    for (const auto &l : dotacoes)
        conn.execute(desdis.arg(l.ficha).arg(l.empresa).arg(QLatin1StringView(l.unidade), QLatin1StringView(l.programa),
                                                            QLatin1StringView(l.extra), QLatin1StringView(l.valor)));
    const Periodo p = periodo(1, ano());
    const Escritor trabalho = writers2025::PROGRAMATRABALHO(), indicador = writers2025::INDICADORPROGRAMA();
    EXPECT_GT(comparaMesmasLinhas(conn, trabalho.consulta(p), literal::programaTrabalho(p), trabalho.arranjo), 0);
    EXPECT_GT(
        comparaMesmasLinhas(conn, indicador.consulta(p), literal::programas(p), indicador.arranjo, kColunasDoIndicador), 0);
}

// The layout's INDICADORPROGRAMA: the union of the distinct joins of the budget lines and
// allocations with their programmes. The writer writes none of the programme's texts: they only
// make a row of each distinct name and objective, which the rows' number and order must show.
TEST_P(PlanoTest, IndicadorProgramaGivesTheLayoutsRows)
{
    qsizetype linhas = 0;
    for (int mes : {1, 2}) {
        SCOPED_TRACE(mes);
        const Periodo p = periodo(mes, ano());
        const Escritor e = writers2025::INDICADORPROGRAMA();
        linhas += comparaMesmasLinhas(conn, e.consulta(p), literal::programas(p), e.arranjo, kColunasDoIndicador);
    }
    EXPECT_GT(linhas, 0);
}

// The layout's PAGAMENTOMENSAL on `conn`: its payments, and for each row whose QTDITENS is
// above 0 the item query (`item`) with that row's values, which the writer's ITEM_EVENTO must
// answer (NULL when the item query finds no row, and on every row whose QTDITENS is 0). The
// writer leaves QTDITENS out: it only decides whether there is an item. Answers the rows and
// counts the split ones in `divididos`.
qsizetype comparaPagamentos(Connection &conn, const Consulta &nossa, const Consulta &lit, const QString &item,
                            qsizetype &divididos)
{
    Resultado l = executa(conn, lit);
    const Resultado n = executa(conn, nossa);
    const auto col = [&l](const char *nome) { return int(l.colunas.indexOf(QString::fromLatin1(nome))); };
    for (Linha &linha : l.linhas) {
        QString esperado = kNulo;
        if (linha[col("QTDITENS")].toLongLong() > 0) {
            ++divididos;
            Consulta c{item, {}};
            for (const char *nome : {"NEMPG", "ORDPG", "CONTA", "AGENCIA", "BANCO"})
                c.params.set(QString::fromLatin1(nome), linha[col(nome)] == kNulo ? QString() : linha[col(nome)]);
            const Resultado r = executa(conn, c);
            if (!r.linhas.empty())
                esperado = r.linhas.front().front();
        }
        linha << esperado;
    }
    l.colunas << u"ITEM_EVENTO"_s;
    QStringList colunas = l.colunas;
    colunas.removeAll(u"QTDITENS"_s);
    const auto esperado = porEntidade(l, colunas);
    const auto obtido = porEntidade(n, colunas);
    EXPECT_EQ(obtido, esperado) << "esperado:\n" << mostra(esperado) << "obtido:\n" << mostra(obtido);
    return qsizetype(l.linhas.size());
}

TEST_P(PagamentoMensalTest, GivesTheLayoutsRowsAndItems)
{
    const Escritor e = escritor(writers2025::PAGAMENTOMENSAL, writers2024::PAGAMENTOMENSAL);
    const QString item = ano() >= 2025 ? literal::itemPagamento2025() : literal::itemPagamento2024();
    qsizetype linhas = 0, divididos = 0;
    for (int mes = 1; mes <= 12; ++mes) {
        SCOPED_TRACE(mes);
        const Periodo p = periodo(mes, ano());
        linhas += comparaPagamentos(conn, e.consulta(p), literal::pagamentoMensal(p, ano() >= 2025), item, divididos);
    }
    EXPECT_GT(linhas, 0);
    if (GetParam().dividePagamentos) {
        EXPECT_GT(divididos, 0);
    }
}

class PagamentoMensalBordasTest : public ConsultaPropriaTest {};

// Both layouts' PAGAMENTOMENSAL on payments at their edges, added to the payment writers' seeds
// (June): an order split over three accounts whose items tie, are NULL or are discounts, with
// an item below 2; one commitment whose parcel has several invoices, one whose invoice is
// keyed 0 and one whose invoice names no commitment; an order that only a row of another month
// or without item splits; rows without order, with an account NULL, a commitment without
// number; the same order paying two commitments of one number, and two whose numbers differ
// only by trailing blanks (one group, whichever spelling the server keeps), on split accounts.
TEST_P(PagamentoMensalBordasTest, GivesTheLayoutsRowsAndItems)
{
    const QString despes = u"INSERT INTO DESPES (PKEMP, NEMPG, NEMPG_XML, DATAE, VADEM, TPEM, FICHA, CODIF) "
                           u"VALUES (%1, %2, %3, '2025-06-01', 100.00, 'OR', 1601, 1601)"_s;
    for (const auto &[pkemp, nempg, xml] : {std::tuple{"0", "'00200'", "NULL"},
                                            {"1701", "'00201'", "NULL"},
                                            {"1702", "'00202'", "NULL"},
                                            {"1703", "NULL", "NULL"},
                                            {"1704", "'00204'", "'0201/2025'"},
                                            {"1705", "'00205'", "'0201/2025'"},
                                            {"1706", "'00206'", "NULL"},
                                            {"1707", "'00206 '", "NULL"}})
        conn.execute(despes.arg(QLatin1StringView(pkemp), QLatin1StringView(nempg), QLatin1StringView(xml)));
    for (const char *pkemp : {"0", "1701", "1702", "1703", "1704", "1705", "1706", "1707"}) {
        const QString k = QLatin1StringView(pkemp);
        conn.execute(
            u"INSERT INTO VIEWLIQ (PK_VIEWLIQ, PKEMP, NUMSUB, DATAE, VADEM) VALUES (%1, %2, 1, '2025-06-01', 1)"_s.arg(
                QString::number(k.toInt() + 170000), k));
        conn.execute(
            u"INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, FK_VIEWLIQ, DTPAG) VALUES (%1, 1, 1, %2, '2025-06-03')"_s.arg(
                k, QString::number(k.toInt() + 170000)));
    }
    conn.execute(u"INSERT INTO DESCON (CONTA, BANCO, AGENCIA) VALUES ('17005', NULL, '1')"_s);
    const QString nota = u"INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, VALOR) VALUES (%1, %2, '%3', 1.00)"_s;
    for (const auto &[pkemp, numsub, numero] : {std::tuple{"1701", "1", "7011"},
                                                {"1701", "1", "7012"},
                                                {"1701", "1", "7012"},
                                                {"0", "1", "7000"},
                                                {"NULL", "1", "7999"},
                                                {"1702", "NULL", "7021"}})
        conn.execute(nota.arg(QLatin1StringView(pkemp), QLatin1StringView(numsub), QLatin1StringView(numero)));
    const QString rateio =
        u"INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, NEMPG, ORDPG, CONTA, DTLAN, VALOR, ITEM, CHEQN) "
        u"VALUES (%1, 1, %2, 1, %3, %4, %5, %6, %7, %8, %9)"_s;
    struct Rateio {
        int id;
        const char *pkemp, *nempg, *ordpg, *conta, *dtlan, *valor, *item, *cheqn;
    };
    for (const Rateio &r : {
             // order 700 over three accounts: ties, NULL items, discounts, an item below 2
             Rateio{701, "1701", "'00201'", "700", "'16001'", "'2025-06-03'", "10.00", "3", "'A'"},
             {702, "1701", "'00201'", "700", "'16001'", "'2025-06-03'", "11.00", "3", "'B'"},
             {703, "1701", "'00201'", "700", "'16001'", "'2025-06-03'", "12.00", "NULL", "'C'"},
             {704, "1701", "'00201'", "700", "'16001'", "'2025-06-03'", "13.00", "2", "'DESCONTO'"},
             {705, "1701", "'00201'", "700", "'16002'", "'2025-06-03'", "14.00", "NULL", "'D'"},
             {706, "1701", "'00201'", "700", "'16002'", "'2025-06-03'", "15.00", "1", "'DESCONTO'"},
             {707, "1701", "'00201'", "700", "'16003'", "'2025-06-03'", "16.00", "1", "'E'"},
             {708, "1701", "'00201'", "700", "'16003'", "'2025-06-04'", "17.00", "0", "'F'"},
             // order 701: split only by a row of another month, order 702 only by a row without item
             {711, "1702", "'00202'", "701", "'16001'", "'2025-06-05'", "20.00", "4", "'G'"},
             {712, "1702", "'00202'", "701", "'16002'", "'2025-07-05'", "21.00", "5", "'H'"},
             {713, "1702", "'00202'", "702", "'16001'", "'2025-06-05'", "22.00", "4", "'I'"},
             {714, "1702", "'00202'", "702", "'16002'", "'2025-06-05'", "23.00", "NULL", "'J'"},
             // no order, an account NULL beside it, a negative and a NULL amount
             {721, "1702", "'00202'", "NULL", "'16001'", "'2025-06-06'", "24.00", "2", "'K'"},
             {722, "1702", "'00202'", "NULL", "'16002'", "'2025-06-06'", "25.00", "3", "'L'"},
             {723, "1702", "'00202'", "703", "NULL", "'2025-06-06'", "26.00", "3", "'M'"},
             {724, "1702", "'00202'", "703", "'16002'", "'2025-06-06'", "27.00", "6", "'N'"},
             {725, "1702", "'00202'", "703", "'16003'", "'2025-06-06'", "-28.00", "7", "'O'"},
             {726, "1702", "'00202'", "703", "'16003'", "'2025-06-06'", "NULL", "8", "'P'"},
             // a commitment without number, split; the key 0 with its invoice
             {731, "1703", "NULL", "704", "'16001'", "'2025-06-07'", "30.00", "2", "'Q'"},
             {732, "1703", "NULL", "704", "'16002'", "'2025-06-07'", "31.00", "3", "'R'"},
             {733, "0", "'00200'", "705", "'16001'", "'2025-06-07'", "32.00", "2", "'S'"},
             {734, "0", "'00200'", "705", "'16002'", "'2025-06-07'", "33.00", "3", "'T'"},
             // order 706 pays two commitments whose number is the same; an account without bank
             {741, "1704", "'0201/2025'", "706", "'16001'", "'2025-06-08'", "40.00", "2", "'U'"},
             {742, "1705", "'0201/2025'", "706", "'16002'", "'2025-06-08'", "41.00", "3", "'V'"},
             {743, "1705", "'0201/2025'", "706", "'17005'", "'2025-06-08'", "42.00", "4", "'W'"},
             {744, "1705", "'00205'", "706", "'16004'", "'2025-06-08'", "43.00", "5", "'X'"},
             // order 707 pays two commitments numbered with and without a trailing blank
             {751, "1706", "'00206'", "707", "'16001'", "'2025-06-09'", "50.00", "2", "'Y'"},
             {752, "1707", "'00206 '", "707", "'16001'", "'2025-06-09'", "51.00", "3", "'Z'"},
             {753, "1707", "'00206 '", "707", "'16002'", "'2025-06-09'", "52.00", "4", "'AA'"},
         })
        conn.execute(rateio.arg(r.id).arg(QLatin1StringView(r.pkemp), QLatin1StringView(r.nempg), QLatin1StringView(r.ordpg),
                                          QLatin1StringView(r.conta), QLatin1StringView(r.dtlan), QLatin1StringView(r.valor),
                                          QLatin1StringView(r.item), QLatin1StringView(r.cheqn)));
    for (const bool de2025 : {true, false}) {
        SCOPED_TRACE(de2025);
        const Escritor e = de2025 ? writers2025::PAGAMENTOMENSAL() : writers2024::PAGAMENTOMENSAL();
        qsizetype divididos = 0;
        const Periodo p = periodo(6, 2025);
        EXPECT_GT(comparaPagamentos(conn, e.consulta(p), literal::pagamentoMensal(p, de2025),
                                    de2025 ? literal::itemPagamento2025() : literal::itemPagamento2024(), divididos),
                  0);
        EXPECT_GT(divididos, 0);
    }
}

class RetencaoEmpenhoTest : public ConsultaPropriaTest {};

// The 2025 layout's RETENCAOEMPENHO (two item look-ups per retained amount, the parcel's
// invoices joined distinct) on every month of the database; the 2024 databases run the same
// statement, for their rows.
TEST_P(RetencaoEmpenhoTest, GivesTheLayoutsRows)
{
    qsizetype linhas = 0;
    for (int mes = 1; mes <= 12; ++mes) {
        SCOPED_TRACE(mes);
        const Periodo p = periodo(mes, ano());
        linhas += comparaMesmasLinhas(conn, writers2025::RETENCAOEMPENHO().consulta(p), literal::retencaoEmpenho(p));
    }
    EXPECT_GT(linhas, 0);
}

class RetencaoEmpenhoBordasTest : public ConsultaPropriaTest {};

// Retentions at their edges, added to the payment writers' seeds (June and July): an order whose
// distribution rows on three accounts have tied, NULL, discount and cheque-less items, retained
// on those accounts, on one without distribution rows and on a NULL account, from extra- and
// budgetary revenue (this one with two revenue entries); a liquidation known by its court
// number; the commitment keyed 0 with a negative item; a commitment without number; two
// commitments of one number on one order, one annulled on the payment's own date; two
// commitments of different numbers on one order, each on its own account (an item above 0 on
// another account, but of the other commitment); an order whose other accounts' lowest item is 0
// beside one above 0; a parcel without order annulled in the month; a retention paid in July; a
// parcel with several invoices (one duplicated), invoices keyed 0, NULL or without parcel; NULL
// and 0 amounts; amounts of a revenue allocation that does not exist and of none.
TEST_P(RetencaoEmpenhoBordasTest, GivesTheLayoutsRows)
{
    for (const auto &[pkemp, nempg, xml] : {std::tuple{"0", "'00300'", "NULL"},
                                            {"1801", "'00301'", "NULL"},
                                            {"1802", "'00302'", "NULL"},
                                            {"1803", "NULL", "NULL"},
                                            {"1804", "'00304'", "'0304/2025'"},
                                            {"1805", "'00305'", "'0304/2025'"},
                                            {"1806", "'00306'", "NULL"},
                                            {"1807", "'00307'", "NULL"},
                                            {"1808", "'00308'", "NULL"}}) {
        const QString k = QLatin1StringView(pkemp);
        conn.execute(u"INSERT INTO DESPES (PKEMP, NEMPG, NEMPG_XML, DATAE, VADEM, TPEM, FICHA, CODIF) "
                     u"VALUES (%1, %2, %3, '2025-06-01', 100.00, 'OR', 1601, 1601)"_s.arg(k, QLatin1StringView(nempg),
                                                                                          QLatin1StringView(xml)));
        conn.execute(u"INSERT INTO VIEWLIQ (PK_VIEWLIQ, PKEMP, NUMSUB, NUMSUB_TCE, DATAE, VADEM) "
                     u"VALUES (%1, %2, 1, %3, '2025-06-01', 1)"_s.arg(QString::number(k.toInt() + 180000), k,
                                                                      k == u"1802" ? u"'9'"_s : u"NULL"_s));
    }
    struct Parcela {
        const char *pkemp, *numsub, *numliq, *numsuba, *dtpag, *ordpg;
    };
    for (const Parcela &d : {
             Parcela{"1801", "1", "1", "NULL", "'2025-06-03'", "800"},
             {"1801", "2", "NULL", "1", "'2025-06-20'", nullptr},
             {"1802", "1", "1", "NULL", "'2025-06-03'", "801"},
             {"1802", "3", "1", "NULL", "'2025-07-01'", "803"},
             {"1802", "4", "1", "NULL", "'2025-06-03'", "NULL"},
             {"1802", "5", "NULL", "4", "'2025-06-21'", nullptr},
             {"0", "1", "1", "NULL", "'2025-06-03'", "802"},
             {"1803", "1", "1", "NULL", "'2025-06-03'", "805"},
             {"1803", "2", "NULL", "1", "'2025-06-22'", nullptr},
             {"1804", "1", "1", "NULL", "'2025-06-03'", "804"},
             {"1804", "2", "NULL", "1", "'2025-06-08'", nullptr},
             {"1805", "1", "1", "NULL", "'2025-06-03'", "804"},
             {"1806", "1", "1", "NULL", "'2025-06-03'", "806"},
             {"1807", "1", "1", "NULL", "'2025-06-03'", "806"},
             {"1808", "1", "1", "NULL", "'2025-06-03'", "807"},
         }) {
        const QString k = QLatin1StringView(d.pkemp);
        conn.execute(
            u"INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, NUMSUBA, FK_VIEWLIQ, DTPAG) VALUES (%1, %2, %3, %4, %5, %6)"_s.arg(
                k, QLatin1StringView(d.numsub), QLatin1StringView(d.numliq), QLatin1StringView(d.numsuba),
                QString::number(k.toInt() + 180000), QLatin1StringView(d.dtpag)));
        if (d.ordpg)
            conn.execute(u"INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (%1, %2, %3)"_s.arg(
                k, QLatin1StringView(d.numsub), QLatin1StringView(d.ordpg)));
    }
    for (const auto &[ordpg, dtpag] : {std::pair{"800", "'2025-06-05'"},
                                       {"801", "'2025-06-06'"},
                                       {"802", "'2025-06-07'"},
                                       {"803", "'2025-07-02'"},
                                       {"804", "'2025-06-08'"},
                                       {"805", "'2025-06-09'"},
                                       {"806", "'2025-06-10'"},
                                       {"807", "'2025-06-11'"}})
        conn.execute(u"INSERT INTO ORDPAG (ORDPG, EMPRESA, DTPAG) VALUES (%1, 1, %2)"_s.arg(QLatin1StringView(ordpg),
                                                                                            QLatin1StringView(dtpag)));
    conn.execute(u"INSERT INTO RECEIT (FICHA, PKEMP, NUMSUB, BALCO_PATRIM, VAREC) VALUES (1612, 1801, 1, '113810199', 1)"_s);
    conn.execute(u"INSERT INTO RECEIT (FICHA, PKEMP, NUMSUB, BALCO_PATRIM, VAREC) VALUES (1612, 1801, 1, '113810199', 2)"_s);
    for (const auto &[pkemp, numsub, numero] : {std::tuple{"1801", "1", "8011"},
                                                {"1801", "1", "8012"},
                                                {"1801", "1", "8012"},
                                                {"0", "1", "8000"},
                                                {"NULL", "1", "8999"},
                                                {"1802", "NULL", "8021"},
                                                {"1804", "1", "8041"}})
        conn.execute(u"INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, VALOR) VALUES (%1, %2, '%3', 1.00)"_s.arg(
            QLatin1StringView(pkemp), QLatin1StringView(numsub), QLatin1StringView(numero)));
    struct Rateio {
        int id;
        const char *pkemp, *numsub, *ordpg, *conta, *item, *cheqn;
    };
    for (const Rateio &r : {
             // order 800: ties, NULL items, discounts, a row without cheque text
             Rateio{801, "1801", "1", "800", "'16001'", "3", "'A'"},
             {802, "1801", "1", "800", "'16001'", "3", "'B'"},
             {803, "1801", "1", "800", "'16001'", "NULL", "'C'"},
             {804, "1801", "1", "800", "'16001'", "2", "'DESCONTO'"},
             {805, "1801", "1", "800", "'16002'", "NULL", "'D'"},
             {806, "1801", "1", "800", "'16002'", "1", "'DESCONTO'"},
             {807, "1801", "1", "800", "'16003'", "4", "'E'"},
             {808, "1801", "1", "800", "'16003'", "1", "NULL"},
             // order 801 by the court number 9 of the liquidation; a row of number 1 beside it
             {811, "1802", "9", "801", "'16001'", "6", "'F'"},
             {812, "1802", "9", "801", "'16002'", "0", "'G'"},
             {813, "1802", "1", "801", "'16003'", "7", "'H'"},
             // the key 0 with a negative item
             {821, "0", "1", "802", "'16001'", "2", "'I'"},
             {822, "0", "1", "802", "'16002'", "-1", "'J'"},
             // two commitments of one number on order 804; a commitment without number on 805
             {831, "1804", "1", "804", "'16001'", "2", "'K'"},
             {832, "1805", "1", "804", "'16002'", "3", "'L'"},
             {841, "1803", "1", "805", "'16001'", "2", "'M'"},
             {842, "1803", "1", "805", "'16002'", "3", "'N'"},
             // July's order
             {851, "1802", "9", "803", "'16001'", "5", "'O'"},
             {852, "1802", "9", "803", "'16002'", "8", "'P'"},
             // order 806: the item on another account is another commitment's; order 807: the
             // other accounts' items are 0 and above 0
             {861, "1806", "1", "806", "'16001'", "2", "'Q'"},
             {862, "1807", "1", "806", "'16002'", "3", "'R'"},
             {871, "1808", "1", "807", "'16001'", "5", "'S'"},
             {872, "1808", "1", "807", "'16002'", "0", "'T'"},
             {873, "1808", "1", "807", "'16003'", "6", "'U'"},
         })
        conn.execute(u"INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, NEMPG, ORDPG, CONTA, DTLAN, VALOR, ITEM, "
                     u"CHEQN) VALUES (%1, 1, %2, %3, NULL, %4, %5, '2025-06-05', 1.00, %6, %7)"_s.arg(r.id)
                         .arg(QLatin1StringView(r.pkemp), QLatin1StringView(r.numsub), QLatin1StringView(r.ordpg),
                              QLatin1StringView(r.conta), QLatin1StringView(r.item), QLatin1StringView(r.cheqn)));
    struct Retencao {
        const char *pkemp, *numsub, *ficha, *conta, *valor;
    };
    for (const Retencao &r : {
             Retencao{"1801", "1", "1611", "'16001'", "10.00"},
             {"1801", "1", "1611", "'16001'", "11.00"},
             {"1801", "1", "1612", "'16001'", "12.00"},
             {"1801", "1", "1611", "'16002'", "13.00"},
             {"1801", "1", "1611", "'16003'", "14.00"},
             {"1801", "1", "1611", "'16004'", "15.00"},
             {"1801", "1", "1611", "NULL", "16.00"},
             {"1801", "1", "1611", "'16001'", "0"},
             {"1801", "1", "1611", "'16001'", "NULL"},
             {"1801", "1", "1699", "'16001'", "17.00"},
             {"1801", "1", "NULL", "'16001'", "18.00"},
             {"1801", "2", "1611", "'16001'", "-5.00"},
             {"1802", "1", "1611", "'16001'", "20.00"},
             {"1802", "1", "1611", "'16002'", "21.00"},
             {"1802", "3", "1611", "'16001'", "22.00"},
             {"1802", "4", "1611", "'16001'", "23.00"},
             {"1802", "5", "1611", "'16001'", "-6.00"},
             {"0", "1", "1611", "'16001'", "30.00"},
             {"0", "1", "1611", "'16002'", "31.00"},
             {"1803", "1", "1611", "'16001'", "40.00"},
             {"1803", "2", "1611", "'16001'", "-7.00"},
             {"1804", "1", "1611", "'16001'", "50.00"},
             {"1804", "2", "1611", "'16001'", "-8.00"},
             {"1805", "1", "1611", "'16002'", "51.00"},
             {"1806", "1", "1611", "'16001'", "60.00"},
             {"1807", "1", "1611", "'16002'", "61.00"},
             {"1808", "1", "1611", "'16001'", "70.00"},
             {"1808", "1", "1611", "'16002'", "71.00"},
         })
        conn.execute(u"INSERT INTO DESCSUB (PKEMP, NUMSUB, FICHA, CONTA, VALOR) VALUES (%1, %2, %3, %4, %5)"_s.arg(
            QLatin1StringView(r.pkemp), QLatin1StringView(r.numsub), QLatin1StringView(r.ficha), QLatin1StringView(r.conta),
            QLatin1StringView(r.valor)));
    QStringList itens;
    for (const int mes : {6, 7}) {
        SCOPED_TRACE(mes);
        const Periodo p = periodo(mes, 2025);
        EXPECT_GT(comparaMesmasLinhas(conn, writers2025::RETENCAOEMPENHO().consulta(p), literal::retencaoEmpenho(p)), 0);
        const Resultado r = executa(conn, literal::retencaoEmpenho(p));
        for (const Linha &l : r.linhas)
            itens << r.valor(l, "ITEM_EVENTO");
    }
    // the rows met every kind of item: none, 0, below 0 and above 0
    for (const QString &item : {kNulo, u"0"_s, u"-1"_s, u"3"_s})
        EXPECT_TRUE(itens.contains(item)) << item.toStdString() << " em " << itens.join(u' ').toStdString();
}

class PagamentoMensalContasTest : public ConsultaPropriaTest {};

// Both layouts' PAGAMENTOMENSAL where the distribution row's account and the paying account
// differ (the writer joins the accounts through a hash rather than their index): an account
// written with trailing blanks on either side (equal to the bare one), one missing from the
// accounts, one NULL, beside a plain one; split orders among them, so the item is read too.
TEST_P(PagamentoMensalContasTest, GivesTheLayoutsRowsAndItems)
{
    conn.execute(u"INSERT INTO DESCON (CONTA, BANCO, AGENCIA) VALUES ('18006 ', '1', '2')"_s);
    for (const char *pkemp : {"1801", "1802"}) {
        const QString k = QLatin1StringView(pkemp);
        conn.execute(u"INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM, TPEM, FICHA, CODIF) "
                     u"VALUES (%1, '%1', '2025-06-01', 100.00, 'OR', 1601, 1601)"_s.arg(k));
        conn.execute(
            u"INSERT INTO VIEWLIQ (PK_VIEWLIQ, PKEMP, NUMSUB, DATAE, VADEM) VALUES (%1, %2, 1, '2025-06-01', 1)"_s.arg(
                QString::number(k.toInt() + 180000), k));
        conn.execute(
            u"INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, FK_VIEWLIQ, DTPAG) VALUES (%1, 1, 1, %2, '2025-06-03')"_s.arg(
                k, QString::number(k.toInt() + 180000)));
    }
    const QString rateio =
        u"INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, NEMPG, ORDPG, CONTA, DTLAN, VALOR, ITEM, CHEQN) "
        u"VALUES (%1, 1, %2, 1, '%2', %3, %4, '2025-06-10', %5, %6, 'A')"_s;
    const struct {
        int id;
        const char *pkemp, *ordpg, *conta, *item;
    } linhas[] = {
        {801, "1801", "800", "'16001 '", "2"}, {802, "1801", "800", "'16002'", "3"},   {803, "1801", "800", "'18006'", "4"},
        {804, "1801", "801", "'99999'", "2"},  {805, "1801", "801", "NULL", "3"},      {806, "1802", "802", "'16001'", "5"},
        {807, "1802", "802", "'18006 '", "6"}, {808, "1802", "803", "'16003  '", "1"},
    };
    for (const auto &l : linhas)
        conn.execute(rateio.arg(l.id).arg(QLatin1StringView(l.pkemp), QLatin1StringView(l.ordpg), QLatin1StringView(l.conta),
                                          QString::number(10 + l.id % 100), QLatin1StringView(l.item)));
    for (const bool de2025 : {true, false}) {
        SCOPED_TRACE(de2025);
        const Escritor e = de2025 ? writers2025::PAGAMENTOMENSAL() : writers2024::PAGAMENTOMENSAL();
        qsizetype divididos = 0;
        const Periodo p = periodo(6, 2025);
        EXPECT_GT(comparaPagamentos(conn, e.consulta(p), literal::pagamentoMensal(p, de2025),
                                    de2025 ? literal::itemPagamento2025() : literal::itemPagamento2024(), divididos),
                  0);
        EXPECT_GT(divididos, 0);
    }
}

class NotaFiscalTest : public ConsultaPropriaTest {
protected:
    // Positive invoices at the edges, added to the commitments' seeds: twice the same invoice
    // (summed in one row, or one row), one without commitment, one of a liquidation of another
    // month and of another year, one numbered '000000000000', one on a liquidation key that two
    // liquidations share (counted once per liquidation), one whose amount is NULL and one of
    // zero, an electronic and a municipal key, one number of two suppliers; twins whose
    // discount is NULL in one and whose gross amount is NULL in both (the sums leave NULLs out,
    // and are NULL where every one is).
    void SetUp() override
    {
        ConsultaPropriaTest::SetUp();
        if (QString::fromLatin1(GetParam().receita) != u"contabil_empenhos")
            return;
        const QString nota =
            u"INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, DTLAN, CHAVE_NOTA, NFE_CHAVE_ACESSO, VALOR, VLR_DESCONTO, "
            u"VLR_BRUTO) VALUES (%1, %2, '%3', 'A,1', '2025-03-10', %4, %5, %6, 1.00, %6)"_s;
        const struct {
            const char *pkemp, *numsub, *numero, *municipal, *estadual, *valor;
        } linhas[] = {
            {"15101", "1", "9001", "NULL", "NULL", "10.00"},  {"15101", "1", "9001", "NULL", "NULL", "10.00"},
            {"NULL", "1", "9002", "NULL", "NULL", "1.00"},    {"15101", "4", "9003", "NULL", "NULL", "2.00"},
            {"15101", "5", "9004", "NULL", "NULL", "3.00"},   {"15101", "2", "000000000000", "NULL", "NULL", "4.00"},
            {"15113", "1", "9005", "NULL", "NULL", "5.00"},   {"15116", "1", "9006", "NULL", "NULL", "NULL"},
            {"15116", "1", "9007", "NULL", "NULL", "0.00"},   {"15102", "1", "9008", "'X''Y'", "NULL", "6.00"},
            {"15102", "1", "9009", "NULL", "'1325'", "7.00"}, {"15112", "1", "9001", "NULL", "NULL", "8.00"},
        };
        for (const auto &l : linhas)
            conn.execute(nota.arg(QLatin1StringView(l.pkemp), QLatin1StringView(l.numsub), QLatin1StringView(l.numero),
                                  QLatin1StringView(l.municipal), QLatin1StringView(l.estadual),
                                  QLatin1StringView(l.valor)));
        const QString gemea = u"INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, DTLAN, VALOR, VLR_DESCONTO, VLR_BRUTO) "
                              u"VALUES (15101, 1, '%1', '2', '2025-03-11', %2, %3, NULL)"_s;
        for (const auto &[numero, valor, desconto] : {std::tuple{"9011", "4.00", "NULL"}, {"9011", "5.00", "2.00"}})
            conn.execute(gemea.arg(QLatin1StringView(numero), QLatin1StringView(valor), QLatin1StringView(desconto)));
    }
};

// The layout's NOTAFISCAL: the month's liquidations joined to their commitments before their
// positive invoices are grouped.
TEST_P(NotaFiscalTest, NotaFiscalGivesTheLayoutsRows)
{
    qsizetype linhas = 0;
    for (int mes = 1; mes <= 12; ++mes) {
        SCOPED_TRACE(mes);
        const Periodo p = periodo(mes, ano());
        const Escritor e = writers2025::NOTAFISCAL();
        linhas += comparaMesmasLinhas(conn, e.consulta(p), literal::notaFiscal(p), e.arranjo);
    }
    EXPECT_GT(linhas, 0);
}

// The layout's NOTAFISCAL where the entity or the supplier is missing, which the writer joins
// through a hash rather than their indexes: March invoices of
// commitments whose allocation names an entity that does not exist or none, whose supplier
// does not exist or is NULL, beside one of a supplier shared with the seeds that stays.
class NotaFiscalJuncoesTest : public NotaFiscalTest {
protected:
    void insereNotasSemEntidadeOuFornecedor();
};

void NotaFiscalJuncoesTest::insereNotasSemEntidadeOuFornecedor()
{
    conn.execute(u"INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, ELEMENTO, EXTRA) VALUES (15091, 99, '030201', '30', 'N')"_s);
    conn.execute(u"INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, ELEMENTO, EXTRA) VALUES (15092, NULL, '030201', '30', 'N')"_s);
    const struct {
        const char *pkemp, *ficha, *codif;
    } empenhos[] = {{"15191", "15091", "15001"},
                    {"15192", "15092", "15001"},
                    {"15193", "15001", "99999"},
                    {"15194", "15001", "NULL"},
                    {"15195", "15001", "15002"}};
    for (const auto &emp : empenhos) {
        const QString k = QLatin1StringView(emp.pkemp);
        conn.execute(u"INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM, TPEM, FICHA, CODIF) "
                     u"VALUES (%1, '%1', '2025-03-02', 50.00, 'OR', %2, %3)"_s.arg(k, QLatin1StringView(emp.ficha),
                                                                                   QLatin1StringView(emp.codif)));
        conn.execute(
            u"INSERT INTO VIEWLIQ (PK_VIEWLIQ, PKEMP, NUMSUB, DATAE, VADEM) VALUES (%1, %2, 1, '2025-03-14', 50.00)"_s.arg(
                QString::number(k.toInt() + 100000), k));
        conn.execute(u"INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, DTLAN, VALOR, VLR_DESCONTO, VLR_BRUTO) "
                     u"VALUES (%1, 1, '88%1', '1', '2025-03-14', 50.00, 0, 50.00)"_s.arg(k));
    }
}

TEST_P(NotaFiscalJuncoesTest, NotaFiscalWithoutEntityOrSupplier)
{
    insereNotasSemEntidadeOuFornecedor();
    const Periodo p = periodo(3, ano());
    const Escritor e = writers2025::NOTAFISCAL();
    const Resultado r = executa(conn, e.consulta(p), e.arranjo);
    const int nota = int(r.colunas.indexOf(u"NOTA"_s));
    QStringList notas;
    for (const Linha &linha : r.linhas)
        if (linha[nota].startsWith(u"8815"_s))
            notas << linha[nota];
    EXPECT_EQ(notas.join(u' ').toStdString(), "8815195");
    EXPECT_GT(comparaMesmasLinhas(conn, e.consulta(p), literal::notaFiscal(p), e.arranjo), 0);
}

// Two invoices whose numbers differ by a trailing blank make one group, as Firebird compares
// texts: one row, the amounts summed, in the writer's statement as in the layout's. (Which of
// the two spellings the row shows is the sort's choice, in the layout's statement too.)
TEST_P(NotaFiscalJuncoesTest, TwinsApartByATrailingBlankMakeOneRow)
{
    for (const auto &[numero, valor] : {std::pair{"9012 ", "1.50"}, {"9012", "2.50"}})
        conn.execute(u"INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, DTLAN, VALOR, VLR_DESCONTO, VLR_BRUTO) "
                     u"VALUES (15101, 1, '%1', '2', '2025-03-11', %2, 0, %2)"_s.arg(QLatin1StringView(numero),
                                                                                    QLatin1StringView(valor)));
    const Periodo p = periodo(3, ano());
    // the rows of invoice 9012 as "number|amount", the number without its trailing blanks
    const auto da9012 = [](const Resultado &r, const QString &coluna) {
        const int nota = int(r.colunas.indexOf(u"NOTA"_s)), valor = int(r.colunas.indexOf(coluna));
        QStringList linhas;
        for (const Linha &l : r.linhas)
            if (l[nota].trimmed() == u"9012")
                linhas << u"9012|"_s + (valor >= 0 ? l[valor] : QString());
        return linhas.join(u' ').toStdString();
    };
    const Escritor nf = writers2025::NOTAFISCAL();
    EXPECT_EQ(da9012(executa(conn, nf.consulta(p), nf.arranjo), u"VALOR"_s), "9012|4");
    EXPECT_EQ(da9012(executa(conn, literal::notaFiscal(p)), u"VALOR"_s), "9012|4");
}

class AcaoGovernoTest : public ConsultaPropriaTest {};

// The layout's ACAOGOVERNO: the union of the distinct joins of the allocations and budget lines
// with their actions. Added to the budget seeds: one unit,
// programme and action in both tables and twice in the allocations (one row), an
// extra-budgetary allocation, actions without a table row, with a NULL name or type and of
// types 3 and 4, NULL programme and unit parts beside set ones of the same action (a NULL goes
// first), the same keys in another entity.
TEST_P(AcaoGovernoTest, GivesTheLayoutsRows)
{
    if (QString::fromLatin1(GetParam().receita) == u"contabil_escritores") {
        const QString acao = u"INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('%1', %2, %3)"_s;
        for (const auto &[codigo, nome, tipo] :
             {std::tuple{"2901", "'Acao sem tipo'", "NULL"}, {"2902", "NULL", "4"}, {"2903", "'Operacao'", "3"}})
            conn.execute(acao.arg(QLatin1StringView(codigo), QLatin1StringView(nome), QLatin1StringView(tipo)));
        const QString desdis =
            u"INSERT INTO DESDIS (FICHA, PK_DESDIS, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, PROGRAMA, PROJATIV, "
            u"EXTRA, DOTAC) VALUES (%1, %1, %2, '02', '09', %3, '%4', %5, '%6', '%7', 1)"_s;
        const QString desorc = u"INSERT INTO DESORC (EMPRESA, PODER, ORGAO, UNIDADE, PROGRAMA, PROJATIV, FUNCAO, DOTAC) "
                               u"VALUES (%1, '02', '09', %2, %3, '%4', '%5', 1)"_s;
        const struct {
            bool orcamento;
            int ficha, empresa;
            const char *unidade, *funcao, *programa, *projativ, *extra;
        } linhas[] = {
            {false, 28001, 1, "'01'", "12", "'0001'", "2901", "N"}, {false, 28002, 1, "'01'", "12", "'0001'", "2901", "N"},
            {true, 0, 1, "'01'", "12", "'0001'", "2901", ""},       {false, 28003, 1, "'02'", "10", "'0001'", "2902", "S"},
            {true, 0, 1, "'03'", "12", "'0003'", "2902", ""},       {false, 28004, 1, "NULL", "12", "NULL", "2903", "N"},
            {true, 0, 1, "NULL", "04", "NULL", "2903", ""},         {false, 28005, 1, "'01'", "12", "'0001'", "2999", "N"},
            {true, 0, 2, "'01'", "12", "'0001'", "2901", ""},       {false, 28006, 2, "'01'", "12", "'0001'", "2902", "N"},
            {false, 28007, 1, "'01'", "12", "'0002'", "2903", "N"}, {true, 0, 1, "'05'", "12", "NULL", "2903", ""},
            {true, 0, 1, "'05'", "12", "'0002'", "2903", ""},
        };
        for (const auto &l : linhas) {
            const auto u = QLatin1StringView(l.unidade), f = QLatin1StringView(l.funcao), pr = QLatin1StringView(l.programa),
                       a = QLatin1StringView(l.projativ);
            conn.execute(l.orcamento ? desorc.arg(l.empresa).arg(u, pr, a, f)
                                     : desdis.arg(l.ficha).arg(l.empresa).arg(u, f, pr, a, QLatin1StringView(l.extra)));
        }
    }
    for (int mes : {1, 2}) {
        SCOPED_TRACE(mes);
        const Periodo p = periodo(mes, ano());
        const Escritor acao = writers2025::ACAOGOVERNO();
        const qsizetype linhas = comparaMesmasLinhas(conn, acao.consulta(p), literal::acoes(p), acao.arranjo);
        if (mes == 1) {
            EXPECT_GT(linhas, 0);
        }
    }
}

const auto kNome = [](const auto &info) { return std::string(info.param.receita); };

// A writer's own seeds (2025), the demo of each exercise and the synthetic ones.
auto comDemosESinteticas(const char *receita)
{
    return ::testing::Values(Base{receita, 2025}, Base{"demo_contabil", 2025}, Base{"sintetica_2025", 2025},
                             Base{"demo_contabil_2024", 2024}, Base{"sintetica_2024", 2024},
                             Base{"demo_contabil_1999", 1999});
}

// The budget writers' seeds, their edge rows, the demo of each exercise, the synthetic ones.
INSTANTIATE_TEST_SUITE_P(Bases, MovDotMensalTest,
                         ::testing::Values(Base{"contabil_escritores", 2025}, Base{"contabil_orcamento_bordas", 2025},
                                           Base{"demo_contabil", 2025}, Base{"sintetica_2025", 2025},
                                           Base{"contabil_2024_orcamento", 2024}, Base{"demo_contabil_2024", 2024},
                                           Base{"sintetica_2024", 2024}),
                         kNome);
INSTANTIATE_TEST_SUITE_P(Bases, MovDotMensalBordasTest, ::testing::Values(Base{"contabil_orcamento_bordas", 2025}), kNome);
INSTANTIATE_TEST_SUITE_P(Bases, PlanoTest,
                         ::testing::Values(Base{"contabil_escritores", 2025}, Base{"contabil_orcamento_bordas", 2025},
                                           Base{"demo_contabil", 2025}, Base{"sintetica_2025", 2025},
                                           Base{"contabil_2024_orcamento", 2024}, Base{"demo_contabil_2024", 2024},
                                           Base{"sintetica_2024", 2024}),
                         kNome);
// The budget writers' seeds, the plan's edge rows added.
INSTANTIATE_TEST_SUITE_P(Bases, PlanoBordasTest, ::testing::Values(Base{"contabil_escritores", 2025}), kNome);
// The payment writers' seeds, the demos, the synthetic ones.
INSTANTIATE_TEST_SUITE_P(Bases, PagamentoMensalTest,
                         ::testing::Values(Base{"contabil_pagamentos", 2025}, Base{"demo_contabil", 2025, false},
                                           Base{"sintetica_2025", 2025}, Base{"demo_contabil_2024", 2024, false},
                                           Base{"sintetica_2024", 2024}),
                         kNome);
// The payment writers' seeds, the edge payments added.
INSTANTIATE_TEST_SUITE_P(Bases, PagamentoMensalBordasTest, ::testing::Values(Base{"contabil_pagamentos", 2025}), kNome);
INSTANTIATE_TEST_SUITE_P(Bases, PagamentoMensalContasTest, ::testing::Values(Base{"contabil_pagamentos", 2025}), kNome);

// The payment writers' seeds, the demos, the synthetic ones.
INSTANTIATE_TEST_SUITE_P(Bases, RetencaoEmpenhoTest, comDemosESinteticas("contabil_pagamentos"), kNome);
// The payment writers' seeds, the edge retentions added.
INSTANTIATE_TEST_SUITE_P(Bases, RetencaoEmpenhoBordasTest, ::testing::Values(Base{"contabil_pagamentos", 2025}), kNome);

// The invoice writers' seeds, the demos, the synthetic ones.
INSTANTIATE_TEST_SUITE_P(Bases, NotaFiscalTest, comDemosESinteticas("contabil_empenhos"), kNome);
INSTANTIATE_TEST_SUITE_P(Bases, NotaFiscalJuncoesTest, ::testing::Values(Base{"contabil_empenhos", 2025}), kNome);

// The budget writers' seeds, the demos, the synthetic ones.
INSTANTIATE_TEST_SUITE_P(Bases, AcaoGovernoTest, comDemosESinteticas("contabil_escritores"), kNome);

} // namespace
