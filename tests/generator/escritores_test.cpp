// The writers' framework on its own: statements with named slots, the year gates of the
// plans and the differences that an edition states by key.
#include "generator/periodo.h"
#include "generator/sql_texto.h"
#include "generator/writers_base.h"
#include "generator/writers_comum.h"
#include "platform/db/fieldconv.h"
#include "platform/db/rowstore.h"
#include "platform/text/exceptions.h"
#include "support/field_def.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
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

using platform::db::FieldType;
using platform::db::RowId;
using platform::db::RowStore;

// A wide result for comparing the in-memory steps with their plain form: texts (VARCHAR, CHAR,
// one kept as UTF-16 at times), integers of three widths, amounts of two scales and a float,
// their values from small pools so that rows tie, NULLs included.
std::unique_ptr<RowStore> resultadoLargo()
{
    using namespace platform::db;
    using testsupport::fieldDef;
    return std::make_unique<RowStore>(QList<FieldDef>{
        fieldDef("T", FieldType::String, 20), fieldDef("C", FieldType::FixedChar, 12), fieldDef("S", FieldType::SmallInt),
        fieldDef("I", FieldType::Integer), fieldDef("L", FieldType::LargeInt), fieldDef("D", FieldType::Decimal, 0, 2),
        fieldDef("E", FieldType::Decimal, 0, 4), fieldDef("F", FieldType::Float), fieldDef("V", FieldType::Decimal, 0, 2)});
}

// One row of resultadoLargo from the pools, by the numbers in `escolha` (NULL where a pool's
// last entry is picked).
void linhaLarga(RowStore &s, const std::vector<int> &escolha)
{
    static const std::vector<QString> textos = {
        u""_s,          u"A"_s,       u"A "_s,       u"A  "_s,         u"A\t"_s,  u"AB"_s,     u"ABCDEFGH1"_s,
        u"ABCDEFGH2"_s, u"ABCDEFG"_s, u"ABCDEFG "_s, u"ABCDEFG\x01"_s, u"ação"_s, u"ação  "_s, u"€uro"_s,
        u"Ωmega"_s,     u"Ωmega "_s,  u"ÿ"_s,        u"\u0081x"_s,     u"z"_s};
    static const std::vector<qint64> inteiros = {0, 1, -1, 7, -32768, 32767, 300};
    static const std::vector<qint64> unidades = {0, 1, -1, 100, -100, 12345, -99999, std::numeric_limits<qint64>::max()};
    static const std::vector<double> reais = {0.0, -0.0, 1.5, -1.5, 1e300, -1e-300, 2.0};
    platform::db::RecordBuilder b(s);
    b.clear();
    const auto pega = [&](std::size_t k, std::size_t tamanho) -> std::optional<std::size_t> {
        const std::size_t i = std::size_t(escolha[k]) % (tamanho + 1);
        return i < tamanho ? std::optional(i) : std::nullopt;
    };
    if (auto i = pega(0, textos.size()))
        b.setText(0, textos[*i]);
    if (auto i = pega(1, textos.size()))
        b.setText(1, textos[*i]);
    if (auto i = pega(2, inteiros.size()))
        b.setInt(2, inteiros[*i]);
    if (auto i = pega(3, inteiros.size()))
        b.setInt(3, inteiros[*i] * 100000);
    if (auto i = pega(4, unidades.size()))
        b.setInt(4, unidades[*i]);
    if (auto i = pega(5, unidades.size()))
        b.setDecimalUnits(5, unidades[*i] % 1000000);
    if (auto i = pega(6, unidades.size()))
        b.setDecimalUnits(6, unidades[*i]);
    if (auto i = pega(7, reais.size()))
        b.setDouble(7, reais[*i]);
    if (auto i = pega(8, 4))
        b.setDecimalUnits(8, std::int64_t(*i) * 125 - 200);
    s.appendRecord(b.finish(s.arena()), platform::db::RowState::Unmodified);
}

