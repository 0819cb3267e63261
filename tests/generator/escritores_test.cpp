// The writers' framework on its own: statements with named slots, the year gates of the
// plans and the differences that an edition states by key.
#include "generator/periodo.h"
#include "generator/sql_texto.h"
#include "generator/writers_base.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <stdexcept>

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
