// The operation log on a fixture installation: the LOG_DB rows of each operation, the
// record-change text, the CPF lookups in SENHA, value formatting and the trigger mode.
#include "app/BaseDados.h"
#include "app/Intercept_FireDAC.h"
#include "app/LogDB_Classe.h"
#include "app/uDm_Log.h"
#include "support/instalacao_teste.h"
#include "platform/db/fieldconv.h"

#include <QLocale>
#include <gtest/gtest.h>

using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::Params;
using platform::db::UpdateKind;
using platform::db::Value;

namespace {

// Every text the log writes uses CRLF line ends.
const QString CRLF = QStringLiteral("\r\n");

// One `LOG_DB` row read back as strings, with NULL shown as "<null>".
struct LinhaLog {
    QString usuario, cpf, acao, tabela, log, sql;
};

// Each test opens its own connection to the installation's exercise database and gives it to the
// log. The server version is stubbed so the log does not query the real server. `inst` is declared
// first, so it is built before the connection and destroyed after it.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conexao.params().database = inst.exercicio();
        conexao.params().user = QString::fromLatin1(testsupport::kDbUser);
        conexao.params().password = QString::fromLatin1(testsupport::kDbPassword);
        conexao.open();
        log.SetCnxProjeto(&conexao);
        TLogDB::setVersaoServidor([](platform::db::Connection *) { return QStringLiteral("LI-V3.0.11 Firebird 3.0"); });
    }
    void TearDown() override { TLogDB::setVersaoServidor(nullptr); }

    // Rows come back in key order; the tests take `last()` as the row just written.
    QList<LinhaLog> linhas()
    {
        const auto r =
            conexao.select(QStringLiteral("SELECT USUARIO, CPF, ACAO, TABELA, LOG, SQL FROM LOG_DB ORDER BY PK_LOG_DB"));
        QList<LinhaLog> l;
        auto t = [&](platform::db::RowId i, int c) {
            return r->isNull(i, c) ? QStringLiteral("<null>") : platform::db::valueAsString(r->value(i, c));
        };
        for (platform::db::RowId i = 0; i < r->rowCount(); ++i)
            l.append({t(i, 0), t(i, 1), t(i, 2), t(i, 3), t(i, 4), t(i, 5)});
        return l;
    }
    // The name is cast to VARCHAR so the parameter has a type inside `RDB$GET_CONTEXT`.
    QString contexto(const QString &nome)
    {
        const auto r = conexao.select(
            QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', CAST(:N AS VARCHAR(80))) FROM RDB$DATABASE"),
            Params{{QStringLiteral("N"), Value(nome)}});
        return r->isNull(0, 0) ? QStringLiteral("<null>") : platform::db::valueAsString(r->value(0, 0));
    }
    // The table name is concatenated into the SQL; only literal names are passed here.
    qint64 conta(const QString &tabela)
    {
        return platform::db::valueAsInteger(conexao.select(QStringLiteral("SELECT COUNT(*) FROM ") + tabela)->value(0, 0));
    }

    testapp::Instalacao inst;
    Intercept_FireDAC::TFDConnection conexao;
    TdmNewLog log;
};

// A client-side copy of TESTE_LOG: key PK_TESTE, unique IXU_ on CODIGO.
class Registro {
public:
    // `VALOR` goes through a `FieldDef` so it can carry precision 15 and scale 2. `mergeChangeLog`
    // makes the appended row the original state, so later edits are logged against old values 7,
    // A1, Ana and 12.50. `DATA` stays null.
    Registro()
    {
        ds.addFieldDef(QStringLiteral("PK_TESTE"), FieldType::Integer);
        ds.addFieldDef(QStringLiteral("CODIGO"), FieldType::String, 10);
        ds.addFieldDef(QStringLiteral("NOME"), FieldType::String, 40);
        FieldDef valor;
        valor.name = QStringLiteral("VALOR");
        valor.type = FieldType::Decimal;
        valor.precision = 15;
        valor.scale = 2;
        ds.setFieldDefs(ds.fieldDefs() << valor);
        ds.addFieldDef(QStringLiteral("DATA"), FieldType::Date);
        ds.createDataSet();
        ds.append();
        ds.fieldByName(QStringLiteral("PK_TESTE")).setAsInteger(7);
        ds.fieldByName(QStringLiteral("CODIGO")).setAsString(QStringLiteral("A1"));
        ds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Ana"));
        ds.fieldByName(QStringLiteral("VALOR")).setAsDecimal(platform::Decimal::fromUnits(1250, 2));
        ds.post();
        ds.mergeChangeLog();
        ds.first();
    }
    platform::db::MemTable ds;
};

