/*
 * Implements record storage. RecordArena hands out 8-byte-aligned memory, RecordLayout places each
 * field's slot, and RecordBuilder assembles one record in scratch buffers and copies it into the
 * arena with finish. RowStore keeps a current and an original record pointer plus a state for each
 * row, and decodes slots on reads. appendRecord, updateRecord, deleteRow and the change-log
 * operations move rows between Unmodified, Inserted, Modified, Deleted and Dead and notify
 * observers. The observers are iterated over a copy of the list, so one may add or remove
 * observers while being notified.
 */
#include "platform/db/rowstore.h"

#include "platform/text/win1252.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace platform::db {

namespace {

constexpr std::uint32_t kUtf16Flag = RecordLayout::kUtf16Flag;
// Milliseconds in one day. A DateTime slot holds the julian day times this, plus the milliseconds
// since midnight.
constexpr std::int64_t kMsPerDay = 86400000;

// A block of the arena: a chunk or one large record.
std::uint8_t *allocateBlock(std::size_t size)
{
    // A failed malloc becomes std::bad_alloc, so callers see the usual allocation failure.
    void *p = std::malloc(size);
    if (!p)
        throw std::bad_alloc();
    return static_cast<std::uint8_t *>(p);
}

// load and store go through memcpy because slots sit at unaligned offsets, such as a SmallInt
// after a one-byte Boolean, where reading through a cast pointer would be undefined.
template<class T>
T load(const std::uint8_t *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template<class T>
void store(std::uint8_t *p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

} // namespace

// ---- arena

std::uint8_t *RecordArena::allocate(std::size_t size)
{
    // Rounds up to a multiple of 8 (13 becomes 16), so each record inside a block starts 8-byte
    // aligned.
    size = (size + 7) & ~std::size_t(7);
    if (size > m_left) {
        // A record over kChunkSize/4 (512 KiB) gets a block of exactly its size. Otherwise a new
        // chunk of m_nextChunk bytes, or the record's size if larger, replaces the current chunk,
        // and whatever was left in the old chunk is abandoned.
        const bool large = size > kChunkSize / 4;
        const std::size_t block = large ? size : std::max(m_nextChunk, size);
        // Reserving first means a failure to grow the vector throws before malloc. emplace_back
        // then cannot reallocate, so the new block is never left unowned.
        m_blocks.reserve(m_blocks.size() + 1);
        m_blocks.emplace_back(allocateBlock(block));
        m_reserved += block;
        if (large) // the current chunk stays in use
            return m_blocks.back().get();
        m_pos = m_blocks.back().get();
        m_left = block;
        // Successive chunks are 64 KiB, 128 KiB and so on, up to 2 MiB, and then stay at 2 MiB.
        m_nextChunk = std::min(m_nextChunk * 2, kChunkSize);
    }
    std::uint8_t *p = m_pos;
    m_pos += size;
    m_left -= size;
    return p;
}

// Frees every block at once, so every record pointer handed out before becomes dangling. clearRows
// empties m_rows before calling this.
void RecordArena::clear()
{
    m_blocks.clear();
    m_nextChunk = kFirstChunkSize;
    m_pos = nullptr;
    m_left = 0;
    m_reserved = 0;
}

// ---- layout

int RecordLayout::slotSize(FieldType t)
{
    // Text and blob slots are 8 bytes: a u32 offset and a u32 length into the variable part.
    // Unknown fields take no space and read back as NULL.
    switch (t) {
    case FieldType::Unknown:
        return 0;
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo:
    case FieldType::Blob:
        return 8;
    case FieldType::SmallInt:
        return 2;
    case FieldType::Integer:
        return 4;
    case FieldType::LargeInt:
        return 8;
    case FieldType::Float:
        return 8;
    case FieldType::Decimal:
        return 8;
    case FieldType::Date:
        return 4;
    case FieldType::Time:
        return 4;
    case FieldType::DateTime:
        return 8;
    case FieldType::Boolean:
        return 1;
    }
    return 0;
}

RecordLayout::RecordLayout(const QList<FieldDef> &fields)
{
    // The slots start after the 4-byte total size and a null bitmap of one bit per field, rounded
    // up to whole bytes. With 10 fields the bitmap takes (10+7)/8 = 2 bytes, so the first slot is
    // at 6. Slots follow in field order without padding.
    int pos = 4 + int((fields.size() + 7) / 8);
    m_offsets.reserve(std::size_t(fields.size()));
    for (const FieldDef &f : fields) {
        m_offsets.push_back(pos);
        pos += slotSize(f.type);
    }
    m_fixedSize = pos;
}

// ---- builder

RecordBuilder::RecordBuilder(const RowStore &store)
    : m_layout(&store.layout()), m_fields(&store.fields()), m_fixed(std::size_t(m_layout->fixedSize()))
{
    // Collects the text and blob fields once, so that setLatin can look for identical bytes in the
    // other filled slots.
    for (int i = 0; i < m_fields->size(); ++i) {
        const FieldType t = (*m_fields)[i].type;
        if (isTextType(t) || t == FieldType::Blob)
            m_byteFields.push_back(i);
    }
    clear();
}

void RecordBuilder::clear()
{
    // Zeroing clears the bitmap, where a clear bit means NULL, together with all slots, and the
    // variable bytes are dropped.
    std::memset(m_fixed.data(), 0, m_fixed.size());
    m_var.clear();
}

void RecordBuilder::setNull(int field)
{
    std::uint8_t *bits = m_fixed.data() + m_layout->bitmapOffset();
    // A set bit means not NULL. Clearing it makes the field NULL without touching its slot or the
    // variable bytes it pointed to.
    bits[field >> 3] &= std::uint8_t(~(1u << (field & 7)));
}

void RecordBuilder::markNotNull(int field)
{
    std::uint8_t *bits = m_fixed.data() + m_layout->bitmapOffset();
    bits[field >> 3] |= std::uint8_t(1u << (field & 7));
}

void RecordBuilder::setInt(int field, std::int64_t v)
{
    markNotNull(field);
    // Narrows by a plain cast to the 2-byte or 4-byte slot of SmallInt or Integer; LargeInt takes
    // all 8 bytes.
    switch ((*m_fields)[field].type) {
    case FieldType::SmallInt:
        store(slot(field), std::int16_t(v));
        break;
    case FieldType::Integer:
        store(slot(field), std::int32_t(v));
        break;
    default:
        store(slot(field), v);
        break;
    }
}

void RecordBuilder::setDouble(int field, double v)
{
    markNotNull(field);
    store(slot(field), v);
}

void RecordBuilder::setDecimalUnits(int field, std::int64_t units)
{
    markNotNull(field);
    store(slot(field), units);
}

void RecordBuilder::setJulianDay(int field, std::int32_t day)
{
    markNotNull(field);
    store(slot(field), day);
}

void RecordBuilder::setMsecs(int field, std::int32_t msecs)
{
    markNotNull(field);
    store(slot(field), msecs);
}

void RecordBuilder::setDateTimeMsecs(int field, std::int64_t ms)
{
    markNotNull(field);
    store(slot(field), ms);
}

void RecordBuilder::setBool(int field, bool v)
{
    markNotNull(field);
    *slot(field) = v ? 1 : 0;
}

void RecordBuilder::setLatin(int field, const char *data, std::size_t size)
{
    markNotNull(field);
    // A text the record holds already (one column selected under two names, say) is kept
    // once: both slots point at the same bytes. Records never change in place.
    if (size >= 8) {
        const std::uint8_t *bits = m_fixed.data() + m_layout->bitmapOffset();
        for (const int other : m_byteFields) {
            // Skips the field itself, and NULL fields, whose slot may still hold an old offset.
            if (other == field || !(bits[other >> 3] & (1u << (other & 7))))
                continue;
            const std::uint8_t *s = slot(other);
            if (platform::db::load<std::uint32_t>(s + 4) != size)
                continue; // also never a UTF-16 text, whose length carries the flag
            const std::uint32_t off = platform::db::load<std::uint32_t>(s);
            // The match is byte for byte, so it needs the same encoding as well as the same
            // length.
            if (std::memcmp(m_var.data() + off, data, size) == 0) {
                store(slot(field), off);
                store(slot(field) + 4, std::uint32_t(size));
                return;
            }
        }
    }
    // The offset counts from the start of the variable part, not from the record, so it stays
    // valid when finish places m_var behind the fixed bytes.
    store(slot(field), std::uint32_t(m_var.size()));
    store(slot(field) + 4, std::uint32_t(size));
    m_var.append(data, size);
}

void RecordBuilder::setText(int field, const QString &text)
{
    // Text made only of Windows-1252 characters takes one byte per character: a 5-letter ASCII
    // word uses 5 variable bytes instead of 10.
    if (platform::text::isWin1252(text)) {
        const QByteArray bytes = platform::text::toWin1252(text);
        setLatin(field, bytes.constData(), std::size_t(bytes.size()));
        return;
    }
    // a character without a Windows-1252 form: keep the text whole as UTF-16
    markNotNull(field);
    const std::size_t bytes = std::size_t(text.size()) * 2;
    store(slot(field), std::uint32_t(m_var.size()));
    store(slot(field) + 4, std::uint32_t(bytes) | kUtf16Flag);
    m_var.append(reinterpret_cast<const char *>(text.utf16()), bytes);
}

void RecordBuilder::setValue(int field, const Value &v)
{
    // A NULL value clears the bit whatever the field's type. Other values are read with get<T> of
    // the field's own kind.
    if (v.isNull()) {
        setNull(field);
        return;
    }
    const FieldType t = (*m_fields)[field].type;
    switch (t) {
    case FieldType::Unknown:
        setNull(field);
        return;
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo:
        setText(field, v.get<QString>());
        return;
    case FieldType::Blob: {
        const QByteArray &b = v.get<QByteArray>();
        setLatin(field, b.constData(), std::size_t(b.size()));
        return;
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        setInt(field, v.get<qint64>());
        return;
    case FieldType::Float:
        setDouble(field, v.get<double>());
        return;
    case FieldType::Decimal:
        // Rescales to the field's scale and keeps the integer count of units: 1.5 at scale 2 is
        // stored as 150.
        setDecimalUnits(field, v.get<platform::Decimal>().rescaled((*m_fields)[field].scale).units());
        return;
    case FieldType::Date:
        setJulianDay(field, std::int32_t(v.get<QDate>().toJulianDay()));
        return;
    case FieldType::Time:
        setMsecs(field, v.get<QTime>().msecsSinceStartOfDay());
        return;
    case FieldType::DateTime: {
        const QDateTime &dt = v.get<QDateTime>();
        // Only the date and the time are kept, not the QDateTime's zone; recordValue rebuilds the
        // value with QDateTime(date, time).
        setDateTimeMsecs(field, dt.date().toJulianDay() * kMsPerDay + dt.time().msecsSinceStartOfDay());
        return;
    }
    case FieldType::Boolean:
        setBool(field, v.get<bool>());
        return;
    }
}

// Copies the fixed part, then as many variable bytes as the stored total minus the fixed size.
// Single fields can then be changed before finish writes a new record.
void RecordBuilder::load(const std::uint8_t *record)
{
    clear();
    std::memcpy(m_fixed.data(), record, m_fixed.size());
    const std::uint32_t total = platform::db::load<std::uint32_t>(record);
    m_var.assign(reinterpret_cast<const char *>(record) + m_fixed.size(), total - m_fixed.size());
}

const std::uint8_t *RecordBuilder::finish(RecordArena &arena) const
{
    const std::size_t total = m_fixed.size() + m_var.size();
    std::uint8_t *p = arena.allocate(total);
    std::memcpy(p, m_fixed.data(), m_fixed.size());
    // The first 4 bytes are overwritten after the copy, because the builder holds zeros there, or
    // a loaded record's old total.
    store(p, std::uint32_t(total));
    if (!m_var.empty())
        std::memcpy(p + m_fixed.size(), m_var.data(), m_var.size());
    return p;
}

// ---- store

RowStore::RowStore(QList<FieldDef> fields) : m_fields(std::move(fields)), m_layout(m_fields) {}

int RowStore::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Scans every physical row, deleted and dead ones included, on each call.
qsizetype RowStore::liveRowCount() const
{
    return std::count_if(m_rows.begin(), m_rows.end(),
                         [](const Row &r) { return r.state != RowState::Deleted && r.state != RowState::Dead; });
}

// An Original read of an inserted or dead row gives nullptr, which value and isNull treat as NULL.
// A row with no saved original, whether unmodified or deleted without an earlier edit, answers its
// current record.
const std::uint8_t *RowStore::record(RowId row, RowVersion v) const
{
    const Row &r = m_rows[row];
    if (v == RowVersion::Current)
        return r.current;
    if (r.state == RowState::Inserted || r.state == RowState::Dead)
        return nullptr;
    return r.original ? r.original : r.current;
}

bool RowStore::recordIsNull(const std::uint8_t *record, int field) const
{
    const std::uint8_t *bits = record + m_layout.bitmapOffset();
    return !(bits[field >> 3] & (1u << (field & 7)));
}

QString RowStore::recordText(const std::uint8_t *record, int field) const
{
    if (recordIsNull(record, field))
        return QString();
    const std::uint8_t *s = record + m_layout.slotOffset(field);
    const std::uint32_t off = load<std::uint32_t>(s);
    const std::uint32_t len = load<std::uint32_t>(s + 4);
    const char *data = reinterpret_cast<const char *>(record) + m_layout.fixedSize() + off;
    // The length without the flag is in bytes: 10 bytes make 5 UTF-16 code units, copied with
    // memcpy.
    if (len & kUtf16Flag) {
        const qsizetype chars = qsizetype((len & ~kUtf16Flag) / 2);
        QString out(chars, Qt::Uninitialized);
        std::memcpy(out.data(), data, std::size_t(chars) * 2);
        return out;
    }
    return platform::text::fromWin1252(data, qsizetype(len));
}

Value RowStore::recordValue(const std::uint8_t *record, int field) const
{
    if (recordIsNull(record, field))
        return Value();
    const FieldDef &def = m_fields[field];
    const std::uint8_t *s = record + m_layout.slotOffset(field);
    switch (def.type) {
    case FieldType::Unknown:
        return Value();
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo:
        return Value(recordText(record, field));
    case FieldType::Blob: {
        const std::uint32_t off = load<std::uint32_t>(s);
        // The flag is masked off anyway; setLatin, which writes blobs, never sets it.
        const std::uint32_t len = load<std::uint32_t>(s + 4) & ~kUtf16Flag;
        return Value(QByteArray(reinterpret_cast<const char *>(record) + m_layout.fixedSize() + off, qsizetype(len)));
    }
    case FieldType::SmallInt:
        return Value(qint64(load<std::int16_t>(s)));
    case FieldType::Integer:
        return Value(qint64(load<std::int32_t>(s)));
    case FieldType::LargeInt:
        return Value(qint64(load<std::int64_t>(s)));
    case FieldType::Float:
        return Value(load<double>(s));
    case FieldType::Decimal:
        return Value(platform::Decimal::fromUnits(load<std::int64_t>(s), def.scale));
    case FieldType::Date:
        return Value(QDate::fromJulianDay(load<std::int32_t>(s)));
    case FieldType::Time:
        return Value(QTime::fromMSecsSinceStartOfDay(load<std::int32_t>(s)));
    case FieldType::DateTime: {
        const std::int64_t ms = load<std::int64_t>(s);
        // Division truncates toward zero, so a negative ms leaves a negative rest, and the
        // correction borrows a day: -1 ms gives day 0 and rest -1, then day -1 and rest
        // 86,399,999.
        std::int64_t day = ms / kMsPerDay;
        std::int64_t rest = ms % kMsPerDay;
        if (rest < 0) {
            rest += kMsPerDay;
            --day;
        }
        return Value(QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(rest))));
    }
    case FieldType::Boolean:
        return Value(*s != 0);
    }
    return Value();
}

RowId RowStore::appendRecord(const std::uint8_t *record, RowState state, const RowStoreObserver *origin)
{
    // A new row's id is its position. origin lets the cursor that inserted the row skip placing it
    // again.
    const RowId id = RowId(m_rows.size());
    m_rows.push_back(Row{record, nullptr, state});
    if (!m_observers.empty())
        for (RowStoreObserver *o : std::vector<RowStoreObserver *>(m_observers))
            o->rowInserted(id, origin);
    return id;
}

void RowStore::setDecimalInPlace(RowId row, int field, const platform::Decimal &v)
{
    const FieldDef &def = m_fields[field];
    if (def.type != FieldType::Decimal || !m_rows[row].current)
        throw std::logic_error("setDecimalInPlace: not a decimal field of a live row");
    // the store owns its records: the current one may change while no other version shares it
    auto *r = const_cast<std::uint8_t *>(m_rows[row].current);
    // The not-NULL bit is set too, since the field may have been NULL in the record as read.
    r[m_layout.bitmapOffset() + (field >> 3)] |= std::uint8_t(1u << (field & 7));
    store(r + m_layout.slotOffset(field), v.rescaled(def.scale).units());
}

void RowStore::updateRecord(RowId row, const std::uint8_t *record)
{
    Row &r = m_rows[row];
    // Only the first edit of an unmodified row saves the original. Later edits of a Modified row,
    // and edits of an Inserted row, leave the original as it was.
    if (r.state == RowState::Unmodified) {
        r.original = r.current;
        r.state = RowState::Modified;
    }
    r.current = record;
    for (RowStoreObserver *o : std::vector<RowStoreObserver *>(m_observers))
        o->rowUpdated(row);
}

void RowStore::deleteRow(RowId row)
{
    Row &r = m_rows[row];
    // Deleting a row twice does nothing and notifies no one.
    if (r.state == RowState::Deleted || r.state == RowState::Dead)
        return;
    // An inserted row that is deleted becomes Dead and leaves the change log. A row that was read
    // becomes Deleted and still counts as a change.
    r.state = r.state == RowState::Inserted ? RowState::Dead : RowState::Deleted;
    for (RowStoreObserver *o : std::vector<RowStoreObserver *>(m_observers))
        o->rowRemoved(row);
}

bool RowStore::hasChanges() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const Row &r) {
        return r.state == RowState::Inserted || r.state == RowState::Modified || r.state == RowState::Deleted;
    });
}

