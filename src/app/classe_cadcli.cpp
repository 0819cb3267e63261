/*
 * Keeps the entity record CADCLI and the entity filter used by every read and write of it. The
 * constructor creates the CONFIG_VOVERER dataset and calls refreshConnection, which opens the
 * connection, calls SET_CONTEXTO and runs GetParametros. GetParametros adds any kColunas column
 * the catalog lacks, then reads the record once per entity number, guarded by FAtualizado.
 * EstruturaDB caches NROSCRIPT from VERSAO; DB and FiltraDB turn it into the " WHERE ... DB = n "
 * clause added to the other queries.
 */
#include "app/classe_cadcli.h"

#include "platform/db/connection.h"
#include "platform/db/fieldconv.h"
#include "platform/text/blank.h"
#include "platform/text/exceptions.h"

#include <QRegularExpression>
#include <QSet>

using platform::db::Params;
using platform::db::RowStore;
using platform::db::Value;

// reparaColunas tests these pairs in this order and runs the DDL text as written for each pair the
// catalog lacks.
const TCadCli::ColunaGarantida TCadCli::kColunas[13] = {
    {"CADCLI", "EST", "ALTER TABLE CADCLI ADD EST VARCHAR(2)"},
    {"CADCLI", "MEXER", "ALTER TABLE CADCLI ADD MEXER VARCHAR(4)"},
    {"CADCLI", "CGC", "ALTER TABLE CADCLI ADD CGC VARCHAR(18)"},
    {"CADCLI", "CLNT1", "ALTER TABLE CADCLI ADD CLNT1 VARCHAR(80)"},
    {"CADCLI", "CONTROLE_RESERVA", "ALTER TABLE CADCLI ADD CONTROLE_RESERVA VARCHAR(1)"},
    {"CADCLI", "CID", "ALTER TABLE CADCLI ADD CID VARCHAR(30)"},
    {"CADCLI", "SEMXML", "ALTER TABLE CADCLI ADD SEMXML VARCHAR(1)"},
    {"CADCLI", "CICLO_PPA", "ALTER TABLE CADCLI ADD CICLO_PPA INTEGER"},
    {"CADCLI", "PCASP", "ALTER TABLE CADCLI ADD PCASP VARCHAR(1)"},
    {"CADCLI", "CIDADE_IBGE", "ALTER TABLE CADCLI ADD CIDADE_IBGE VARCHAR(7)"},
    {"CADCLI", "CARREGA_XML", "ALTER TABLE CADCLI ADD CARREGA_XML VARCHAR(1)"},
    {"CADCLI", "EMPRESA", "ALTER TABLE CADCLI ADD EMPRESA INTEGER"},
    {"TABEMPRESA", "TIPO", "ALTER TABLE TABEMPRESA ADD TIPO INTEGER"},
};

namespace {

// Text of the first row only. It is empty for no rows, a negative index (the column is not in the
// result) or NULL, so callers cannot tell NULL from an empty value.
QString texto(const RowStore &rows, int campo)
{
    if (rows.rowCount() == 0 || campo < 0 || rows.isNull(0, campo))
        return QString();
    return platform::db::valueAsString(rows.value(0, campo));
}

// An unknown column name gives index -1 and so an empty text.
QString texto(const RowStore &rows, const char *coluna) { return texto(rows, rows.fieldIndex(QString::fromLatin1(coluna))); }

// Column names reach the SQL text only when they are plain identifiers.
bool identificador(const QString &nome)
{
    // A letter, then at most 62 letters, digits, "_" or "$". "TRAVA" passes; "TRAVA = 1" or a
    // quoted name fails.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return re.match(nome).hasMatch();
}

// Used both for a name that fails identificador and for a name missing from the selected record.
QString campoNaoEncontrado(const QString &campo)
{
    return QStringLiteral("Campo: ") + campo + QStringLiteral(" não encontrado na tabela cadcli.\r\n")
           + QStringLiteral("Por favor atualizar o sistema ou entra em contato com o nosso suporte");
}

} // namespace

TCadCli::TCadCli(platform::db::Connection *conexao, int db) : FConexao(conexao), FDB(db)
{
    // Created before refreshConnection so that RETORNA_PARAMETRO always has a dataset.
    FCdsConfig_Voverer = std::make_unique<platform::db::ClientDataSet>(QStringLiteral("FCdsConfig_Voverer"), conexao);
    vNROSCRIPT = -1;
    refreshConnection(db);
}

