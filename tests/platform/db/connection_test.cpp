// The Firebird connection: WIN1252 text both ways, exact decimals, NULLs, parameters,
// transactions and the database's own errors.
#include "platform/db/connection.h"

#include "db_test_support.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <clocale>
#include <string>

using namespace platform::db;

class ConnectionTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so every test shares one database built from
    // dbtest::typesSql(). Tests that add rows remove them again so the seeded rows stay as the
    // other tests expect, whatever order the tests run in.
    static void SetUpTestSuite() { s_db = new testsupport::FixtureDb(dbtest::typesSql()); }
    static void TearDownTestSuite()
    {
        // Setting the pointer back to null after deleting it keeps it from dangling if the suite
        // is set up again in the same process.
        delete s_db;
        s_db = nullptr;
    }
    // Each test gets a fresh conn on the shared file using connectTo's default options. Those
    // defaults trim CHAR padding, as TrimCharIsAConnectionOption shows, and later checks such as
    // "AB" rely on that.
    void SetUp() override { dbtest::connectTo(conn, s_db->path()); }

    static testsupport::FixtureDb *s_db;
    Connection conn;
};

// A static data member needs this definition outside the class; it stays null until SetUpTestSuite
// runs.
testsupport::FixtureDb *ConnectionTest::s_db = nullptr;

TEST_F(ConnectionTest, AccentedTextGoesBothWaysAsWin1252)
{
    // CADCLI is seeded with exactly one row, and its CID holds accented text, so this checks that
    // stored text is decoded into QString.
    auto rows = conn.select(QStringLiteral("SELECT CID FROM CADCLI"));
    ASSERT_EQ(rows->liveRowCount(), 1);
    EXPECT_EQ(rows->value(0, 0).get<QString>(), QStringLiteral("São João do Igarapé"));

    // Each of these characters has a one-byte Windows-1252 code but takes two or three bytes in
    // UTF-8 (ç two, “ and € three). A UTF-8 round trip would therefore make OCTET_LENGTH larger
    // than the character count.
    const QString text = QStringLiteral("Çedilha “aspas” ç € Œ");
    // execute returns the number of affected rows, so 1 shows that row 2 exists. T is bound as a
    // value and never spliced into the SQL text.
    EXPECT_EQ(conn.execute(QStringLiteral("UPDATE TIPOS SET TXT = :T WHERE ID = 2"), {{QStringLiteral("T"), text}}), 1);
    rows = conn.select(QStringLiteral("SELECT TXT, OCTET_LENGTH(TXT) AS BYTES, CHAR_LENGTH(TXT) AS CHARS "
                                      "FROM TIPOS WHERE ID = 2"));
    EXPECT_EQ(rows->value(0, 0).get<QString>(), text);
    // stored as one byte per character: Windows-1252, not UTF-8 bytes taken for characters
    EXPECT_EQ(rows->value(0, 1).get<qint64>(), text.size());
    // text.size() counts UTF-16 units, and every character here fits in one unit, so it equals the
    // number of characters.
    EXPECT_EQ(rows->value(0, 2).get<qint64>(), text.size());
    // and the database itself sees the characters (a search with a literal finds the row)
    rows = conn.select(QStringLiteral("SELECT ID FROM TIPOS WHERE TXT STARTING WITH 'Çedilha “'"));
    ASSERT_EQ(rows->liveRowCount(), 1);
    EXPECT_EQ(rows->value(0, 0).get<qint64>(), 2);
    // Row 2 must have NULL in every column except ID for EveryTypeReadsBackAndNullsStayNull, so
    // TXT is put back to NULL.
    conn.execute(QStringLiteral("UPDATE TIPOS SET TXT = NULL WHERE ID = 2"));
}

