/*
 * Runs queries for the chart-of-accounts service and copies each result into a DataPacket. getData
 * goes to the reference connection and getDataVoverer to the accounting one. Each uses the
 * connection passed to the constructor, or else asks the provider registered through
 * setDefaultConnections at the moment of the call. The two providers are function-local statics
 * shared by every object, so registering again also changes what existing objects built without a
 * connection will use.
 */
#include "pcasp/uTPCASPDataVoverer.h"

#include "platform/db/connection.h"

namespace pcasp {

namespace {

TPCASPDataVoverer::ConnectionProvider &defaultConexao()
{
    static TPCASPDataVoverer::ConnectionProvider p;
    return p;
}

TPCASPDataVoverer::ConnectionProvider &defaultConexaoPCASP()
{
    static TPCASPDataVoverer::ConnectionProvider p;
    return p;
}

} // namespace

TPCASPDataVoverer::TPCASPDataVoverer(platform::db::Connection *Fdconexao, platform::db::Connection *FdconexaoPCASP)
    : _conexao(Fdconexao), _conexaoPCASP(FdconexaoPCASP)
{}

void TPCASPDataVoverer::setDefaultConnections(ConnectionProvider conexao, ConnectionProvider conexaoPCASP)
{
    defaultConexao() = std::move(conexao);
    defaultConexaoPCASP() = std::move(conexaoPCASP);
}

platform::db::Connection *TPCASPDataVoverer::getconexao() const
{
    if (_conexao)
        return _conexao;
    // An empty provider, as before anything is registered, yields null, which run turns into
    // EPCASPError instead of dereferencing it.
    return defaultConexao() ? defaultConexao()() : nullptr;
}

platform::db::Connection *TPCASPDataVoverer::getconexaopcasp() const
{
    if (_conexaoPCASP)
        return _conexaoPCASP;
    return defaultConexaoPCASP() ? defaultConexaoPCASP()() : nullptr;
}

platform::db::DataPacket TPCASPDataVoverer::getData(const QString &sql, const platform::db::Params &params)
{
    return run(getconexaopcasp(), sql, params);
}

platform::db::DataPacket TPCASPDataVoverer::getDataVoverer(const QString &sql, const platform::db::Params &params)
{
    return run(getconexao(), sql, params);
}

platform::db::DataPacket TPCASPDataVoverer::run(platform::db::Connection *connection, const QString &sql,
                                                const platform::db::Params &params)
{
    if (!connection)
        throw EPCASPError(QStringLiteral("Conexão com o banco de dados não disponível para o plano de contas."));
    // The rows are fetched whole and the store is released here, also on failure.
    const std::shared_ptr<platform::db::RowStore> rows = connection->select(sql, params);
    platform::db::DataPacket packet;
    packet.fields = rows->fields();
    // Rows the store reports as not live are skipped, so packet indices need not equal store
    // RowIds: a store of three rows whose row 1 is not live gives a packet of two rows, each
    // holding every field in field order.
    for (platform::db::RowId r = 0; r < rows->rowCount(); ++r) {
        if (!rows->isLive(r))
            continue;
        platform::db::PacketRow row;
        row.values.reserve(rows->fieldCount());
        for (int f = 0; f < rows->fieldCount(); ++f)
            row.values << rows->value(r, f);
        packet.rows << std::move(row);
    }
    return packet;
}

} // namespace pcasp