// Neighbouring groups in their plain form: a key per live row over every other field, compared
// with the previous row's, and each run's amounts summed as values.
std::vector<RowId> gruposSimples(RowStore &s, const std::vector<int> &soma)
{
    std::vector<RowId> linhas;
    std::vector<std::optional<platform::Decimal>> somas(soma.size());
    const auto fecha = [&] {
        for (std::size_t j = 0; !linhas.empty() && j < soma.size(); ++j)
            if (somas[j])
                s.setDecimalInPlace(linhas.back(), soma[j], *somas[j]);
    };
    std::string anterior;
    for (RowId r = 0; r < s.rowCount(); ++r) {
        if (!s.isLive(r))
            continue;
        // from the values: a NULL apart from '', texts without trailing blanks, a float by its
        // bits (-0 apart from 0, as the stored bytes are)
        std::string k;
        for (int c = 0; c < s.fieldCount(); ++c) {
            const platform::db::Value v = s.value(r, c);
            if (std::find(soma.begin(), soma.end(), c) != soma.end())
                continue;
            std::string x;
            if (const double *d = v.getIf<double>())
                x.assign(reinterpret_cast<const char *>(d), sizeof *d);
            else if (!v.isNull())
                x = platform::db::valueAsString(v).replace(QRegularExpression(u" +$"_s), QString()).toStdString();
            k += (v.isNull() ? "N" : "V") + std::to_string(x.size()) + ':' + x;
        }
        if (linhas.empty() || k != anterior) {
            fecha();
            linhas.push_back(r);
            std::fill(somas.begin(), somas.end(), std::nullopt);
            anterior = k;
        }
        for (std::size_t j = 0; j < soma.size(); ++j)
            if (const platform::db::Value v = s.value(r, soma[j]); !v.isNull())
                somas[j] = somas[j] ? *somas[j] + v.get<platform::Decimal>() : v.get<platform::Decimal>();
    }
    fecha();
    return linhas;
}

std::vector<int> indicesDe(const RowStore &s, const std::vector<const char *> &nomes)
{
    std::vector<int> r;
    for (const char *n : nomes)
        r.push_back(s.fieldIndex(QLatin1String(n)));
    return r;
}

} // namespace

// Runs of alike neighbours, column by column, are the plain keys' runs: texts alike
// without trailing blanks, a NULL alike only to a NULL (not to ''), -0 apart from 0 as the
// stored bytes are, deleted rows skipped inside a run; the run's first row holds its sums (NULLs
// left out, NULL when every one is). A sum past 64 bits raises as the exact sum does.
TEST(GruposVizinhos, SameRunsAndSumsAsThePlainKeys)
{
    std::mt19937 sorte(7);
    for (const std::vector<const char *> &somadas :
         {std::vector<const char *>{"V"}, std::vector<const char *>{"V", "D"}, std::vector<const char *>{}}) {
        SCOPED_TRACE(testing::Message() << somadas.size() << " somadas");
        std::vector<std::vector<int>> escolhas;
        std::vector<int> e(9);
        for (int i = 0; i < 600; ++i) {
            // a neighbour mostly alike the previous row, at times in one field only
            if (sorte() % 3 == 0)
                for (int &x : e)
                    x = int(sorte() % 3);
            else
                e[sorte() % 9] = int(sorte() % 40);
            if (std::find(somadas.begin(), somadas.end(), std::string_view("D")) == somadas.end())
                e[5] = 0;
            escolhas.push_back(e);
        }
        // a UTF-16 text beside itself with a trailing blank, then a Windows-1252 one likewise
        for (const int t : {14, 15, 11, 12}) {
            e[0] = t;
            escolhas.push_back(e);
        }
        std::unique_ptr<RowStore> nossa = resultadoLargo(), simples = resultadoLargo();
        for (RowStore *s : {nossa.get(), simples.get()}) {
            for (const auto &x : escolhas)
                linhaLarga(*s, x);
            for (RowId r = 1; r < s->rowCount(); r += 23)
                s->deleteRow(r);
        }
        QStringList nomes;
        for (const char *n : somadas)
            nomes << QString::fromLatin1(n);
        const std::vector<RowId> linhas = gruposVizinhos(nomes)(*nossa);
        EXPECT_EQ(linhas, gruposSimples(*simples, indicesDe(*simples, somadas)));
        EXPECT_LT(linhas.size(), 500u) << "rows come together in runs";
        for (RowId r = 0; r < nossa->rowCount(); ++r)
            for (int c = 0; c < nossa->fieldCount(); ++c)
                EXPECT_EQ(nossa->value(r, c), simples->value(r, c)) << r << " " << c;
    }

    auto s = resultadoLargo();
    const std::int64_t grande = std::numeric_limits<std::int64_t>::max() / 2 + 1;
    for (int i = 0; i < 2; ++i) {
        platform::db::RecordBuilder b(*s);
        b.clear();
        b.setDecimalUnits(8, grande);
        s->appendRecord(b.finish(s->arena()), platform::db::RowState::Unmodified);
    }
    EXPECT_THROW(gruposVizinhos({u"V"_s})(*s), platform::Exception);
}