TEST_F(ConnectionTest, DecimalsStayExact)
{
    // Rows 1 and 3 hold the same magnitudes with opposite signs, so negative decimals are read as
    // well.
    auto rows = conn.select(QStringLiteral("SELECT VALOR, MILESIMO FROM TIPOS WHERE ID IN (1, 3) ORDER BY ID"));
    ASSERT_EQ(rows->liveRowCount(), 2);
    // The values are compared as text, so every digit and the scale itself are checked, not just a
    // numeric closeness.
    EXPECT_EQ(rows->value(0, 0).get<platform::Decimal>().toString(), QStringLiteral("12345678901.23"));
    EXPECT_EQ(rows->value(0, 1).get<platform::Decimal>().toString(), QStringLiteral("0.005"));
    EXPECT_EQ(rows->value(1, 0).get<platform::Decimal>().toString(), QStringLiteral("-12345678901.23"));
    EXPECT_EQ(rows->value(1, 1).get<platform::Decimal>().toString(), QStringLiteral("-0.005"));
    // fieldDef carries each column's scale: VALOR has 2 and MILESIMO has 3.
    EXPECT_EQ(rows->fieldDef(0).type, FieldType::Decimal);
    EXPECT_EQ(rows->fieldDef(0).scale, 2);
    EXPECT_EQ(rows->fieldDef(1).scale, 3);

    // exact values as parameters, at another scale than the column's
    conn.execute(QStringLiteral("INSERT INTO TIPOS (ID, VALOR, MILESIMO) VALUES (40, :V, :M)"),
                 {{QStringLiteral("V"), *platform::Decimal::parse(u"9999999999999999.99")},
                  {QStringLiteral("M"), *platform::Decimal::parse(u"0.0050")}});
    // The database computes SOMA. 9999999999999999.99 + 0.01 carries through every digit to
    // 10000000000000000.00, which has 19 significant digits, more than a double can hold exactly.
    // So the expected text only appears if the decimal is read without passing through floating
    // point.
    rows = conn.select(QStringLiteral("SELECT VALOR, MILESIMO, VALOR + 0.01 AS SOMA FROM TIPOS WHERE ID = 40"));
    EXPECT_EQ(rows->value(0, 0).get<platform::Decimal>().toString(), QStringLiteral("9999999999999999.99"));
    // The parameter 0.0050 was sent at scale 4 and comes back as 0.005 at the column's scale 3.
    EXPECT_EQ(rows->value(0, 1).get<platform::Decimal>().toString(), QStringLiteral("0.005"));
    EXPECT_EQ(rows->value(0, 2).get<platform::Decimal>().toString(), QStringLiteral("10000000000000000.00"));
    conn.execute(QStringLiteral("DELETE FROM TIPOS WHERE ID = 40"));
}

TEST_F(ConnectionTest, EveryTypeReadsBackAndNullsStayNull)
{
    // Row 1 has a value in every column, and row 2 has NULL everywhere except ID, as the loop
    // below checks.
    auto rows = conn.select(QStringLiteral("SELECT * FROM TIPOS WHERE ID IN (1, 2) ORDER BY ID"));
    ASSERT_EQ(rows->liveRowCount(), 2);
    // There are 15 columns: ID plus the 14 listed in names below, in table order. The positional
    // INSERT VALUES statements later depend on that order.
    ASSERT_EQ(rows->fieldCount(), 15);
    const FieldType expected[] = {FieldType::Integer, FieldType::String,   FieldType::FixedChar, FieldType::SmallInt,
                                  FieldType::Integer, FieldType::LargeInt, FieldType::Float,     FieldType::Decimal,
                                  FieldType::Decimal, FieldType::Date,     FieldType::Time,      FieldType::DateTime,
                                  FieldType::Boolean, FieldType::Memo,     FieldType::Blob};
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(rows->fieldDef(i).type, expected[i]) << rows->fieldDef(i).name.toStdString();
        // Column 0 is ID, which is set on both rows, so it is skipped.
        if (i > 0) {
            EXPECT_TRUE(rows->isNull(1, i)) << rows->fieldDef(i).name.toStdString();
        }
    }
    EXPECT_EQ(rows->value(0, 2).get<QString>(), QStringLiteral("AB")); // CHAR(10) trimmed on this connection
    EXPECT_EQ(rows->value(0, 3).get<qint64>(), -7);
    // 9007199254740993 is 2^53+1, the first integer a double cannot represent. The check fails if
    // a BIGINT passes through double.
    EXPECT_EQ(rows->value(0, 5).get<qint64>(), 9007199254740993LL);
    EXPECT_EQ(rows->value(0, 6).get<double>(), 1234.5);
    EXPECT_EQ(rows->value(0, 9).get<QDate>(), QDate(2025, 3, 5));
    EXPECT_EQ(rows->value(0, 10).get<QTime>(), QTime(14, 7, 9));
    // The expected timestamp includes 123 ms, so fractional seconds must survive the read.
    EXPECT_EQ(rows->value(0, 11).get<QDateTime>(), QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9, 123)));
    EXPECT_EQ(rows->value(0, 12).get<bool>(), true);
    EXPECT_EQ(rows->value(0, 13).get<QString>(), QStringLiteral("Memo com acentuação"));
    // The explicit length 3 keeps the embedded zero byte, and the 0xFF byte checks that binary
    // data is not treated as text.
    EXPECT_EQ(rows->value(0, 14).get<QByteArray>(), QByteArray("\x00\xFF\x10", 3));

    // NULL of every type as a parameter
    Params p;
    // Every name except ID gets a default-constructed Value, and the read-back below shows each is
    // stored as NULL whatever the column type.
    const char *names[] = {"TXT",      "FIX", "PEQ", "INTE", "GRANDE", "FLT",  "VALOR",
                           "MILESIMO", "DT",  "HR",  "TS",   "FLAG",   "MEMO", "BIN"};
    for (const char *n : names)
        p.set(QString::fromLatin1(n), Value());
    conn.execute(QStringLiteral("INSERT INTO TIPOS VALUES (41, :TXT, :FIX, :PEQ, :INTE, :GRANDE, :FLT, :VALOR, "
                                ":MILESIMO, :DT, :HR, :TS, :FLAG, :MEMO, :BIN)"),
                 p);
    rows = conn.select(QStringLiteral("SELECT * FROM TIPOS WHERE ID = 41"));
    // The loop starts at 1 because ID is 41, not NULL.
    for (int i = 1; i < 15; ++i)
        EXPECT_TRUE(rows->isNull(0, i)) << rows->fieldDef(i).name.toStdString();
    conn.execute(QStringLiteral("DELETE FROM TIPOS WHERE ID = 41"));
}

