#pragma once
// The row store behind every dataset: field definitions, compact records and the change log.
// Records are immutable byte blocks in an arena; an edit writes a new record and keeps the
// original for old values and apply-updates. Any number of cursors observe one store.
#include "platform/db/value.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace platform::db {

using RowId = std::uint32_t;

enum class RowState : std::uint8_t {
    Unmodified,
    Inserted,
    Modified,
    Deleted,
    Dead, // inserted and deleted before any apply: in no view and no change log
};

// Which version of a row to read: the current values or the values as read (before changes).
enum class RowVersion { Current, Original };

class RowStore;

// Told about changes of the rows so that cursors keep their views.
class RowStoreObserver {
public:
    virtual ~RowStoreObserver() = default;
    // origin: the observer that caused the insertion (it places the row itself), or nullptr.
    virtual void rowInserted(RowId row, const RowStoreObserver *origin) = 0;
    virtual void rowUpdated(RowId row) = 0;
    virtual void rowRemoved(RowId row) = 0; // deleted or dead: leaves every view
    virtual void storeReset() = 0;          // row ids may have changed; rebuild
};

// Bump allocator for records; freed with the store. Chunks start small (most stores hold a few
// rows) and double up to kChunkSize; a record larger than a quarter of that gets a block of its own.
class RecordArena {
public:
    static constexpr std::size_t kFirstChunkSize = std::size_t(64) << 10;
    static constexpr std::size_t kChunkSize = std::size_t(2) << 20;

    RecordArena() = default;
    RecordArena(const RecordArena &) = delete;
    RecordArena &operator=(const RecordArena &) = delete;

    std::uint8_t *allocate(std::size_t size);
    void clear();
    std::size_t bytesReserved() const { return m_reserved; }

private:
    struct Free {
        void operator()(std::uint8_t *p) const noexcept { std::free(p); }
    };
    std::vector<std::unique_ptr<std::uint8_t[], Free>> m_blocks; // chunks and large records
    std::size_t m_nextChunk = kFirstChunkSize;
    std::uint8_t *m_pos = nullptr;
    std::size_t m_left = 0;
    std::size_t m_reserved = 0;
};

// Byte layout of the records of one store:
// [u32 total size][null bitmap][fixed slots][variable bytes]; text and blob slots hold
// (u32 offset into the variable bytes, u32 length with bit 31 set for UTF-16 text).
class RecordLayout {
public:
    RecordLayout() = default;
    explicit RecordLayout(const QList<FieldDef> &fields);
    int fieldCount() const { return int(m_offsets.size()); }
    int fixedSize() const { return m_fixedSize; } // header, bitmap and slots
    int slotOffset(int field) const { return m_offsets[std::size_t(field)]; }
    int bitmapOffset() const { return 4; }
    static int slotSize(FieldType t);

    static constexpr std::uint32_t kUtf16Flag = 0x80000000u; // in a text slot's length: kept as UTF-16

private:
    std::vector<int> m_offsets;
    int m_fixedSize = 4;
};

// Builds one record; the fetch loop and the dataset's post use it.
class RecordBuilder {
public:
    explicit RecordBuilder(const RowStore &store);
    void clear(); // every field NULL
    void setNull(int field);
    void setInt(int field, std::int64_t v); // SmallInt, Integer, LargeInt
    void setDouble(int field, double v);
    void setDecimalUnits(int field, std::int64_t units); // units at the field's scale
    void setJulianDay(int field, std::int32_t day);
    void setMsecs(int field, std::int32_t msecs);      // Time
    void setDateTimeMsecs(int field, std::int64_t ms); // julian day * 86400000 + msecs
    void setBool(int field, bool v);
    void setLatin(int field, const char *data, std::size_t size); // Windows-1252 text or blob bytes
    void setText(int field, const QString &text);                 // stored as Windows-1252 when it fits
    // Value already of the field's own kind (see coerceToField).
    void setValue(int field, const Value &v);
    // Starts from an existing record.
    void load(const std::uint8_t *record);
    const std::uint8_t *finish(RecordArena &arena) const;

private:
    void markNotNull(int field);
    std::uint8_t *slot(int field) { return m_fixed.data() + m_layout->slotOffset(field); }
    const RecordLayout *m_layout;
    const QList<FieldDef> *m_fields;
    std::vector<std::uint8_t> m_fixed;
    std::string m_var;
    std::vector<int> m_byteFields; // text and blob fields: their slots point into m_var
};

