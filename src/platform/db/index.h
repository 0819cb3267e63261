#pragma once
// Orders of the in-memory datasets: field lists "A;B;C", named indexes with descending
// fields and a case option. Rows that compare equal keep the order of the row store.
#include "platform/db/rowstore.h"
#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::db {

struct IndexDef {
    QString name;
    QString fields;          // "A;B;C"
    bool descending = false; // every field descending
    QString descFields;      // "B" : only these fields descending
    bool caseInsensitive = false;
};

// "A;B;;" -> {"A", "B"}: blanks around names and empty parts are ignored.
QStringList splitFieldList(const QString &fields);

// <0, 0, >0. NULL sorts before every value; values of different kinds compare by their text.
int compareValues(const Value &a, const Value &b, bool caseInsensitive = false);

// A resolved order: field positions with their directions.
struct IndexKey {
    struct Part {
        int field = -1;
        bool descending = false;
    };
    QList<Part> parts;
    bool caseInsensitive = false;

    bool isEmpty() const { return parts.isEmpty(); }
    // Compares two rows of the store; ties broken by row order.
    bool less(const RowStore &store, RowId a, RowId b) const;
    // Compares a row with key values (as many leading parts as there are values).
    int compareRowToKey(const RowStore &store, RowId row, const QList<Value> &key) const;
};

// Resolves a field list on the store's fields; names the missing field in "Field 'X' not found".
// Raises EDatabaseError prefixed by datasetName.
IndexKey resolveIndex(const RowStore &store, const IndexDef &def, const QString &datasetName);

} // namespace platform::db
