#pragma once
// Base of every generator and maintenance data module: its own operation log, every query
// it owns bound to the main data module's accounting connection, and the apply-error count.
#include "app/Intercept_FireDAC.h"
#include "app/Intercept_Tclientdataset.h"
#include "app/uDm_Log.h"

#include <QObject>
#include <QStringList>
#include <optional>
#include <vector>

enum class tCondicao { tIndefinida, tConsultando, tIncluindo, tAlterando, tExcluindo };

class TdmBase : public QObject {
public:
    explicit TdmBase(QObject *owner = nullptr);
    ~TdmBase() override;

    platform::db::Connection *Conexao() const { return FConexao; }
    // Binds the log and every owned query to the connection.
    void SetConexao(platform::db::Connection *conexao);
    void DefinirConexao();

    // A query declared by a descendant: owned by the module's lifetime, bound at once and
    // on every later SetConexao, whatever connection it named before.
    void registraQuery(platform::db::Query &query);
    // A client dataset reachable by name through the packet services.
    void registraClientDataSet(platform::db::ClientDataSet &cds);

    // Collects an error text for the screen; "Operation aborted" reads as "Operação Cancelada".
    void Tratar_Erro_Base(const QString &msg);
    void LimparMsgs();
    // A key from the database's generator for the table; -1 on failure.
    qint64 Gerar_PGE(const QString &tabela);

    // Packet services by dataset name: they answer a failure result instead of raising.
    int _ApplyUpdates(const QString &nome);
    bool _Close(const QString &nome);
    std::optional<platform::db::DataPacket> _GetData(const QString &nome);
    bool _SetData(const QString &nome, const platform::db::DataPacket &packet);
    // Loads each packet into the dataset of the same position, applies them all in one
    // transaction (no error allowed) and answers the first dataset's data after the apply;
    // nothing, with everything rolled back, when any row failed.
    std::optional<platform::db::DataPacket> _Salvar(const QStringList &nomes,
                                                    const std::vector<platform::db::DataPacket> &packets);

    // The value with thousands separators and the mask's decimals, Brazilian style:
    // ("0.00", -1234.5) gives "-1.234,50"; an empty or NULL value counts as 0.
    static QString FormataComMascara(const QString &mascara, const platform::db::Value &valor);

    tCondicao Condicao = tCondicao::tIndefinida;
    bool Incluindo() const { return Condicao == tCondicao::tIncluindo; }
    bool Alterando() const { return Condicao == tCondicao::tAlterando; }

    QString MsgSucesso, MsgErro, MsgPergunta, ComponenteFocus, TabFocus, TabFocus2, ComponenteClick;
    int Erros = 0;
    TdmNewLog *_Log = nullptr; // owned (child object)

    QString getVoverer_Empresa() const;
    QString getVoverer_Login() const;
    QString getVoverer_Usuario() const;
    QString getVoverer_Codigo() const;

    Intercept_FireDAC::TFDQuery sqlAux;
    Intercept_FireDAC::TFDQuery sqlValida;
    Intercept_FireDAC::TFDQuery sqlBusca;
    Intercept_FireDAC::TFDQuery sqlAtualiza;
    Intercept_FireDAC::TFDQuery sqlPGE;

private:
    void DataModuleCreate();
    platform::db::ClientDataSet *cds(const QString &nome) const;

    platform::db::Connection *FConexao = nullptr;
    std::vector<platform::db::Query *> m_queries;
    std::vector<platform::db::ClientDataSet *> m_cds;
};
