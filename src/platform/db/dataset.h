#pragma once
// Datasets: a cursor over a row store, with fields read and written in the platform's
// conversions, dataset states, the edit buffer and the event points the system hooks.
// Query fills its store from a Firebird statement; MemTable creates an empty one from its
// field definitions. Any number of datasets may share one store (clones).
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/rowstore.h"
#include "platform/db/sqlparams.h"
#include "platform/db/value.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform::db {

enum class DataSetState { Inactive, Browse, Edit, Insert };

class DataSet;

// One field of a dataset; reads and writes the current record (or the edit buffer).
class Field {
public:
    Field(DataSet *ds, int index) : m_ds(ds), m_index(index) {}

    DataSet &dataSet() const { return *m_ds; }
    int index() const { return m_index; }
    inline const FieldDef &def() const;
    const QString &fieldName() const { return def().name; }
    FieldType dataType() const { return def().type; }
    int size() const { return def().size; }
    bool required() const { return def().required; }
    void setRequired(bool on);
    bool readOnly() const { return def().readOnly; }
    void setReadOnly(bool on);

    bool isNull() const;
    Value value() const;
    void setValue(const Value &v);
    void clear() { setValue(Value()); }
    // Value as read (before any change of the row); NULL for an inserted row.
    Value oldValue() const;
    // Value being edited, else the current value.
    Value newValue() const { return value(); }

    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;
    platform::Decimal asDecimal() const;
    QDateTime asDateTime() const;
    QDate asDate() const { return asDateTime().date(); }
    bool asBoolean() const;
    QByteArray asBytes() const;

    void setAsString(const QString &s) { setValue(Value(s)); }
    void setAsInteger(qint64 v) { setValue(Value(v)); }
    void setAsDecimal(const platform::Decimal &v) { setValue(Value(v)); }
    void setAsDate(const QDate &v) { setValue(Value(v)); }

    // Grid presentation (titles, visibility, display width in characters).
    QString displayLabel;
    bool visible = true;
    int displayWidth = 0;

private:
    DataSet *m_ds;
    int m_index;
};

// What a dataset tells its observers (grid models, data sources).
enum class DataEvent {
    Opened,
    Closed,
    ViewChanged,   // rows added, removed or reordered
    RecordChanged, // values of the current record changed (edit buffer or post)
    Scrolled,      // current record moved
    StateChanged,
};

using RowFilter = std::function<bool(const RowStore &, RowId)>;
using RowLess = std::function<bool(const RowStore &, RowId, RowId)>;

class DataSet : protected RowStoreObserver {
public:
    explicit DataSet(QString name = {});
    ~DataSet() override;
    DataSet(const DataSet &) = delete;
    DataSet &operator=(const DataSet &) = delete;

    const QString &name() const { return m_name; }

    // Structure. Before opening: the definitions a memory table creates. While open: the
    // definitions of the rows (shared by every dataset over the same store).
    QList<FieldDef> fieldDefs() const;
    void setFieldDefs(const QList<FieldDef> &defs);
    void addFieldDef(const QString &name, FieldType type, int size = 0, bool required = false);
    void clearFieldDefs();
    // Fields declared for a query: only these columns are kept, in this order, with these
    // widths and flags (a missing column raises "Field 'X' not found").
    QList<FieldDef> &declaredFields() { return m_declared; }

    // Opening and closing.
    void open();
    void close();
    bool active() const { return m_state != DataSetState::Inactive; }
    DataSetState state() const { return m_state; }

    // Fields.
    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int i) const;
    Field *findField(const QString &name) const;   // without regard to case; the first of a name
    Field &fieldByName(const QString &name) const; // raises "Field 'X' not found"
    // Names the set of fields the dataset has now: a new number whenever they are made again
    // (each open), never the same for two sets, 0 while closed. A field found by name stays
    // valid for as long as this answers the same.
    quint64 fieldsVersion() const { return m_fieldsVersion; }

    // Navigation over the visible rows.
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    int recNo() const; // 1-based position; 0 when there is no row
    void setRecNo(int recNo);
    int recordCount() const; // visible rows
    bool isEmpty() const { return recordCount() == 0; }

    // Editing.
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void del();
    bool modified() const { return m_modified; }
    void checkBrowseMode(); // posts a modified edit, cancels an unmodified one

    // Current row.
    bool hasCurrentRow() const { return m_pos >= 0 && m_pos < int(m_view.size()); }
    RowId currentRow() const { return m_view[std::size_t(m_pos)]; } // only when hasCurrentRow()
    RowState rowState() const;                                      // state of the current row (Inserted while inserting)
    bool gotoRow(RowId row);                                        // makes a visible row current

    // Rows and change log.
    std::shared_ptr<RowStore> store() const { return m_store; }
    int changeCount() const;
    void cancelUpdates();
    void mergeChangeLog();
    void revertRecord();
    void emptyDataSet(); // removes every row

    // View: which rows this dataset shows and in which order (filters, indexes).
    void setRowFilter(RowFilter filter);
    void setRowOrder(RowLess less);
    // Both at once: one pass over the rows (and one sort) instead of one for each.
    void setRowFilterAndOrder(RowFilter filter, RowLess less);
    const std::vector<RowId> &view() const { return m_view; }
    void refreshView();

    // Events. The virtual do* steps call these; subclasses override the steps.
    std::function<void(DataSet &, QList<FieldDef> &)> onFieldDefs; // definitions set up, before rows
    std::function<void(DataSet &)> onFieldsCreated;
    std::function<void(DataSet &)> beforeOpen, afterOpen, beforeClose, afterClose;
    std::function<void(DataSet &)> beforeInsert, afterInsert, beforeEdit, afterEdit;
    std::function<void(DataSet &)> beforePost, afterPost, beforeCancel, afterCancel;
    std::function<void(DataSet &)> beforeDelete, afterDelete, onNewRecord, afterScroll;

    // Observers; answers an id for removeListener.
    int addListener(std::function<void(DataEvent)> listener);
    void removeListener(int id);

    // Raises an EDatabaseError "Name: message".
    [[noreturn]] void error(const QString &message) const;