int RowStore::changeCount() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const Row &r) {
        return r.state == RowState::Inserted || r.state == RowState::Modified || r.state == RowState::Deleted;
    }));
}

// Compacts m_rows in place, dropping deleted and dead rows, and makes every other row Unmodified
// with its current record as its only version. Ids shift only when something is dropped, so only
// then do observers get a reset. Records no longer referenced stay in the arena.
void RowStore::mergeChangeLog()
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const Row &r = m_rows[i];
        if (r.state == RowState::Deleted || r.state == RowState::Dead)
            continue;
        m_rows[kept++] = Row{r.current, nullptr, RowState::Unmodified};
    }
    const bool removed = kept < m_rows.size();
    m_rows.resize(kept);
    if (removed)
        notifyReset();
}

void RowStore::revertRow(RowId row)
{
    Row &r = m_rows[row];
    switch (r.state) {
    case RowState::Unmodified:
    case RowState::Dead:
        return;
    case RowState::Inserted:
        r.state = RowState::Dead;
        for (RowStoreObserver *o : std::vector<RowStoreObserver *>(m_observers))
            o->rowRemoved(row);
        return;
    case RowState::Modified:
        r.current = r.original;
        r.original = nullptr;
        r.state = RowState::Unmodified;
        for (RowStoreObserver *o : std::vector<RowStoreObserver *>(m_observers))
            o->rowUpdated(row);
        return;
    case RowState::Deleted:
        // A deleted row comes back to the views as an insertion with no origin. It takes its
        // original values if it had been edited before it was deleted.
        if (r.original) {
            r.current = r.original;
            r.original = nullptr;
        }
        r.state = RowState::Unmodified;
        for (RowStoreObserver *o : std::vector<RowStoreObserver *>(m_observers))
            o->rowInserted(row, nullptr);
        return;
    }
}