class RowStore {
public:
    explicit RowStore(QList<FieldDef> fields);
    RowStore(const RowStore &) = delete;
    RowStore &operator=(const RowStore &) = delete;

    const QList<FieldDef> &fields() const { return m_fields; }
    const FieldDef &fieldDef(int i) const { return m_fields[i]; }
    // Flags and widths may change (required, read-only, size, provider flags); types may not.
    FieldDef &fieldDefMutable(int i) { return m_fields[i]; }
    int fieldCount() const { return int(m_fields.size()); }
    int fieldIndex(const QString &name) const; // without regard to case, first match; -1

    // Physical rows, deleted and dead ones included.
    RowId rowCount() const { return RowId(m_rows.size()); }
    RowState rowState(RowId row) const { return m_rows[row].state; }
    bool isLive(RowId row) const
    {
        const RowState s = m_rows[row].state;
        return s != RowState::Deleted && s != RowState::Dead;
    }
    qsizetype liveRowCount() const;

    // Reading. The original of an inserted row is all NULL.
    const std::uint8_t *record(RowId row, RowVersion v = RowVersion::Current) const;
    bool recordIsNull(const std::uint8_t *record, int field) const;
    Value recordValue(const std::uint8_t *record, int field) const;
    QString recordText(const std::uint8_t *record, int field) const; // text fields only
    Value value(RowId row, int field, RowVersion v = RowVersion::Current) const
    {
        const std::uint8_t *r = record(row, v);
        return r ? recordValue(r, field) : Value();
    }
    bool isNull(RowId row, int field, RowVersion v = RowVersion::Current) const
    {
        const std::uint8_t *r = record(row, v);
        return !r || recordIsNull(r, field);
    }

    // Writing. Records come from a RecordBuilder over this store and this store's arena.
    RecordArena &arena() { return m_arena; }
    RowId appendRecord(const std::uint8_t *record, RowState state, const RowStoreObserver *origin = nullptr);
    void reserve(std::size_t rows) { m_rows.reserve(rows); }
    void updateRecord(RowId row, const std::uint8_t *record);
    // A Decimal field of the row's current record set in place, at the field's scale (digits
    // that fall off rounded half to even), without a change-log entry nor a notice: for a column
    // a computation over a freshly read result fills before any view shows the row.
    void setDecimalInPlace(RowId row, int field, const platform::Decimal &v);
    void deleteRow(RowId row);

    // Change log.
    bool hasChanges() const;
    int changeCount() const;                     // inserted, modified and deleted rows
    void mergeChangeLog();                       // changes become the original data
    void cancelUpdates();                        // back to the original data
    void revertRow(RowId row);                   // one row back to its original
    void setRowState(RowId row, RowState state); // for data packets that carry row states

    // Removes every row (field definitions stay).
    void clearRows();

    void addObserver(RowStoreObserver *o);
    void removeObserver(RowStoreObserver *o);

    // Bytes held by records and row entries (for the benchmark).
    std::size_t memoryUsed() const;

private:
    friend class RecordBuilder;
    const RecordLayout &layout() const { return m_layout; }

    struct Row {
        const std::uint8_t *current;
        const std::uint8_t *original; // nullptr: same as current (unmodified) or none (inserted)
        RowState state;
    };
    void notifyReset();

    QList<FieldDef> m_fields;
    RecordLayout m_layout;
    std::vector<Row> m_rows;
    RecordArena m_arena;
    std::vector<RowStoreObserver *> m_observers;
};

} // namespace platform::db