// `TESTE_LOG` has a primary key and a unique constraint named `IXU_...`, which feed the PK and
// `UNQ_IXU` lines. `TESTE_SEMCHAVE` has neither.
void criaTabelas(testapp::Instalacao &inst)
{
    inst.isql(QStringLiteral("CREATE TABLE TESTE_LOG (PK_TESTE INTEGER NOT NULL, CODIGO VARCHAR(10), NOME VARCHAR(40), "
                             "VALOR NUMERIC(15,2), DATA DATE, CONSTRAINT PK_TESTE_LOG PRIMARY KEY (PK_TESTE), "
                             "CONSTRAINT IXU_TESTE_LOG_COD UNIQUE (CODIGO));\n"
                             "CREATE TABLE TESTE_SEMCHAVE (A INTEGER);\nCOMMIT;\n"));
}

} // namespace

TEST_F(LogTest, RecordChangesAsATable)
{
    // The tables are created through isql while this connection is closed, and the log then works
    // on a connection opened after the DDL.
    conexao.close();
    criaTabelas(inst);
    conexao.open();
    // Each section header is framed by one CRLF before it and two after.
    const auto hdr = [](const char *h) { return QString() + CRLF + QString::fromUtf8(h) + CRLF + CRLF; };
    const struct {
        const char *nome;
        const char *tabela;
        UpdateKind kind;
        std::function<void(platform::db::MemTable &)> prepara;
        QString esperado;
    } casos[] = {
        {"insert", "teste_log", UpdateKind::Insert,
         [](platform::db::MemTable &ds) {
             ds.append();
             ds.fieldByName(QStringLiteral("PK_TESTE")).setAsInteger(-5);
             ds.fieldByName(QStringLiteral("CODIGO")).setAsString(QStringLiteral("B2"));
             ds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Bia"));
             ds.fieldByName(QStringLiteral("VALOR")).setAsDecimal(platform::Decimal::fromUnits(123450, 2));
         },
         QStringLiteral(" -> New PK: PK_TESTE=-5") + CRLF + QStringLiteral(" -> New UNQ_IXU: CODIGO=B2") + CRLF
             + hdr("---[ Registro Incluído ]---") + QStringLiteral("PK_TESTE=-5") + CRLF + QStringLiteral("CODIGO=B2") + CRLF
             + QStringLiteral("NOME=Bia") + CRLF + QStringLiteral("VALOR=1234.50") + CRLF},
        {"modify with a new key", "TESTE_LOG", UpdateKind::Update,
         [](platform::db::MemTable &ds) {
             ds.edit();
             ds.fieldByName(QStringLiteral("PK_TESTE")).setAsInteger(8);
             ds.fieldByName(QStringLiteral("NOME")).setAsString(QString());
             ds.fieldByName(QStringLiteral("DATA")).setAsDate(QDate(2025, 2, 1));
         },
         QStringLiteral("Old PK: PK_TESTE=7 -> New PK: PK_TESTE=8") + CRLF + QStringLiteral("Old UNQ_IXU: CODIGO=A1") + CRLF
             + hdr("---[ Campo(s) Alterado(s) ]---") + QStringLiteral("PK_TESTE -> Old=7 -> New=8") + CRLF
             + QStringLiteral("NOME -> Old=Ana -> New=Apagou") + CRLF
             + QStringLiteral("DATA -> Old=Em branco -> New=01/02/2025") + CRLF},
        {"modify keeping the key", "TESTE_LOG", UpdateKind::Update,
         [](platform::db::MemTable &ds) {
             ds.edit();
             ds.fieldByName(QStringLiteral("CODIGO")).setAsString(QStringLiteral("A9"));
         },
         QStringLiteral("Old PK: PK_TESTE=7") + CRLF + QStringLiteral("Old UNQ_IXU: CODIGO=A1 -> New UNQ_IXU: CODIGO=A9")
             + CRLF + hdr("---[ Campo(s) Alterado(s) ]---") + QStringLiteral("CODIGO -> Old=A1 -> New=A9") + CRLF},
        {"delete", "TESTE_LOG", UpdateKind::Delete, [](platform::db::MemTable &) {},
         QStringLiteral("Old PK: PK_TESTE=7") + CRLF + QStringLiteral("Old UNQ_IXU: CODIGO=A1") + CRLF
             + hdr("---[ Registro Excluído ]---") + QStringLiteral("PK_TESTE=7") + CRLF + QStringLiteral("CODIGO=A1") + CRLF
             + QStringLiteral("NOME=Ana") + CRLF + QStringLiteral("VALOR=12.50") + CRLF},
        {"table without a key", "TESTE_SEMCHAVE", UpdateKind::Delete, [](platform::db::MemTable &) {},
         QStringLiteral("Tabela não existe... Erro no processo de LOG") + CRLF + hdr("---[ Registro Excluído ]---")
             + QStringLiteral("PK_TESTE=7") + CRLF + QStringLiteral("CODIGO=A1") + CRLF + QStringLiteral("NOME=Ana") + CRLF
             + QStringLiteral("VALOR=12.50") + CRLF},
        {"table name with a quote", "X' OR '1'='1", UpdateKind::Delete, [](platform::db::MemTable &) {},
         QStringLiteral("Tabela não existe... Erro no processo de LOG") + CRLF + hdr("---[ Registro Excluído ]---")
             + QStringLiteral("PK_TESTE=7") + CRLF + QStringLiteral("CODIGO=A1") + CRLF + QStringLiteral("NOME=Ana") + CRLF
             + QStringLiteral("VALOR=12.50") + CRLF},
    };
    // Rows accumulate across cases, so the expected count rises by one each time. Each case starts
    // from a fresh `Registro`.
    int n = 0;
    for (const auto &c : casos) {
        Registro r;
        c.prepara(r.ds);
        // The user passes through padded; the stored row holds "operador". The table name is
        // stored upper-cased, so "teste_log" is still resolved.
        log.Log(QStringLiteral("  operador  "), QStringLiteral("123.456.789-09"), QString::fromLatin1(c.tabela), r.ds,
                c.kind);
        const auto l = linhas();
        ASSERT_EQ(l.size(), ++n) << c.nome;
        const LinhaLog &x = l.last();
        EXPECT_EQ(x.usuario, QStringLiteral("operador")) << c.nome;
        EXPECT_EQ(x.cpf, QStringLiteral("123.456.789-09")) << c.nome;
        EXPECT_EQ(x.acao, c.kind == UpdateKind::Insert   ? QStringLiteral("INCLUIU")
                          : c.kind == UpdateKind::Update ? QStringLiteral("ALTEROU")
                                                         : QStringLiteral("EXCLUIU"))
            << c.nome;
        EXPECT_EQ(x.tabela, QString::fromLatin1(c.tabela).toUpper()) << c.nome;
        EXPECT_EQ(x.log, c.esperado) << c.nome;
        // Record-change entries never fill the `SQL` column.
        EXPECT_EQ(x.sql, QStringLiteral("<null>")) << c.nome;
    }
}

