// The entity parameter object on fixture databases: column repair, record, multi-entity test.
#include "app/classe_cadcli.h"
#include "app/login_banco.h"
#include "support/instalacao_teste.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using platform::db::Connection;

namespace {

class CadCliTest : public ::testing::Test {
protected:
    void abre(const QString &db)
    {
        cnx.params().database = db;
        cnx.params().user = LoginPadrao().usuario;
        cnx.params().password = LoginPadrao().senha;
        cnx.params().trimChar = true;
        cnx.open();
    }
    // Fields of a table in their order.
    QStringList colunas(const QString &tabela)
    {
        // Reads the Firebird system table ordered by RDB$FIELD_POSITION, so the list follows the
        // table's physical column order; TRIM strips the blank padding of the fixed-width name
        // field before the names are compared.
        const auto rows = cnx.select(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE "
                                                    "RDB$RELATION_NAME = :T ORDER BY RDB$FIELD_POSITION"),
                                     {{QStringLiteral("T"), platform::db::Value(tabela)}});
        QStringList r;
        for (platform::db::RowId i = 0; i < rows->rowCount(); ++i)
            r << rows->value(i, 0).get<QString>();
        return r;
    }
    // RDB$FORMAT changes whenever a table's metadata is altered, so an equal value before and
    // after a step shows no ALTER ran. Reads row 0 without checking it, so the table must exist.
    int formato(const QString &tabela)
    {
        const auto rows = cnx.select(QStringLiteral("SELECT RDB$FORMAT FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :T"),
                                     {{QStringLiteral("T"), platform::db::Value(tabela)}});
        return int(rows->value(0, 0).get<qint64>());
    }

    // Shared by the helpers and the test body; it is unusable until abre has opened it.
    Connection cnx;
};

} // namespace

TEST_F(CadCliTest, AddsMissingColumnsInTheirOrderThenReadsTheRecord)
{
    // Builds the accounting schema and then applies a fixture that leaves out some CADCLI columns,
    // including EMPRESA.
    testsupport::FixtureDb db(testsupport::accountingSql()
                              << testsupport::fixture(QStringLiteral("accounting/cadcli_sem_colunas.sql")));
    abre(db.path());
    ASSERT_FALSE(colunas(QStringLiteral("CADCLI")).contains(QStringLiteral("EMPRESA")));

    // Building the object is the step under test: the column checks below run only after
    // construction, so they show it added the missing columns.
    TCadCli cadcli(&cnx, -1);
    const QStringList cad = colunas(QStringLiteral("CADCLI"));
    ASSERT_TRUE(cad.contains(QStringLiteral("CIDADE_IBGE")));
    ASSERT_TRUE(cad.contains(QStringLiteral("EMPRESA")));
    // The added columns must be appended in list order, CIDADE_IBGE before EMPRESA, with EMPRESA
    // ending up last.
    EXPECT_LT(cad.indexOf(QStringLiteral("CIDADE_IBGE")), cad.indexOf(QStringLiteral("EMPRESA")));
    EXPECT_EQ(cad.last(), QStringLiteral("EMPRESA"));
    EXPECT_TRUE(colunas(QStringLiteral("TABEMPRESA")).contains(QStringLiteral("TIPO")));

    EXPECT_EQ(cadcli.Exercicio(), QStringLiteral("2025"));
    EXPECT_EQ(cadcli.CNPJ(), QStringLiteral("04.312.401/0001-30"));
    // A column added by the repair holds no value, and the getter yields a null QString for it.
    EXPECT_EQ(cadcli.Cidade_IBGE(), QString()); // new column, no value yet
}