TEST_F(ConnectionTest, ValuesOfEveryKindBindAsParameters)
{
    // The leading zero byte would reduce the blob to nothing if its data were handled as a
    // NUL-terminated string. The 200000-byte size exercises a large binary value.
    QByteArray big(200000, 'x');
    big[0] = '\0';
    // 70000 characters is more than 65535, so a 16-bit length anywhere on the memo's path would
    // show up as a mismatch at the read-back.
    const QString longMemo = QString(70000, u'é');
    conn.execute(QStringLiteral("INSERT INTO TIPOS VALUES (42, :TXT, :FIX, :PEQ, :INTE, :GRANDE, :FLT, :VALOR, "
                                ":MILESIMO, :DT, :HR, :TS, :FLAG, :MEMO, :BIN)"),
                 {{QStringLiteral("TXT"), QStringLiteral("x")},
                  {QStringLiteral("FIX"), QStringLiteral("ab")},
                  {QStringLiteral("PEQ"), 12},
                  {QStringLiteral("INTE"), QStringLiteral("77")}, // text into an integer column
                  {QStringLiteral("GRANDE"), qint64(1) << 60},
                  {QStringLiteral("FLT"), 0.25},
                  {QStringLiteral("VALOR"), platform::Decimal::fromUnits(-1, 2)},
                  {QStringLiteral("MILESIMO"), platform::Decimal::fromInt(3)},
                  {QStringLiteral("DT"), QDate(1899, 12, 30)},
                  {QStringLiteral("HR"), QTime(23, 59, 59, 999)},
                  {QStringLiteral("TS"), QDateTime(QDate(2000, 2, 29), QTime(0, 0, 1))},
                  {QStringLiteral("FLAG"), false},
                  {QStringLiteral("MEMO"), longMemo},
                  {QStringLiteral("BIN"), big}});
    auto rows = conn.select(QStringLiteral("SELECT * FROM TIPOS WHERE ID = 42"));
    ASSERT_EQ(rows->liveRowCount(), 1);
    // FIX was bound as "ab" and returns without CHAR padding because conn trims.
    EXPECT_EQ(rows->value(0, 2).get<QString>(), QStringLiteral("ab"));
    EXPECT_EQ(rows->value(0, 4).get<qint64>(), 77);
    EXPECT_EQ(rows->value(0, 5).get<qint64>(), qint64(1) << 60);
    EXPECT_EQ(rows->value(0, 7).get<platform::Decimal>().toString(), QStringLiteral("-0.01"));
    EXPECT_EQ(rows->value(0, 8).get<platform::Decimal>().toString(), QStringLiteral("3.000"));
    EXPECT_EQ(rows->value(0, 9).get<QDate>(), QDate(1899, 12, 30));
    EXPECT_EQ(rows->value(0, 10).get<QTime>(), QTime(23, 59, 59, 999));
    EXPECT_EQ(rows->value(0, 11).get<QDateTime>(), QDateTime(QDate(2000, 2, 29), QTime(0, 0, 1)));
    EXPECT_EQ(rows->value(0, 12).get<bool>(), false);
    EXPECT_EQ(rows->value(0, 13).get<QString>(), longMemo);
    EXPECT_EQ(rows->value(0, 14).get<QByteArray>(), big);
    conn.execute(QStringLiteral("DELETE FROM TIPOS WHERE ID = 42"));
}