TEST_F(LogTest, FreeTextLoginAndStatementEntries)
{
    // 300 characters exceed the 255 the statement keeps, so the stored user is the first 255.
    const QString longo = QString(300, u'u');
    // Taken from the same helpers the log uses, so the expected login text matches the host
    // running the test.
    const QString maquina = TdmNewLog::NomeComputador(), ip = TdmNewLog::IPComputador(),
                  so = TdmNewLog::GetUserFromWindows();
    const struct {
        std::function<void()> chamada;
        const char *usuario, *cpf, *acao;
        QString texto;
    } casos[] = {
        {[&] { log.Log_Msg(QStringLiteral("ana"), QStringLiteral("123.456.789-09"), QStringLiteral("mensagem")); }, "ana",
         "123.456.789-09", "MSG", QStringLiteral("mensagem")},
        {[&] { log.Log_Implanta(QStringLiteral("ana"), QStringLiteral("98765432100"), QStringLiteral("implantou")); }, "ana",
         "98765432100", "IMPLANTA", QStringLiteral("implantou")},
        {[&] { log.Log_SQL(QStringLiteral("bia"), QStringLiteral("1"), QStringLiteral("leiaute"), TAcao::acLayout); }, "bia",
         "1", "LAYOUT", QStringLiteral("leiaute")},
        {[&] { log.Log_SQL(QStringLiteral("bia"), QStringLiteral("1"), QStringLiteral("b"), TAcao::acBackup); }, "bia", "1",
         "BACKUP", QStringLiteral("b")},
        {[&] {
             // With parameters, a "Parâmetros" section follows the statement, one name=value per
             // line. The quote in "x'y" is kept as data. Without parameters only the statement is
             // stored.
             log.Log_ExecSQL(QStringLiteral("bia"), QStringLiteral("1"), QStringLiteral("UPDATE X SET A = :A WHERE B = :B"),
                             Params{{QStringLiteral("A"), Value(5)}, {QStringLiteral("B"), Value(QStringLiteral("x'y"))}});
         },
         "bia", "1", "EXECUTOU",
         QStringLiteral("UPDATE X SET A = :A WHERE B = :B") + CRLF + CRLF + QStringLiteral("---[ Parâmetros ]---") + CRLF
             + CRLF + QStringLiteral("A=5") + CRLF + QStringLiteral("B=x'y") + CRLF},
        {[&] { log.Log_ExecSQL(QStringLiteral("bia"), QStringLiteral("1"), QStringLiteral("COMMIT"), Params()); }, "bia",
         "1", "EXECUTOU", QStringLiteral("COMMIT")},
        {[&] {
             log.Log_Login_Completo(QStringLiteral("caio"), QStringLiteral("2"), QStringLiteral("PC-01"),
                                    QStringLiteral("joao"), QStringLiteral("10.0.0.9"));
         },
         "caio", "2", "ENTROU",
         QStringLiteral("Computador utilizado: PC-01 (10.0.0.9)") + CRLF + QStringLiteral("Usuário do Windows: joao") + CRLF
             + CRLF},
        {[&] { log.Log_Login(QStringLiteral("caio"), QStringLiteral("2")); }, "caio", "2", "ENTROU",
         QStringLiteral("Computador utilizado: ") + maquina + QStringLiteral(" (") + ip + QStringLiteral(")") + CRLF
             + QStringLiteral("Usuário do Windows: ") + so + CRLF + CRLF},
        {[&] { log.Log_Login_Erro(QStringLiteral("zé"), QStringLiteral("3")); }, "zé", "3", "ACESSO",
         QStringLiteral("Computador utilizado: ") + maquina + QStringLiteral(" (") + ip + QStringLiteral(")") + CRLF
             + QStringLiteral("Usuário do Windows: ") + so + CRLF
             + QStringLiteral("Tentativa de acesso com usuário 'zé' não cadastrado ou senha inválida.") + CRLF + CRLF},
        {[&] { log.Log_Logout(QStringLiteral("caio"), QStringLiteral("2")); }, "caio", "2", "SAIU", QString()},
        {[&] { log.Log_Msg(longo, QStringLiteral("4"), QStringLiteral("m")); }, nullptr, "4", "MSG", QStringLiteral("m")},
    };
    int n = 0;
    for (const auto &c : casos) {
        c.chamada();
        const auto l = linhas();
        ASSERT_EQ(l.size(), ++n) << c.acao;
        // A null `usuario` in a case stands for the long name, expected cut to 255 characters.
        EXPECT_EQ(l.last().usuario, c.usuario ? QString::fromUtf8(c.usuario) : longo.left(255)) << c.acao;
        EXPECT_EQ(l.last().cpf, QString::fromLatin1(c.cpf)) << c.acao;
        EXPECT_EQ(l.last().acao, QString::fromLatin1(c.acao));
        EXPECT_EQ(l.last().tabela, QStringLiteral("<null>"));
        EXPECT_EQ(l.last().log, c.texto) << c.acao;
    }
}

