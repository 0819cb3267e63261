#pragma once
// The client dataset: rows in memory from a command on a connection, from a data packet or
// file, from another dataset's rows (a clone), or created empty as a memory table. It adds
// filters, indexes, searches, cached edits written by apply-updates, and data packets.
#include "platform/db/applyupdates.h"
#include "platform/db/datapacket.h"
#include "platform/db/dataset.h"
#include "platform/db/filter.h"
#include "platform/db/index.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace platform::db {

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false; // text values match when the field starts with them
};

class ClientDataSet : public Query {
public:
    explicit ClientDataSet(QString name = {}, Connection *connection = nullptr);
    ~ClientDataSet() override;

    // Rows from a command: the command text is the query's SQL.
    const QString &commandText() const { return sql(); }
    void setCommandText(const QString &text);

    // Memory table: opens an empty dataset with the field definitions (drops any rows).
    void createDataSet();

    // ---- filter
    const QString &filter() const { return m_filterText; }
    void setFilter(const QString &text);
    bool filtered() const { return m_filtered; }
    void setFiltered(bool on);
    void setFilterCaseInsensitive(bool on);
    // A filter written in code, applied together with the filter text while filtered() is on:
    // values are compared as values, never spliced into an expression. refilter() applies it
    // again after what it reads has changed.
    void setFilterRecord(RowFilter filter);
    void refilter();
    // An order written in code, in force while no index is: the rows a computation over the
    // whole result has placed (stable: rows it ties keep the store's order).
    void setOrderRecord(RowLess less);
    // The rows a computation over the whole (open) result has chosen, in the order it gives them:
    // as a filter and an order in code keeping just those rows in that order, turned on with the
    // filter text; the view is taken as given, with no sort. A row named twice takes its last place.
    void setArrangedRows(const std::vector<RowId> &rows);

    // ---- indexes (the field list and the named index exclude each other, as on the platform)
    const QString &indexFieldNames() const { return m_indexFieldNames; }
    void setIndexFieldNames(const QString &fields);
    const QList<IndexDef> &indexDefs() const { return m_indexDefs; }
    void addIndex(const IndexDef &def);
    void clearIndexDefs(); // also clears the index name
    const QString &indexName() const { return m_indexName; }
    void setIndexName(const QString &name);
    // The index in force: the named one, or the field list as an index without a name.
    IndexDef currentIndex() const;

    // ---- search
    // Exact match on the leading fields of the current index; moves there when found.
    bool findKey(const QList<Value> &key);
    // First visible row whose fields ("A;B") equal the values; moves there when found.
    bool locate(const QString &fields, const QList<Value> &values, LocateOptions options = {});

    // ---- clones: the same rows, with this dataset's own filter, index and position.
    // Reset clears this dataset's filter and index; otherwise they are kept.
    void cloneCursor(DataSet &source, bool reset = true);

    // ---- cached edits and apply-updates
    void setUpdateMode(UpdateMode mode) { m_updateMode = mode; }
    void setUpdateTableName(const QString &table) { m_updateTable = table; }
    // See ApplySettings::writeUnchanged.
    void setWriteUnchanged(bool on) { m_writeUnchanged = on; }
    // Provider flags of a field (open dataset).
    void setProviderFlags(const QString &field, bool inUpdate, bool inWhere, bool inKey);
    // Writes the change log to the origin table. maxErrors -1: no limit. Answers the number
    // of rows that failed; on any failure nothing is kept in the database and the whole
    // change log stays (see applyupdates.h). Each failure goes to onUpdateError.
    int applyUpdates(int maxErrors = -1);
    std::function<void(ClientDataSet &, const ApplyError &)> onUpdateError;
    // The transaction applyUpdates starts, and a step run inside it before the rows (see
    // ApplySettings).
    TransactionOptions applyTransaction;
    std::function<void(ClientDataSet &, Connection &)> beforeApplyRows;

    // ---- data packets and files
    DataPacket data() const;           // rows with their states (the change log included)
    void setData(const DataPacket &p); // replaces the rows; the dataset is open afterwards
    void saveToFile(const QString &path);
    // A file that cannot be read raises and leaves the dataset as it was.
    void loadFromFile(const QString &path);

protected:
    std::shared_ptr<RowStore> openData() override;
    // Closing lets go of rows taken from a packet or another dataset: the next open runs the
    // command again, or creates the table from its definitions.
    void closeData() override;

private:
    enum class Source { Definitions, Command, Attached };
    void installView(const RowStore &store); // raises for a bad filter or index
    RowFilter textFilter(const RowStore &store) const;
    void reapply(); // after a change of filter or index while open
    void findKeyFields(RowStore &store);

    Source m_source = Source::Definitions;
    QString m_filterText;
    bool m_filtered = false;
    bool m_filterCi = false;
    RowFilter m_filterRecord;
    RowLess m_orderRecord;
    QString m_indexFieldNames;
    QList<IndexDef> m_indexDefs;
    QString m_indexName;
    std::shared_ptr<const IndexKey> m_key;
    UpdateMode m_updateMode = UpdateMode::WhereAll;
    QString m_updateTable;
    bool m_writeUnchanged = false;
};

} // namespace platform::db
