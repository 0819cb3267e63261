// The chart file's statement gives the rows of the layout's (tests/writers2024/contas_literal.h)
// on the 2024 and 1999 writers' databases, the demos, the benchmark's synthetic database and
// rows at the edges of its bank-record match: every column, NULLs included, in the order of
// account and bank account.
#include "contas_literal.h"

#include "generator/periodo.h"
#include "platform/db/connection.h"
#include "platform/db/fieldconv.h"
#include "support/fixture_db.h"
#include "writers2025/resultado_consulta.h"
#include "writers2024/writers_contabeis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using generator::escritores::Consulta;
using platform::db::Connection;

namespace {

using testconsulta::executa;
using testconsulta::kNulo;
using testconsulta::Linha;
using testconsulta::mostra;
using testconsulta::Resultado;

// Both statements order by account and bank account only: the keys must come in the same
// order, and the rows be the same (rows with the same keys in any order among themselves).
qsizetype comparaMesmasLinhas(Connection &conn)
{
    const Resultado lit = executa(conn, literal::contas());
    const Resultado nossa = executa(conn, writers2024::CONTAS().consulta(generator::Periodo{0, 1, 2015}));
    EXPECT_EQ(nossa.colunas, lit.colunas);
    const auto chaves = [&lit](const std::vector<Linha> &linhas) {
        const qsizetype balco = lit.colunas.indexOf(u"BALCO"_s), conta = lit.colunas.indexOf(u"CONTA"_s);
        std::vector<Linha> k;
        for (const Linha &l : linhas)
            k.push_back({l[balco], l[conta]});
        return k;
    };
    EXPECT_EQ(chaves(nossa.linhas), chaves(lit.linhas));
    std::vector<Linha> esperado = lit.linhas, obtido = nossa.linhas;
    std::sort(esperado.begin(), esperado.end());
    std::sort(obtido.begin(), obtido.end());
    EXPECT_EQ(obtido, esperado) << "esperado:\n" << mostra(lit.linhas) << "obtido:\n" << mostra(nossa.linhas);
    return qsizetype(lit.linhas.size());
}

class Base : public ::testing::Test {
protected:
    void abre(const char *receita)
    {
        db = std::make_unique<testsupport::FixtureDb>(testsupport::Recipe{receita});
        conn.params().database = db->path();
        conn.params().user = QString::fromLatin1(testsupport::kDbUser);
        conn.params().password = QString::fromLatin1(testsupport::kDbPassword);
    }
    void TearDown() override { conn.close(); }

    // Drops the primary key of `tabela`, so that rows the key would refuse can be added.
    void semChave(const QString &tabela)
    {
        const auto r = conn.select(u"SELECT TRIM(RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS "
                                   u"WHERE RDB$RELATION_NAME = '%1' AND RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"_s.arg(tabela));
        ASSERT_EQ(r->rowCount(), 1);
        conn.execute(u"ALTER TABLE %1 DROP CONSTRAINT %2"_s.arg(tabela, platform::db::valueAsString(r->value(0, 0))));
    }
    void descon(const char *conta, const char *banco, const char *agencia, const char *balco)
    {
        conn.execute(u"INSERT INTO DESCON (CONTA, BANCO, AGENCIA, BALCO_TCE) VALUES (%1, %2, %3, %4)"_s.arg(
            QLatin1StringView(conta), QLatin1StringView(banco), QLatin1StringView(agencia), QLatin1StringView(balco)));
    }

    std::unique_ptr<testsupport::FixtureDb> db;
    Connection conn;
};

class ContasConsulta : public Base, public ::testing::WithParamInterface<const char *> {
protected:
    void SetUp() override { abre(GetParam()); }
};

TEST_P(ContasConsulta, GivesTheLayoutsRows) { EXPECT_GT(comparaMesmasLinhas(conn), 0); }

class ContasBordas : public Base {
protected:
    void SetUp() override { abre("contabil_2024_orcamento"); }
};

// The writers' chart of 2015 with bank records at the edges: a second and a third on the bank
// account (one without bank nor branch, one of bank '000'), one on the account without bank
// record written with a trailing blank, one on an account not in the chart, one without
// account. Then without the keys a user's database may lack: a bank account twice whose rows
// differ only in the branch that bank '000' hides (one row), a bank record twice, an account
// twice with another title and once more the same.
TEST_F(ContasBordas, GivesTheLayoutsRowsOnTheEdgesOfTheBankMatch)
{
    descon("'21015-Y'", "NULL", "NULL", "'111110201'");
    descon("'00001'", "'000'", "'77'", "'111110201'");
    descon("'9002'", "'104'", "'0001'", "'111110202 '");
    descon("'9003'", "'104'", "'0002'", "'999999999'");
    descon("'9004'", "'104'", "'0003'", "NULL");
    const qsizetype comChave = comparaMesmasLinhas(conn);
    EXPECT_GT(comChave, 0);

    semChave(u"DESCON"_s);
    semChave(u"CONPLA_TCE"_s);
    descon("'9005'", "'000'", "'1'", "'111110601'");
    descon("'9005'", "'000'", "'2'", "'111110601'");
    descon("'9006'", "'237'", "'3'", "'111110601'");
    descon("'9006'", "'237'", "'3'", "'111110601'");
    const QString conta = u"INSERT INTO CONPLA_TCE (BALCO, TITCO, D_C, TIPO, ESCRITURACAO, N1, N4) "
                          u"VALUES ('7111', '%1', 'X', 'A', 'S', '7', '7111')"_s;
    conn.execute(conta.arg(u"Outro título"_s));
    conn.execute(conta.arg(u"Controles diversos"_s));
    conn.execute(u"INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, ESCRITURACAO, N1, N5) "
                 u"VALUES ('111110601', 'Aplicação', 'A', 'S', '1', '11111')"_s);
    EXPECT_GT(comparaMesmasLinhas(conn), comChave);
}

INSTANTIATE_TEST_SUITE_P(Bases, ContasConsulta,
                         ::testing::Values("contabil_2024_orcamento", "demo_contabil_2024", "sintetica_2024",
                                           "contabil_1999_escritores", "demo_contabil_1999"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