TEST_F(ConnectionTest, ParametersHoldApostrophesQuotesAndColons)
{
    // The value mixes an apostrophe, double quotes, a :NOME look-alike, comment markers and an
    // always-true condition. It round-trips unchanged only if it is bound as data rather than read
    // as SQL.
    const QString nasty = QStringLiteral("O'Brien \"x\" :NOME -- /* ' OR '1'='1");
    // The value is supplied as "nome" while the SQL says :NOME. The insert only succeeds if names
    // are matched without regard to case; otherwise the not-found error below would be raised.
    conn.execute(QStringLiteral("INSERT INTO TIPOS (ID, TXT) VALUES (43, :NOME)"), {{QStringLiteral("nome"), nasty}});
    // The colon inside the quoted 'a:b' is not a placeholder. If it were, the statement would need
    // a parameter b that is never supplied.
    auto rows = conn.select(QStringLiteral("SELECT TXT, 'a:b' AS LIT FROM TIPOS WHERE TXT = :NOME AND ID = :ID"),
                            {{QStringLiteral("NOME"), nasty}, {QStringLiteral("ID"), 43}});
    ASSERT_EQ(rows->liveRowCount(), 1);
    EXPECT_EQ(rows->value(0, 0).get<QString>(), nasty);
    EXPECT_EQ(rows->value(0, 1).get<QString>(), QStringLiteral("a:b"));
    conn.execute(QStringLiteral("DELETE FROM TIPOS WHERE ID = 43"));

    try {
        // No value is given for :FALTA, so select throws EDatabaseError naming it instead of
        // running the statement.
        conn.select(QStringLiteral("SELECT * FROM TIPOS WHERE ID = :FALTA"));
        FAIL() << "a parameter without value must not run";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Parameter 'FALTA' not found"));
    }
}

TEST_F(ConnectionTest, ColumnMetadataNamesOriginsAndFlags)
{
    auto rows = conn.select(QStringLiteral("SELECT C.CGC AS DOC, C.CLNT1, C.EMPRESA, 1 + 1 AS CONTA, C.SEMXML "
                                           "FROM CADCLI C"));
    // name is the alias DOC, while originTable and originColumn report the base column CGC of
    // CADCLI. size and required report 18 and NOT NULL for CGC; CLNT1 is 80 long and nullable.
    const FieldDef &doc = rows->fieldDef(0);
    EXPECT_EQ(doc.name, QStringLiteral("DOC"));
    EXPECT_EQ(doc.originTable, QStringLiteral("CADCLI"));
    EXPECT_EQ(doc.originColumn, QStringLiteral("CGC"));
    EXPECT_EQ(doc.type, FieldType::String);
    EXPECT_EQ(doc.size, 18);
    EXPECT_TRUE(doc.required);
    EXPECT_EQ(rows->fieldDef(1).size, 80);
    EXPECT_FALSE(rows->fieldDef(1).required);
    EXPECT_EQ(rows->fieldDef(2).type, FieldType::Integer);
    // The computed 1 + 1 column has no origin table and is not marked required.
    EXPECT_TRUE(rows->fieldDef(3).originTable.isEmpty());
    EXPECT_FALSE(rows->fieldDef(3).required);
    EXPECT_EQ(rows->fieldDef(4).type, FieldType::FixedChar);
    EXPECT_EQ(rows->fieldDef(4).size, 1);
}

