#include "app/uDm_Log.h"

#include "app/BaseDados.h"
#include "app/Funcoes.h"
#include "app/classe_cadcli.h"

#include <QCoreApplication>
#include <QFileInfo>

using platform::db::Value;

namespace {

// The segments of the index behind a table's constraint of the given condition.
QString indiceDaTabela(const QString &condicao, const QString &ordem)
{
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

QString corta(const QString &s, int n) { return s.trimmed().left(n).trimmed(); }

} // namespace

TdmNewLog::TdmNewLog(QObject *owner)
    : QObject(owner), qrPK(QStringLiteral("qrPK")), sqlLog(QStringLiteral("sqlLog")), sqlAux(QStringLiteral("sqlAux")),
      qrUnqIXU(QStringLiteral("qrUnqIXU"))
{
    qrPK.setSQL(indiceDaTabela(QStringLiteral("C.RDB$CONSTRAINT_TYPE='PRIMARY KEY'"), QString()));
    qrUnqIXU.setSQL(indiceDaTabela(QStringLiteral("C.RDB$CONSTRAINT_TYPE = 'UNIQUE' AND C.RDB$CONSTRAINT_NAME LIKE 'IXU_%'"),
                                   QStringLiteral("\nORDER BY I.RDB$INDEX_NAME, I.RDB$FIELD_POSITION")));
    DataModuleCreate();
}

TdmNewLog::~TdmNewLog() = default;

void TdmNewLog::DataModuleCreate()
{
    FIgnoraLog = false;
    logEstruturaDB();
}

void TdmNewLog::SetCnxProjeto(platform::db::Connection *conexao)
{
    FCnxProjeto = conexao;
    for (auto *q : {&qrPK, &sqlLog, &sqlAux, &qrUnqIXU})
        q->setConnection(conexao);
}

TCadCli *TdmNewLog::_CadCli() const { return DM ? DM->CadCli.get() : nullptr; }

void TdmNewLog::logEstruturaDB()
{
    sqlLog.close();
    TCadCli *cadcli = _CadCli();
    bool multi = false;
    try {
        multi = cadcli && cadcli->EstruturaDB();
    } catch (const std::exception &) {
        multi = false;
    }
    // The program's path, name and version are values like any other: bound, not spliced.
    const QString valores = QStringLiteral("TRIM(SUBSTRING(TRIM(:USUARIO) FROM 1 FOR 255)), TRIM(SUBSTRING(TRIM(:CPF) FROM 1 FOR 18)), "
                                           ":ACAO, :TABELA, :LOG, :SQL, :CAMINHOARQ, :NOMEARQ, :VERSAOARQ)");
    if (multi)
        sqlLog.setSQL(QStringLiteral("INSERT INTO LOG_DB (PK_LOG_DB, DB, USUARIO, CPF, ACAO, TABELA, LOG, SQL, CAMINHOARQ, NOMEARQ, VERSAOARQ) "
                                     "VALUES (:PK_LOG_DB, :DB, ")
                      + valores);
    else
        sqlLog.setSQL(QStringLiteral("INSERT INTO LOG_DB (USUARIO, CPF, ACAO, TABELA, LOG, SQL, CAMINHOARQ, NOMEARQ, VERSAOARQ) VALUES (")
                      + valores);

    auto &p = sqlLog.params();
    p.clear();
    if (multi) {
        p.set(QStringLiteral("PK_LOG_DB"), Value(qint64(-1)));
        p.set(QStringLiteral("DB"), Value(qint64(cadcli->DB())));
    }
    for (const char *nome : {"USUARIO", "CPF", "ACAO", "TABELA", "LOG", "SQL"})
        p.set(QString::fromLatin1(nome), Value());
    const QStringList args = QCoreApplication::arguments();
    const QString programa = args.isEmpty() ? QCoreApplication::applicationFilePath() : args.first();
    p.set(QStringLiteral("CAMINHOARQ"), Value(corta(programa, 200)));
    p.set(QStringLiteral("NOMEARQ"), Value(corta(QFileInfo(programa).fileName(), 50)));
    p.set(QStringLiteral("VERSAOARQ"), Value(corta(GetBuildInfo(), 50)));
}
