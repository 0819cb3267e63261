// Named parameters are found only outside literals, quoted names and comments.
#include "platform/db/sqlparams.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

using platform::db::parseSqlParams;

// One row: the SQL given, the text expected with each parameter replaced by "?", and the names in
// order of appearance, upper-cased (":b_2" gives "B_2"), with repeats kept.
struct ParamCase {
    const char16_t *sql;
    const char16_t *text;
    QStringList names;
};

TEST(SqlParams, ParametersOutsideLiteralsAndComments)
{
    // The rows cover doubled quotes, quoted names, line and block comments, q-quoted literals, a
    // repeated name, a colon between digits or before a space, and an unterminated literal that
    // hides the rest of the text.
    const ParamCase cases[] = {
        {u"SELECT * FROM T WHERE A = :A AND B = :b_2", u"SELECT * FROM T WHERE A = ? AND B = ?", {"A", "B_2"}},
        {u"SELECT ':X', 'it''s :Y' FROM T WHERE A=:Z", u"SELECT ':X', 'it''s :Y' FROM T WHERE A=?", {"Z"}},
        {u"SELECT \"a:b\" FROM T -- :C\nWHERE X = :D", u"SELECT \"a:b\" FROM T -- :C\nWHERE X = ?", {"D"}},
        {u"SELECT /* :E */ 1 FROM T WHERE Y = :F", u"SELECT /* :E */ 1 FROM T WHERE Y = ?", {"F"}},
        {u"SELECT q'{it's :G}' FROM T WHERE K = :H", u"SELECT q'{it's :G}' FROM T WHERE K = ?", {"H"}},
        {u"UPDATE T SET A = :V WHERE B = :V", u"UPDATE T SET A = ? WHERE B = ?", {"V", "V"}},
        {u"SELECT 10:30, ': ' FROM T", u"SELECT 10:30, ': ' FROM T", {}},
        {u"SELECT 'unterminated :X", u"SELECT 'unterminated :X", {}},
    };
    for (const ParamCase &c : cases) {
        const auto parsed = parseSqlParams(QString::fromUtf16(c.sql));
        // The source SQL is printed on failure to name the failing row.
        EXPECT_EQ(parsed.text, QString::fromUtf16(c.text)) << QString::fromUtf16(c.sql).toStdString();
        EXPECT_EQ(parsed.names, c.names) << QString::fromUtf16(c.sql).toStdString();
    }
}

TEST(SqlParams, ParamsAreFoundWithoutRegardToCase)
{
    platform::db::Params p{{QStringLiteral("Nome"), platform::db::Value(u"x")}};
    // A name differing only in case replaces the value: the count stays 1 and the value becomes
    // "y".
    p.set(QStringLiteral("NOME"), platform::db::Value(u"y"));
    EXPECT_EQ(p.count(), 1);
    ASSERT_NE(p.find(QStringLiteral("nome")), nullptr);
    EXPECT_EQ(p.value(QStringLiteral("nome")).get<QString>(), QStringLiteral("y"));
    // An absent name gives a null value.
    EXPECT_TRUE(p.value(QStringLiteral("outro")).isNull());
}
