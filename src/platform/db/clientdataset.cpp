/*
 * Implements the client dataset on top of Query. openData chooses where the rows come from: the
 * command, the field definitions, or a store attached from a packet, a file or another dataset.
 * installView then builds the visible view from the filter text, the filter and order set in code,
 * and the current index. Each setter that changes the filter or index calls reapply and, when the
 * rebuild raises, puts its old value back. m_source remembers the origin of the rows, so closeData
 * can drop borrowed rows. applyUpdates and data/setData translate between the store's change log
 * and the apply layer or a data packet.
 */
#include "platform/db/clientdataset.h"

#include "platform/db/fieldconv.h"
#include "platform/text/blank.h"

#include <algorithm>
#include <functional>

namespace platform::db {

ClientDataSet::ClientDataSet(QString name, Connection *connection) : Query(std::move(name), connection) {}

ClientDataSet::~ClientDataSet() = default;

void ClientDataSet::setCommandText(const QString &text)
{
    setSQL(text);
    // A blank command text means the rows come from the field definitions, both now and at the
    // next open.
    m_source = platform::text::isBlank(text) ? Source::Definitions : Source::Command;
    // Drops any attached store, so the next open reads with the new text instead of reusing rows
    // of a packet or clone.
    attachStore(nullptr);
}

void ClientDataSet::createDataSet()
{
    // Closing and then detaching makes the open below build an empty store from the definitions,
    // not reuse rows from a command, packet or clone.
    close();
    attachStore(nullptr);
    m_source = Source::Definitions;
    open();
}

std::shared_ptr<RowStore> ClientDataSet::openData()
{
    std::shared_ptr<RowStore> store;
    // A query runs only for the Command source with non-blank text; Definitions, Attached, and a
    // Command whose text became blank take the base dataset's rows instead.
    if (m_source == Source::Command && !platform::text::isBlank(sql()))
        store = Query::openData();
    else
        store = DataSet::openData();
    // The view is rebuilt on every open so filter and index apply to the fresh rows; a bad filter
    // or index raises here and the open fails.
    installView(*store);
    return store;
}

void ClientDataSet::closeData()
{
    Query::closeData();
    // Only borrowed rows are let go; the source falls back to Command or Definitions after the
    // current SQL, so reopening a clone or loaded packet does not bring its rows back.
    if (m_source == Source::Attached) {
        attachStore(nullptr);
        m_source = platform::text::isBlank(sql()) ? Source::Definitions : Source::Command;
    }
}

// ---- filter and index

RowFilter ClientDataSet::textFilter(const RowStore &store) const
{
    // An empty RowFilter stands for no text filter; callers test it with operator bool before
    // combining it.
    if (!m_filtered || platform::text::isBlank(m_filterText))
        return {};
    std::shared_ptr<const FilterExpr> expr;
    try {
        // The expression is compiled against the store's fields once and shared by the lambda, so
        // each row test does no parsing; m_filterCi chooses case-insensitive comparison.
        expr = std::make_shared<const FilterExpr>(FilterExpr::compile(m_filterText, store.fields(), m_filterCi));
    } catch (const EFilterError &e) {
        // Rethrown still as EFilterError, now carrying the dataset's name, so callers such as
        // setFilter can catch it and restore their old value.
        throw EFilterError(datasetMessage(name(), e.message()));
    }
    // Field values are read through the callback one field index at a time, only for the fields
    // the expression asks for.
    return [expr](const RowStore &s, RowId r) { return expr->matches([&](int f) { return s.value(r, f); }); };
}

void ClientDataSet::installView(const RowStore &store)
{
    RowFilter rowFilter = textFilter(store);
    // The code filter applies only while filtered is on, like the text filter; when both exist
    // they are joined with AND, the text test first.
    if (m_filtered && m_filterRecord) {
        if (rowFilter)
            rowFilter = [byText = std::move(rowFilter), byCode = m_filterRecord](const RowStore &s, RowId r) {
                return byText(s, r) && byCode(s, r);
            };
        else
            rowFilter = m_filterRecord;
    }
    const IndexDef def = currentIndex();
    std::shared_ptr<const IndexKey> key;
    // An empty field list means no index: m_key stays null and the order set in code is used, or
    // the store's order when that is null too.
    if (!splitFieldList(def.fields).isEmpty())
        key = std::make_shared<const IndexKey>(resolveIndex(store, def, name()));
    // findKey searches with m_key, so it is replaced on every rebuild and a removed index makes
    // findKey refuse.
    m_key = key;
    if (key)
        setRowFilterAndOrder(std::move(rowFilter),
                             [key](const RowStore &s, RowId a, RowId b) { return key->less(s, a, b); });
    else
        setRowFilterAndOrder(std::move(rowFilter), m_orderRecord);
}

void ClientDataSet::reapply()
{
    // While closed there is nothing to rebuild; the new settings take effect through openData at
    // the next open.
    if (!active())
        return;
    checkBrowseMode();
    installView(*store());
}

void ClientDataSet::setFilter(const QString &text)
{
    // The old text is kept so a filter that fails to compile leaves the previous one in force.
    const QString old = m_filterText;
    m_filterText = text;
    // Stored without compiling while off or closed; a malformed text then raises only when
    // filtering is turned on or the dataset opens.
    if (!m_filtered || !active())
        return;
    try {
        reapply();
    } catch (...) {
        m_filterText = old; // a malformed filter leaves the one in force
        throw;
    }
    // The cursor goes to the first visible row, since the row it was on may now be filtered out.
    first();
}

void ClientDataSet::setFiltered(bool on)
{
    if (on == m_filtered)
        return;
    m_filtered = on;
    if (!active())
        return;
    try {
        reapply();
    } catch (...) {
        // Restores the old flag, so a bad filter text or index does not leave filtering marked on
        // over the previous view.
        m_filtered = !on;
        throw;
    }
    first();
}

void ClientDataSet::setFilterCaseInsensitive(bool on)
{
    if (on == m_filterCi)
        return;
    m_filterCi = on;
    // Only a filtered dataset needs a rebuild, and reapply itself does nothing while closed; the
    // cursor is not moved here.
    if (m_filtered)
        reapply();
}

void ClientDataSet::setFilterRecord(RowFilter filter)
{
    m_filterRecord = std::move(filter);
    // refilter rebuilds only when filtered and open; otherwise the filter waits until both hold.
    refilter();
}

void ClientDataSet::setOrderRecord(RowLess less)
{
    m_orderRecord = std::move(less);
    // Rebuilt whatever the filter flag, because the order in code applies unfiltered too; an index
    // still takes precedence in installView.
    if (active())
        reapply();
}

void ClientDataSet::setArrangedRows(const std::vector<RowId> &rows)
{
    checkActive();
    checkBrowseMode();
    const std::shared_ptr<RowStore> s = store();
    std::shared_ptr<std::vector<std::int64_t>> rank;
    // adjacent_find with greater_equal finds the first pair that does not strictly rise. None
    // means the list is strictly increasing with no repeats, as with {2,5,9}, which is already the
    // store's order. {5,2,9} or {2,2} goes to the rank branch.
    if (std::adjacent_find(rows.begin(), rows.end(), std::greater_equal<RowId>()) == rows.end()) {
        // the rows in the store's order (all of them, or some left out, as a grouping leaves
        // them): a mark per row, and the store's own order
        auto chosen = std::make_shared<std::vector<bool>>(std::size_t(s->rowCount()), false);
        // Row ids index the marks directly, so each must be below the store's row count as it is
        // now.
        for (const RowId r : rows)
            (*chosen)[r] = true;
        // The size check keeps rows appended after this call out of the view instead of reading
        // past the marks.
        m_filterRecord = [chosen](const RowStore &, RowId r) { return r < chosen->size() && (*chosen)[r]; };
        // No order in code: the view keeps the store's order, which for a strictly rising list is
        // the order given.
        m_orderRecord = nullptr;
    } else {
        // each row's place among the rows chosen, -1 for a row left out
        rank = std::make_shared<std::vector<std::int64_t>>(std::size_t(s->rowCount()), -1);
        std::int64_t n = 0;
        // A row named twice is overwritten with its later place: {7,3,7} gives rank[7]=2 and
        // rank[3]=1, so 3 comes before 7.
        for (const RowId r : rows)
            (*rank)[r] = n++;
        // Rows not in the list keep -1 and are filtered out; chosen rows have distinct places, so
        // the order is total among them.
        m_filterRecord = [rank](const RowStore &, RowId r) { return (*rank)[r] >= 0; };
        m_orderRecord = [rank](const RowStore &, RowId a, RowId b) { return (*rank)[a] < (*rank)[b]; };
    }
    const bool wasFiltered = m_filtered;
    // Filtering is forced on so the code filter takes effect; the old flag is restored only if
    // building the view raises.
    m_filtered = true;
    try {
        if (!splitFieldList(currentIndex().fields).isEmpty()) {
            // an index orders the rows itself: the view is built as for any other order
            reapply();
        } else {
            // the places are distinct, so the chosen rows in their order (each at its last place)
            // are the sorted view
            RowFilter byText = textFilter(*s);
            std::vector<RowId> view;
            view.reserve(rows.size());
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const RowId r = rows[i];
                // A row is taken only at the index equal to its rank. In {7,3,7} the first 7 (i=0,
                // rank 2) is skipped and the one at i=2 kept. Dead rows and rows failing the
                // filter text are dropped. In the rising branch rank is null, and every listed row
                // is a candidate.
                if ((!rank || (*rank)[r] == std::int64_t(i)) && s->isLive(r) && (!byText || byText(*s, r)))
                    view.push_back(r);
            }
            // No index is in force on this path, so m_key is cleared as installView would, and
            // findKey refuses.
            m_key.reset();
            RowFilter combined = m_filterRecord;
            if (byText)
                combined = [byText = std::move(byText), byCode = m_filterRecord](const RowStore &st, RowId r) {
                    return byText(st, r) && byCode(st, r);
                };
            // The combined filter and the order go with the view built above; the rows in view are
            // exactly those pushed, in list order.
            setViewAsComputed(std::move(combined), m_orderRecord, std::move(view));
        }
    } catch (...) {
        m_filtered = wasFiltered;
        throw;
    }
    // Moves to the first row of the new view, as the filter setters do.
    first();
}

