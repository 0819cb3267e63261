// Dataset conventions: PK_ and DB fields, temporary keys, the design report.
#include "app/Intercept_FireDAC.h"
#include "app/Intercept_TFDQuery.h"
#include "app/Intercept_Tclientdataset.h"
#include "app/login_banco.h"
#include "platform/db/errors.h"
#include "platform/ui/messages.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QSet>
#include <deque>

using Intercept_Tclientdataset::TClientDataSet;
using platform::db::FieldType;

namespace {

// Fixture for the dataset conventions: each test starts and ends with the program name as the only
// parameter, so a "design" or "ignorapk" flag set by one test never reaches the next.
class ConvencoesTest : public ::testing::Test {
protected:
    void SetUp() override { Intercept_FireDAC::LeParametros({QStringLiteral("prog")}); }
    void TearDown() override
    {
        Intercept_FireDAC::LeParametros({QStringLiteral("prog")});
        // Restores the default key draw. A test that installs a lambda capturing its own locals by
        // reference would otherwise leave it pointing at destroyed objects for every later
        // dataset.
        TClientDataSet::setSorteio(nullptr);
    }
    // Builds an in-memory table from a list of names. NOME becomes a 40-character string and every
    // other name an integer, each passed true as the last argument, which the design-report test
    // relies on to see NOME as required. For example, {"PK_PESSOA", "NOME"} gives an integer
    // PK_PESSOA and a string(40) NOME.
    static void tabela(TClientDataSet &cds, const QStringList &campos)
    {
        for (const QString &c : campos)
            cds.addFieldDef(c, c == QLatin1String("NOME") ? FieldType::String : FieldType::Integer,
                            c == QLatin1String("NOME") ? 40 : 0, true);
        // Creates the data set only after every field definition has been added.
        cds.createDataSet();
    }
};

// A database with a table whose key and entity columns are required.
class ConvencoesDbTest : public ConvencoesTest {
protected:
    // Builds one fixture database for the whole suite. It adds CONTRATO_T, whose key and DB
    // columns are NOT NULL in the database itself while NOME may be null.
    static void SetUpTestSuite()
    {
        s_db = new testsupport::FixtureDb(testsupport::accountingSql());
        // The script ends with COMMIT so the new table is visible to the connections the tests
        // open later.
        testsupport::isql(s_db->path(), QStringLiteral("CREATE TABLE CONTRATO_T (PK_CONTRATO INTEGER NOT NULL PRIMARY KEY, "
                                                       "DB INTEGER NOT NULL, NOME VARCHAR(40));\nCOMMIT;\n"));
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    // Calls the base SetUp first so the parameters are reset before the connection is pointed at
    // the suite's database with the default login.
    void SetUp() override
    {
        ConvencoesTest::SetUp();
        cnx.params().database = s_db->path();
        cnx.params().user = LoginPadrao().usuario;
        cnx.params().password = LoginPadrao().senha;
    }
    // Owned by the suite: created in SetUpTestSuite, deleted and nulled in TearDownTestSuite, and
    // shared by every test in between.
    static testsupport::FixtureDb *s_db;
    platform::db::Connection cnx;
};
testsupport::FixtureDb *ConvencoesDbTest::s_db = nullptr;

} // namespace

// PK_CONTRATO and DB are marked required only when "design" appears with that exact spelling and
// "ignorapk" does not. "Design" with a capital letter counts as absent. With "x" plus "ignorapk"
// the fields stay optional as well.
TEST_F(ConvencoesDbTest, KeyAndEntityFieldsAreRequiredOnlyUnderDesign)
{
    struct Case {
        QStringList args;
        bool requerido;
    };
    const Case cases[] = {
        {{QStringLiteral("prog")}, false},
        {{QStringLiteral("prog"), QStringLiteral("design")}, true},
        {{QStringLiteral("prog"), QStringLiteral("design"), QStringLiteral("ignorapk")}, false},
        {{QStringLiteral("prog"), QStringLiteral("Design")}, false},
        {{QStringLiteral("prog"), QStringLiteral("x"), QStringLiteral("ignorapk")}, false},
    };
    for (const auto &c : cases) {
        Intercept_FireDAC::LeParametros(c.args);
        Intercept_FireDAC::TFDQuery q(QStringLiteral("qr"), &cnx);
        q.setSQL(QStringLiteral("SELECT PK_CONTRATO, DB, NOME FROM CONTRATO_T"));
        q.open();
        // The joined arguments in the failure message show which case broke.
        EXPECT_EQ(q.fieldByName(QStringLiteral("PK_CONTRATO")).required(), c.requerido) << c.args.join(u' ').toStdString();
        EXPECT_EQ(q.fieldByName(QStringLiteral("DB")).required(), c.requerido);
        // Only NOME is filled, so whether post throws depends solely on PK_CONTRATO and DB being
        // marked required.
        q.append();
        q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("A"));
        if (c.requerido)
            EXPECT_THROW(q.post(), platform::db::EDatabaseError);
        else
            EXPECT_NO_THROW(q.post());

        // the client dataset relaxes its own command's fields the same way
        TClientDataSet cds(QStringLiteral("cds"), &cnx);
        cds.setCommandText(QStringLiteral("SELECT PK_CONTRATO, DB, NOME FROM CONTRATO_T"));
        cds.open();
        EXPECT_EQ(cds.fieldByName(QStringLiteral("DB")).required(), c.requerido);
    }
}

