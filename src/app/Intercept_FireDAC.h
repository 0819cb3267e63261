#pragma once
// The suite's column conventions on every connection and query of the data modules: a
// column "PK_..." is a surrogate key filled by the database or by the program, and a column
// DB holds the entity number; neither is required on the client. The developer switch
// "design" (second argument) keeps them required unless the third argument is "ignorapk".
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include <QStringList>

namespace Intercept_FireDAC {

// Read once at start from the command line (args[0] is the program).
extern bool _ParamDesign;
extern bool _ParamIngoraPK;
void LeParametros(const QStringList &args);

// Whether PK_ and DB fields lose their required flag.
bool RelaxaChaves();
// "PK_..." or "DB", without regard to case.
bool CampoConvencao(const QString &name);
// Clears the required flag of the convention fields when relaxation is on.
void RelaxaRequeridos(QList<platform::db::FieldDef> &defs);

// The program's connection: read-committed transactions, disconnect commits, a statement
// outside an explicit transaction ends its own (the data layer's defaults).
class TFDConnection : public platform::db::Connection {
public:
    TFDConnection() = default;
};

// The query of every data module.
class TFDQuery : public platform::db::Query {
public:
    explicit TFDQuery(QString name = {}, platform::db::Connection *connection = nullptr) : Query(std::move(name), connection)
    {}
    // When relaxation is on, PK_ fields are neither key nor unique for apply-updates.
    void SetFieldAttributes();

protected:
    void doFieldDefs(QList<platform::db::FieldDef> &defs) override;
};

} // namespace Intercept_FireDAC
