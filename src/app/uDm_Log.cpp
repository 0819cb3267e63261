/*
 * Writes the suite's operation log. Each public Log_* call fills an Entrada with the action word,
 * the table and a text that is built only when needed. grava then chooses between trigger mode,
 * where the text goes to the object returned by _LogDB, and a direct insert into LOG_DB through
 * sqlLog. Record changes are described by the key segments read from the Firebird system tables
 * through qrPK and qrUnqIXU, plus the dataset's field values formatted by Ret_Valor_Formatado. The
 * user's CPF comes from a cache in vUsuarioAtivo and vUsuarioCPF, filled from the arguments or
 * from table SENHA through sqlAux.
 */
#include "app/uDm_Log.h"

#include "app/BaseDados.h"
#include "app/Funcoes.h"
#include "app/LogDB_Classe.h"
#include "app/classe_cadcli.h"
#include "platform/db/fieldconv.h"
#include "platform/text/blank.h"

#include <QCoreApplication>
#include <QFileInfo>

using platform::db::DataSet;
using platform::db::Field;
using platform::db::FieldType;
using platform::db::Params;
using platform::db::UpdateKind;
using platform::db::Value;

namespace {

// The segments of the index behind a table's constraint of the given condition.
QString indiceDaTabela(const QString &condicao, const QString &ordem)
{
    // The condition is spliced into the INNER JOIN on RDB$RELATION_CONSTRAINTS, so only segments
    // of indexes behind a matching constraint of table :TABELA come back. The LEFT JOINs add type
    // and length without dropping a segment whose field data is missing.
    return QStringLiteral("SELECT C.RDB$RELATION_NAME AS TABELA, I.RDB$FIELD_NAME AS CAMPO,\n"
                          "I.RDB$FIELD_POSITION AS POSICAO, F.RDB$FIELD_TYPE AS TIPO,\n"
                          "T.RDB$TYPE_NAME AS TIPO_NOME, F.RDB$FIELD_LENGTH AS TAMANHO\n"
                          "FROM RDB$INDEX_SEGMENTS I\n"
                          "INNER JOIN RDB$RELATION_CONSTRAINTS C ON C.RDB$INDEX_NAME = I.RDB$INDEX_NAME\n"
                          "  AND C.RDB$RELATION_NAME= :TABELA AND ")
           + condicao
           + QStringLiteral("\nLEFT JOIN RDB$RELATION_FIELDS R ON R.RDB$RELATION_NAME = C.RDB$RELATION_NAME\n"
                            "  AND R.RDB$FIELD_NAME = I.RDB$FIELD_NAME\n"
                            "LEFT JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE\n"
                            "LEFT JOIN RDB$TYPES T ON T.RDB$TYPE=F.RDB$FIELD_TYPE AND T.RDB$FIELD_NAME='RDB$FIELD_TYPE'")
           + ordem;
}

// Trims before and after the cut, so a cut that ends on a space leaves none: ("  abc def ", 4)
// takes "abc " and gives "abc".
QString corta(const QString &s, int n) { return s.trimmed().left(n).trimmed(); }

// Line terminator for every multi-line LOG text built here.
const QString kCRLF = QStringLiteral("\r\n");

// A text built from a line list: every line followed by CR LF.
QString linhas(const QStringList &l) { return l.isEmpty() ? QString() : l.join(kCRLF) + kCRLF; }

// The CPF without its dots and dashes, trimmed.
QString limpo(QString cpf) { return cpf.remove(u'.').remove(u'-').trimmed(); }

// Kept in TAcao's declaration order, because PalavraAcao indexes this array directly by the enum's
// integer value. A new action needs its word at the same position here.
const char *const kPalavras[] = {"INCLUIU", "ALTEROU", "EXCLUIU", "EXECUTOU", "ENTROU", "SAIU",     "SQL",
                                 "ERRO",    "MSG",     "LAYOUT",  "IMPLANTA", "TERMO",  "AUTORIZA", "BACKUP"};

// Maps the program's action to the database log's action for trigger mode. The final return is
// reached only for a value outside the listed enumerators.
TAcaoLogDB acaoBanco(TAcao a)
{
    switch (a) {
    case TAcao::acIncluiu:
        return TAcaoLogDB::INCLUIU;
    case TAcao::acAlterou:
        return TAcaoLogDB::ALTEROU;
    case TAcao::acExcluiu:
        return TAcaoLogDB::EXCLUIU;
    case TAcao::acExecutou:
        return TAcaoLogDB::EXECUTOU;
    case TAcao::acEntrou:
        return TAcaoLogDB::ENTROU;
    case TAcao::acSaiu:
        return TAcaoLogDB::SAIU;
    case TAcao::acSQL:
        return TAcaoLogDB::SQL;
    case TAcao::acErro:
        return TAcaoLogDB::ERRO;
    case TAcao::acMsg:
        return TAcaoLogDB::MSG;
    case TAcao::acLayout:
        return TAcaoLogDB::LAYOUT;
    case TAcao::acImplanta:
        return TAcaoLogDB::IMPLANTA;
    case TAcao::acTermo:
        return TAcaoLogDB::TERMO;
    case TAcao::acAutoriza:
        return TAcaoLogDB::AUTORIZA;
    case TAcao::acBackup:
        return TAcaoLogDB::BACKUP;
    }
    return TAcaoLogDB::MSG;
}

// "0.00###": at least two and at most five decimals, "." as separator, no grouping.
QString numeroLog(platform::Decimal d)
{
    // Keeps at least two and at most five decimals before the trailing zeros are cut. For example,
    // 2.12300 at scale 5 becomes "2.123", and 1234.5 at scale 1 is raised to "1234.50".
    d = d.scale() > 5 ? d.rescaled(5) : d.rescaled(qMax(2, d.scale()));
    QString t = d.toString(u'.');
    const qsizetype ponto = t.indexOf(u'.');
    // Removes zeros only while more than two decimals remain, so "1234.50" keeps its zero: its two
    // decimals stop the loop.
    while (ponto >= 0 && t.size() - ponto - 1 > 2 && t.endsWith(u'0'))
        t.chop(1);
    return t;
}

QString numeroLog(double v)
{
    // Passes through a five-decimal text to reuse the Decimal rule: 0.1 gives "0.10000", which is
    // trimmed to "0.10". When the text does not parse, the value is written with two decimals
    // instead.
    if (auto d = platform::Decimal::parse(QString::number(v, 'f', 5)))
        return numeroLog(*d);
    return QString::number(v, 'f', 2);
}

} // namespace