TEST_F(LogTest, IgnoredLogWritesNothingAndLogoutSwallowsItsErrors)
{
    // While ignored, no call writes a row.
    log.SetIgnoraLog(true);
    log.Log_Msg(QStringLiteral("a"), QStringLiteral("m"));
    log.Log_Login(QStringLiteral("a"));
    EXPECT_EQ(conta(QStringLiteral("LOG_DB")), 0);
    log.SetIgnoraLog(false);

    // This connection is never opened. Logout swallows the resulting error, while a message entry
    // throws it.
    Intercept_FireDAC::TFDConnection semBanco;
    log.SetCnxProjeto(&semBanco);
    EXPECT_NO_THROW(log.Log_Logout(QStringLiteral("a")));
    EXPECT_THROW(log.Log_Msg(QStringLiteral("a"), QStringLiteral("m")), platform::db::EDatabaseError);
    TdmNewLog solto;
    // A log with no project connection at all also throws.
    EXPECT_THROW(solto.Log_Msg(QStringLiteral("a"), QStringLiteral("m")), std::exception);
}

TEST_F(LogTest, CpfOfTheUserFromSenhaComparedExactly)
{
    conexao.execute(QStringLiteral("DELETE FROM SENHA"));
    // The rows cover a spaced name, a CPF made only of punctuation, a name containing "%" and a
    // mixed-case login.
    for (const auto &[nome, cpf, login] :
         {std::tuple{"MARIA SILVA", "111.222.333-44", "maria"}, std::tuple{"JOSE", "..-", "jose"},
          std::tuple{"Maria%", "999", "pct"}, std::tuple{"PEDRO", "555", "Pedro"}})
        conexao.execute(QStringLiteral("INSERT INTO SENHA (NOME, CPF, LOGIN) VALUES (:N, :C, :L)"),
                        Params{{QStringLiteral("N"), Value(QString::fromLatin1(nome))},
                               {QStringLiteral("C"), Value(QString::fromLatin1(cpf))},
                               {QStringLiteral("L"), Value(QString::fromLatin1(login))}});
    const struct {
        const char *usuario, *cpf;
        const char *esperado; // nullptr: NULL
    } casos[] = {
        {" maria silva ", "", "111.222.333-44"},
        {"x", "..--", nullptr},        // a CPF of dots and dashes counts as none
        {"JOSE", "", nullptr},         // its CPF is blank when cleaned
        {"Maria%", "", "999"},         // the name itself, no pattern
        {"MARIA SILVA%", "", nullptr}, // a pattern matches nothing
        {"' OR 1=1 --", "", nullptr},  // quotes are data
        {"ana", " 222.333.444-55 ", "222.333.444-55"},
        {"ana", "", "222.333.444-55"}, // cached
    };
    for (const auto &c : casos) {
        const Value v = log.getUsuarioCPF(QString::fromLatin1(c.usuario), QString::fromLatin1(c.cpf));
        if (c.esperado)
            EXPECT_EQ(v, Value(QString::fromLatin1(c.esperado))) << c.usuario;
        else
            EXPECT_TRUE(v.isNull()) << c.usuario;
    }
    // the user asked last is answered from the cache, without a query
    EXPECT_EQ(log.getUsuarioCPF(QStringLiteral("maria silva"), QString()), Value(QStringLiteral("111.222.333-44")));
    // After this update the old CPF is still returned for the same name in another case, so the
    // answer comes from the cache.
    conexao.execute(QStringLiteral("UPDATE SENHA SET CPF = '000' WHERE LOGIN = 'maria'"));
    EXPECT_EQ(log.getUsuarioCPF(QStringLiteral("MARIA SILVA"), QString()), Value(QStringLiteral("111.222.333-44")));
    EXPECT_TRUE(log.getUsuarioCPF(QStringLiteral("jose"), QString()).isNull());
    EXPECT_TRUE(log.getUsuarioCPF(QStringLiteral("JOSE"), QString()).isNull());
    // a closed connection asks nothing
    conexao.close();
    // "PEDRO" was never asked before, and with the connection closed the result is NULL rather
    // than a lookup.
    EXPECT_TRUE(log.getUsuarioCPF(QStringLiteral("PEDRO"), QString()).isNull());
}

