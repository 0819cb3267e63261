#pragma once
// The main data module: the accounting connection Conexao and the chart-of-accounts
// connection ConexaoPCASP, the entity row, the shared auxiliary datasets, the validators,
// the entity parameter object and a chart-of-accounts service object. Creating it connects
// the accounting database; the chart-of-accounts database connects on its first statement.
#include "app/EChkCNPJ.h"
#include "app/EChkCPF.h"
#include "app/Intercept_FireDAC.h"
#include "app/Intercept_Tclientdataset.h"
#include "app/classe_cadcli.h"
#include "app/uAppException.h"
#include "pcasp/uIPCASP.h"

#include <QObject>
#include <functional>
#include <memory>

class TDM : public QObject, public IConexaoPrincipal {
public:
    // Sets DM to this object (when it is not set) before the creation step runs. A failed
    // start-up check ends the program (EncerraPrograma); any other error of the creation
    // step goes to the application-wide handler and the module stays, incomplete.
    explicit TDM(QObject *owner = nullptr);
    ~TDM() override;

    Intercept_FireDAC::TFDConnection Conexao;
    Intercept_FireDAC::TFDConnection ConexaoPCASP;

    Intercept_FireDAC::TFDQuery QRCliente;
    Intercept_Tclientdataset::TClientDataSet CdsCliente;
    Intercept_FireDAC::TFDQuery CdsAux;
    Intercept_FireDAC::TFDQuery QrAtualiza;
    Intercept_Tclientdataset::TClientDataSet CdsAux2;
    Intercept_Tclientdataset::TClientDataSet CdsAUXILIAR;
    Intercept_Tclientdataset::TClientDataSet CdsAux3;
    Intercept_Tclientdataset::TClientDataSet CdsPCasp;
    Intercept_Tclientdataset::TClientDataSet CdsPCASPAux;
    Intercept_Tclientdataset::TClientDataSet CdsLogo;
    Intercept_Tclientdataset::TClientDataSet CdsConta;
    Intercept_Tclientdataset::TClientDataSet CdsContaVoverer;
    Intercept_Tclientdataset::TClientDataSet CdsEnt;

    TEvCheckCPF checkCPF;
    TEvCheckCNPJ checkCNPJ;

    std::unique_ptr<TCadCli> CadCli; // absent when the accounting database could not be read
    pcasp::IPCASPPtr PCASP_OBJ;
    QString VarLocalServidor;
    QString VarLocalArquivos;
    // The settings' Ano that named the exercise's database Conexao opens (VOVERER<Ano>.FDB):
    // the one exercise whose files a run may write.
    QString AnoBase;

    // The report's logo and entity rows, read again.
    void RelLogBeforePrint();

    QString getVoverer_Empresa() const;
    QString getVoverer_Login() const;
    QString getVoverer_Usuario() const;
    QString getVoverer_Codigo() const;

    // IConexaoPrincipal
    QStringList parametrosConexao() const override;
    void reconectar() override;
    QString usuario() const override;
    QString senha() const override;

    // The Firebird client library the program loads; tests replace the check.
    static const char *const kBibliotecaCliente;
    static void setVerificaBibliotecaCliente(std::function<bool()> check);
    static bool BibliotecaClienteDisponivel();

private:
    void DataModuleCreate();
    void ConexaoBeforeConnect(platform::db::Connection &c);
    void ConexaoPCASPBeforeConnect(platform::db::Connection &c);
};

extern TDM *DM;

// The box of a first connection that failed: the server (empty in local mode) and the database
// path where the program looked, the reason in Portuguese and what to check (a refusal of the
// check before a local attach: that refusal as it is). Never the login.
QString MensagemFalhaConexao(const QString &servidor, const QString &database, const std::exception &erro);

// The entity number of the entity parameter object; -1 without one.
int DBEntidade();

// User texts of the suite's sign-in; nothing in this program assigns them.
extern QString VOVERER_EMPRESA;
extern QString Voverer_Login;
extern QString Voverer_Usuario;
extern QString Voverer_Codigo;