TdmNewLog::TdmNewLog(QObject *owner)
    : QObject(owner), qrPK(QStringLiteral("qrPK")), sqlLog(QStringLiteral("sqlLog")), sqlAux(QStringLiteral("sqlAux")),
      qrUnqIXU(QStringLiteral("qrUnqIXU"))
{
    // Both queries take :TABELA. qrPK needs no order, while qrUnqIXU is ordered so that the
    // segments of each IXU_ index come out together and in position.
    qrPK.setSQL(indiceDaTabela(QStringLiteral("C.RDB$CONSTRAINT_TYPE='PRIMARY KEY'"), QString()));
    qrUnqIXU.setSQL(indiceDaTabela(QStringLiteral("C.RDB$CONSTRAINT_TYPE = 'UNIQUE' AND C.RDB$CONSTRAINT_NAME LIKE 'IXU_%'"),
                                   QStringLiteral("\nORDER BY I.RDB$INDEX_NAME, I.RDB$FIELD_POSITION")));
    // Runs after the SQL is set. At this point the log queries have no connection yet;
    // SetCnxProjeto binds them later.
    DataModuleCreate();
}

TdmNewLog::~TdmNewLog() = default;

void TdmNewLog::DataModuleCreate()
{
    // Logging starts enabled; only SetIgnoraLog turns it off.
    FIgnoraLog = false;
    logEstruturaDB();
}

void TdmNewLog::SetCnxProjeto(platform::db::Connection *conexao)
{
    // All four queries share the one connection, so the key lookups, the SENHA lookups and the
    // insert all reach the same database.
    FCnxProjeto = conexao;
    for (auto *q : {&qrPK, &sqlLog, &sqlAux, &qrUnqIXU})
        q->setConnection(conexao);
}

// Null when the main data module DM or its CadCli is absent. Callers then take the single-entity
// path.
TCadCli *TdmNewLog::_CadCli() const { return DM ? DM->CadCli.get() : nullptr; }

