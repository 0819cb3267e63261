#pragma once
// Writes the change log of a row store to its origin table with parameterised INSERT,
// UPDATE and DELETE statements. The table and columns come from the fields' origin
// (column metadata); the row to change is found by the key fields alone, by the key plus
// the in-where fields, or by the key plus the changed fields, always compared with the
// values as read, so a row someone else changed in the meantime is not found and its
// statement fails instead of overwriting. An update sets the update columns whose value
// differs from the value read (with writeUnchanged, all of them outside the key); a row
// left with none is passed over.
//
// All or nothing: the rows are tried in order (until the limit of failures is passed) and
// each refusal goes to the callback with the database's message; when any row failed,
// everything written is rolled back and the whole change log stays. Inside a caller's
// transaction a savepoint scopes the rollback and the caller's transaction stays active;
// without one, the apply runs in its own transaction.
#include "platform/db/connection.h"
#include "platform/db/rowstore.h"

#include <QString>
#include <functional>

namespace platform::db {

enum class UpdateMode {
    WhereKeyOnly, // key fields
    WhereAll,     // key fields and every in-where field, with the values as read
    WhereChanged, // key fields and the fields that changed, with the values as read
};

enum class UpdateKind { Insert, Update, Delete };

struct ApplyError {
    RowId row = 0;
    UpdateKind kind = UpdateKind::Update;
    QString message;           // the database's message, or the layer's own text
    bool lockConflict = false; // another transaction holds the row (isLockConflict)
};

struct ApplySettings {
    UpdateMode mode = UpdateMode::WhereKeyOnly;
    QString tableName; // empty: the origin table of the fields
    // Failures allowed before the apply stops trying further rows; -1: no limit.
    int maxErrors = -1;
    // A modified row sets every update column outside the key, also one whose value equals the
    // value read: for rows that share one table row with others, where the value read may no
    // longer be what is stored.
    bool writeUnchanged = false;
    std::function<void(const ApplyError &)> onError;
    // Options of the transaction the apply starts when the connection has none (a bounded
    // wait on a row another user holds, for instance).
    TransactionOptions transaction;
    // Runs inside the apply's transaction (or savepoint) before the first row; an exception
    // from it undoes the apply and is passed on.
    std::function<void(Connection &)> beforeRows;
};

// One statement of the apply.
struct UpdateStatement {
    QString sql; // empty: nothing to write for that row (no changed column)
    Params params;
};

// Builds the statement for one changed row; raises EDatabaseError when the origin table or
// the fields that locate the row are missing.
UpdateStatement buildUpdateStatement(const RowStore &store, RowId row, const ApplySettings &settings);

// Answers the number of rows that failed (0: everything written and the change log merged).
int applyUpdates(RowStore &store, Connection &connection, const ApplySettings &settings);

namespace msg {
QString recordChanged();  // Record not found or changed by another user
QString noKeySpecified(); // Unable to find record. No key specified
QString noUpdateTable();  // Unable to resolve the table to update
} // namespace msg

} // namespace platform::db