TEST_F(LogTest, FillingTheCpfCache)
{
    conexao.execute(QStringLiteral("DELETE FROM SENHA"));
    conexao.execute(
        QStringLiteral("INSERT INTO SENHA (NOME, CPF, LOGIN) VALUES ('MARIA SILVA', '111.222.333-44', 'maria')"));
    conexao.execute(QStringLiteral("INSERT INTO SENHA (NOME, CPF, LOGIN) VALUES ('OUTRA', '7', 'mar_a')"));
    const struct {
        const char *login, *usuario, *cpf;
        const char *ativo, *cpfAtivo;
    } casos[] = {
        {"", " Ana ", " 123 ", "Ana", "123"},
        {"maria", "", "555", "MARIA SILVA", "555"},
        {"maria", "maria silva", "", "maria silva", "111.222.333-44"},
        {"maria", "", "", "MARIA SILVA", "111.222.333-44"},
        {"", "Maria Silva", "", "Maria Silva", "111.222.333-44"},
        {"", "Zed", "000", "Zed", "000"},
        {"mar%", "", "", "Zed", "000"},  // no pattern: nothing found, cache kept
        {"MARIA", "", "", "Zed", "000"}, // logins compared exactly
        {"mar_a", "", "", "OUTRA", "7"},
    };
    for (const auto &c : casos) {
        log.setUsuarioCPF(QString::fromLatin1(c.login), QString::fromLatin1(c.usuario), QString::fromLatin1(c.cpf));
        EXPECT_EQ(log.UsuarioAtivo(), QString::fromLatin1(c.ativo)) << c.login << "/" << c.usuario;
        EXPECT_EQ(log.UsuarioCPF(), QString::fromLatin1(c.cpfAtivo)) << c.login << "/" << c.usuario;
    }
}

