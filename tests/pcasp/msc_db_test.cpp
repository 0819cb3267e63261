// The MSC matrix fragments in a real balance query on the embedded accounting database
// (rows of pcasp_msc.sql), for every information type, the year groups and the revenue
// levels and key variants that states and years give.
#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASPDataVoverer.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/fieldconv.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace pcasp;
using namespace Qt::StringLiterals;
using platform::db::Connection;
using platform::db::DataPacket;

namespace {

// Only fills in the parameters: the database path, the fixture credentials and the trimChar flag.
// The tests pass true for the accounting file and false for the reference file, each to its own
// Connection.
void connectTo(Connection &c, const QString &path, bool trimChar)
{
    c.params().database = path;
    c.params().user = QString::fromLatin1(testsupport::kDbUser);
    c.params().password = QString::fromLatin1(testsupport::kDbPassword);
    c.params().trimChar = trimChar;
}

// The caller's query: its rows A, the account plan X and the matrix accounts B.
QString balanceQuery(const QString &s, const QString &l, const QString &g)
{
    // The S text is pasted straight after "A.BALCO," and the G text after the GROUP BY list, so S
    // must end in ", " and G must start with a comma. Type 0 gives three empty texts and so the
    // bare query.
    return u"SELECT A.UG, A.BALCO,"_s + s
           + u" SUM(A.DEBIT) AS DEBITO FROM MSC_SALDO A LEFT JOIN CONPLA_TCE X ON X.BALCO = A.BALCO "
             u"LEFT JOIN MSC_CONTA B ON B.BALCO = A.BALCO"_s
           + l + u" GROUP BY A.UG, A.BALCO"_s + g;
}

QString at(const DataPacket &p, const QString &balco, const QString &column)
{
    // Looks up the first row whose BALCO reads as balco. The three marker strings keep a missing
    // column, a missing row and a SQL null apart in the failure output.
    const int ib = p.fieldIndex(u"BALCO"_s), ic = p.fieldIndex(column);
    if (ib < 0 || ic < 0)
        return u"<no column>"_s;
    for (const auto &row : p.rows)
        if (platform::db::valueAsString(row.values[ib]) == balco)
            return row.values[ic].isNull() ? u"<null>"_s : platform::db::valueAsString(row.values[ic]);
    return u"<no row>"_s;
}

} // namespace