TEST_F(CadCliTest, ADatabaseWithEveryColumnIsNotAltered)
{
    testsupport::FixtureDb db(testsupport::accountingSql());
    abre(db.path());
    // Formats are captured before construction so the asserts below can prove a complete database
    // gets no ALTER on either table.
    const int antes = formato(QStringLiteral("CADCLI"));
    const int antesEmp = formato(QStringLiteral("TABEMPRESA"));
    TCadCli cadcli(&cnx, -1);
    EXPECT_EQ(formato(QStringLiteral("CADCLI")), antes);
    EXPECT_EQ(formato(QStringLiteral("TABEMPRESA")), antesEmp);
    EXPECT_EQ(cadcli.Estado(), QStringLiteral("AM"));
    EXPECT_EQ(cadcli.CLNT1(), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO DO IGARAPÉ"));
    EXPECT_EQ(cadcli.CIDADE(), QStringLiteral("São João do Igarapé"));
    EXPECT_TRUE(cadcli.PCASP());
    EXPECT_FALSE(cadcli.SEMXML());
    EXPECT_EQ(cadcli.Empresa(), QStringLiteral("1"));
    EXPECT_TRUE(cadcli.Implantado());

    // a column outside the repair list fails the read, and the error reaches the caller
    cnx.execute(QStringLiteral("ALTER TABLE CADCLI DROP ENDERE"));
    // ENDERE is not among the repaired columns, so the read fails and EDatabaseError reaches the
    // caller instead of being swallowed.
    EXPECT_THROW(TCadCli(&cnx, -1), platform::db::EDatabaseError);
}

TEST_F(CadCliTest, MultiEntityStructureAboveScript15343)
{
    testsupport::FixtureDb db(testsupport::accountingSql());
    abre(db.path());
    // Adds the entity column to a complete database and gives it the value 3, which the cases
    // below expect to read back.
    cnx.execute(QStringLiteral("ALTER TABLE CADCLI ADD DB INTEGER"));
    cnx.execute(QStringLiteral("UPDATE CADCLI SET DB = 3"));
    struct Case {
        int script;
        int entidade;
        bool multi;
        int db;
        QString filtro;
    };
    // Only script 15344 turns on the multi-entity structure. DB comes out 3, and the filter is
    // non-empty, only when that script is paired with entity 3. The filter keeps two leading
    // spaces and one trailing space.
    const Case cases[] = {
        {15343, -1, false, -1, QString()},
        {15344, -1, true, -1, QString()},
        {15343, 3, false, -1, QString()},
        {15344, 3, true, 3, QStringLiteral("  WHERE A.DB = 3 ")},
    };
    for (const auto &c : cases) {
        // The script number is rewritten before each construction so that every case reads its own
        // value.
        cnx.execute(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = :N"), {{QStringLiteral("N"), c.script}});
        TCadCli cadcli(&cnx, c.entidade);
        EXPECT_EQ(cadcli.EstruturaDB(), c.multi) << c.script;
        EXPECT_EQ(cadcli.NROSCRIPT(), c.script);
        EXPECT_EQ(cadcli.DB(), c.db) << c.script << " " << c.entidade;
        EXPECT_EQ(cadcli.FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE")), c.filtro);
        EXPECT_EQ(cadcli.Exercicio(), QStringLiteral("2025"));
    }
}

TEST_F(CadCliTest, ReadersAndWritersOfEntityColumns)
{
    testsupport::FixtureDb db(testsupport::accountingSql());
    abre(db.path());
    cnx.execute(QStringLiteral("INSERT INTO CONFIG_VOVERER (MODULO, PARAMETRO, VALOR) VALUES ('RARAZ', 'X', '  valor  ')"));
    TCadCli cadcli(&cnx, -1);

    // A date given as dd.mm.yyyy text must be stored as a real DATE, here 2025-01-01.
    cadcli.SetCampo(QStringLiteral("TRAVA"), QStringLiteral("01.01.2025"));
    EXPECT_EQ(cnx.select(QStringLiteral("SELECT TRAVA FROM CADCLI"))->value(0, 0), platform::db::Value(QDate(2025, 1, 1)));
    // An empty string clears the column to NULL instead of storing an empty value.
    cadcli.SetCampo(QStringLiteral("TRAVA"), QString());
    EXPECT_TRUE(cnx.select(QStringLiteral("SELECT TRAVA FROM CADCLI"))->isNull(0, 0));
    // a value with quotes is a value, not SQL
    cadcli.SetCampo(QStringLiteral("CLNT1"), QStringLiteral("D'ÁGUA'; DROP TABLE CADCLI"));
    EXPECT_EQ(cadcli.GetCampo(QStringLiteral("clnt1")), QStringLiteral("D'ÁGUA'; DROP TABLE CADCLI"));

    // An unknown field name must raise platform::Exception with this exact user message, and
    // FAIL() catches the case where no exception is thrown.
    try {
        cadcli.GetCampo(QStringLiteral("NAO_EXISTE"));
        FAIL();
    } catch (const platform::Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Campo: NAO_EXISTE não encontrado na tabela cadcli.\r\n"
                                              "Por favor atualizar o sistema ou entra em contato com o nosso suporte"));
    }
    // A field name that carries SQL text is rejected with an exception rather than written into
    // the statement.
    EXPECT_THROW(cadcli.SetCampo(QStringLiteral("CLNT1 = 'x', CGC"), QStringLiteral("y")), platform::Exception);

    // The stored value is returned with its surrounding blanks trimmed, and a missing parameter
    // gives a null QString.
    EXPECT_EQ(cadcli.RETORNA_PARAMETRO(QStringLiteral("RARAZ"), QStringLiteral("X")), QStringLiteral("valor"));
    EXPECT_EQ(cadcli.RETORNA_PARAMETRO(QStringLiteral("RARAZ"), QStringLiteral("NADA")), QString());
}
