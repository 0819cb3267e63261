#pragma once
// The service's data access on Firebird connections: the accounting database and the
// chart-of-accounts reference database. It does not own the connections.
#include "pcasp/uIPCASP.h"

#include <functional>

namespace platform::db {
class Connection;
}

namespace pcasp {

class TPCASPDataVoverer : public IPCASPDataAccess {
public:
    using ConnectionProvider = std::function<platform::db::Connection *()>;

    // Either connection may be absent; the main data module's is then used at each call.
    explicit TPCASPDataVoverer(platform::db::Connection *Fdconexao = nullptr,
                               platform::db::Connection *FdconexaoPCASP = nullptr);

    platform::db::DataPacket getData(const QString &sql, const platform::db::Params &params = {}) override;
    platform::db::DataPacket getDataVoverer(const QString &sql, const platform::db::Params &params = {}) override;

    // The connection of each database: the one given, else the main data module's.
    platform::db::Connection *getconexao() const;
    platform::db::Connection *getconexaopcasp() const;

    // The main data module registers its two connections here; they are looked up at
    // each call, not when an object is built.
    static void setDefaultConnections(ConnectionProvider conexao, ConnectionProvider conexaoPCASP);

private:
    platform::db::DataPacket run(platform::db::Connection *connection, const QString &sql,
                                 const platform::db::Params &params);

    platform::db::Connection *_conexao;
    platform::db::Connection *_conexaoPCASP;
};

} // namespace pcasp
