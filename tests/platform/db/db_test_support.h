#pragma once
// A fixture database with the accounting tables and the data layer's table of every type.
#include "platform/db/connection.h"
#include "support/fixture_db.h"

#include <memory>

namespace dbtest {

inline QStringList typesSql()
{
    return testsupport::accountingSql() << QStringLiteral(VAZERAV_DB_TEST_FIXTURES "/types.sql");
}

inline void connectTo(platform::db::Connection &c, const QString &path, bool trimChar = true)
{
    c.params().database = path;
    c.params().user = QString::fromLatin1(testsupport::kDbUser);
    c.params().password = QString::fromLatin1(testsupport::kDbPassword);
    c.params().role = QStringLiteral("RoleName");
    c.params().trimChar = trimChar;
    c.open();
}

} // namespace dbtest