void TdmNewLog::logEstruturaDB()
{
    // Closed before the SQL is replaced, because grava calls this again before every direct
    // insert.
    sqlLog.close();
    TCadCli *cadcli = _CadCli();
    bool multi = false;
    try {
        // Any std::exception while reading the entity structure is treated as a single-entity
        // database, so the log still gets written.
        multi = cadcli && cadcli->EstruturaDB();
    } catch (const std::exception &) {
        multi = false;
    }
    // The program's path, name and version are values like any other: bound, not spliced.
    const QString valores =
        QStringLiteral("TRIM(SUBSTRING(TRIM(:USUARIO) FROM 1 FOR 255)), TRIM(SUBSTRING(TRIM(:CPF) FROM 1 FOR 18)), "
                       ":ACAO, :TABELA, :LOG, :SQL, :CAMINHOARQ, :NOMEARQ, :VERSAOARQ)");
    // Multi-entity databases also receive PK_LOG_DB and DB. The other branch lists only the shared
    // columns and leaves everything else to the table's defaults.
    if (multi)
        sqlLog.setSQL(
            QStringLiteral(
                "INSERT INTO LOG_DB (PK_LOG_DB, DB, USUARIO, CPF, ACAO, TABELA, LOG, SQL, CAMINHOARQ, NOMEARQ, VERSAOARQ) "
                "VALUES (:PK_LOG_DB, :DB, ")
            + valores);
    else
        sqlLog.setSQL(
            QStringLiteral(
                "INSERT INTO LOG_DB (USUARIO, CPF, ACAO, TABELA, LOG, SQL, CAMINHOARQ, NOMEARQ, VERSAOARQ) VALUES (")
            + valores);

    auto &p = sqlLog.params();
    // Cleared so that no parameter from the other layout survives a switch between the two
    // layouts. The per-entry values are filled later, in grava.
    p.clear();
    if (multi) {
        p.set(QStringLiteral("PK_LOG_DB"), Value(qint64(-1)));
        p.set(QStringLiteral("DB"), Value(qint64(cadcli->DB())));
    }
    for (const char *nome : {"USUARIO", "CPF", "ACAO", "TABELA", "LOG", "SQL"})
        p.set(QString::fromLatin1(nome), Value());
    const QStringList args = QCoreApplication::arguments();
    // Prefers argv[0] as given and falls back to the executable's path. Both the path and its file
    // name are cut to their column sizes.
    const QString programa = args.isEmpty() ? QCoreApplication::applicationFilePath() : args.first();
    p.set(QStringLiteral("CAMINHOARQ"), Value(corta(programa, 200)));
    p.set(QStringLiteral("NOMEARQ"), Value(corta(QFileInfo(programa).fileName(), 50)));
    p.set(QStringLiteral("VERSAOARQ"), Value(corta(GetBuildInfo(), 50)));
}

// Relies on kPalavras and TAcao having the same order and count; there are fourteen of each.
QString PalavraAcao(TAcao acao) { return QString::fromLatin1(kPalavras[int(acao)]); }

// --- machine facts ----------------------------------------------------------------------------

QString TdmNewLog::NomeComputador() { return TLogDB::nomeComputador(); }
// The machine facts are delegated to TLogDB unchanged.
QString TdmNewLog::IPComputador() { return TLogDB::IPComputador(); }
QString TdmNewLog::GetUserFromWindows() { return TLogDB::getUserFromWindows(); }
QString TdmNewLog::GetEnvVarValue(const QString &nome) { return TLogDB::getEnvVarValue(nome); }
QString TdmNewLog::GetBuildInfo(const QString &descricao) { return TLogDB::getBuildInfo(descricao); }

// --- values -----------------------------------------------------------------------------------

QString TdmNewLog::Ret_Valor_Formatado(FieldType tipo, const Value &valor)
{
    // A NULL or empty-text value always reads "Em branco", whatever its type, so MontaLog's
    // emptiness test and this one agree.
    if (valor.isNull() || platform::db::valueAsString(valor).isEmpty())
        return QStringLiteral("Em branco");
    switch (tipo) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo:
    case FieldType::Blob:
        return platform::db::valueAsString(valor);
    case FieldType::Float:
    case FieldType::Decimal:
        // A Decimal held in the value is formatted exactly. Other values go through a double
        // first, which takes numeroLog's five-decimal route.
        if (const auto *d = valor.getIf<platform::Decimal>())
            return numeroLog(*d);
        return numeroLog(platform::db::valueAsFloat(valor));
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        // An integer column that holds a double is rounded, not truncated: 2.6 gives "3".
        if (const auto *f = valor.getIf<double>())
            return QString::number(qRound64(*f));
        return QString::number(platform::db::valueAsInteger(valor));
    case FieldType::Date:
        return platform::db::valueAsDateTime(valor).date().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::Time: {
        if (const auto *t = valor.getIf<QTime>())
            return t->toString(QStringLiteral("HH:mm:ss"));
        return platform::db::valueAsDateTime(valor).time().toString(QStringLiteral("HH:mm:ss"));
    }
    case FieldType::DateTime:
        return platform::db::valueAsDateTime(valor).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case FieldType::Boolean:
        return platform::db::valueAsBoolean(valor) ? QStringLiteral("True") : QStringLiteral("False");
    default:
        // Any type not listed gives an empty text, which still produces a "name=" line in
        // MontaLog.
        return QString();
    }
}