TEST_F(ConnectionTest, TrimCharIsAConnectionOption)
{
    Connection untrimmed;
    // Passing false as the third argument turns off trimming for this connection only. The same
    // CHAR(10) value comes back with eight trailing spaces here, while conn still trims it.
    dbtest::connectTo(untrimmed, s_db->path(), false);
    auto rows = untrimmed.select(QStringLiteral("SELECT FIX FROM TIPOS WHERE ID = 1"));
    EXPECT_EQ(rows->value(0, 0).get<QString>(), QStringLiteral("AB        "));
    rows = conn.select(QStringLiteral("SELECT FIX FROM TIPOS WHERE ID = 1"));
    EXPECT_EQ(rows->value(0, 0).get<QString>(), QStringLiteral("AB"));
}

TEST_F(ConnectionTest, RollbackLeavesNothingAndAutoCommitPersists)
{
    // A second connection sees only committed rows, so it tells apart what conn committed from
    // what conn merely holds in its open transaction.
    Connection other;
    dbtest::connectTo(other, s_db->path());
    // The count is limited to IDs 50-59 so rows owned by other tests do not affect it.
    auto count = [&](Connection &c) {
        return c.select(QStringLiteral("SELECT COUNT(*) FROM TIPOS WHERE ID BETWEEN 50 AND 59"))->value(0, 0).get<qint64>();
    };

    conn.startTransaction();
    EXPECT_TRUE(conn.inTransaction());
    conn.execute(QStringLiteral("INSERT INTO TIPOS (ID) VALUES (50)"));
    conn.execute(QStringLiteral("INSERT INTO TIPOS (ID) VALUES (51)"));
    // conn sees its own uncommitted inserts inside the transaction.
    EXPECT_EQ(count(conn), 2);
    conn.rollback();
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(count(conn), 0);
    EXPECT_EQ(count(other), 0);

    // outside a transaction each statement commits by itself
    conn.execute(QStringLiteral("INSERT INTO TIPOS (ID) VALUES (52)"));
    // The INSERT of 52 ran outside a transaction, and the other connection sees it at once.
    EXPECT_EQ(count(other), 1);

    // a failing statement inside a transaction leaves it open and undoable
    conn.startTransaction();
    conn.execute(QStringLiteral("INSERT INTO TIPOS (ID) VALUES (53)"));
    // 52 is already committed, so inserting it again fails with an engine error. Row 53 stays
    // pending in the still-open transaction until the rollback.
    EXPECT_THROW(conn.execute(QStringLiteral("INSERT INTO TIPOS (ID) VALUES (52)")), EDBEngineError);
    EXPECT_TRUE(conn.inTransaction());
    conn.rollback();
    // The count is still 1 (only 52), so the rollback undid 53.
    EXPECT_EQ(count(other), 1);

    // disconnecting commits
    conn.startTransaction();
    conn.execute(QStringLiteral("DELETE FROM TIPOS WHERE ID = 52"));
    // close commits the pending delete, so the other connection then sees no rows. This also
    // leaves IDs 50-59 empty for later runs.
    conn.close();
    EXPECT_EQ(count(other), 0);
}