// The value set for :DB is replaced by the entity in force. With no entity object that value is
// -1, so the row with DB = -1 ('A') comes back even though 5 was passed.
TEST_F(ConvencoesDbTest, EntityParameterOfACommandIsTheEntityInForce)
{
    cnx.execute(QStringLiteral("INSERT INTO CONTRATO_T (PK_CONTRATO, DB, NOME) VALUES (1, -1, 'A')"));
    cnx.execute(QStringLiteral("INSERT INTO CONTRATO_T (PK_CONTRATO, DB, NOME) VALUES (2, 5, 'B')"));
    TClientDataSet cds(QStringLiteral("cds"), &cnx);
    cds.setCommandText(QStringLiteral("SELECT NOME FROM CONTRATO_T WHERE DB = :DB"));
    cds.params().set(QStringLiteral("DB"), platform::db::Value(qint64(5)));
    cds.open();
    ASSERT_EQ(cds.recordCount(), 1);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("A"));
    // Removes the rows so later tests in the suite see the shared database's table empty again.
    cnx.execute(QStringLiteral("DELETE FROM CONTRATO_T"));
}

// The second query class shrinks VINCODIGO from its declared size of 10 to 4, the length of the
// value '1234' it reads.
TEST_F(ConvencoesDbTest, SecondQueryClassNarrowsVINCODIGO)
{
    Intercept_TFDQuery::TFDQuery q(QStringLiteral("q"), &cnx);
    q.setSQL(QStringLiteral("SELECT CAST('1234' AS VARCHAR(10)) AS VINCODIGO FROM RDB$DATABASE"));
    platform::db::FieldDef d;
    d.name = QStringLiteral("VINCODIGO");
    d.type = FieldType::String;
    d.size = 10;
    // The field is declared as a string of 10, matching the CAST in the SQL.
    q.declaredFields() << d;
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("VINCODIGO")).size(), 4);
    EXPECT_EQ(q.fieldByName(QStringLiteral("VINCODIGO")).asString(), QStringLiteral("1234"));
}

// The key field is the first name beginning with PK_, in either case, that is not on the excluded
// list. In a, PK_AD_REQ is skipped, so PK_CONTRATO at index 1 becomes the key and is flagged
// inKey. In b, PK_ORIGEM is the only candidate and is excluded, so no key is found. In c, the
// lower-case pk_item and db are both accepted.
TEST_F(ConvencoesTest, KeyFieldIsTheFirstPKOtherThanTheExcludedOnes)
{
    TClientDataSet a(QStringLiteral("a")), b(QStringLiteral("b")), c(QStringLiteral("c"));
    tabela(a, {QStringLiteral("PK_AD_REQ"), QStringLiteral("PK_CONTRATO"), QStringLiteral("PK_OUTRO")});
    tabela(b, {QStringLiteral("PK_ORIGEM"), QStringLiteral("NOME")});
    tabela(c, {QStringLiteral("pk_item"), QStringLiteral("db")});
    EXPECT_EQ(a.DevolveNomePk(), QStringLiteral("PK_CONTRATO"));
    EXPECT_TRUE(a.store()->fieldDef(1).inKey);
    EXPECT_FALSE(a.store()->fieldDef(0).inKey);
    EXPECT_EQ(b.DevolveNomePk(), QString());
    EXPECT_EQ(c.DevolveNomePk(), QStringLiteral("pk_item"));
    EXPECT_EQ(c.DevolveDB(), QStringLiteral("db"));
}

// Each appended record gets DB = -1 at once. After post, each gets a negative key no lower than
// -2^31, and three posts give three different keys.
TEST_F(ConvencoesTest, NewRecordsGetTheEntityAndUniqueNegativeKeys)
{
    TClientDataSet cds(QStringLiteral("cds"));
    tabela(cds, {QStringLiteral("PK_CONTRATO"), QStringLiteral("DB"), QStringLiteral("NOME")});
    QSet<qint64> chaves;
    for (int i = 0; i < 3; ++i) {
        cds.append();
        EXPECT_EQ(cds.fieldByName(QStringLiteral("DB")).asInteger(), -1); // no entity object: -1
        cds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("x"));
        cds.post();
        const qint64 k = cds.fieldByName(QStringLiteral("PK_CONTRATO")).asInteger();
        EXPECT_LT(k, 0);
        EXPECT_GE(k, -2147483648LL);
        chaves.insert(k);
    }
    EXPECT_EQ(chaves.size(), 3);
}