// --- CPF of the user --------------------------------------------------------------------------

bool TdmNewLog::sqlAuxAberta() const { return sqlAux.connection() && sqlAux.connection()->connected(); }

bool TdmNewLog::consultaSenha(const QString &colunas, const QString &condicao, const Params &params)
{
    // The columns and the condition are spliced in by the callers as fixed texts, while the user
    // values travel as parameters. The trailing space lets the next clause be appended.
    QString sql = QStringLiteral("SELECT FIRST 1 ") + colunas + QStringLiteral(" FROM SENHA WHERE ") + condicao + u' ';
    Params p = params;
    // With a main data module but no CadCli, the lookup refuses to run rather than search across
    // entities. Without DM, no entity filter is added.
    if (DM) {
        TCadCli *cadcli = _CadCli();
        if (!cadcli)
            throw platform::Exception(QStringLiteral("Parâmetros da entidade não disponíveis"));
        // Filters by entity only when the database is multi-entity and the entity number is
        // non-negative.
        if (cadcli->EstruturaDB() && cadcli->DB() >= 0) {
            sql += QStringLiteral("AND DB = :DB ");
            p.set(QStringLiteral("DB"), Value(qint64(cadcli->DB())));
        }
    }
    // FIRST 1 together with this order picks the row with the greatest CPF when several rows
    // match.
    sql += QStringLiteral("ORDER BY CPF DESC");
    sqlAux.close();
    sqlAux.setSQL(sql);
    sqlAux.params() = p;
    sqlAux.open();
    // Leaves sqlAux open on its row, so callers read the fields and then close it.
    return !sqlAux.isEmpty();
}

Value TdmNewLog::getUsuarioCPF(const QString &_Usuario, const QString &_CPF)
{
    // A CPF that still has digits after its dots and dashes are removed wins outright and replaces
    // the cache for this user. A CPF made only of punctuation counts as none.
    if (!platform::text::isBlank(_CPF) && !limpo(_CPF).isEmpty()) {
        vUsuarioAtivo = _Usuario.trimmed();
        vUsuarioCPF = _CPF.trimmed();
        return Value(vUsuarioCPF.left(18));
    }
    // Same user as the cached one, compared without case: the cached CPF is reused without a
    // query, and a blank cache gives NULL.
    if (_Usuario.trimmed().toUpper() == vUsuarioAtivo.trimmed().toUpper())
        return platform::text::isBlank(vUsuarioCPF) ? Value() : Value(vUsuarioCPF.left(18));
    // Another user, with a connected sqlAux: the cache switches to that user before the lookup, so
    // a failed lookup leaves that user cached with no CPF and later calls give NULL without asking
    // again.
    if (sqlAuxAberta()) {
        vUsuarioAtivo = _Usuario.trimmed();
        vUsuarioCPF.clear();
        const bool achou = consultaSenha(QStringLiteral("CPF"), QStringLiteral("(TRIM(UPPER(NOME)) = :NOME)"),
                                         Params{{QStringLiteral("NOME"), Value(_Usuario.trimmed().toUpper())}});
        const QString cpf = achou ? sqlAux.fieldByName(QStringLiteral("CPF")).asString().trimmed() : QString();
        sqlAux.close();
        if (!limpo(cpf).isEmpty()) {
            vUsuarioCPF = cpf;
            return Value(cpf.left(18));
        }
    }
    // Reached when no CPF is given, the user is not the cached one and sqlAux is not connected, or
    // when the lookup finds no CPF. Nothing is cached in the disconnected case.
    return Value();
}

