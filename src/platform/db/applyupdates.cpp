/*
 * Turns the pending changes of a RowStore into SQL and writes them through a Connection as one
 * unit. buildUpdateStatement makes one INSERT, UPDATE or DELETE per row, taking the table and
 * columns from the settings and field metadata and binding new values as N_ and old values as O_
 * parameters. applyUpdates runs those statements in row order, inside its own transaction or a
 * savepoint of the caller's. Any row error undoes every row, and only full success merges the
 * change log.
 */
#include "platform/db/applyupdates.h"

#include <QStringList>

namespace platform::db {

namespace msg {
QString recordChanged() { return QStringLiteral("Record not found or changed by another user"); }
QString noKeySpecified() { return QStringLiteral("Unable to find record. No key specified"); }
QString noUpdateTable() { return QStringLiteral("Unable to resolve the table to update"); }
} // namespace msg

namespace {

// Identifiers come from the column metadata or the program; they are quoted, and refused
// when they could leave the quotes.
QString quoted(const QString &name)
{
    // A valid name such as ORDER comes back as "ORDER" with its letter case kept.
    if (name.isEmpty() || name.contains(u'"'))
        throw EDatabaseError(QStringLiteral("Invalid identifier '%1'").arg(name));
    for (QChar c : name)
        if (c.unicode() < 0x20)
            throw EDatabaseError(QStringLiteral("Invalid identifier '%1'").arg(name));
    return u'"' + name + u'"';
}

QString updateTable(const RowStore &store, const ApplySettings &s)
{
    // An explicit name wins; otherwise the first field with an origin table names it, and columnOf
    // then drops fields of any other table.
    if (!s.tableName.isEmpty())
        return s.tableName;
    for (const FieldDef &f : store.fields())
        if (!f.originTable.isEmpty())
            return f.originTable;
    throw EDatabaseError(msg::noUpdateTable());
}

// Column of a field in the table, or empty when the field does not belong to it.
QString columnOf(const FieldDef &f, const QString &table, bool explicitTable)
{
    // A field without an origin column is written under its own name only when the table was given
    // explicitly and the field claims no table; the table match ignores letter case.
    if (f.originColumn.isEmpty())
        return explicitTable && f.originTable.isEmpty() ? f.name : QString();
    if (!f.originTable.isEmpty() && f.originTable.compare(table, Qt::CaseInsensitive) != 0)
        return QString();
    return f.originColumn;
}

// Blobs cannot be compared in a condition.
bool comparable(const FieldDef &f) { return f.type != FieldType::Memo && f.type != FieldType::Blob; }

} // namespace

UpdateStatement buildUpdateStatement(const RowStore &store, RowId row, const ApplySettings &s)
{
    const QString table = updateTable(store, s);
    const bool explicitTable = !s.tableName.isEmpty();
    const RowState state = store.rowState(row);
    const QList<FieldDef> &fields = store.fields();
    UpdateStatement st;

    if (state == RowState::Inserted) {
        QStringList cols, vals;
        for (int i = 0; i < fields.size(); ++i) {
            const FieldDef &f = fields.at(i);
            const QString col = columnOf(f, table, explicitTable);
            if (col.isEmpty() || !f.inUpdate)
                continue;
            const Value v = store.value(row, i);
            if (v.isNull())
                continue; // leaves defaults and triggers to the database
            // Parameters are named by field position, so field 2 can be both :O_2 in the condition
            // and :N_2 in SET without a clash.
            const QString p = QStringLiteral("N_%1").arg(i);
            cols << quoted(col);
            vals << u':' + p;
            st.params.set(p, v);
        }
        // With nothing to write the text stays empty and applyUpdates skips the row.
        if (cols.isEmpty())
            return st;
        st.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(quoted(table), cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")));
        return st;
    }

    // The condition that finds the row as it was read.
    QStringList where;
    bool anyKey = false;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef &f = fields.at(i);
        const QString col = columnOf(f, table, explicitTable);
        if (col.isEmpty() || !comparable(f))
            continue;
        const Value old = store.value(row, i, RowVersion::Original);
        // Key fields always enter the condition; WhereAll adds every inWhere field, and
        // WhereChanged adds only those whose value changed, on modified rows.
        bool use = f.inKey;
        anyKey = anyKey || f.inKey;
        if (!use && s.mode == UpdateMode::WhereAll)
            use = f.inWhere;
        if (!use && s.mode == UpdateMode::WhereChanged && state == RowState::Modified)
            use = f.inWhere && !(old == store.value(row, i));
        if (!use)
            continue;
        // A NULL old value needs IS NULL, since an equality with NULL never matches.
        if (old.isNull()) {
            where << quoted(col) + QStringLiteral(" IS NULL");
        } else {
            const QString p = QStringLiteral("O_%1").arg(i);
            where << quoted(col) + QStringLiteral(" = :") + p;
            st.params.set(p, old);
        }
    }
    // anyKey counts only key fields that are comparable columns of this table; in any mode an
    // empty condition also fails.
    if (!anyKey && s.mode == UpdateMode::WhereKeyOnly)
        throw EDatabaseError(msg::noKeySpecified());
    if (where.isEmpty())
        throw EDatabaseError(msg::noKeySpecified());
    const QString cond = where.join(QStringLiteral(" AND "));

    if (state == RowState::Deleted) {
        st.sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoted(table), cond);
        return st;
    }
    QStringList sets;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef &f = fields.at(i);
        const QString col = columnOf(f, table, explicitTable);
        if (col.isEmpty() || !f.inUpdate)
            continue;
        const Value v = store.value(row, i);
        // a key locates the row: it is set only when it changed
        if ((!s.writeUnchanged || f.inKey) && v == store.value(row, i, RowVersion::Original))
            continue;
        const QString p = QStringLiteral("N_%1").arg(i);
        sets << quoted(col) + QStringLiteral(" = :") + p;
        st.params.set(p, v);
    }
    // Nothing changed: the O_ parameters are dropped, and the empty text makes the caller skip the
    // row without counting an error.
    if (sets.isEmpty()) {
        st.params.clear();
        return st;
    }
    st.sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(quoted(table), sets.join(QStringLiteral(", ")), cond);
    return st;
}

