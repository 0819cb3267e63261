#pragma once
// The database audit session: fills the audit settings of the connection's user session
// through the procedure SET_CONTEXTO and appends texts to the audit through ADDLOG. Every
// value reaches the database as a bound parameter. Sessions are made with _LogDB, one per
// use; their state lives in the connection's context variables.
#include "platform/db/connection.h"
#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

enum class TAcaoLogDB {
    INCLUIU,
    ALTEROU,
    EXCLUIU,
    EXECUTOU,
    ENTROU,
    SAIU,
    SQL,
    ERRO,
    MSG,
    BACKUP,
    IMPLANTA,
    REIMPL,
    ACESSO,
    TERMO,
    AUTORIZA,
    LAYOUT,
    INCORPDE,
    DESINCDE,
    DESINCLE,
    TABDEF,
};

class TEnumConverter {
public:
    static QString EnumAcaoLogDBToString(TAcaoLogDB acao);
    static int EnumAcaoLogDBToInt(TAcaoLogDB acao);
};

class ILogDB {
public:
    virtual ~ILogDB() = default;
    virtual ILogDB &iniciaLog() = 0;
    virtual ILogDB &logLigado() = 0;
    virtual ILogDB &logDesligado() = 0;
    virtual ILogDB &logNomeUsuarioVoverer(const QString &ANomeUsuarioVoverer) = 0;
    virtual ILogDB &logCpfUsuarioVoverer(const QString &ACpfUsuarioVoverer) = 0;
    virtual ILogDB &logAddHeaderLog(const QString &ATexto) = 0;
    virtual ILogDB &addTabelaIgnoraLog(const QString &ATabelaIgnoraLog) = 0;
    virtual ILogDB &addTextoLog(const QString &ATexto, int ADB) = 0;
    virtual ILogDB &addTextoLog(const QString &ATexto, TAcaoLogDB AAcao, int ADB) = 0;
    virtual ILogDB &addTextoLog(const QString &ATexto, TAcaoLogDB AAcao, const QString &ATabela, int ADB) = 0;
};

using ILogDBPtr = std::shared_ptr<ILogDB>;

// A new session on the connection; raises "Obrigado informar a conexão!!!" without one.
ILogDBPtr _LogDB(platform::db::Connection *AConexao);

class TLogDB : public ILogDB {
public:
    // Sessions are made by _LogDB only: this constructor raises.
    TLogDB();
    ~TLogDB() override = default;

    ILogDB &iniciaLog() override;
    ILogDB &logLigado() override;
    ILogDB &logDesligado() override;
    ILogDB &logNomeUsuarioVoverer(const QString &ANomeUsuarioVoverer) override;
    ILogDB &logCpfUsuarioVoverer(const QString &ACpfUsuarioVoverer) override;
    ILogDB &logAddHeaderLog(const QString &ATexto) override;
    ILogDB &addTabelaIgnoraLog(const QString &ATabelaIgnoraLog) override;
    ILogDB &addTextoLog(const QString &ATexto, int ADB) override;
    ILogDB &addTextoLog(const QString &ATexto, TAcaoLogDB AAcao, int ADB) override;
    ILogDB &addTextoLog(const QString &ATexto, TAcaoLogDB AAcao, const QString &ATabela, int ADB) override;

    // The program path the session start reports; empty brings back the first command-line
    // element (tests put another path in its place).
    static void setCaminhoPrograma(const QString &caminho);
    // The server version the session start reports; null brings back the services' answer
    // (tests without a reachable service manager put a text in its place).
    static void setVersaoServidor(std::function<QString(platform::db::Connection *)> versao);

    // Machine facts, as the session start reports them.
    static QString nomeComputador();
    static QString IPComputador();
    static QString getUserFromWindows();
    static QString getEnvVarValue(const QString &nome);
    static QString getBuildInfo(const QString &descricao = QString());
    static QString versaoSistema();

private:
    struct Interno {};
    friend ILogDBPtr _LogDB(platform::db::Connection *AConexao);

public:
    TLogDB(Interno, platform::db::Connection *AConexao);

private:
    void construtorInterno(platform::db::Connection *AConexao);
    void setConnection(platform::db::Connection *AConexao);
    QString cnxVersaoFirebird();
    static QString camIniUsuario(const QString &arqIni, bool substituir);
    void Execute(const QString &Comando);
    void Execute(const QString &Comando, const QStringList &AParamsNames,
                 const std::vector<platform::db::Value> &AParamsValues);
    // SET_CONTEXTO of one variable with the value bound; only while the connection is open.
    void contexto(const QString &variavel, const QString &valor);

    platform::db::Connection *FConexaoFD = nullptr;
};