void ClientDataSet::refilter()
{
    if (!m_filtered || !active())
        return;
    reapply();
    first();
}

void ClientDataSet::setIndexFieldNames(const QString &fields)
{
    // The field list and the index name exclude each other, so setting one clears the other; both
    // are restored if the new index cannot be resolved.
    const QString oldFields = m_indexFieldNames, oldName = m_indexName;
    m_indexFieldNames = fields;
    m_indexName.clear();
    try {
        reapply();
    } catch (...) {
        m_indexFieldNames = oldFields;
        m_indexName = oldName;
        throw;
    }
}

void ClientDataSet::addIndex(const IndexDef &def)
{
    // Names are compared case-insensitively, so 'ByName' and 'BYNAME' count as duplicates.
    for (const IndexDef &d : m_indexDefs)
        if (d.name.compare(def.name, Qt::CaseInsensitive) == 0)
            error(QStringLiteral("Duplicate index name '%1'").arg(def.name));
    m_indexDefs.append(def);
}

void ClientDataSet::clearIndexDefs()
{
    m_indexDefs.clear();
    // setIndexName with an empty name also clears the field list and rebuilds the view with no
    // index.
    if (!m_indexName.isEmpty())
        setIndexName(QString());
}

void ClientDataSet::setIndexName(const QString &name)
{
    // An empty name skips the lookup; it stands for no named index.
    if (!name.isEmpty()) {
        bool found = false;
        for (const IndexDef &d : m_indexDefs)
            found = found || d.name.compare(name, Qt::CaseInsensitive) == 0;
        if (!found)
            error(QStringLiteral("Index '%1' not found").arg(name));
    }
    const QString oldFields = m_indexFieldNames, oldName = m_indexName;
    m_indexName = name;
    m_indexFieldNames.clear();
    try {
        reapply();
    } catch (...) {
        m_indexFieldNames = oldFields;
        m_indexName = oldName;
        throw;
    }
}