int applyUpdates(RowStore &store, Connection &conn, const ApplySettings &s)
{
    // No changes gives 0 without opening the connection.
    if (!store.hasChanges())
        return 0;
    if (!conn.connected())
        conn.open();

    // An open transaction belongs to the caller, so only a savepoint is taken and a failure undoes
    // just these rows.
    const bool ownTransaction = !conn.inTransaction();
    const QString savepoint = QStringLiteral("APPLY_UPDATES");
    if (ownTransaction)
        conn.startTransaction(s.transaction);
    else
        conn.execute(QStringLiteral("SAVEPOINT ") + savepoint);

    int errors = 0;
    try {
        if (s.beforeRows)
            s.beforeRows(conn);
        for (RowId r = 0; r < store.rowCount(); ++r) {
            const RowState state = store.rowState(r);
            if (state != RowState::Inserted && state != RowState::Modified && state != RowState::Deleted)
                continue;
            ApplyError err;
            err.row = r;
            err.kind = state == RowState::Inserted ? UpdateKind::Insert
                                                   : (state == RowState::Deleted ? UpdateKind::Delete : UpdateKind::Update);
            try {
                const UpdateStatement st = buildUpdateStatement(store, r, s);
                if (st.sql.isEmpty())
                    continue;
                const qint64 n = conn.execute(st.sql, st.params);
                // An update or delete must touch exactly one row; 0 means the row no longer
                // matches its old values, more means the condition did not single it out.
                if (err.kind != UpdateKind::Insert && n != 1)
                    throw EDatabaseError(msg::recordChanged());
                continue;
            } catch (const EDatabaseError &e) {
                err.message = e.message();
                // Only EDatabaseError counts as a row error; any other exception reaches the outer
                // handler.
                if (const auto *engine = dynamic_cast<const EDBEngineError *>(&e))
                    err.lockConflict = isLockConflict(*engine);
            }
            ++errors;
            if (s.onError)
                s.onError(err);
            // A negative maxErrors never stops the loop; with maxErrors 2 it stops after the third
            // error.
            if (s.maxErrors >= 0 && errors > s.maxErrors)
                break;
        }
    } catch (...) {
        // A failure outside the rows (the callback, the connection): undo and pass it on.
        try {
            // A failure of the rollback itself is swallowed so that the first exception is the one
            // rethrown.
            if (ownTransaction)
                conn.rollback();
            else
                conn.execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
        } catch (...) {}
        throw;
    }

    // Any row error undoes all rows and leaves the change log unmerged, so every row keeps its
    // pending state.
    if (errors > 0) {
        if (ownTransaction)
            conn.rollback();
        else
            conn.execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
        return errors;
    }
    if (ownTransaction)
        conn.commit();
    else
        conn.execute(QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
    // Merged only after the commit or release has succeeded.
    store.mergeChangeLog();
    return 0;
}

} // namespace platform::db
