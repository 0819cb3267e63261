#pragma once
// TFDScripts: a Firebird connection, a SQL script executor and the Firebird services (server
// version and configuration, users, validation, sweep, backup, restore) behind one object
// configured from one connection text ("path" or "server/port:path").
//
// The services go through the Firebird 3 client library's service manager: "service_mgr" of
// the local engine when the connection text names no server, "server/port:service_mgr"
// otherwise. Their errors raise platform::db::EIBInterBaseError with the engine's code.
#include "app/Intercept_FireDAC.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct TParamsConfig {
    QString Server_Port_Database;
    QString User_Name;
    QString Password;
    QString ClientLib;
    QString PageSize;
    QString DefaultCharacter;
    QString Default_User_Name; // administrator login (setting Usuario_Administrador)
    QString Default_Password;  // its password (setting Senha_Administrador); never shown
};

struct TGetParams {
    QString GetFD;
    QString GetDescFD;
    QString GetSiglaFD;
    QString GetVrsFBClientRequired;
    QString GetODS;
    QString GetDescODS;
    QString GetSiglaODS;
    QString GetPageSize;
    QString GetDescPageSize;
};

// One statement of a script, and the script executor: statements end with the terminator in
// force (";" until "SET TERM" changes it); strings, quoted names and comments are kept whole;
// isql settings (SET TERM, SET AUTODDL, SET SQL DIALECT, SET NAMES, ...) are not sent;
// COMMIT and ROLLBACK end the connection's transaction. Nothing in the text is expanded.
class TFDScript {
public:
    explicit TFDScript(platform::db::Connection *conexao = nullptr) : FConexao(conexao) {}

    void setConnection(platform::db::Connection *c) { FConexao = c; }
    // Statements outside a transaction commit by themselves; off, a transaction is started
    // for them and kept until COMMIT, ROLLBACK or the end of the connection.
    bool AutoCommit = true;
    // The caller owns the transaction: after a failed statement the script's COMMIT and
    // ROLLBACK are refused (the caller rolls back); before, they end the transaction and the
    // next one starts at once, so that no later statement commits by itself.
    bool TransacaoDoChamador = false;
    std::function<void(const QString &)> OnError;

    void setScript(const QString &texto) { FTexto = texto; }
    // Splits the text; raises for an unterminated string or comment.
    QStringList ValidateAll() const;
    // Runs every statement; an error goes to OnError and the run goes on. True without errors.
    bool ExecuteAll();
    int TotalErrors() const { return FErros; }

    // The statements of a text, as sent (isql settings left out, COMMIT/ROLLBACK kept).
    static QStringList divide(const QString &texto);

private:
    platform::db::Connection *FConexao;
    QString FTexto;
    int FErros = 0;
};

class TFDScripts {
public:
    // Components are owned by the data module _dm (may be null).
    explicit TFDScripts(QObject *_dm);
    ~TFDScripts();
    TFDScripts(const TFDScripts &) = delete;
    TFDScripts &operator=(const TFDScripts &) = delete;

    TParamsConfig _paramsConfig;
    TGetParams _getParams;

    void setParamsConfig();
    void setParamsFDConnection(bool vExecScripts);
    void setClientLibDefault();
    bool testCnx(bool vMsgError);
    void closeCnx();
    bool execScripts(const QString &_sqls, int _nroScript, bool usaTransaction, bool logLigado,
                     const QString &logUsuarioSistema);
    QString getVrsDB();
    QString getVrsFD();
    QString getCaminhoFD();
    QString getListaProcessosConectados();
    bool verifFD_addUsrDB();
    bool execSweep(bool showUserNameMsgProgress = false, QStringList *vMemoLines = nullptr);
    bool execAnalyze(bool showUserNameMsgProgress = false, QStringList *vMemoLines = nullptr);
    bool execBackup(const QString &pathBackupFile, bool showUserNameMsgProgress = false, QStringList *vMemoLines = nullptr);
    bool execRestore(const QString &pathBackupFile, bool showUserNameMsgProgress = false, QStringList *vMemoLines = nullptr);
    static QString GetNomeAplicacao();
    // The product name and short code of an on-disk structure ("12.0": FireBird 3.0, FB30).
    static void nomeiaODS(TGetParams &p);
    // The product name, short code and required client of GetFD (GetODS when none is named).
    static void classificaFD(TGetParams &p);

    QObject *pDM() const { return FDM; }
    void setDM(QObject *dm) { FDM = dm; }
    QString pErrorScriptExec() const { return FErrorScriptExec; }
    void setErrorScriptExec(const QString &s) { FErrorScriptExec = s; }
    QString pErrorValidateExec() const { return FErrorValidateExec; }
    void setErrorValidateExec(const QString &s) { FErrorValidateExec = s; }
    QString pErrorBackupExec() const { return FErrorBackupExec; }
    void setErrorBackupExec(const QString &s) { FErrorBackupExec = s; }
    QString pErrorRestoreExec() const { return FErrorRestoreExec; }
    void setErrorRestoreExec(const QString &s) { FErrorRestoreExec = s; }
    QString pDatabase() const { return vDatabase; }
    QString pServer() const { return vServer; }
    QString pPort() const { return vPort; }
    int getNroScriptExec() const { return FNroScriptExec; }

    // What the services are told: the service manager's address ("service_mgr" alone for the
    // local engine) and the parameter list of the connection as last rebuilt.
    QString enderecoServicos() const;
    const QStringList &parametrosConexao() const { return FParametros; }
    bool AutoCommit() const { return _FDScript.AutoCommit; }

    Intercept_FireDAC::TFDConnection _FDConnection;
    Intercept_FireDAC::TFDQuery _FDQuery;
    Intercept_FireDAC::TFDQuery _qrConsulta;
    Intercept_FireDAC::TFDQuery _qrAux;
    platform::db::MemTable _FDMemTable;

    // The progress handlers of validation, backup and restore (also called by the services).
    void _FDIBValidateOnProgress(const QString &mensagem);
    void _FDIBBackupOnProgress(const QString &mensagem);
    void _FDIBRestoreOnProgress(const QString &mensagem);
    void _FDScriptOnError(const QString &mensagem);

private:
    void setNroScriptExec(int n) { FNroScriptExec = n; }
    void setScriptExec(const QString &s) { FScriptExec = s; }
    QString mascara(const QString &mensagem, bool mostra) const;
    void progresso(QStringList *linhas, bool mostra, const QString &mensagem);

    TFDScript _FDScript;
    QString vServer, vPort, vDatabase;
    bool vServidorNoTexto = false; // the connection text named a server
    QObject *FDM;
    int FNroScriptExec = -1;
    QString FScriptExec;
    QString FErrorScriptExec, FErrorValidateExec, FErrorBackupExec, FErrorRestoreExec;
    bool vShowUserNameMsgProgressValidate = false;
    QStringList *_MemoLinesValidate = nullptr;
    bool vShowUserNameMsgProgressBackup = false;
    QStringList *_MemoLinesBackup = nullptr;
    bool vShowUserNameMsgProgressRestore = false;
    QStringList *_MemoLinesRestore = nullptr;
    QStringList FParametros;
    // service settings applied by setParamsConfig
    QString FServicoUsuario, FServicoSenha, FAdminUsuario, FAdminSenha;
    int FPageSize = 0;
};

// The program folder followed by the Firebird client library's name on this system.
QString BibliotecaClientePadrao();
