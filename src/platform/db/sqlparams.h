#pragma once
// Named parameters of SQL text: ":NAME" becomes a positional "?" for Firebird. Names inside
// string literals, quoted identifiers and comments are not parameters.
#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace platform::db {

struct ParsedSql {
    QString text;      // the SQL with every parameter replaced by "?"
    QStringList names; // one per "?", in order, upper case (a name may repeat)
};

ParsedSql parseSqlParams(const QString &sql);

// Parameter values by name, without regard to letter case; kept in the order first set.
class Params {
public:
    Params() = default;
    Params(std::initializer_list<std::pair<QString, Value>> values);

    void set(const QString &name, const Value &value);
    bool contains(const QString &name) const;
    const Value *find(const QString &name) const; // nullptr when not set
    Value value(const QString &name) const;       // NULL when not set
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const QList<std::pair<QString, Value>> &items() const { return m_items; }
    void clear() { m_items.clear(); }

private:
    QList<std::pair<QString, Value>> m_items;
};

} // namespace platform::db