void TdmNewLog::setUsuarioCPF(const QString &login, const QString &usuario, const QString &cpf)
{
    const QString L = login.trimmed(), U = usuario.trimmed(), P = cpf.trimmed();
    auto toma = [&](const QString &u, const QString &c) {
        vUsuarioAtivo = u.trimmed();
        vUsuarioCPF = c.trimmed();
    };
    auto campo = [&](const char *nome) { return sqlAux.fieldByName(QString::fromLatin1(nome)).asString().trimmed(); };
    // A user name and a CPF with digits are taken as given, without any query.
    if (!U.isEmpty() && !P.isEmpty() && !limpo(P).isEmpty()) {
        toma(U, P);
        return;
    }
    // Every later attempt needs SENHA, so without a connected sqlAux the cache is left as it was.
    if (!sqlAuxAberta())
        return;
    // The attempts run in order and the first success returns. 1: login with a CPF takes the name
    // from SENHA and the given CPF. 2: login plus name takes the CPF. 3: login alone takes both.
    // 4: name alone takes the CPF.
    const Params porLogin{{QStringLiteral("LOGIN"), Value(L)}};
    const QString condLogin = QStringLiteral("(TRIM(LOGIN) = :LOGIN)");
    if (!L.isEmpty() && !P.isEmpty()) {
        // The limpo(P) test repeats the check from the first branch; a CPF made only of dots and
        // dashes reaches here and is then refused.
        if (consultaSenha(QStringLiteral("NOME"), condLogin, porLogin) && !limpo(P).isEmpty()) {
            toma(campo("NOME"), P);
            sqlAux.close();
            return;
        }
        // Each failed attempt closes sqlAux before the next one, since consultaSenha leaves it
        // open.
        sqlAux.close();
    }
    if (!L.isEmpty() && !U.isEmpty()) {
        if (consultaSenha(QStringLiteral("CPF"), condLogin + QStringLiteral(" AND (TRIM(UPPER(NOME)) = :NOME)"),
                          Params{{QStringLiteral("LOGIN"), Value(L)}, {QStringLiteral("NOME"), Value(U.toUpper())}})
            && !limpo(campo("CPF")).isEmpty()) {
            toma(U, campo("CPF"));
            sqlAux.close();
            return;
        }
        sqlAux.close();
    }
    if (!L.isEmpty() && P.isEmpty()) {
        if (consultaSenha(QStringLiteral("NOME, CPF"), condLogin, porLogin) && !limpo(campo("CPF")).isEmpty()) {
            toma(campo("NOME"), campo("CPF"));
            sqlAux.close();
            return;
        }
        sqlAux.close();
    }
    if (!U.isEmpty() && P.isEmpty()) {
        if (consultaSenha(QStringLiteral("CPF"), QStringLiteral("(TRIM(UPPER(NOME)) = :NOME)"),
                          Params{{QStringLiteral("NOME"), Value(U.toUpper())}})
            && !limpo(campo("CPF")).isEmpty()) {
            toma(U, campo("CPF"));
            sqlAux.close();
            return;
        }
        // If no attempt succeeds, the cache stays untouched.
        sqlAux.close();
    }
}

// --- trigger mode -----------------------------------------------------------------------------

bool TdmNewLog::logPorTriggers()
{
    bool resultado = false;
    // Without a connected project connection the answer is false, and no trigger session is
    // started.
    if (FCnxProjeto && FCnxProjeto->connected()) {
        const QString banco = FCnxProjeto->params().database.trimmed();
        // The trigger lookup runs only when the connection's database path differs from the last
        // one checked. Otherwise the cached answer is used.
        if (vCamCnxDataBase.trimmed() != banco) {
            vCamCnxDataBase = banco;
            const auto r = FCnxProjeto->select(QStringLiteral(
                "SELECT FIRST 1 RDB$TRIGGER_NAME AS TRIGGER_NAME FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'TLOG_CADCLI'"));
            // The presence of the trigger TLOG_CADCLI alone decides the mode.
            vLogPorTriggers = r->rowCount() > 0;
        }
        resultado = vLogPorTriggers;
    }
    if (resultado)
        _LogDB(FCnxProjeto)->iniciaLog().logNomeUsuarioVoverer(Voverer_Usuario);
    return resultado;
}

// --- writing ----------------------------------------------------------------------------------

struct TdmNewLog::Entrada {
    // The ACAO word stored in the LOG_DB row.
    QString acao;
    Value tabela;
    std::function<QString()> texto; // the row's LOG text
    bool textoAoBanco = true;       // trigger mode passes a text to ADDLOG
    QString textoBanco;
    TAcaoLogDB acaoBanco = TAcaoLogDB::MSG;
    // When set, a failing direct insert is swallowed instead of raised.
    bool ignoraErroInsert = false;
};