TEST(LogValores, FormattingByTypeLeavesTheProcessLocaleAlone)
{
    const QLocale antes = QLocale();
    // A Brazilian default locale would format 1234.5 as "1.234,5", so the cases below show the
    // formatter ignores it.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const struct {
        FieldType tipo;
        Value valor;
        const char *texto;
    } casos[] = {
        {FieldType::String, Value(), "Em branco"},
        {FieldType::String, Value(QString()), "Em branco"},
        {FieldType::Integer, Value(), "Em branco"},
        {FieldType::String, Value(QStringLiteral("abc")), "abc"},
        {FieldType::Memo, Value(QStringLiteral("l1\nl2")), "l1\nl2"},
        {FieldType::Float, Value(1234.5), "1234.50"},
        {FieldType::Float, Value(0.123456), "0.12346"},
        {FieldType::Float, Value(1.1), "1.10"},
        {FieldType::Float, Value(-2.0), "-2.00"},
        {FieldType::Decimal, Value(platform::Decimal::fromUnits(12345, 3)), "12.345"},
        {FieldType::Decimal, Value(platform::Decimal::fromUnits(1000, 2)), "10.00"},
        {FieldType::Decimal, Value(platform::Decimal::fromUnits(123456789, 2)), "1234567.89"},
        {FieldType::SmallInt, Value(7), "7"},
        {FieldType::Integer, Value(-42), "-42"},
        {FieldType::LargeInt, Value(qint64(9007199254740993)), "9007199254740993"},
        {FieldType::Date, Value(QDate(2025, 3, 5)), "05/03/2025"},
        {FieldType::Time, Value(QTime(8, 9, 10)), "08:09:10"},
        {FieldType::DateTime, Value(QDateTime(QDate(2025, 3, 5), QTime(8, 9, 10))), "05/03/2025 08:09:10"},
        {FieldType::Boolean, Value(true), "True"},
        {FieldType::Boolean, Value(false), "False"},
        {FieldType::Unknown, Value(QStringLiteral("x")), ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TdmNewLog::Ret_Valor_Formatado(c.tipo, c.valor), QString::fromLatin1(c.texto)) << c.texto;
    // The default locale is still the Brazilian one after formatting, so the formatter did not
    // change it.
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(QLocale().groupSeparator(), QStringLiteral("."));
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1.234,5"));
    QLocale::setDefault(antes);
}

TEST(LogValores, ActionWords)
{
    const char *esperado[] = {"INCLUIU", "ALTEROU", "EXCLUIU", "EXECUTOU", "ENTROU", "SAIU",     "SQL",
                              "ERRO",    "MSG",     "LAYOUT",  "IMPLANTA", "TERMO",  "AUTORIZA", "BACKUP"};
    // The words follow the enum order, from the first value up to `acBackup`: 14 entries.
    for (int i = 0; i <= int(TAcao::acBackup); ++i)
        EXPECT_EQ(PalavraAcao(TAcao(i)), QString::fromLatin1(esperado[i]));
}