IndexDef ClientDataSet::currentIndex() const
{
    // A name matching no definition falls through to the field list, which setIndexName cleared,
    // and yields an index with no fields.
    if (!m_indexName.isEmpty())
        for (const IndexDef &d : m_indexDefs)
            if (d.name.compare(m_indexName, Qt::CaseInsensitive) == 0)
                return d;
    IndexDef d;
    d.fields = m_indexFieldNames;
    return d;
}

// ---- search

bool ClientDataSet::findKey(const QList<Value> &key)
{
    checkActive();
    checkBrowseMode();
    // installView sets m_key only for a non-empty field list, so a search needs an open view
    // ordered by an index.
    if (!m_key || m_key->isEmpty())
        error(QStringLiteral("No index currently active"));
    // Fewer values than key parts search on the leading parts: with an index on A;B and one value,
    // the first row whose A matches is found.
    if (key.size() > m_key->parts.size())
        error(QStringLiteral("Too many key values for the index"));
    QList<Value> k;
    for (int i = 0; i < key.size(); ++i)
        k.append(coerceToField(key.at(i), store()->fieldDef(m_key->parts.at(i).field)));
    const RowStore &s = *store();
    const std::vector<RowId> &v = view();
    // The view is sorted by m_key, so lower_bound finds the first row not below the key; with a
    // partial key that is the first row of the matching run.
    auto it = std::lower_bound(v.begin(), v.end(), k, [&](RowId row, const QList<Value> &keyValues) {
        return m_key->compareRowToKey(s, row, keyValues) < 0;
    });
    // The bound is past the end, or its row differs from the key: no match, and the cursor stays
    // where it was.
    if (it == v.end() || m_key->compareRowToKey(s, *it, k) != 0)
        return false;
    return gotoRow(*it);
}