TEST_F(ConnectionTest, LockTimeoutAndNoWaitFailOnAHeldRowAndSnapshotsDoNotMove)
{
    // conn is not in a transaction, so row 60 is committed immediately and visible to other.
    conn.execute(QStringLiteral("INSERT INTO TIPOS (ID) VALUES (60)"));
    Connection other;
    dbtest::connectTo(other, s_db->path());

    conn.startTransaction();
    // conn now holds an uncommitted change to row 60, so any other writer to that row conflicts
    // with it.
    conn.execute(QStringLiteral("UPDATE TIPOS SET ID = 61 WHERE ID = 60"));

    // This starts a transaction on other with the given lockTimeout and tries to change the held
    // row. It returns true only when the failure is a lock conflict; a success commits and returns
    // false. The rollback ends the failed transaction so the next call can start a new one.
    auto tryUpdate = [&](int timeout) -> bool {
        TransactionOptions o;
        o.lockTimeout = timeout;
        other.startTransaction(o);
        try {
            other.execute(QStringLiteral("UPDATE TIPOS SET ID = 62 WHERE ID = 60"));
            other.commit();
            return false;
        } catch (const EDBEngineError &e) {
            other.rollback();
            return isLockConflict(e);
        }
    };
    // Both a zero and a nonzero timeout must end in a lock conflict, because conn holds the row
    // for the whole time.
    EXPECT_TRUE(tryUpdate(0));
    EXPECT_TRUE(tryUpdate(1));
    // The rollback undoes the change to 61, so ID 60 exists again and the snapshot below starts
    // with a count of 1.
    conn.rollback();

    // a snapshot keeps what it saw at its start, whatever others commit meanwhile
    TransactionOptions snap;
    snap.readOnly = true;
    snap.snapshot = true;
    other.startTransaction(snap);
    auto count = [&](Connection &c) {
        return c.select(QStringLiteral("SELECT COUNT(*) FROM TIPOS WHERE ID BETWEEN 60 AND 69"))->value(0, 0).get<qint64>();
    };
    EXPECT_EQ(count(other), 1);
    // conn has no open transaction here, so 63 commits immediately, yet the snapshot still counts
    // 1.
    conn.execute(QStringLiteral("INSERT INTO TIPOS (ID) VALUES (63)"));
    EXPECT_EQ(count(other), 1);
    // A read-only transaction rejects the DELETE. The error leaves the snapshot open, so it can
    // still be committed next.
    EXPECT_THROW(other.execute(QStringLiteral("DELETE FROM TIPOS WHERE ID = 60")), EDBEngineError);
    other.commit();
    // After the commit, other no longer reads from the old snapshot and sees both 60 and 63.
    EXPECT_EQ(count(other), 2);
    conn.execute(QStringLiteral("DELETE FROM TIPOS WHERE ID BETWEEN 60 AND 69"));
}

TEST_F(ConnectionTest, PreparedStatementRunsAgainWithNewValues)
{
    // The statement is prepared once; paramNames lists its placeholders and isSelect says whether
    // it returns rows.
    auto st = conn.prepare(QStringLiteral("SELECT NOMRE FROM RECTAB WHERE CODRE = :COD"));
    EXPECT_EQ(st->paramNames(), QStringList{QStringLiteral("COD")});
    EXPECT_TRUE(st->isSelect());
    // Each run of the same statement returns its own result set, so a still holds its row after b
    // has been fetched.
    auto a = st->select({{QStringLiteral("COD"), QStringLiteral("1.1.1.2.50.01")}});
    auto b = st->select({{QStringLiteral("COD"), QStringLiteral("1.1.1.4.51.11")}});
    EXPECT_EQ(a->value(0, 0).get<QString>(), QStringLiteral("IPTU - Principal"));
    EXPECT_EQ(b->value(0, 0).get<QString>(), QStringLiteral("ISS - Principal"));
    // still usable after a reconnect
    conn.close();
    // conn is never reopened explicitly, so this select succeeding shows the prepared statement
    // brings the connection back up by itself.
    auto c = st->select({{QStringLiteral("COD"), QStringLiteral("1.7.1.1.51.11")}});
    EXPECT_EQ(c->value(0, 0).get<QString>(), QStringLiteral("Cota-Parte do FPM"));
}

TEST_F(ConnectionTest, DatabaseErrorsCarryCodeStateAndMessage)
{
    try {
        // The misspelt keyword makes the engine reject the statement. The exception carries the
        // engine's code, SQLSTATE and text, and className reports the concrete class.
        conn.select(QStringLiteral("SELEC * FROM CADCLI"));
        FAIL();
    } catch (const EDBEngineError &e) {
        EXPECT_EQ(e.errorCode(), 335544569L); // dynamic SQL error
        EXPECT_EQ(e.sqlState(), QStringLiteral("42000"));
        EXPECT_TRUE(e.message().contains(QStringLiteral("Token unknown"))) << e.message().toStdString();
        EXPECT_STREQ(e.className(), "EDBEngineError");
    }
    try {
        // An unknown column fails on prepare, and the message names the offending column.
        conn.select(QStringLiteral("SELECT NADA FROM CADCLI"));
        FAIL();
    } catch (const EDBEngineError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Column unknown"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("NADA")));
    }
    try {
        // TABEMPRESA is seeded with EMPRESA 1, so inserting it again violates the unique key.
        conn.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'duplicada')"));
        FAIL();
    } catch (const EDBEngineError &e) {
        EXPECT_EQ(e.errorCode(), 335544665L); // unique key violation
        EXPECT_EQ(e.sqlState(), QStringLiteral("23000"));
    }
}

