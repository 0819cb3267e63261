// The shared fixture routine builds a WIN1252 database owned by the program's login.
#include "support/fixture_db.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QFile>

TEST(FixtureDb, AccountingDatabaseReadsBackAccentedTextAsProgramLogin)
{
    testsupport::FixtureDb db(testsupport::accountingSql());
    const QString out =
        testsupport::isql(db.path(), QStringLiteral("SELECT CID, MEXER, RDB$GET_CONTEXT('SYSTEM','CURRENT_USER') AS U,"
                                                    " (SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE) AS CS FROM CADCLI;"
                                                    " INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('9.9', 'Ação “teste”');"
                                                    " SELECT NOMRE FROM RECTAB WHERE CODRE = '9.9';"));
    EXPECT_TRUE(out.contains(QStringLiteral("São João do Igarapé"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("2025")));
    EXPECT_TRUE(out.contains(QStringLiteral("REVIZEDIVU8")));
    EXPECT_TRUE(out.contains(QStringLiteral("WIN1252")));
    EXPECT_TRUE(out.contains(QStringLiteral("Ação “teste”"))) << out.toStdString();
}

TEST(FixtureDb, BrokenSqlFailsLoudly)
{
    testsupport::TempDir dir;
    const QString sql = dir.file(QStringLiteral("bad.sql"));
    QFile f(sql);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CREATE TABLE X (A INTEGER);\nCREATE TABLE X (A INTEGER);\n");
    f.close();
    EXPECT_THROW(testsupport::createDatabase(dir.file(QStringLiteral("B.FDB")), {sql}), std::runtime_error);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("B.FDB"))));
}
