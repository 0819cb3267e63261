// The base data module and the creation step of its operation log, under a running DM.
#include "app/BaseDados.h"
#include "app/encerra_programa.h"
#include "app/uDm_Base.h"
#include "support/instalacao_teste.h"
#include "platform/ui/messages.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using platform::db::Value;

namespace {

// A maintenance-style module whose own query and client dataset name another connection.
class TdmExemplo : public TdmBase {
public:
    explicit TdmExemplo(platform::db::Connection *outra)
        : qrProprio(QStringLiteral("qrProprio"), outra), CdsProprio(QStringLiteral("CdsProprio"), outra)
    {
        // Both queries were built on `outra`, but the first test expects them on the main module's
        // connection afterwards; registering them is the step that follows member construction, so
        // it has to come after the members exist.
        registraQuery(qrProprio);
        registraQuery(CdsProprio);
    }
    // Built on the connection passed in; it is checked against the main connection, not `outra`.
    Intercept_FireDAC::TFDQuery qrProprio;
    // Registered the same way as `qrProprio`, so the rebinding applies to client datasets as well
    // as plain queries.
    Intercept_Tclientdataset::TClientDataSet CdsProprio;
};

// Replaces the program-exit hook for each test and restores it afterwards. Error paths that would
// end the program then return into the test instead.
class DmBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The exit code is ignored, so a call that would terminate the program only returns.
        setEncerraPrograma([](int) {});
    }
    void TearDown() override { setEncerraPrograma(nullptr); }
    // User messages raised by the module are recorded here instead of being shown.
    platform::ui::RecordingMessageService rec;
    // Installs `rec` for the fixture's lifetime. It must be declared after `rec`, because members
    // are built in declaration order and the guard refers to it.
    platform::ui::ScopedMessageService guard{rec};
};

} // namespace

