#pragma once
// The suite's operation log (table LOG_DB). This program creates it with every base data
// module and hands it the accounting connection; creation prepares the insert statement.
#include "app/Intercept_FireDAC.h"
#include "platform/db/applyupdates.h"

#include <QObject>

class TCadCli;

// The log's actions, in order.
enum class TAcao {
    acIncluiu,
    acAlterou,
    acExcluiu,
    acExecutou,
    acEntrou,
    acSaiu,
    acSQL,
    acErro,
    acMsg,
    acLayout,
    acImplanta,
    acTermo,
    acAutoriza,
    acBackup,
};

// The ACAO word of an action ("INCLUIU", ...).
QString PalavraAcao(TAcao acao);

class TdmNewLog : public QObject {
public:
    explicit TdmNewLog(QObject *owner = nullptr);
    ~TdmNewLog() override;

    platform::db::Connection *ConexaoProjeto() const { return FCnxProjeto; }
    void SetCnxProjeto(platform::db::Connection *conexao);
    bool IgnoraLog() const { return FIgnoraLog; }
    void SetIgnoraLog(bool on) { FIgnoraLog = on; }

    // Rebuilds the insert of sqlLog and its parameters for the database's structure.
    void logEstruturaDB();
    // The entity parameter object of the main data module, when there is one.
    TCadCli *_CadCli() const;

    // Whether the database audits by triggers (trigger TLOG_CADCLI); starts the audit session
    // when it does. Cached per database of the connection.
    bool logPorTriggers();

    // One record change: _DataSet is positioned on the changed record (old values as read,
    // new values in the edit buffer or the row).
    void Log(const QString &_Usuario, const QString &_CPF, const QString &_Tabela, platform::db::DataSet &_DataSet,
             platform::db::UpdateKind _UpdateKind);
    void Log(const QString &_Usuario, const QString &_Tabela, platform::db::DataSet &_DataSet,
             platform::db::UpdateKind _UpdateKind);
    void Log_SQL(const QString &_Usuario, const QString &_CPF, const QString &_Log, TAcao _Acao);
    void Log_SQL(const QString &_Usuario, const QString &_Log, TAcao _Acao);
    void Log_ExecSQL(const QString &_Usuario, const QString &_CPF, const QString &_Log, const platform::db::Params &_Params);
    void Log_ExecSQL(const QString &_Usuario, const QString &_Log, const platform::db::Params &_Params);
    void Log_Login(const QString &_Usuario, const QString &_CPF);
    void Log_Login(const QString &_Usuario);
    void Log_Login_Completo(const QString &_Usuario, const QString &_CPF, const QString &_Computador,
                            const QString &_UserWindows, const QString &_Ip);
    void Log_Login_Completo(const QString &_Usuario, const QString &_Computador, const QString &_UserWindows,
                            const QString &_Ip);
    void Log_Login_Erro(const QString &_Usuario, const QString &_CPF);
    void Log_Login_Erro(const QString &_Usuario);
    void Log_Logout(const QString &_Usuario, const QString &_CPF);
    void Log_Logout(const QString &_Usuario);
    void Log_Msg(const QString &_Usuario, const QString &_CPF, const QString &_Log);
    void Log_Msg(const QString &_Usuario, const QString &_Log);
    void Log_Implanta(const QString &_Usuario, const QString &_CPF, const QString &_Log);
    void Log_Implanta(const QString &_Usuario, const QString &_Log);

    // Fills the CPF cache from what is given or from SENHA (login and name compared exactly).
    void setUsuarioCPF(const QString &login, const QString &usuario, const QString &cpf);
    // The CPF to log for a user (text), or NULL.
    platform::db::Value getUsuarioCPF(const QString &_Usuario, const QString &_CPF);
    const QString &UsuarioAtivo() const { return vUsuarioAtivo; }
    const QString &UsuarioCPF() const { return vUsuarioCPF; }

    // A field value as log text; numbers with "." as decimal separator and no grouping,
    // without touching any process-wide setting.
    static QString Ret_Valor_Formatado(platform::db::FieldType tipo, const platform::db::Value &valor);

    static QString NomeComputador();
    static QString IPComputador();
    static QString GetUserFromWindows();
    static QString GetEnvVarValue(const QString &nome);
    static QString GetBuildInfo(const QString &descricao = QString());
    static QString getPlataforma() { return QString(); }

    TAcao _Acao = TAcao::acIncluiu;

    Intercept_FireDAC::TFDQuery qrPK;
    Intercept_FireDAC::TFDQuery sqlLog;
    Intercept_FireDAC::TFDQuery sqlAux;
    Intercept_FireDAC::TFDQuery qrUnqIXU;

private:
    void DataModuleCreate();
    // The frame of every writing operation: trigger mode, IgnoraLog, the insert.
    struct Entrada;
    void grava(const QString &usuario, const QString &cpf, const Entrada &e);
    QString MontaChave(Intercept_FireDAC::TFDQuery &q, const QString &velho, const QString &novo, platform::db::DataSet &ds,
                       platform::db::UpdateKind kind);
    QStringList MontaLog(platform::db::DataSet &ds, platform::db::UpdateKind kind);
    // A SENHA lookup on sqlAux with the entity filter when multi-entity; false without a row.
    bool consultaSenha(const QString &colunas, const QString &condicao, const platform::db::Params &params);
    bool sqlAuxAberta() const;

    platform::db::Connection *FCnxProjeto = nullptr;
    bool FIgnoraLog = false;
    QString vUsuarioAtivo;
    QString vUsuarioCPF;
    QString vCamCnxDataBase;
    bool vLogPorTriggers = false;
};