void TdmNewLog::grava(const QString &usuario, const QString &cpf, const Entrada &e)
{
    // In trigger mode no LOG_DB row is inserted here. The entry only switches the database log on
    // or off and, when allowed, passes its text.
    if (logPorTriggers()) {
        if (FIgnoraLog) {
            _LogDB(FCnxProjeto)->logDesligado();
            return;
        }
        _LogDB(FCnxProjeto)->logLigado();
        if (e.textoAoBanco)
            _LogDB(FCnxProjeto)->addTextoLog(e.textoBanco.trimmed(), e.acaoBanco, -1);
        return;
    }
    // Outside trigger mode, IgnoraLog skips the whole entry, including the text builder.
    if (FIgnoraLog)
        return;
    try {
        // Rebuilt for each entry, so a change of entity structure or DB number since the last
        // entry is picked up.
        logEstruturaDB();
        auto &p = sqlLog.params();
        p.set(QStringLiteral("USUARIO"), Value(corta(usuario, 255)));
        // Also refreshes the CPF cache as a side effect, and may query SENHA.
        p.set(QStringLiteral("CPF"), getUsuarioCPF(usuario, cpf));
        p.set(QStringLiteral("ACAO"), Value(e.acao));
        p.set(QStringLiteral("TABELA"), e.tabela);
        // The text is built only here, so the key lookups of a record change run only for direct
        // inserts.
        p.set(QStringLiteral("LOG"), Value(e.texto ? e.texto() : QString()));
        sqlLog.execSQL();
    } catch (...) {
        if (!e.ignoraErroInsert)
            throw;
    }
}

QString TdmNewLog::MontaChave(Intercept_FireDAC::TFDQuery &q, const QString &velho, const QString &novo, DataSet &ds,
                              UpdateKind kind)
{
    QStringList colunas;
    // Gathers the key's column names from the segment rows. For qrUnqIXU the segments of every
    // IXU_ index end up in this one list.
    for (q.first(); !q.eof(); q.next())
        colunas << q.fieldByName(QStringLiteral("CAMPO")).asString().trimmed();
    QString r;
    // Updates and deletes show the old key. A column missing from the dataset is written as "-1".
    if (kind == UpdateKind::Update || kind == UpdateKind::Delete) {
        r = velho;
        for (const QString &c : colunas) {
            Field *f = ds.findField(c);
            r += u' ' + c + u'=' + (f ? Ret_Valor_Formatado(f->dataType(), f->oldValue()) : QStringLiteral("-1"));
        }
    }
    // Inserts and updates show the new key only when the first key column got a non-NULL new
    // value. On an update, that value must also differ from the old one. Example: an update of ID
    // from 5 to 5 gives just "Old PK: ID=5", and from 5 to 7 gives "Old PK: ID=5 -> New PK: ID=7".
    if ((kind == UpdateKind::Update || kind == UpdateKind::Insert) && !colunas.isEmpty()) {
        Field *primeiro = ds.findField(colunas.first());
        bool novaChave = true;
        if (primeiro) {
            const Value nv = primeiro->newValue();
            const bool atribuido = kind == UpdateKind::Insert ? !nv.isNull() : !(nv == primeiro->oldValue());
            novaChave = atribuido && !nv.isNull();
        }
        // A dataset without the first key column still writes the new part, with "-1" for every
        // column.
        if (novaChave) {
            r += novo;
            for (const QString &c : colunas) {
                Field *f = primeiro ? ds.findField(c) : nullptr;
                r += u' ' + c + u'=' + (f ? Ret_Valor_Formatado(f->dataType(), f->newValue()) : QStringLiteral("-1"));
            }
        }
    }
    return r;
}

QStringList TdmNewLog::MontaLog(DataSet &ds, UpdateKind kind)
{
    QStringList l;
    // Same test as Ret_Valor_Formatado's blank rule, so blank values leave no line on insert or
    // delete.
    auto vazio = [](const Value &v) { return v.isNull() || platform::db::valueAsString(v).isEmpty(); };
    for (int i = 0; i < ds.fieldCount(); ++i) {
        Field &f = ds.field(i);
        const QString nome = f.fieldName();
        switch (kind) {
        case UpdateKind::Insert: {
            const Value nv = f.newValue();
            if (!vazio(nv))
                l << nome + u'=' + Ret_Valor_Formatado(f.dataType(), nv);
            break;
        }
        case UpdateKind::Delete: {
            const Value ov = f.oldValue();
            if (!vazio(ov))
                l << nome + u'=' + Ret_Valor_Formatado(f.dataType(), ov);
            break;
        }
        case UpdateKind::Update: {
            const Value nv = f.newValue(), ov = f.oldValue();
            // Unchanged fields are skipped. A field changed to NULL or empty is written as
            // "Apagou" instead of "Em branco".
            if (nv == ov)
                break; // unchanged
            const QString antes = nome + QStringLiteral(" -> Old=") + Ret_Valor_Formatado(f.dataType(), ov);
            if (!vazio(nv))
                l << antes + QStringLiteral(" -> New=") + Ret_Valor_Formatado(f.dataType(), nv);
            else
                l << antes + QStringLiteral(" -> New=Apagou");
            break;
        }
        }
    }
    return l;
}