TEST_F(DmBaseTest, EveryQueryOfTheModuleIsBoundToTheMainConnection)
{
    testapp::Instalacao inst;
    // The main module must exist before any `TdmBase` is built, since the base takes its
    // connection from it.
    TDM dm;
    platform::db::Connection outra;
    TdmExemplo m(&outra);
    EXPECT_EQ(m.Conexao(), &dm.Conexao);
    // Covers the five queries inherited from the base plus the two the subclass registered. On
    // failure the query's name is printed.
    for (platform::db::Query *q :
         {static_cast<platform::db::Query *>(&m.sqlAux), static_cast<platform::db::Query *>(&m.sqlValida),
          static_cast<platform::db::Query *>(&m.sqlBusca), static_cast<platform::db::Query *>(&m.sqlAtualiza),
          static_cast<platform::db::Query *>(&m.sqlPGE), static_cast<platform::db::Query *>(&m.qrProprio),
          static_cast<platform::db::Query *>(&m.CdsProprio)})
        EXPECT_EQ(q->connection(), &dm.Conexao) << q->name().toStdString();
    EXPECT_EQ(m.Erros, 0);
    ASSERT_NE(m._Log, nullptr);
    // The log object is owned by the module, and its project connection and insert query follow
    // the same main connection.
    EXPECT_EQ(m._Log->parent(), &m);
    EXPECT_EQ(m._Log->ConexaoProjeto(), &dm.Conexao);
    EXPECT_EQ(m._Log->sqlLog.connection(), &dm.Conexao);
    EXPECT_FALSE(m._Log->IgnoraLog());

    // the own query runs on the accounting database
    m.qrProprio.setSQL(QStringLiteral("SELECT MEXER FROM CADCLI"));
    // The query was built on `outra`, yet it reads the fixture's value from the accounting
    // database, showing it really runs on the main connection.
    m.qrProprio.open();
    EXPECT_EQ(m.qrProprio.field(0).asString(), QStringLiteral("2025"));

    // a base query is bound again right before it opens
    m.sqlAux.setConnection(&outra);
    m.sqlAux.setSQL(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    m.sqlAux.open();
    EXPECT_EQ(m.sqlAux.connection(), &dm.Conexao);
}

TEST_F(DmBaseTest, LogCreationPreparesTheSingleEntityInsertThatTheDatabaseAccepts)
{
    testapp::Instalacao inst;
    TDM dm;
    TdmBase m;
    auto &log = m._Log->sqlLog;
    // Without the multi-entity columns the insert has no `PK_LOG_DB` or `DB`. `USUARIO` is trimmed
    // and cut to 255 characters, `CPF` to 18, in the statement itself.
    EXPECT_EQ(
        log.sql(),
        QStringLiteral("INSERT INTO LOG_DB (USUARIO, CPF, ACAO, TABELA, LOG, SQL, CAMINHOARQ, NOMEARQ, VERSAOARQ) VALUES ("
                       "TRIM(SUBSTRING(TRIM(:USUARIO) FROM 1 FOR 255)), TRIM(SUBSTRING(TRIM(:CPF) FROM 1 FOR 18)), "
                       ":ACAO, :TABELA, :LOG, :SQL, :CAMINHOARQ, :NOMEARQ, :VERSAOARQ)"));
    EXPECT_FALSE(log.params().contains(QStringLiteral("PK_LOG_DB")));
    // The program version is already filled in when the log is created; the caller never sets it.
    EXPECT_EQ(log.params().value(QStringLiteral("VERSAOARQ")), Value(QStringLiteral("8.0.0.1")));
    // creation writes nothing
    EXPECT_TRUE(dm.Conexao.select(QStringLiteral("SELECT COUNT(*) FROM LOG_DB"))->value(0, 0) == Value(qint64(0)));

    // the statement is valid: a row goes in with the program's own facts
    log.params().set(QStringLiteral("USUARIO"), Value(QStringLiteral("  ana  ")));
    log.params().set(QStringLiteral("ACAO"), Value(QStringLiteral("MSG")));
    log.params().set(QStringLiteral("LOG"), Value(QStringLiteral("texto")));
    log.execSQL();
    const auto rows = dm.Conexao.select(QStringLiteral("SELECT USUARIO, ACAO, NOMEARQ, VERSAOARQ FROM LOG_DB"));
    ASSERT_EQ(rows->rowCount(), 1u);
    EXPECT_EQ(rows->value(0, 0), Value(QStringLiteral("ana")));
    EXPECT_EQ(rows->value(0, 3), Value(QStringLiteral("8.0.0.1")));
}

// With `VERSAO` updated, `TDM` creates `CadCli`, and the log statement is then built with the key
// and entity columns in front.
TEST_F(DmBaseTest, MultiEntityDatabaseGetsTheKeyAndEntityColumns)
{
    testapp::Instalacao inst;
    inst.isql(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = 15344;\nCOMMIT;\n"));
    TDM dm;
    ASSERT_NE(dm.CadCli, nullptr);
    TdmBase m;
    EXPECT_TRUE(m._Log->sqlLog.sql().startsWith(QStringLiteral(
        "INSERT INTO LOG_DB (PK_LOG_DB, DB, USUARIO, CPF, ACAO, TABELA, LOG, SQL, CAMINHOARQ, NOMEARQ, VERSAOARQ) "
        "VALUES (:PK_LOG_DB, :DB, TRIM(")));
    // Both extra parameters start at -1 rather than NULL.
    EXPECT_EQ(m._Log->sqlLog.params().value(QStringLiteral("PK_LOG_DB")), Value(qint64(-1)));
    EXPECT_EQ(m._Log->sqlLog.params().value(QStringLiteral("DB")), Value(qint64(-1)));
}

TEST_F(DmBaseTest, WithoutTheMainModuleQueriesStayUnbound)
{
    // Guards against a main module left alive by another test, since the base looks it up
    // globally.
    ASSERT_EQ(DM, nullptr);
    TdmBase m;
    EXPECT_EQ(m.Conexao(), nullptr);
    EXPECT_EQ(m.sqlAux.connection(), nullptr);
    EXPECT_EQ(m._Log->ConexaoProjeto(), nullptr);
    // With no connection there is nothing to number from, and -1 is returned instead of a key.
    EXPECT_EQ(m.Gerar_PGE(QStringLiteral("contrato")), -1);
}

TEST_F(DmBaseTest, ServicesOfTheBase)
{
    testapp::Instalacao inst;
    TDM dm;
    TdmBase m;
    // The same message twice still yields one line: a repeated text is not appended again.
    m.Tratar_Erro_Base(QStringLiteral("Operation aborted"));
    m.Tratar_Erro_Base(QStringLiteral("Operation aborted"));
    EXPECT_EQ(m.MsgErro, QStringLiteral("Operação Cancelada"));
    // A blank text adds nothing. A new one is appended after a blank line, giving "Operação
    // Cancelada\n\noutro".
    m.Tratar_Erro_Base(QStringLiteral("   "));
    m.Tratar_Erro_Base(QStringLiteral("outro"));
    EXPECT_EQ(m.MsgErro, QStringLiteral("Operação Cancelada\n\noutro"));
    m.LimparMsgs();
    EXPECT_TRUE(m.MsgErro.isEmpty());

    // The name is trimmed, so "  contrato " and "contrato" draw from the same sequence and the
    // second value is the next one.
    const qint64 a = m.Gerar_PGE(QStringLiteral("  contrato "));
    EXPECT_GT(a, 0);
    EXPECT_EQ(m.Gerar_PGE(QStringLiteral("contrato")), a + 1);
    // An unknown dataset name gives -1 instead of throwing.
    EXPECT_EQ(m._ApplyUpdates(QStringLiteral("nao_existe")), -1);
}

TEST(DmBaseFormat, FormataComMascaraBrazilianThousandsAndMaskDecimals)
{
    struct Case {
        const char *mascara;
        Value valor;
        const char *esperado;
    };
    // Thousands use "." and decimals ",", with the decimal count taken from the mask. Null and
    // empty string both count as zero. A string is read with "," as the decimal mark. 0.005 rounds
    // to 0,01. A "000" mask zero-pads 7 to "007". -123456.78 with four places gives
    // "-123.456,7800".
    const Case cases[] = {
        {"0.00", Value(-1234.5), "-1.234,50"},
        {"0.00", Value(), "0,00"},
        {"0.00", Value(QStringLiteral("")), "0,00"},
        {"0.00", Value(QStringLiteral("1234567,891")), "1.234.567,89"},
        {"0.00", Value(platform::Decimal::fromUnits(5, 3)), "0,01"}, // half away from zero
        {"0", Value(qint64(999)), "999"},
        {"0", Value(qint64(1000)), "1.000"},
        {"000", Value(qint64(7)), "007"},
        {"0.0000", Value(platform::Decimal::fromUnits(-12345678, 2)), "-123.456,7800"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TdmBase::FormataComMascara(QString::fromLatin1(c.mascara), c.valor), QString::fromLatin1(c.esperado))
            << c.mascara << " " << c.esperado;
}

namespace {
class TdmEmpresas : public TdmBase {
public:
    // `CdsEmp` gets no connection here; registering it is what binds it to the main one.
    TdmEmpresas() : CdsEmp(QStringLiteral("CdsEmp"))
    {
        CdsEmp.setCommandText(QStringLiteral("SELECT EMPRESA, NOME, CODLO_TCE FROM TABEMPRESA ORDER BY EMPRESA"));
        registraQuery(CdsEmp);
    }
    Intercept_Tclientdataset::TClientDataSet CdsEmp;
};

// Reads through `dm.Conexao` directly, so it sees what was committed rather than the module's
// dataset.
QString codloDe(TDM &dm, int empresa)
{
    platform::db::Query q(QStringLiteral("q"), &dm.Conexao);
    q.setSQL(QStringLiteral("SELECT CODLO_TCE FROM TABEMPRESA WHERE EMPRESA = :E"));
    q.params().set(QStringLiteral("E"), Value(qint64(empresa)));
    q.open();
    return q.fieldByName(QStringLiteral("CODLO_TCE")).asString();
}
} // namespace

TEST_F(DmBaseTest, SalvarAppliesAllPacketsInOneTransactionOrNothing)
{
    testapp::Instalacao inst;
    TDM dm;
    TdmEmpresas m;

    // a change of one row is written and the data after the apply comes back
    m.CdsEmp.open();
    m.CdsEmp.first();
    m.CdsEmp.edit();
    m.CdsEmp.fieldByName(QStringLiteral("CODLO_TCE")).setAsString(QStringLiteral("999999"));
    m.CdsEmp.post();
    // The packet carries the edited row. The dataset is closed before saving, and a successful
    // save leaves it closed.
    auto packet = m.CdsEmp.data();
    m.CdsEmp.close();
    auto r = m._Salvar({QStringLiteral("CdsEmp")}, {packet});
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(codloDe(dm, 1), QStringLiteral("999999"));
    EXPECT_FALSE(m.CdsEmp.active());

    // a duplicate key together with a valid change: nothing is kept
    m.CdsEmp.open();
    m.CdsEmp.first();
    m.CdsEmp.edit();
    m.CdsEmp.fieldByName(QStringLiteral("CODLO_TCE")).setAsString(QStringLiteral("111111"));
    m.CdsEmp.post();
    // The appended row reuses an existing `EMPRESA`, so the apply fails even though the edit above
    // is valid.
    m.CdsEmp.append();
    m.CdsEmp.fieldByName(QStringLiteral("EMPRESA")).setAsInteger(2);
    m.CdsEmp.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("DUPLICADA"));
    m.CdsEmp.post();
    packet = m.CdsEmp.data();
    m.CdsEmp.close();
    // The failure rolls back the whole packet: the earlier value stays, an error is counted, and
    // no transaction is left open.
    EXPECT_FALSE(m._Salvar({QStringLiteral("CdsEmp")}, {packet}).has_value());
    EXPECT_EQ(codloDe(dm, 1), QStringLiteral("999999"));
    EXPECT_GT(m.Erros, 0);
    EXPECT_FALSE(dm.Conexao.inTransaction());
    // An unknown dataset name fails the save as a whole.
    EXPECT_FALSE(m._Salvar({QStringLiteral("nao_existe")}, {packet}).has_value());
}