bool ClientDataSet::locate(const QString &fields, const QList<Value> &values, LocateOptions options)
{
    checkActive();
    checkBrowseMode();
    const QStringList names = splitFieldList(fields);
    // The list is split on ';' ("A;B"), and names and values must pair one to one.
    if (names.size() != values.size())
        error(QStringLiteral("Locate: %1 fields and %2 values").arg(names.size()).arg(values.size()));
    const RowStore &s = *store();
    QList<int> idx;
    QList<Value> want;
    for (int i = 0; i < names.size(); ++i) {
        const int f = s.fieldIndex(names.at(i));
        if (f < 0)
            error(msg::fieldNotFound(names.at(i)));
        idx.append(f);
        // Values are coerced to the field types once, before the scan.
        want.append(coerceToField(values.at(i), s.fieldDef(f)));
    }
    // A linear scan over the visible rows in view order; the first row matching every field wins.
    for (RowId row : view()) {
        bool all = true;
        for (int i = 0; i < idx.size() && all; ++i) {
            const Value have = s.value(row, idx.at(i));
            const Value &w = want.at(i);
            // Null matches only null: a null field equals no value, and a null value finds only
            // null fields.
            if (have.isNull() || w.isNull()) {
                all = have.isNull() && w.isNull();
            } else if (options.partialKey && have.holds<QString>() && w.holds<QString>()) {
                all = have.get<QString>().startsWith(w.get<QString>(),
                                                     options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
            } else {
                all = compareValues(have, w, options.caseInsensitive) == 0;
            }
        }
        if (all)
            return gotoRow(row);
    }
    return false;
}

// ---- clones

void ClientDataSet::cloneCursor(DataSet &source, bool reset)
{
    // The source must be open, because its store is taken as it is now.
    if (!source.active())
        source.error(QStringLiteral("Cannot perform this operation on a closed dataset"));
    // The store is shared, not copied: both datasets work on the same RowStore object.
    std::shared_ptr<RowStore> rows = source.store();
    // The pointer taken above keeps the source's rows alive across this dataset's close.
    close();
    if (reset) {
        // With reset the index definitions go too, not only the field list and index name.
        m_filterText.clear();
        m_filtered = false;
        m_indexFieldNames.clear();
        m_indexName.clear();
        m_indexDefs.clear();
    }
    attachStore(std::move(rows));
    // Attached marks the rows as borrowed, so closeData lets go of them at the next close.
    m_source = Source::Attached;
    open();
}

// ---- apply-updates

void ClientDataSet::setProviderFlags(const QString &fieldName, bool inUpdate, bool inWhere, bool inKey)
{
    // The flags are written into the open store's field definitions and go with that store when it
    // is replaced.
    checkActive();
    const int f = store()->fieldIndex(fieldName);
    if (f < 0)
        error(msg::fieldNotFound(fieldName));
    FieldDef &d = store()->fieldDefMutable(f);
    d.inUpdate = inUpdate;
    d.inWhere = inWhere;
    d.inKey = inKey;
}

// Without key flags, the key is the primary key of the origin table, as the database states it.
void ClientDataSet::findKeyFields(RowStore &s)
{
    // Any key flag already set, by setProviderFlags or otherwise, wins; the database is asked only
    // when none is.
    for (const FieldDef &d : s.fields())
        if (d.inKey)
            return;
    // The update table set on the dataset comes first; otherwise the first field that has an
    // origin table supplies it.
    QString table = m_updateTable;
    for (int i = 0; table.isEmpty() && i < s.fieldCount(); ++i)
        table = s.fieldDef(i).originTable;
    // With no table or no connection the key stays empty, and buildUpdateStatement raises its
    // missing-key error for each row.
    if (table.isEmpty() || !connection())
        return;
    Params p;
    p.set(QStringLiteral("T"), Value(table));
    // Firebird's system tables list the segments of the primary key's index; names there are
    // blank-padded CHAR, hence TRIM in SQL and trimmed() again on the client.
    auto keys =
        connection()->select(QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C "
                                            "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                                            "WHERE C.RDB$RELATION_NAME = :T AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"),
                             p);
    for (RowId r = 0; r < keys->rowCount(); ++r) {
        const QString column = valueAsString(keys->value(r, 0)).trimmed();
        for (int i = 0; i < s.fieldCount(); ++i) {
            FieldDef &d = s.fieldDefMutable(i);
            // A field matches by origin column, and by table when it has one, so a same-named
            // column of a joined table is not flagged.
            if (d.originColumn == column && (d.originTable.isEmpty() || d.originTable == table))
                d.inKey = true;
        }
    }
}

int ClientDataSet::applyUpdates(int maxErrors)
{
    checkActive();
    checkBrowseMode();
    RowStore &s = *store();
    // Without changes nothing is written, and no connection is required.
    if (!s.hasChanges())
        return 0;
    if (!connection())
        error(QStringLiteral("Missing connection"));
    // Key flags are filled before the apply, since its statements are built from the field
    // definitions.
    findKeyFields(s);
    ApplySettings settings;
    settings.mode = m_updateMode;
    settings.tableName = m_updateTable;
    settings.maxErrors = maxErrors;
    settings.writeUnchanged = m_writeUnchanged;
    // onUpdateError is read at each failure; when none is set, failures are only counted.
    settings.onError = [this](const ApplyError &e) {
        if (onUpdateError)
            onUpdateError(*this, e);
    };
    settings.transaction = applyTransaction;
    if (beforeApplyRows)
        settings.beforeRows = [this](Connection &c) { beforeApplyRows(*this, c); };
    return platform::db::applyUpdates(s, *connection(), settings);
}

// ---- data packets

DataPacket ClientDataSet::data() const
{
    checkActive();
    const RowStore &s = *store();
    DataPacket p;
    p.fields = s.fields();
    // Reads one version of every field of a row: Original gives the values as read, Current the
    // edited ones.
    auto values = [&](RowId r, RowVersion v) {
        QList<Value> out;
        out.reserve(s.fieldCount());
        for (int f = 0; f < s.fieldCount(); ++f)
            out.append(s.value(r, f, v));
        return out;
    };
    for (RowId r = 0; r < s.rowCount(); ++r) {
        switch (s.rowState(r)) {
        case RowState::Unmodified:
            p.rows.append({packetrow::Unmodified, values(r, RowVersion::Current)});
            break;
        case RowState::Inserted:
            p.rows.append({packetrow::Inserted, values(r, RowVersion::Current)});
            break;
        // A modified row becomes two packet rows, Original and then Modified; setData depends on
        // this adjacency to rebuild one store row from them.
        case RowState::Modified:
            p.rows.append({packetrow::Original, values(r, RowVersion::Original)});
            p.rows.append({packetrow::Modified, values(r, RowVersion::Current)});
            break;
        // A deleted row keeps its values as read, since Deleted has no current version to send.
        case RowState::Deleted:
            p.rows.append({packetrow::Deleted, values(r, RowVersion::Original)});
            break;
        // Dead rows are left out of the packet entirely.
        case RowState::Dead:
            break;
        }
    }
    return p;
}

void ClientDataSet::setData(const DataPacket &p)
{
    // A packet without fields is refused before anything changes.
    if (p.fields.isEmpty())
        error(QStringLiteral("Missing data provider or data packet"));
    // The new rows are built apart; the dataset changes only when they are complete.
    auto s = std::make_shared<RowStore>(p.fields);
    s->reserve(std::size_t(p.rows.size()));
    RecordBuilder b(*s);
    // Null packet values are left unset in the builder; only the shorter of the field count and
    // the row length is read, so a short row leaves its trailing fields unset.
    auto build = [&](const PacketRow &row) {
        b.clear();
        for (int f = 0; f < p.fields.size() && f < row.values.size(); ++f)
            if (!row.values.at(f).isNull())
                b.setValue(f, coerceToField(row.values.at(f), p.fields.at(f)));
        return b.finish(s->arena());
    };
    for (qsizetype i = 0; i < p.rows.size(); ++i) {
        const PacketRow &row = p.rows.at(i);
        // States are tested as bits in this order, so a row carrying several flags takes the first
        // branch that matches.
        if (row.state & packetrow::Original) {
            const RowId id = s->appendRecord(build(row), RowState::Unmodified);
            // A Modified row right after an Original is its edited version: it is applied as an
            // update of that row, and both packet rows are consumed. An Original without one stays
            // unmodified.
            if (i + 1 < p.rows.size() && (p.rows.at(i + 1).state & packetrow::Modified)) {
                s->updateRecord(id, build(p.rows.at(++i)));
            }
        } else if (row.state & packetrow::Deleted) {
            // Appended unmodified and then deleted, so the change log records a delete with the
            // values as read.
            s->deleteRow(s->appendRecord(build(row), RowState::Unmodified));
        } else if (row.state & packetrow::Inserted) {
            s->appendRecord(build(row), RowState::Inserted);
        } else if (row.state & packetrow::Modified) {
            // A Modified row with no Original before it is marked Modified directly, with no
            // update applied.
            const RowId id = s->appendRecord(build(row), RowState::Unmodified);
            s->setRowState(id, RowState::Modified);
        } else {
            s->appendRecord(build(row), RowState::Unmodified);
        }
    }
    // The old rows go only now, after the whole packet has been built; a failure above leaves the
    // dataset as it was.
    close();
    attachStore(std::move(s));
    m_source = Source::Attached;
    open();
}

void ClientDataSet::saveToFile(const QString &path)
{
    checkActive();
    checkBrowseMode();
    data().saveToFile(path);
}

// The file is read completely into a packet before setData touches the dataset.
void ClientDataSet::loadFromFile(const QString &path) { setData(DataPacket::loadFromFile(path)); }

} // namespace platform::db
