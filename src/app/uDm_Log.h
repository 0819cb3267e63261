#pragma once
// The suite's operation log (table LOG_DB). This program creates it with every base data
// module and hands it the accounting connection; creation prepares the insert statement.
#include "app/Intercept_FireDAC.h"

#include <QObject>

class TCadCli;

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

    Intercept_FireDAC::TFDQuery qrPK;
    Intercept_FireDAC::TFDQuery sqlLog;
    Intercept_FireDAC::TFDQuery sqlAux;
    Intercept_FireDAC::TFDQuery qrUnqIXU;

private:
    void DataModuleCreate();

    platform::db::Connection *FCnxProjeto = nullptr;
    bool FIgnoraLog = false;
    QString vUsuarioAtivo;
    QString vUsuarioCPF;
    QString vCamCnxDataBase;
    bool vLogPorTriggers = false;
};
