#pragma once
// A Firebird 3 connection through the OO API: a path opens the file in-process (embedded
// engine), "server:path" or "server/port:path" connects over TCP. SQL dialect 3, character set
// WIN1252 converted to and from Unicode by the project's codec. Read-committed transactions
// that wait on locks; a statement outside an explicit transaction commits by itself (a select
// after its full fetch); disconnecting commits.
#include "platform/db/errors.h"
#include "platform/db/rowstore.h"
#include "platform/db/sqlparams.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace platform::db {

struct ConnectionParams {
    QString database; // path, server:path or server/port:path
    QString user;
    QString password;
    QString role;
    bool trimChar = false;   // right-trim fixed CHAR values
    int connectTimeout = 15; // seconds to wait for a server that does not answer
};

// How a select fills its rows.
struct SelectOptions {
    // Fields the caller declared: only these columns are kept, in this order, with these
    // widths and flags; a missing column raises "Field 'X' not found".
    const QList<FieldDef> *declaredFields = nullptr;
    QString datasetName; // prefix of dataset errors
    // Called with the described columns before any row is fetched (flags may change here).
    std::function<void(QList<FieldDef> &)> fieldDefsReady;
    // A select run outside an explicit transaction goes in a read-only one: the engine starts
    // those already committed, so ending it writes nothing (no page write, no flush to disk).
    bool readOnly = false;
};

// How an explicit transaction sees the data and waits on locked rows.
struct TransactionOptions {
    bool readOnly = false;
    // One snapshot of the database as of the start (concurrency), else read committed.
    bool snapshot = false;
    // Seconds to wait for a row another transaction holds: -1 waits as long as it is held,
    // 0 fails at once; past the limit the statement fails with a lock conflict.
    int lockTimeout = -1;
};

// The program's writes that may meet another user's transaction wait this long.
constexpr int kLockTimeoutSeconds = 5;

// The engine refused a change because another transaction holds the row (lock conflict, lock
// time-out, update conflict, deadlock).
bool isLockConflict(const EDBEngineError &e);

class Connection;

// Called with the text and the values of every select before it runs, on the thread that runs
// it; none by default. Lets a benchmark replay exactly what a piece of code fetched.
using SelectObserver = std::function<void(const QString &sql, const Params &params)>;
void setSelectObserver(SelectObserver observer);

// A prepared statement; valid while its connection stays open.
class Statement {
public:
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    const QStringList &paramNames() const; // one per "?", upper case
    bool isSelect() const;                 // returns rows
    // Runs a statement that returns rows and fetches every row.
    std::shared_ptr<RowStore> select(const Params &params = {}, const SelectOptions &options = {});
    // Runs any statement; rows of a select are read and dropped. Answers the rows affected.
    qint64 execute(const Params &params = {});

    struct Impl;

private:
    friend class Connection;
    explicit Statement(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

class Connection {
public:
    Connection();
    ~Connection(); // disconnects (committing)
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    ConnectionParams &params() { return m_params; }
    const ConnectionParams &params() const { return m_params; }

    // Runs before every connect; may change the parameters.
    std::function<void(Connection &)> beforeConnect;

    // Asked by every connection of the process before it attaches a local database (a name
    // without "host:"), after beforeConnect: a non-empty answer is raised as the error of open()
    // (ELocalAttachRefused), and nothing is attached.
    static void setLocalAttachCheck(std::function<QString(const QString &database)> check);

    void open();
    void close(); // commits an active transaction, then detaches; never raises
    bool connected() const;

    void startTransaction(const TransactionOptions &options = {}); // raises when one is active already
    void commit();
    void rollback();
    bool inTransaction() const;

    // Connects first when needed.
    std::shared_ptr<RowStore> select(const QString &sql, const Params &params = {}, const SelectOptions &options = {});
    qint64 execute(const QString &sql, const Params &params = {});
    std::unique_ptr<Statement> prepare(const QString &sql);

    // Parsing of ":NAME" parameters (on by default); off for PSQL blocks whose ":var" are
    // variables of the block.
    void setParamCheck(bool on) { m_paramCheck = on; }
    bool paramCheck() const { return m_paramCheck; }

    struct Impl;
    Impl *impl() const { return d.get(); }

private:
    ConnectionParams m_params;
    bool m_paramCheck = true;
    std::unique_ptr<Impl> d;
};

} // namespace platform::db
