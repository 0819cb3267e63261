// The writers' framework on its own: statements with named slots, the year gates of the
// plans and the differences that an edition states by key.
#include "generator/periodo.h"
#include "generator/sql_texto.h"
#include "generator/writers_base.h"
#include "generator/writers_comum.h"
#include "platform/db/rowstore.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace generator;
using namespace generator::escritores;
using namespace Qt::StringLiterals;

namespace {

QStringList chaves(const Escritor &e)
{
    QStringList r;
    for (const Campo &c : e.campos)
        r << c.chave;
    return r;
}

Escritor exemplo()
{
    Escritor e;
    e.tipo = u"EMPENHO"_s;
    e.campos = {campo("ano", "N", 4, col("ANO")), campo("numEmpenho", "S", 10, col("EMPENHO")),
                campo("vlEmpenho", "V", 16, col("VADEM"))};
    return e;
}

// The message of the logic_error that f raises; empty when it raises none.
template<class F>
QString erroDe(F f)
{
    try {
        f();
    } catch (const std::logic_error &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

} // namespace

TEST(ComandoSql, SlotsAreFilledAndTheLinesJoinedByOneBlank)
{
    const QString sql = sql::comando(uR"(
        SELECT {coluna} AS X,
               '{texto}' AS Y
        FROM T

        WHERE {condicao} AND {condicao}
    )",
                                     {{u"coluna", u"A.B"_s}, {u"texto", u"a  {b}"_s}, {u"condicao", u"A.C = :MES"_s}});
    // the fragment goes in as it is: its blanks and braces are not read again
    EXPECT_EQ(sql, u"SELECT A.B AS X, 'a  {b}' AS Y FROM T WHERE A.C = :MES AND A.C = :MES"_s);
    EXPECT_EQ(sql::comando(u"SELECT 1 FROM RDB$DATABASE"), u"SELECT 1 FROM RDB$DATABASE"_s);
    EXPECT_EQ(sql::comando(u"A{vazio}B", {{u"vazio", QString()}}), u"AB"_s);
}

TEST(ComandoSql, AStatementIsNeverSentHalfFilled)
{
    const struct {
        const char *caso;
        std::function<QString()> f;
        const char *mensagem;
    } casos[] = {
        {"slot without fragment",
         [] {
             return sql::comando(u"SELECT {a}, {b}", {{u"a", u"1"_s}});
         },
         "{b}"},
        {"fragment without slot",
         [] {
             return sql::comando(u"SELECT {a}", {{u"a", u"1"_s}, {u"c", u"2"_s}});
         },
         "c"},
        {"brace that opens no slot", [] { return sql::comando(u"SELECT '{' FROM T"); }, "Marcador malformado"},
        {"unclosed slot",
         [] {
             return sql::comando(u"SELECT {a FROM T", {{u"a", u"1"_s}});
         },
         "Marcador malformado"},
    };
    for (const auto &c : casos)
        EXPECT_TRUE(erroDe(c.f).contains(QString::fromUtf8(c.mensagem))) << c.caso << ": " << erroDe(c.f).toStdString();
}

TEST(PortaDoPlano, ExercisesInWhichAnEntryRuns)
{
    const struct {
        Porta porta;
        int exercicio;
        bool abre;
    } casos[] = {
        {sempre, 0, true},
        {sempre, 2025, true},
        {aPartirDe(2021), 2020, false},
        {aPartirDe(2021), 2021, true},
        {antesDe(2024), 2023, true},
        {antesDe(2024), 2024, false},
        {antesDe(2024), 0, true},
        {somenteEm(2014), 2014, true},
        {somenteEm(2014), 2015, false},
        {somenteEm(2014), 2013, false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(c.porta.abre(c.exercicio), c.abre) << c.porta.de << ".." << c.porta.ate << " / " << c.exercicio;
}

TEST(DiferencasPorChave, ReplaceRemoveInsertAfterAndWidthGoByKey)
{
    Escritor e = exemplo();
    mudaLargura(e, "numEmpenho", 12);
    insereApos(e, "ano", campo("codUnidadeOrcamentaria", "N", 6, col("UNIDADE")));
    substitui(e, "vlEmpenho", campo("vlEmpenhoAtual", "V", 18, col("SALDO")));
    retira(e, "ano");
    EXPECT_EQ(chaves(e), (QStringList{u"codUnidadeOrcamentaria"_s, u"numEmpenho"_s, u"vlEmpenhoAtual"_s}));
    EXPECT_EQ(e.campos[1].largura, 12);
    EXPECT_EQ(e.campos[1].letra, u"S"_s);
    EXPECT_EQ(e.campos[2].largura, 18);
    // the base definition is a value: the edition's copy changed, not the base
    EXPECT_EQ(chaves(exemplo()), (QStringList{u"ano"_s, u"numEmpenho"_s, u"vlEmpenho"_s}));
}

TEST(DiferencasPorChave, AKeyThatIsNotThereOrIsThereTwiceRaisesNamingWriterAndKey)
{
    Escritor e = exemplo();
    const std::function<void()> casos[] = {
        [&] { substitui(e, "numEmpenhoAnterior", campo("x", "S", 1, vazio())); },
        [&] { retira(e, "numEmpenhoAnterior"); },
        [&] { insereApos(e, "numEmpenhoAnterior", campo("x", "S", 1, vazio())); },
        [&] { mudaLargura(e, "numEmpenhoAnterior", 3); },
    };
    for (const auto &f : casos) {
        const QString erro = erroDe(f);
        EXPECT_TRUE(erro.contains(u"numEmpenhoAnterior"_s) && erro.contains(u"EMPENHO"_s)) << erro.toStdString();
    }
    EXPECT_EQ(chaves(e), chaves(exemplo())); // nothing changed on the way

    e.campos.push_back(campo("ano", "N", 4, col("ANO_EMPENHO")));
    EXPECT_TRUE(erroDe([&] { mudaLargura(e, "ano", 2); }).contains(u"mais de uma vez"_s));
}

namespace {

// A fresh result: text T, integer I, amount D (NUMERIC(18, 2)), float F; each row's values
// in that order, std::nullopt for a NULL.
struct Linha {
    std::optional<QString> t;
    std::optional<qint64> i;
    std::optional<qint64> centavos;
    std::optional<double> f;
};

std::unique_ptr<platform::db::RowStore> resultado(const std::vector<Linha> &linhas)
{
    using namespace platform::db;
    QList<FieldDef> defs(4);
    defs[0].name = u"T"_s, defs[0].type = FieldType::String, defs[0].size = 10;
    defs[1].name = u"I"_s, defs[1].type = FieldType::Integer;
    defs[2].name = u"D"_s, defs[2].type = FieldType::Decimal, defs[2].precision = 18, defs[2].scale = 2;
    defs[3].name = u"F"_s, defs[3].type = FieldType::Float;
    auto s = std::make_unique<RowStore>(defs);
    for (const Linha &l : linhas) {
        RecordBuilder b(*s);
        b.clear();
        if (l.t)
            b.setText(0, *l.t);
        if (l.i)
            b.setInt(1, *l.i);
        if (l.centavos)
            b.setDecimalUnits(2, *l.centavos);
        if (l.f)
            b.setDouble(3, *l.f);
        s->appendRecord(b.finish(s->arena()), RowState::Unmodified);
    }
    return s;
}

} // namespace

// The in-memory ORDER BY sorts as Firebird does: NULL first, texts padded with blanks (a byte
// below the blank sorts before the shorter text), numbers by value whatever their sign, and rows
// alike in every key in the statement's order.
TEST(OrdemDasColunas, SortsAsTheDatabaseDoesAndKeepsTiesInTheStatementsOrder)
{
    const std::vector<Linha> linhas = {
        {u"B"_s, 1, 100, 2.5},            // 0
        {std::nullopt, 5, -50, -1.0},     // 1
        {u"A  "_s, 2, 1000, std::nullopt}, // 2
        {u"A"_s, 2, std::nullopt, -0.0},  // 3
        {u"A "_s, -1, -1200, 0.0},        // 4
        {u"A\t"_s, 0, 0, -3.0},           // 5
    };
    const struct {
        std::vector<const char *> colunas;
        std::vector<platform::db::RowId> ordem;
    } casos[] = {
        {{"T", "I"}, {1, 5, 4, 2, 3, 0}},
        {{"D"}, {3, 4, 1, 5, 0, 2}},
        {{"F"}, {2, 5, 1, 3, 4, 0}},
        {{"I", "T"}, {4, 5, 0, 2, 3, 1}},
    };
    for (const auto &c : casos) {
        auto s = resultado(linhas);
        EXPECT_EQ(ordemDasColunas("TESTE", c.colunas)(*s), c.ordem) << c.colunas.front();
    }
}

TEST(OrdemDasColunas, AColumnTheStatementLacksNamesTheWriter)
{
    auto s = resultado({{u"A"_s, 1, 1, 1.0}});
    EXPECT_TRUE(erroDe([&] { ordemDasColunas("ACAOGOVERNO", {"T", "NADA"})(*s); }).contains(u"ACAOGOVERNO"))
        << "the error names the writer";
}