TCadCli::~TCadCli()
{
    // Closes the dataset before the unique_ptr frees it.
    if (FCdsConfig_Voverer)
        FCdsConfig_Voverer->close();
}

bool TCadCli::conectado() const { return FConexao && FConexao->connected(); }

void TCadCli::refreshConnection(int db)
{
    // A different entity number makes GetParametros read the record again; the same number keeps
    // what was read.
    if (db != FDB)
        FAtualizado = false;
    FDB = db;
    // A negative number clears the cached NROSCRIPT so EstruturaDB asks VERSAO again, and the
    // connection is not opened.
    if (db < 0)
        vNROSCRIPT = -1;
    else if (FConexao && !FConexao->connected())
        FConexao->open();
    // Context and record are set only when the connection is actually open.
    if (conectado()) {
        setContextoDB(FConexao);
        GetParametros();
    }
}

void TCadCli::setContextoDB(platform::db::Connection *conexao)
{
    if (!conexao || !conexao->connected())
        return;
    try {
        conexao->execute(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', :VALOR)"),
                         Params{{QStringLiteral("VALOR"), Value(QString::number(FDB).trimmed())}});
    } catch (const std::exception &) {
        // a database without the procedure works without the context
    }
}

void TCadCli::GetParametros()
{
    // FAtualizado also stops the column repair from running again for the same entity number.
    if (!conectado() || FAtualizado)
        return;
    reparaColunas();
    lerRegistro();
}

void TCadCli::reparaColunas()
{
    try {
        // One OR term per pair, so the catalog is queried once. The names are trimmed because the
        // RDB$ name columns are padded.
        QStringList pares;
        for (const auto &c : kColunas)
            pares << QStringLiteral("(RDB$RELATION_NAME = '%1' AND RDB$FIELD_NAME = '%2')")
                         .arg(QLatin1String(c.tabela), QLatin1String(c.coluna));
        const auto rows = FConexao->select(
            QStringLiteral(
                "SELECT TRIM(RDB$RELATION_NAME) AS TBL, TRIM(RDB$FIELD_NAME) AS CLMN FROM RDB$RELATION_FIELDS WHERE ")
            + pares.join(QStringLiteral(" OR ")));
        const int tbl = rows->fieldIndex(QStringLiteral("TBL"));
        const int clmn = rows->fieldIndex(QStringLiteral("CLMN"));
        // Keys look like "CADCLI.EST", upper-cased to match the kColunas spelling.
        QSet<QString> existentes;
        for (platform::db::RowId r = 0; r < rows->rowCount(); ++r)
            existentes.insert(platform::db::valueAsString(rows->value(r, tbl)).toUpper() + u'.'
                              + platform::db::valueAsString(rows->value(r, clmn)).toUpper());
        // The catch is outside the loop, so a failing ALTER skips the columns after it.
        for (const auto &c : kColunas) {
            if (!existentes.contains(QLatin1String(c.tabela) + u'.' + QLatin1String(c.coluna)))
                FConexao->execute(QString::fromLatin1(c.ddl));
        }
    } catch (const std::exception &) {
        // the record is read anyway; a column still missing fails that read
    }
}

void TCadCli::lerRegistro()
{
    // Only row 0 is used. With no entity filter, the first row of CADCLI is the one read.
    const auto rows = FConexao->select(
        QStringLiteral("SELECT EST, MEXER, CGC, SEMXML, CLNT1, CICLO_PPA, CONTROLE_RESERVA, CID, ENDERE, PCASP, "
                       "CIDADE_IBGE, CARREGA_XML, EMPRESA, ORDCRE FROM CADCLI CC")
        + FiltraDB(QStringLiteral("CC"), QStringLiteral("WHERE")));
    // Set before the empty check, so a table with no row still counts as read.
    FAtualizado = true;
    if (rows->rowCount() == 0)
        return;
    FEstado = texto(*rows, "EST");
    FExercicio = texto(*rows, "MEXER");
    FCNPJ = texto(*rows, "CGC");
    // The flags are true only for exactly "S"; NULL or any other text gives false.
    FSEMXML = texto(*rows, "SEMXML") == QLatin1String("S");
    FCLNT1 = texto(*rows, "CLNT1");
    const int ciclo = rows->fieldIndex(QStringLiteral("CICLO_PPA"));
    // NULL CICLO_PPA becomes 0.
    FCicloPPA = rows->isNull(0, ciclo) ? 0 : int(platform::db::valueAsInteger(rows->value(0, ciclo)));
    FCONTROLE_RESERVA = texto(*rows, "CONTROLE_RESERVA") == QLatin1String("S");
    FCidade = texto(*rows, "CID");
    FENDERECO = texto(*rows, "ENDERE");
    FPCASP = texto(*rows, "PCASP") == QLatin1String("S");
    FCidade_IBGE = texto(*rows, "CIDADE_IBGE");
    FCarregaXML = texto(*rows, "CARREGA_XML") == QLatin1String("S");
    FOrdcre = texto(*rows, "ORDCRE") == QLatin1String("S");
}