void TdmNewLog::Log(const QString &_Usuario, const QString &_CPF, const QString &_Tabela, DataSet &_DataSet,
                    UpdateKind _UpdateKind)
{
    const QString tabela = _Tabela.trimmed().toUpper();
    Entrada e;
    e.acao = _UpdateKind == UpdateKind::Insert   ? QStringLiteral("INCLUIU")
             : _UpdateKind == UpdateKind::Update ? QStringLiteral("ALTEROU")
                                                 : QStringLiteral("EXCLUIU");
    e.tabela = Value(tabela);
    // Trigger mode gets no text for a record change; only direct inserts describe it.
    e.textoAoBanco = false;
    // Captures by reference. This holds because grava calls it before Log returns.
    e.texto = [&] {
        QStringList l;
        qrPK.close();
        qrPK.params().set(QStringLiteral("TABELA"), Value(tabela));
        qrPK.open();
        // With no primary key rows the table is taken as unknown, and a fixed error line stands in
        // for the key. The IXU_ keys are still looked up.
        l << (qrPK.isEmpty()
                  ? QStringLiteral("Tabela não existe... Erro no processo de LOG")
                  : MontaChave(qrPK, QStringLiteral("Old PK:"), QStringLiteral(" -> New PK:"), _DataSet, _UpdateKind));
        qrPK.close();
        qrUnqIXU.close();
        qrUnqIXU.params().set(QStringLiteral("TABELA"), Value(tabela));
        qrUnqIXU.open();
        if (!qrUnqIXU.isEmpty())
            l << MontaChave(qrUnqIXU, QStringLiteral("Old UNQ_IXU:"), QStringLiteral(" -> New UNQ_IXU:"), _DataSet,
                            _UpdateKind);
        qrUnqIXU.close();
        const QString cabecalho = _UpdateKind == UpdateKind::Insert   ? QStringLiteral("---[ Registro Incluído ")
                                  : _UpdateKind == UpdateKind::Update ? QStringLiteral("---[ Campo(s) Alterado(s) ")
                                                                      : QStringLiteral("---[ Registro Excluído ");
        // A blank line, the header and another blank line separate the keys from the field list.
        // getPlataforma adds nothing to the header here.
        l << QString() << cabecalho + getPlataforma() + QStringLiteral("]---") << QString();
        l << MontaLog(_DataSet, _UpdateKind);
        return linhas(l);
    };
    grava(_Usuario, _CPF, e);
}

void TdmNewLog::Log(const QString &_Usuario, const QString &_Tabela, DataSet &_DataSet, UpdateKind _UpdateKind)
{
    // The overloads without a CPF pass an empty one, which leaves the choice of CPF to the cache
    // or to SENHA.
    Log(_Usuario, QString(), _Tabela, _DataSet, _UpdateKind);
}

void TdmNewLog::Log_SQL(const QString &_Usuario, const QString &_CPF, const QString &_Log, TAcao _Acao)
{
    Entrada e;
    // The same entry serves both modes: the word for LOG_DB and the mapped action with the raw
    // text for trigger mode.
    e.acao = PalavraAcao(_Acao);
    e.texto = [&] { return _Log; };
    e.textoBanco = _Log;
    e.acaoBanco = acaoBanco(_Acao);
    grava(_Usuario, _CPF, e);
}

void TdmNewLog::Log_SQL(const QString &_Usuario, const QString &_Log, TAcao _Acao)
{
    Log_SQL(_Usuario, QString(), _Log, _Acao);
}

void TdmNewLog::Log_ExecSQL(const QString &_Usuario, const QString &_CPF, const QString &_Log, const Params &_Params)
{
    Entrada e;
    e.acao = QStringLiteral("EXECUTOU");
    e.texto = [&] {
        // Without parameters the SQL text is logged as it is. Otherwise each parameter gets a
        // "name=value" line below a header.
        if (_Params.isEmpty())
            return _Log;
        QStringList l{_Log, QString(), QStringLiteral("---[ Parâmetros ") + getPlataforma() + QStringLiteral("]---"),
                      QString()};
        for (const auto &[nome, valor] : _Params.items())
            l << nome + u'=' + platform::db::valueAsString(valor);
        return linhas(l);
    };
    // Trigger mode receives only the SQL text, without the parameter lines.
    e.textoBanco = _Log;
    e.acaoBanco = TAcaoLogDB::EXECUTOU;
    grava(_Usuario, _CPF, e);
}