// Unlike revertRow, this sends one reset instead of a notice per row, and only when some row
// changed. Inserted rows become Dead but keep their ids.
void RowStore::cancelUpdates()
{
    bool any = false;
    for (Row &r : m_rows) {
        switch (r.state) {
        case RowState::Inserted:
            r.state = RowState::Dead;
            any = true;
            break;
        case RowState::Modified:
        case RowState::Deleted:
            if (r.original)
                r.current = r.original;
            r.original = nullptr;
            r.state = RowState::Unmodified;
            any = true;
            break;
        default:
            break;
        }
    }
    if (any)
        notifyReset();
}

void RowStore::setRowState(RowId row, RowState state)
{
    Row &r = m_rows[row];
    r.state = state;
    // The state is set directly, without saving an original. Any state other than Modified or
    // Deleted drops the original pointer, and a reset is always sent.
    if (state != RowState::Modified && state != RowState::Deleted)
        r.original = nullptr;
    notifyReset();
}

void RowStore::clearRows()
{
    m_rows.clear();
    m_arena.clear();
    notifyReset();
}

void RowStore::addObserver(RowStoreObserver *o)
{
    // Adding the same observer twice keeps one entry, so a single removeObserver takes it out.
    if (std::find(m_observers.begin(), m_observers.end(), o) == m_observers.end())
        m_observers.push_back(o);
}

void RowStore::removeObserver(RowStoreObserver *o)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), o), m_observers.end());
}

void RowStore::notifyReset()
{
    for (RowStoreObserver *o : std::vector<RowStoreObserver *>(m_observers))
        o->storeReset();
}

// Counts the arena's reserved blocks rather than the bytes used in them, plus the row vector's
// capacity.
std::size_t RowStore::memoryUsed() const { return m_arena.bytesReserved() + m_rows.capacity() * sizeof(Row); }

} // namespace platform::db