bool TCadCli::EstruturaDB() const
{
    // Cached while disconnected or once NROSCRIPT is known (0 or more). An empty VERSAO leaves it
    // -1, so the next call queries again.
    if (!conectado() || vNROSCRIPT >= 0)
        return FEstruturaDB;
    FEstruturaDB = false;
    const auto rows = FConexao->select(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    if (rows->rowCount() > 0) {
        // NULL counts as 0. Example: 15344 gives the multi-entity structure, 15343 does not.
        vNROSCRIPT = rows->isNull(0, 0) ? 0 : int(platform::db::valueAsInteger(rows->value(0, 0)));
        FEstruturaDB = vNROSCRIPT > 15343;
    }
    return FEstruturaDB;
}

// The entity number counts only in the multi-entity structure, so every filter is empty otherwise.
int TCadCli::DB() const { return EstruturaDB() ? FDB : -1; }

QString TCadCli::FiltraDB(const QString &alias, const QString &tipo) const
{
    const int db = DB();
    if (db < 0)
        return QString();
    // Example with alias "A", tipo "WHERE" and db 3: " " + " WHERE " + "A." + "DB = 3 " gives "
    // WHERE A.DB = 3 ". With an empty alias it gives "  WHERE DB = 3 ".
    QString r = QStringLiteral(" ");
    if (!platform::text::isBlank(tipo))
        r += u' ' + tipo.trimmed() + u' ';
    if (!platform::text::isBlank(alias))
        r += alias.trimmed() + u'.';
    // the entity number is the program's own integer
    return r + QStringLiteral("DB = ") + QString::number(db) + u' ';
}

// Empty when disconnected, with no row, with NULL, or when the column is not in the result.
QString TCadCli::lerTexto(const QString &sql, const QString &coluna)
{
    if (!conectado())
        return QString();
    const auto rows = FConexao->select(sql);
    return texto(*rows, rows->fieldIndex(coluna));
}

QString TCadCli::Empresa()
{
    return lerTexto(QStringLiteral("select empresa from cadcli ")
                        + FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE")),
                    QStringLiteral("EMPRESA"));
}

QString TCadCli::EmpresaTipo()
{
    // The filter starts with AND because the join already supplies the condition it extends.
    return lerTexto(QStringLiteral("select a.tipo from tabempresa a inner join cadcli b on b.empresa = a.empresa ")
                        + FiltraDB(QStringLiteral("B"), QStringLiteral("AND")),
                    QStringLiteral("TIPO"));
}

bool TCadCli::Implantado()
{
    // A NULL orcamento counts as implanted through COALESCE; no row gives an empty text and so
    // false.
    return lerTexto(QStringLiteral("select coalesce(orcamento, 'IMPLANTADO') as orcamento from cadcli ")
                        + FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE")),
                    QStringLiteral("ORCAMENTO"))
           == QLatin1String("IMPLANTADO");
}

QString TCadCli::GetCampo(const QString &campo)
{
    if (!conectado())
        return QString();
    // Checked before any SQL is built, since the name is later put into an UPDATE text.
    if (!identificador(campo))
        throw platform::Exception(campoNaoEncontrado(campo));
    // The whole record is selected and the column is looked up in the result, so the name never
    // enters this SQL text.
    const auto rows =
        FConexao->select(QStringLiteral("select * from cadcli ") + FiltraDB(QString(), QStringLiteral("WHERE")));
    const int i = rows->fieldIndex(campo);
    if (i < 0)
        throw platform::Exception(campoNaoEncontrado(campo));
    return texto(*rows, i);
}

void TCadCli::SetCampo(const QString &campo, const QString &valor)
{
    if (!identificador(campo))
        throw platform::Exception(campoNaoEncontrado(campo));
    // Only the column name is put into the text; the value is bound as a parameter, or written as
    // NULL when empty.
    const QString filtro = FiltraDB(QString(), QStringLiteral("WHERE"));
    if (valor.isEmpty())
        FConexao->execute(QStringLiteral("UPDATE CADCLI SET ") + campo + QStringLiteral(" = NULL ") + filtro);
    else
        FConexao->execute(QStringLiteral("UPDATE CADCLI SET ") + campo + QStringLiteral(" = :VALOR") + filtro,
                          Params{{QStringLiteral("VALOR"), Value(valor)}});
}

QString TCadCli::TRAVA()
{
    // The value is kept only once it is non-blank; a blank one is queried again on each call.
    if (platform::text::isBlank(FTRAVA) && conectado())
        FTRAVA = lerTexto(QStringLiteral("select TRAVA FROM CADCLI ") + FiltraDB(QString(), QStringLiteral("WHERE")),
                          QStringLiteral("TRAVA"));
    return FTRAVA;
}

QString TCadCli::TRAVADIARIO()
{
    if (platform::text::isBlank(FTRAVADIARIO) && conectado())
        FTRAVADIARIO =
            lerTexto(QStringLiteral("select TRAVADIARIO FROM CADCLI ") + FiltraDB(QString(), QStringLiteral("WHERE")),
                     QStringLiteral("TRAVADIARIO"));
    return FTRAVADIARIO;
}

void TCadCli::SetTrava(const QString &valor)
{
    // Does nothing while disconnected.
    if (conectado())
        SetCampo(QStringLiteral("TRAVA"), valor);
}

void TCadCli::SetTravaDiario(const QString &valor)
{
    if (conectado())
        SetCampo(QStringLiteral("TRAVADIARIO"), valor);
}

QString TCadCli::leiInicial(const QString &coluna, const QString &tipoLei)
{
    // the law type is a constant of the program
    const QString filtro = FiltraDB(QStringLiteral("AUTORCAM"), QStringLiteral("WHERE"));
    // Without an entity filter the condition starts with "where". Otherwise it is appended to the
    // filter with "and", e.g. "  WHERE AUTORCAM.DB = 3  and tipolei = 'LDO'".
    const QString condicao = filtro.isEmpty() ? QStringLiteral(" where tipolei = '%1'").arg(tipoLei)
                                              : filtro + QStringLiteral(" and tipolei = '%1'").arg(tipoLei);
    return lerTexto(QStringLiteral("select ") + coluna + QStringLiteral(" from AUTORCAM") + condicao, coluna);
}

// The law text of the PPA, LDO and LOA rows; the PK variants below read the key column of the same
// rows.
QString TCadCli::LeiPPAInicial() { return leiInicial(QStringLiteral("LEI"), QStringLiteral("PPA")); }
QString TCadCli::LeiLDOInicial() { return leiInicial(QStringLiteral("LEI"), QStringLiteral("LDO")); }
// the initial budget law is the LOA row
QString TCadCli::LeiLOAInicial() { return leiInicial(QStringLiteral("LEI"), QStringLiteral("LOA")); }
QString TCadCli::PKLeiPPAInicial() { return leiInicial(QStringLiteral("PK_AUTORCAM"), QStringLiteral("PPA")); }
QString TCadCli::PKLeiLDOInicial() { return leiInicial(QStringLiteral("PK_AUTORCAM"), QStringLiteral("LDO")); }

QString TCadCli::RETORNA_PARAMETRO(const QString &modulo, const QString &parametro)
{
    if (!conectado())
        return QString();
    auto &cds = *FCdsConfig_Voverer;
    // Opened once with all CONFIG_VOVERER rows of the entity and indexed by module and parameter.
    // Later calls search in memory, using the filter in force when it was opened.
    if (!cds.active()) {
        cds.setConnection(FConexao);
        cds.setCommandText(QStringLiteral("SELECT A.MODULO, A.PARAMETRO, A.VALOR FROM CONFIG_VOVERER A ")
                           + FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE")));
        cds.setIndexFieldNames(QStringLiteral("MODULO;PARAMETRO"));
        cds.open();
    }
    // A missing pair gives an empty text instead of raising.
    if (!cds.findKey({Value(modulo), Value(parametro)}))
        return QString();
    return cds.fieldByName(QStringLiteral("VALOR")).asString().trimmed();
}

// After closing, the next RETORNA_PARAMETRO reopens the dataset and rereads the rows with the
// current filter.
void TCadCli::FECHA_CDS_PARAMETRO() { FCdsConfig_Voverer->close(); }