TEST_F(LogTest, TriggerModePassesTextsToTheDatabaseInsteadOfRows)
{
    // With this trigger on the database, the log passes texts to the database instead of writing
    // `LOG_DB` rows.
    conexao.execute(QStringLiteral("CREATE TRIGGER TLOG_CADCLI FOR CADCLI AFTER UPDATE AS BEGIN END"));
    // The global user name is what the log places in `SESSION_USER`.
    Voverer_Usuario = QStringLiteral("OPERADOR");
    Registro r;
    const struct {
        std::function<void()> chamada;
        const char *texto, *acao; // nullptr: no ADDLOG row
    } casos[] = {
        {[&] { log.Log_Msg(QStringLiteral("a"), QStringLiteral("  aviso  ")); }, "aviso", "MSG"},
        {[&] { log.Log_SQL(QStringLiteral("a"), QStringLiteral("t"), TAcao::acTermo); }, "t", "TERMO"},
        {[&] {
             log.Log_ExecSQL(QStringLiteral("a"), QStringLiteral("DELETE FROM X"), Params{{QStringLiteral("A"), Value(1)}});
         },
         "DELETE FROM X", "EXECUTOU"},
        {[&] { log.Log_Login(QStringLiteral("a")); }, "Entrou no sistema.", "ENTROU"},
        {[&] { log.Log_Login_Erro(QStringLiteral("b")); },
         "Tentativa de acesso com usuário 'b' não cadastrado ou senha inválida.", "ACESSO"},
        {[&] { log.Log_Logout(QStringLiteral("a")); }, "Saiu do sistema.", "SAIU"},
        {[&] { log.Log(QStringLiteral("a"), QStringLiteral("CADCLI"), r.ds, UpdateKind::Delete); }, nullptr, nullptr},
    };
    qint64 n = 0;
    for (const auto &c : casos) {
        // The flag is reset before each call, so reading "S" afterwards proves the call itself set
        // it.
        conexao.execute(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('SESSION_LOG', NULL)"));
        c.chamada();
        EXPECT_EQ(contexto(QStringLiteral("SESSION_LOG")), QStringLiteral("S"));
        EXPECT_EQ(contexto(QStringLiteral("SESSION_USER")), QStringLiteral("OPERADOR"));
        // Text calls add one `TESTE_ADDLOG` row each, with the text trimmed and the entry's action
        // word. A record change adds none.
        if (c.texto)
            ++n;
        ASSERT_EQ(conta(QStringLiteral("TESTE_ADDLOG")), n);
        if (c.texto) {
            const auto a = conexao.select(QStringLiteral("SELECT LOG, ACAO, TABELA, DB FROM TESTE_ADDLOG ORDER BY ID DESC"));
            EXPECT_EQ(platform::db::valueAsString(a->value(0, 0)), QString::fromUtf8(c.texto));
            EXPECT_EQ(platform::db::valueAsString(a->value(0, 1)), QString::fromLatin1(c.acao));
            // In this mode the row carries no table, and `DB` is -1.
            EXPECT_TRUE(a->isNull(0, 2));
            EXPECT_EQ(platform::db::valueAsInteger(a->value(0, 3)), -1);
        }
    }
    EXPECT_EQ(conta(QStringLiteral("LOG_DB")), 0);

    // with the log suspended every call only switches the database-side log off
    log.SetIgnoraLog(true);
    log.Log_Msg(QStringLiteral("a"), QStringLiteral("x"));
    log.Log(QStringLiteral("a"), QStringLiteral("CADCLI"), r.ds, UpdateKind::Delete);
    EXPECT_EQ(contexto(QStringLiteral("SESSION_LOG")), QStringLiteral("N"));
    EXPECT_EQ(conta(QStringLiteral("TESTE_ADDLOG")), n);
    EXPECT_EQ(conta(QStringLiteral("LOG_DB")), 0);
    // Cleared so later tests do not inherit the user name.
    Voverer_Usuario.clear();
}

TEST_F(LogTest, TheTriggerTestIsCachedPerDatabase)
{
    // The first answer is computed without the trigger and then kept for this database, so
    // creating the trigger here changes nothing.
    EXPECT_FALSE(log.logPorTriggers());
    conexao.execute(QStringLiteral("CREATE TRIGGER TLOG_CADCLI FOR CADCLI AFTER UPDATE AS BEGIN END"));
    EXPECT_FALSE(log.logPorTriggers()); // same database: the answer is kept

    // another database file: asked again
    testapp::Instalacao outra;
    outra.isql(QStringLiteral("CREATE TRIGGER TLOG_CADCLI FOR CADCLI AFTER UPDATE AS BEGIN END;\nCOMMIT;\n"));
    // A second installation that already has the trigger is opened through a copy of the first
    // connection's parameters with another database file, so the log asks again.
    Intercept_FireDAC::TFDConnection c2;
    c2.params() = conexao.params();
    c2.params().database = outra.exercicio();
    c2.open();
    log.SetCnxProjeto(&c2);
    EXPECT_TRUE(log.logPorTriggers());
    // With no project connection the answer is false.
    log.SetCnxProjeto(nullptr);
    EXPECT_FALSE(log.logPorTriggers());
}