protected:
    // Supplies the rows when opening: default is the attached store (a clone) or an empty one
    // created from the field definitions.
    virtual std::shared_ptr<RowStore> openData();
    virtual void closeData() {}

    virtual void doFieldDefs(QList<FieldDef> &defs);
    virtual void doFieldsCreated();
    virtual void doBeforeOpen();
    virtual void doAfterOpen();
    virtual void doBeforeClose();
    virtual void doAfterClose();
    virtual void doBeforeInsert();
    virtual void doAfterInsert();
    virtual void doBeforeEdit();
    virtual void doAfterEdit();
    virtual void doBeforePost();
    virtual void doAfterPost();
    virtual void doBeforeCancel();
    virtual void doAfterCancel();
    virtual void doBeforeDelete();
    virtual void doAfterDelete();
    virtual void doOnNewRecord();
    virtual void doAfterScroll();

    // Shares the rows of a store (clones); takes effect on the next open.
    void attachStore(std::shared_ptr<RowStore> store) { m_pendingStore = std::move(store); }
    void checkActive() const;
    void notify(DataEvent e);
    // A filter and an order together with the view they give, which the caller already knows
    // (every live row the filter accepts, in the order's order, ties in the store's order): no
    // pass over the rows and no sort. The first row becomes current.
    void setViewAsComputed(RowFilter filter, RowLess less, std::vector<RowId> view);

    // RowStoreObserver
    void rowInserted(RowId row, const RowStoreObserver *origin) override;
    void rowUpdated(RowId row) override;
    void rowRemoved(RowId row) override;
    void storeReset() override;

private:
    friend class Field;
    Value bufferValue(int field) const;
    void setBufferValue(int field, const Value &v);
    void checkRequired() const;
    void beginInsert(bool append);
    void createFields();
    void setState(DataSetState s);
    void scrolled();
    int viewPositionOf(RowId row) const;
    int placeInView(RowId row, int preferred);
    bool accepts(RowId row) const { return !m_filter || m_filter(*m_store, row); }

    QString m_name;
    QList<FieldDef> m_defs;     // definitions for an empty memory table
    QList<FieldDef> m_declared; // declared query fields
    std::shared_ptr<RowStore> m_store;
    std::shared_ptr<RowStore> m_pendingStore;
    std::vector<std::unique_ptr<Field>> m_fields;
    QHash<QString, int> m_fieldIndex;      // exact names
    QHash<QString, int> m_fieldIndexUpper; // upper-case names
    quint64 m_fieldsVersion = 0;

    DataSetState m_state = DataSetState::Inactive;
    std::vector<RowId> m_view;
    int m_pos = -1; // index into m_view; -1 when empty
    bool m_bof = true;
    bool m_eof = true;
    RowFilter m_filter;
    RowLess m_less;

    // edit buffer
    std::vector<Value> m_buffer;
    bool m_modified = false;
    bool m_appending = false;
    int m_insertPos = 0;

    std::vector<std::pair<int, std::function<void(DataEvent)>>> m_listeners;
    int m_nextListener = 1;
};

// Read for every field of every row a writer writes: inline.
inline const FieldDef &Field::def() const { return m_ds->m_store->fieldDef(m_index); }

// An in-memory table: field definitions, then createDataSet.
class MemTable : public DataSet {
public:
    explicit MemTable(QString name = {}) : DataSet(std::move(name)) {}
    void createDataSet(); // opens an empty table with the field definitions
};

// A statement on a connection whose rows are all fetched when it opens. Edits change the
// rows in memory only.
class Query : public DataSet {
public:
    explicit Query(QString name = {}, Connection *connection = nullptr) : DataSet(std::move(name)), m_connection(connection)
    {}

    Connection *connection() const { return m_connection; }
    void setConnection(Connection *c)
    {
        m_connection = c;
        setKeepPrepared(false);
    }
    const QString &sql() const { return m_sql; }
    void setSQL(const QString &sql);
    Params &params() { return m_params; }
    const Params &params() const { return m_params; }

    // Runs a statement that returns no rows (the dataset stays closed).
    void execSQL();

    // Closing commits the connection's active transaction (errors ignored), as the
    // program's second query class does.
    void setEndTransactionOnClose(bool on) { m_endTransactionOnClose = on; }

    // Keeps the statement of the current text prepared between opens: for a small query
    // opened once per row of a large result. Another text or connection turns it off again, so
    // that no statement outlives its use (a prepared statement holds its tables against changes).
    void setKeepPrepared(bool on)
    {
        m_keepPrepared = on;
        if (!on)
            m_prepared.reset();
    }
    // Opens outside an explicit transaction read in a read-only one, which costs no write when
    // it ends: for a plain select opened once per row. Another text turns it off again.
    void setReadOnly(bool on) { m_readOnly = on; }

protected:
    std::shared_ptr<RowStore> openData() override;
    void closeData() override;

private:
    Connection &requireConnection() const;
    Connection *m_connection;
    QString m_sql;
    bool m_keepPrepared = false;
    bool m_readOnly = false;
    std::unique_ptr<Statement> m_prepared;
    Params m_params;
    bool m_endTransactionOnClose = false;
};

} // namespace platform::db
