#pragma once
// A data access for the chart-of-accounts service that records every statement with its
// parameters. It answers the statements of the object's creation itself (one entity, its
// PCASP flag, the state's plan flags); every other statement goes to `answer`, and one that
// it does not answer fails the test's call.
#include "pcasp/uTPCASP.h"

#include "platform/db/fieldconv.h"

#include <QList>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace pcaspfake {

using platform::db::DataPacket;
using platform::db::FieldType;
using platform::db::Params;
using platform::db::Value;

inline DataPacket packet(const QList<std::pair<QString, FieldType>> &fields, const QList<QList<Value>> &rows = {})
{
    DataPacket p;
    for (const auto &[name, type] : fields) {
        platform::db::FieldDef f;
        f.name = name;
        f.type = type;
        p.fields << f;
    }
    for (const auto &r : rows)
        p.rows << platform::db::PacketRow{platform::db::packetrow::Unmodified, r};
    return p;
}

class RecordingDataAccess : public pcasp::IPCASPDataAccess {
public:
    struct Call {
        bool reference; // true: reference database; false: accounting database
        QString sql;
        Params params;
    };
    using Answer = std::function<std::optional<DataPacket>(const Call &)>;

    // Plan flags (receita, despesa, plano) of ESTADOS_PCASP by state; absent states have no row.
    std::map<QString, std::array<QString, 3>> flags;
    Answer answer;
    std::vector<Call> calls;

    DataPacket getData(const QString &sql, const Params &params) override { return run({true, sql, params}); }
    DataPacket getDataVoverer(const QString &sql, const Params &params) override { return run({false, sql, params}); }

    // The statements run after the object was created.
    std::vector<Call> since(std::size_t from) const { return {calls.begin() + std::ptrdiff_t(from), calls.end()}; }

private:
    DataPacket run(const Call &call)
    {
        calls.push_back(call);
        if (call.sql.startsWith(QStringLiteral("select count(CGC) from cadcli")))
            return packet({{QStringLiteral("COUNT"), FieldType::LargeInt}}, {{Value(qint64(1))}});
        if (call.sql.startsWith(QStringLiteral("select pcasp from cadcli")))
            return packet({{QStringLiteral("PCASP"), FieldType::FixedChar}}, {{Value(QStringLiteral("S"))}});
        if (call.sql.startsWith(QStringLiteral("select cgc from cadcli")))
            return packet({{QStringLiteral("CGC"), FieldType::String}}, {{Value(QStringLiteral("04.312.401/0001-30"))}});
        if (call.sql.startsWith(QStringLiteral("select UTILIZA_RECEITA_PADRAO"))) {
            auto p = packet({{QStringLiteral("UTILIZA_RECEITA_PADRAO"), FieldType::FixedChar},
                             {QStringLiteral("UTILIZA_DESPESA_PADRAO"), FieldType::FixedChar},
                             {QStringLiteral("UTILIZA_PLANO_PADRAO"), FieldType::FixedChar}});
            const auto it = flags.find(platform::db::valueAsString(call.params.value(QStringLiteral("UF"))));
            if (it != flags.end())
                p.rows << platform::db::PacketRow{0, {Value(it->second[0]), Value(it->second[1]), Value(it->second[2])}};
            return p;
        }
        if (answer)
            if (auto p = answer(call))
                return *p;
        throw platform::Exception(QStringLiteral("unexpected statement: ") + call.sql);
    }
};

} // namespace pcaspfake