TEST(MatrizOnTheDatabase, EveryTypeRunsForEveryYearGroupLevelAndKey)
{
    // The accounting fixture is the base accounting script plus the rows of pcasp_msc.sql, while
    // the reference fixture holds the reference script only.
    testsupport::FixtureDb accounting(testsupport::accountingSql() << testsupport::fixture(u"accounting/pcasp_msc.sql"_s),
                                      u"VOVERER2025.FDB"_s);
    testsupport::FixtureDb reference(testsupport::referenceSql(), u"TCE_PCASP.FDB"_s);
    Connection conexao, conexaoPCASP;
    connectTo(conexao, accounting.path(), true);
    connectTo(conexaoPCASP, reference.path(), false);
    // Both connections go to one access object, and every query of this test runs through its
    // getDataVoverer.
    auto access = std::make_shared<TPCASPDataVoverer>(&conexao, &conexaoPCASP);

    // Expected values of the ordinary-code row, by column alias (ND: in 2018 the first 8
    // digits of the nature's matrix account, later the row's own national nature).
    const std::map<QString, QString> linha1 = {
        {u"PO"_s, u"10131"_s},    {u"FP"_s, u"1"_s},         {u"FR"_s, u"1500000"_s},
        {u"CF"_s, u"1001"_s},     {u"NR"_s, u"111250010"_s}, {u"FS"_s, u"12361"_s},
        {u"ND"_s, u"33903001"_s}, {u"ES"_s, u"1"_s},         {u"AI"_s, u"2024"_s},
    };

    // Twelve states times five years must between them reach exactly the revenue levels 7 to 11,
    // as checked after the loops.
    const char16_t *ufs[] = {u"AM", u"PB", u"PA", u"MS", u"SP", u"BA", u"RS", u"AL", u"RO", u"PR", u"MT", u"TO"};
    const char16_t *years[] = {u"2017", u"2018", u"2019", u"2021", u"2023"};
    std::set<int> niveis;
    // Counts the level-7 type-6 queries. The check after the loops needs at least one, so the grid
    // cannot lose that case unnoticed.
    int falhasEsperadas = 0;
    for (const char16_t *uf : ufs)
        for (const char16_t *year : years) {
            TPCASP obj(QString::fromUtf16(uf), QString::fromUtf16(year), access);
            // The level depends on state and year together, and it selects both the expected
            // failure and the deduction check below.
            const int nivel = obj.GetNivelReceita();
            niveis.insert(nivel);
            for (int tipo = 0; tipo <= 9; ++tipo) {
                SCOPED_TRACE(QString::fromUtf16(uf).toStdString() + " " + QString::fromUtf16(year).toStdString() + " level "
                             + std::to_string(nivel) + " type " + std::to_string(tipo));
                const CamposValue s = obj.GetCampos_Matriz(tipo, u"S"_s);
                const CamposValue l = obj.GetCampos_Matriz(tipo, u"L"_s);
                const CamposValue g = obj.GetCampos_Matriz(tipo, u"G"_s);
                // Type 9 has no fragments in 2018, so there is no query to run for it.
                if (tipo == 9 && QStringView(year) == u"2018") {
                    EXPECT_TRUE(s.isEmpty() && l.isEmpty() && g.isEmpty());
                    continue;
                }
                // ASSERT ends the whole test at the first combination whose fragments are not
                // text, since no query could be built from it.
                ASSERT_TRUE(s.isText() && l.isText() && g.isText());
                const QString sql = balanceQuery(s.text(), l.text(), g.text());
                // The level-7 join refers to D, which nothing joins: the one query that cannot run.
                if (nivel == 7 && tipo == 6) {
                    EXPECT_THROW(access->getDataVoverer(sql), platform::db::EDatabaseError) << sql.toStdString();
                    ++falhasEsperadas;
                    continue;
                }
                DataPacket p;
                // Any platform exception is recorded together with its SQL, and the loop moves on,
                // so one broken combination does not hide the others.
                try {
                    p = access->getDataVoverer(sql);
                } catch (const platform::Exception &e) {
                    ADD_FAILURE() << e.message().toStdString() << "\n" << sql.toStdString();
                    continue;
                }
                // Each seeded row is its own group.
                ASSERT_EQ(p.rows.size(), 4) << sql.toStdString();
                // If a left join matched two rows for this row, the sum would double to 21, so
                // this checks that the joins stay one-to-one for it.
                EXPECT_EQ(at(p, u"111110100"_s, u"DEBITO"_s), u"10,5"_s);
                // Only the aliases that this type's S fragment produced are compared; the others
                // are skipped because their column is missing.
                for (const auto &[alias, value] : linha1) {
                    if (p.fieldIndex(alias) < 0)
                        continue;
                    EXPECT_EQ(at(p, u"111110100"_s, alias), value) << alias.toStdString() << "\n" << sql.toStdString();
                }
                // The deduction reaches its revenue by the key (PB through its deduction table).
                if (p.fieldIndex(u"NR"_s) >= 0 && nivel == 8 && QStringView(year) != u"2018") {
                    EXPECT_EQ(at(p, u"211110100"_s, u"NR"_s), u"111250010"_s) << sql.toStdString();
                }
                if (p.fieldIndex(u"DC"_s) >= 0) {
                    // Traced cases: 2018 with any type, and 2019 or 2021 with type 3, give '0' on
                    // both rows. 2017 and 2023 give 1 on the ordinary row and null on the payable.
                    // 2019 or 2021 with type 8 give the reverse.
                    const QString dc1 = at(p, u"111110100"_s, u"DC"_s), dc2 = at(p, u"211110100"_s, u"DC"_s);
                    const bool outros = QStringView(year) == u"2017" || QStringView(year) == u"2023";
                    if (!outros && (tipo == 3 || QStringView(year) == u"2018"))
                        EXPECT_TRUE(dc1 == u"0"_s && dc2 == u"0"_s);
                    else if (outros)
                        EXPECT_TRUE(dc1 == u"1"_s && dc2 == u"<null>"_s); // the payable is a listed debt
                    else
                        EXPECT_TRUE(dc1 == u"<null>"_s && dc2 == u"1"_s); // by the matrix account 21...
                }
            }
        }
    // Every level from 7 to 11, and no other, must have been reached by the grid.
    EXPECT_EQ(niveis, (std::set<int>{7, 8, 9, 10, 11}));
    EXPECT_GT(falhasEsperadas, 0);

    // The '999' code reaches its origin through PEGA_NUMERO (level 8, other years).
    TPCASP am(u"AM"_s, u"2023"_s, access);
    // Type 6 for AM in 2023 runs again outside the grid to check rows other than the ordinary one.
    const DataPacket p =
        access->getDataVoverer(balanceQuery(am.GetCampos_Matriz(6, u"S"_s).text(), am.GetCampos_Matriz(6, u"L"_s).text(),
                                            am.GetCampos_Matriz(6, u"G"_s).text()));
    EXPECT_EQ(at(p, u"621300000"_s, u"NR"_s), u"111250010"_s);
    EXPECT_EQ(at(p, u"621300000"_s, u"CF"_s), u"1002"_s);
    EXPECT_EQ(at(p, u"211110100"_s, u"CF"_s), u"<null>"_s); // complement 0
}

TEST(MatrizOnTheDatabase, NatureChecksOnTheReferenceList)
{
    testsupport::FixtureDb accounting(testsupport::accountingSql(), u"VOVERER2025.FDB"_s);
    testsupport::FixtureDb reference(testsupport::referenceSql(), u"TCE_PCASP.FDB"_s);
    Connection conexao, conexaoPCASP;
    connectTo(conexao, accounting.path(), true);
    connectTo(conexaoPCASP, reference.path(), false);
    auto access = std::make_shared<TPCASPDataVoverer>(&conexao, &conexaoPCASP);
    TPCASP am(u"AM"_s, u"2025"_s, access);
    // The second argument asks for an analytic nature: 3.3.90.30.00 is accepted without it and
    // refused with it, while 3.3.90.30.01 passes with it.
    EXPECT_TRUE(am.ValidaNaturezaMSC(u"3.3.90.30.00"_s, false));
    EXPECT_FALSE(am.ValidaNaturezaMSC(u"3.3.90.30.00"_s, true));
    EXPECT_TRUE(am.ValidaNaturezaMSC(u"3.3.90.30.01"_s, true));
    EXPECT_FALSE(am.ValidaNaturezaMSC(u"4.4.90.52.00"_s, false)); // listed for 2024 only
    EXPECT_EQ(am.FiltroNaturezaMSC(u"3.3.90.39.05"_s, QString()), u" TABCATEC.CATEC LIKE '339039%' "_s);
    EXPECT_EQ(am.FiltroNaturezaMSC(u"3.1.90.13.00"_s, QString()), u" TABCATEC.CATEC LIKE '3190%' "_s);
}
