/*
 * Implements the comparisons behind dataset orders: it splits a "A;B;C" field list, compares two
 * values across numeric, date, time, boolean, byte and text kinds, and turns an IndexDef into
 * field positions with directions. resolveIndex runs first. The IndexKey it returns then drives
 * less for sorting rows and compareRowToKey for searching against key values. Both read their
 * values through the RowStore.
 */
#include "platform/db/index.h"

#include "platform/db/errors.h"
#include "platform/db/fieldconv.h"

namespace platform::db {

QStringList splitFieldList(const QString &fields)
{
    QStringList out;
    for (const QString &part : fields.split(u';')) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            out << name;
    }
    return out;
}

namespace {

template<class T>
int cmp(const T &a, const T &b)
{
    // Only operator< is used, so any type with just that operator works. Two values where neither
    // is less count as equal; for doubles, a NaN therefore compares equal to everything.
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

int compareValues(const Value &a, const Value &b, bool ci)
{
    // Two NULLs are equal. A NULL gives -1 when it is on the left and 1 when it is on the right,
    // so NULL sorts first.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (auto x = a.getIf<QString>())
        if (auto y = b.getIf<QString>())
            return QString::compare(*x, *y, ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
    // Integer against Decimal compares exactly through Decimal. Any pair involving a double
    // converts to double, so a qint64 beyond 2^53 can lose digits.
    if (auto x = a.getIf<qint64>()) {
        if (auto y = b.getIf<qint64>())
            return cmp(*x, *y);
        if (auto y = b.getIf<Decimal>())
            return cmp(Decimal::fromInt(*x), *y);
        if (auto y = b.getIf<double>())
            return cmp(double(*x), *y);
    }
    if (auto x = a.getIf<Decimal>()) {
        if (auto y = b.getIf<Decimal>())
            return cmp(*x, *y);
        if (auto y = b.getIf<qint64>())
            return cmp(*x, Decimal::fromInt(*y));
        if (auto y = b.getIf<double>())
            return cmp(x->toDouble(), *y);
    }
    if (auto x = a.getIf<double>()) {
        if (auto y = b.getIf<double>())
            return cmp(*x, *y);
        if (auto y = b.getIf<qint64>())
            return cmp(*x, double(*y));
        if (auto y = b.getIf<Decimal>())
            return cmp(*x, y->toDouble());
    }
    // A date against a date-time counts as midnight of that day, so day D equals D at 00:00 and
    // sorts before any later time on D.
    if (auto x = a.getIf<QDate>()) {
        if (auto y = b.getIf<QDate>())
            return cmp(*x, *y);
        if (auto y = b.getIf<QDateTime>())
            return cmp(QDateTime(*x, QTime(0, 0)), *y);
    }
    if (auto x = a.getIf<QDateTime>()) {
        if (auto y = b.getIf<QDateTime>())
            return cmp(*x, *y);
        if (auto y = b.getIf<QDate>())
            return cmp(*x, QDateTime(*y, QTime(0, 0)));
    }
    if (auto x = a.getIf<QTime>())
        if (auto y = b.getIf<QTime>())
            return cmp(*x, *y);
    // false sorts before true, because int(false) - int(true) is -1.
    if (auto x = a.getIf<bool>())
        if (auto y = b.getIf<bool>())
            return int(*x) - int(*y);
    if (auto x = a.getIf<QByteArray>())
        if (auto y = b.getIf<QByteArray>())
            return cmp(*x, *y);
    // Any other pair, such as a string against a number, falls back to comparing the two values'
    // text forms from valueAsString.
    return QString::compare(valueAsString(a), valueAsString(b), ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

// Returns at the first part that differs, and a descending part flips that result. Fully equal
// keys fall back to RowId order, which keeps the store's order and makes the order strict and
// total.
bool IndexKey::less(const RowStore &store, RowId a, RowId b) const
{
    for (const Part &p : parts) {
        int c = compareValues(store.value(a, p.field), store.value(b, p.field), caseInsensitive);
        if (c != 0)
            return p.descending ? c > 0 : c < 0;
    }
    return a < b;
}

// Only the leading min(parts, key) parts are compared, so a shorter key matches a range: with
// parts A;B and key {5}, every row with A = 5 returns 0. The sign is from the row's side, negative
// when the row sorts before the key.
int IndexKey::compareRowToKey(const RowStore &store, RowId row, const QList<Value> &key) const
{
    for (int i = 0; i < parts.size() && i < key.size(); ++i) {
        const Part &p = parts.at(i);
        int c = compareValues(store.value(row, p.field), key.at(i), caseInsensitive);
        if (c != 0)
            return p.descending ? -c : c;
    }
    return 0;
}

IndexKey resolveIndex(const RowStore &store, const IndexDef &def, const QString &datasetName)
{
    IndexKey key;
    key.caseInsensitive = def.caseInsensitive;
    const QStringList desc = splitFieldList(def.descFields);
    for (const QString &name : splitFieldList(def.fields)) {
        // An unknown name, or a Blob or Memo field, raises through raiseDatasetError, so no partly
        // built key is returned.
        const int f = store.fieldIndex(name);
        if (f < 0)
            raiseDatasetError(datasetName, msg::fieldNotFound(name));
        const FieldType t = store.fieldDef(f).type;
        if (t == FieldType::Blob || t == FieldType::Memo)
            raiseDatasetError(datasetName, QStringLiteral("Cannot index field '%1'").arg(name));
        // A field is descending when def.descending is set or when descFields names it, without
        // regard to case. descFields cannot make a field ascending, and names in it that are
        // absent from fields have no effect.
        bool d = def.descending;
        for (const QString &x : desc)
            if (x.compare(name, Qt::CaseInsensitive) == 0)
                d = true;
        key.parts.append({f, d});
    }
    return key;
}

} // namespace platform::db