void TdmNewLog::Log_ExecSQL(const QString &_Usuario, const QString &_Log, const Params &_Params)
{
    Log_ExecSQL(_Usuario, QString(), _Log, _Params);
}

namespace {

// The two machine lines shared by the login entries.
QStringList linhasEntrada(const QString &computador, const QString &ip, const QString &usuarioSO)
{
    return {QStringLiteral("Computador utilizado: ") + computador + QStringLiteral(" (") + ip + u')',
            QStringLiteral("Usuário do Windows: ") + usuarioSO};
}

} // namespace

void TdmNewLog::Log_Login(const QString &_Usuario, const QString &_CPF)
{
    // Reads the machine facts now and delegates to the complete form.
    Log_Login_Completo(_Usuario, _CPF, NomeComputador(), GetUserFromWindows(), IPComputador());
}

void TdmNewLog::Log_Login(const QString &_Usuario) { Log_Login(_Usuario, QString()); }

void TdmNewLog::Log_Login_Completo(const QString &_Usuario, const QString &_CPF, const QString &_Computador,
                                   const QString &_UserWindows, const QString &_Ip)
{
    Entrada e;
    e.acao = QStringLiteral("ENTROU");
    // The direct-insert text lists the machine lines. Trigger mode gets a fixed sentence instead.
    e.texto = [&] { return linhas(linhasEntrada(_Computador, _Ip, _UserWindows) << getPlataforma()); };
    e.textoBanco = QStringLiteral("Entrou no sistema.");
    e.acaoBanco = TAcaoLogDB::ENTROU;
    grava(_Usuario, _CPF, e);
}

void TdmNewLog::Log_Login_Completo(const QString &_Usuario, const QString &_Computador, const QString &_UserWindows,
                                   const QString &_Ip)
{
    Log_Login_Completo(_Usuario, QString(), _Computador, _UserWindows, _Ip);
}

void TdmNewLog::Log_Login_Erro(const QString &_Usuario, const QString &_CPF)
{
    const QString frase = QStringLiteral("Tentativa de acesso com usuário '") + _Usuario
                          + QStringLiteral("' não cadastrado ou senha inválida.");
    Entrada e;
    // "ACESSO" is not one of the words in kPalavras, so this entry's action word is written
    // directly, and ACESSO is mapped directly for trigger mode.
    e.acao = QStringLiteral("ACESSO");
    e.texto = [&] {
        return linhas(linhasEntrada(NomeComputador(), IPComputador(), GetUserFromWindows()) << frase << getPlataforma());
    };
    e.textoBanco = frase;
    e.acaoBanco = TAcaoLogDB::ACESSO;
    grava(_Usuario, _CPF, e);
}

void TdmNewLog::Log_Login_Erro(const QString &_Usuario) { Log_Login_Erro(_Usuario, QString()); }

void TdmNewLog::Log_Logout(const QString &_Usuario, const QString &_CPF)
{
    Entrada e;
    e.acao = QStringLiteral("SAIU");
    e.textoBanco = QStringLiteral("Saiu do sistema.");
    e.acaoBanco = TAcaoLogDB::SAIU;
    // No text is set, so LOG gets an empty string. The insert may fail without raising, so logging
    // out is never blocked by the log.
    e.ignoraErroInsert = true;
    grava(_Usuario, _CPF, e);
}

void TdmNewLog::Log_Logout(const QString &_Usuario) { Log_Logout(_Usuario, QString()); }

void TdmNewLog::Log_Msg(const QString &_Usuario, const QString &_CPF, const QString &_Log)
{
    // Message and implantation entries are plain Log_SQL entries that differ only in their action.
    Log_SQL(_Usuario, _CPF, _Log, TAcao::acMsg);
}
void TdmNewLog::Log_Msg(const QString &_Usuario, const QString &_Log) { Log_Msg(_Usuario, QString(), _Log); }
// Same delegation as Log_Msg, with the implantation action.
void TdmNewLog::Log_Implanta(const QString &_Usuario, const QString &_CPF, const QString &_Log)
{
    Log_SQL(_Usuario, _CPF, _Log, TAcao::acImplanta);
}
void TdmNewLog::Log_Implanta(const QString &_Usuario, const QString &_Log) { Log_Implanta(_Usuario, QString(), _Log); }