// Each draw v becomes the key -(v + 1), so 6 gives -7. Keys of zero or more, and free negative
// keys set by the new-record step, are kept without drawing. The final check proves that only the
// three null-key records consumed draws.
TEST_F(ConvencoesTest, GivenKeysStayAndUsedNegativeKeysAreReplaced)
{
    // draws: 6 gives -7, then 6 again (taken), then 99 gives -100; 0x7FFFFFFF gives -2^31
    std::deque<quint32> draws{6, 6, 99, 0x7FFFFFFFu};
    TClientDataSet::setSorteio([&] {
        // Throwing here turns any draw beyond the scripted ones into a test failure.
        if (draws.empty())
            throw std::logic_error("no draw expected");
        const quint32 v = draws.front();
        draws.pop_front();
        return v;
    });
    TClientDataSet cds(QStringLiteral("cds"));
    tabela(cds, {QStringLiteral("PK_CONTRATO"), QStringLiteral("NOME")});
    std::optional<qint64> dada; // the key the screen's own new-record step gives
    // Stands in for the screen's own new-record handler, which may set a key before the convention
    // runs.
    cds.onNewRecord = [&](platform::db::DataSet &ds) {
        if (dada)
            ds.fieldByName(QStringLiteral("PK_CONTRATO")).setAsInteger(*dada);
    };
    // Appends with an optional given key, fills NOME, posts, and returns the key that ended up in
    // the record.
    auto novo = [&](std::optional<qint64> chave) {
        dada = chave;
        cds.append();
        cds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("x"));
        cds.post();
        return cds.fieldByName(QStringLiteral("PK_CONTRATO")).asInteger();
    };
    EXPECT_EQ(novo(std::nullopt), -7);
    EXPECT_EQ(novo(std::nullopt), -100); // -7 is taken: drawn again
    EXPECT_EQ(novo(15), 15);             // a key of zero or more is left alone
    EXPECT_EQ(novo(0), 0);
    EXPECT_EQ(novo(-55), -55); // a free negative key stays
    // Written as -2147483647 - 1 to obtain -2^31 from the last draw, 0x7FFFFFFF.
    EXPECT_EQ(novo(std::nullopt), -2147483647LL - 1);
    EXPECT_TRUE(draws.empty());
}

// The key is already settled at append, before any post. The -7 set by the handler stays because
// it is free. On the next append -7 is taken, so the fixed draw of 41 gives -42.
TEST_F(ConvencoesTest, NegativeKeyOfANewRecordIsKeptWhenFree)
{
    TClientDataSet::setSorteio([] { return quint32(41); });
    TClientDataSet cds(QStringLiteral("cds"));
    cds.addFieldDef(QStringLiteral("PK_CONTRATO"), FieldType::Integer);
    cds.addFieldDef(QStringLiteral("NOME"), FieldType::String, 10);
    // These fields are added without the required flag that tabela passes.
    cds.createDataSet();
    // a record that arrives with its key already set to -7 (a default of the screen)
    cds.onNewRecord = [](platform::db::DataSet &ds) { ds.fieldByName(QStringLiteral("PK_CONTRATO")).setAsInteger(-7); };
    cds.append();
    EXPECT_EQ(cds.fieldByName(QStringLiteral("PK_CONTRATO")).asInteger(), -7);
    cds.post();
    cds.append(); // -7 is now taken
    EXPECT_EQ(cds.fieldByName(QStringLiteral("PK_CONTRATO")).asInteger(), -42);
    // Discards the second record, which was only appended to check its key.
    cds.cancel();
}

// Under "design", a failing post first shows a report naming the dataset and its empty required
// fields, here only NOME(). Without "design" the same post fails silently.
TEST_F(ConvencoesTest, DesignReportListsEmptyRequiredFieldsBeforeThePost)
{
    platform::ui::RecordingMessageService rec;
    // The guard routes messages to the recorder for the rest of the test, so nothing is shown on
    // screen.
    platform::ui::ScopedMessageService guard(rec);
    TClientDataSet cds(QStringLiteral("CdsPessoa"));
    tabela(cds, {QStringLiteral("PK_PESSOA"), QStringLiteral("NOME")});

    cds.append();
    EXPECT_THROW(cds.post(), platform::db::EDatabaseError); // the platform still refuses it
    EXPECT_TRUE(rec.shown().empty());                       // no report without "design"
    cds.cancel();

    // The flag takes effect on the already created dataset, and TearDown resets it afterwards.
    Intercept_FireDAC::LeParametros({QStringLiteral("prog"), QStringLiteral("design")});
    cds.append();
    EXPECT_THROW(cds.post(), platform::db::EDatabaseError);
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].text,
              QStringLiteral("** ANALISE APENAS EM DESIGN        **\n** CAMPOS REQUERIDOS SEM PREENCHER **\n"
                             "**CdsPessoa**\nNOME()\n"));
    cds.cancel();
}