TEST_F(ConnectionTest, AFetchThatFailsPartWayReturnsNothing)
{
    // the third row divides by zero while the rows are being fetched
    try {
        // The seeded table holds IDs 1, 2 and 3, so the results are 10/2 = 5, 10/1 = 10, then
        // 10/0. The error arrives after two rows were fetched, and select throws rather than
        // returning those two rows.
        conn.select(QStringLiteral("SELECT 10 / (3 - ID) FROM TIPOS ORDER BY ID"));
        FAIL() << "a failed fetch must not give a partial result";
    } catch (const EDBEngineError &e) {
        // Either wording of the engine's message is accepted.
        EXPECT_TRUE(e.message().contains(QStringLiteral("divide by zero"))
                    || e.message().contains(QStringLiteral("Division by zero")))
            << e.message().toStdString();
    }
    // the connection is still usable
    EXPECT_EQ(conn.select(QStringLiteral("SELECT COUNT(*) FROM TIPOS"))->liveRowCount(), 1);
}

TEST(ConnectionOpen, MissingFileAndDeadServerRaiseTheDatabaseMessage)
{
    // TempDir starts as an empty folder, so a file named inside it does not exist.
    testsupport::TempDir dir;
    Connection c;
    c.params().database = dir.file(QStringLiteral("NAO_EXISTE.FDB"));
    c.params().user = QString::fromLatin1(testsupport::kDbUser);
    try {
        c.open();
        FAIL();
    } catch (const EDBEngineError &e) {
        EXPECT_EQ(e.errorCode(), 335544344L); // I/O error
        EXPECT_TRUE(e.message().contains(QStringLiteral("NAO_EXISTE.FDB"))) << e.message().toStdString();
    }
    EXPECT_FALSE(c.connected());
    // The failed open must not have created the missing file.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("NAO_EXISTE.FDB"))));

    // a server that does not answer (closed port on this machine)
    c.params().database = QStringLiteral("127.0.0.1/1:") + dir.file(QStringLiteral("X.FDB"));
    c.params().connectTimeout = 5;
    try {
        c.open();
        FAIL();
    } catch (const EDBEngineError &e) {
        EXPECT_EQ(e.errorCode(), 335544721L); // unable to complete network request
        EXPECT_TRUE(e.message().contains(QStringLiteral("Unable to complete network request"))) << e.message().toStdString();
    }
    EXPECT_FALSE(c.connected());
}

// A database under a folder with accents and blanks (the Portuguese desktop folder) opens
// with the plain C locale in force, whose character set cannot hold the name.
TEST(ConnectionLocale, AnAccentedPathOpensUnderTheCLocale)
{
    // This test builds its own database because it moves the file, which would break the database
    // shared by the suite.
    testsupport::FixtureDb db(dbtest::typesSql());
    const QString pasta = db.folder() + QStringLiteral("/Área de Trabalho/Administração");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString caminho = pasta + QStringLiteral("/VOVERER2025.FDB");
    ASSERT_TRUE(QFile::rename(db.path(), caminho));
    // The current locale name is copied into a std::string because the pointer setlocale returns
    // may be overwritten by the next setlocale call.
    const std::string antes = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    Connection c;
    try {
        // Any exception is turned into a test failure rather than escaping, so the close and the
        // locale restore below still run.
        dbtest::connectTo(c, caminho);
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
    }
    EXPECT_TRUE(c.connected());
    if (c.connected()) {
        // Running a query on the monitoring table shows the connection made under the C locale
        // actually works, not just that it reports itself as connected.
        auto rows = c.select(QStringLiteral("SELECT MON$DATABASE_NAME FROM MON$DATABASE"));
        EXPECT_EQ(rows->liveRowCount(), 1);
    }
    c.close();
    // The saved locale is restored so later tests in the same process are not run under "C".
    std::setlocale(LC_ALL, antes.c_str());
}
