/*
 * Implements the database layer over the Firebird OO API. Connection attaches with SQL dialect 3
 * and WIN1252 as the connection character set, and holds at most one explicit transaction. It
 * tracks its prepared statements, so close can free their handles and destruction can detach them.
 * A Statement is prepared lazily in ensurePrepared. run then binds the named parameters into a
 * message built from the actual values, executes inside a TxScope, and copies fetched rows into a
 * RowStore through one operation per column chosen for the run. guarded turns every Firebird
 * exception into EDBEngineError with the message, SQLSTATE and error codes.
 */
#include "platform/db/connection.h"

#include "platform/db/fieldconv.h"
#include "platform/file/lockguard.h"
#include "platform/text/win1252.h"

#include <firebird/Interface.h>

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <set>
#include <utility>

namespace platform::db {

using namespace Firebird;

namespace {

// Firebird character set ids as reported by column metadata and used when describing input
// parameters.
constexpr unsigned kCharsetNone = 0;
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUnicodeFss = 3;
constexpr unsigned kCharsetUtf8 = 4;
constexpr unsigned kCharsetWin1252 = 53;
constexpr std::int32_t kIscDateToJulian = 2400001; // ISC_DATE 0 is 17/11/1858
// 24 × 60 × 60 × 1000, used to turn a Julian day plus time of day into milliseconds.
constexpr std::int64_t kMsPerDay = 86400000;

IMaster *master()
{
    // One master interface for the process, fetched on first use; a function-local static is
    // initialised only once, even with threads.
    static IMaster *m = fb_get_master_interface();
    return m;
}

IUtil *util() { return master()->getUtilInterface(); }

// Text on the wire is WIN1252, the connection character set chosen in open, so bytes are decoded
// from it.
QString fromBytes(const char *p, qsizetype n) { return platform::text::fromWin1252(p, n); }

// Metadata names come blank-padded; a null pointer gives an empty string.
QString metaText(const char *p) { return p ? QString::fromLatin1(p).trimmed() : QString(); }

EDBEngineError errorFromStatus(IStatus *status)
{
    // The status vector is a run of (kind, argument) pairs ending at isc_arg_end. isc_arg_cstring
    // carries two slots, a length and a pointer, so two are skipped after its kind.
    const intptr_t *v = status->getErrors();
    std::vector<long> codes;
    for (const intptr_t *p = v; p && *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        if (kind == isc_arg_cstring) {
            p += 2;
            continue;
        }
        const intptr_t arg = *p++;
        // Only isc_arg_gds entries are error codes; the first becomes the main code, and all are
        // kept for isLockConflict.
        if (kind == isc_arg_gds)
            codes.push_back(long(arg));
    }
    char text[8192];
    // One byte is held back and the count clamped below, so the length passed to fromBytes never
    // exceeds the buffer.
    const unsigned n = util()->formatStatus(text, sizeof text - 1, status);
    char state[6] = {0};
    // fb_sqlstate writes five characters and a terminator, which the six-byte array holds.
    fb_sqlstate(state, const_cast<ISC_STATUS *>(reinterpret_cast<const ISC_STATUS *>(v)));
    QString message = fromBytes(text, qsizetype(qMin<unsigned>(n, sizeof text - 1))).trimmed();
    return EDBEngineError(message, codes.empty() ? 0 : codes.front(), QString::fromLatin1(state, 5), codes);
}

// Status wrapper that turns Firebird errors into EDBEngineError.
struct Status {
    // Each Status takes a fresh status object from the master and disposes of it on destruction;
    // calls given &st throw FbException on error through ThrowStatusWrapper.
    Status() : wrapper(master()->getStatus()) {}
    ~Status() { wrapper.dispose(); }
    ThrowStatusWrapper wrapper;
    // Overloading operator& lets '&st' pass the wrapper to API calls that expect a status pointer.
    ThrowStatusWrapper *operator&() { return &wrapper; }
};

template<class F>
auto guarded(F &&f) -> decltype(f())
{
    // Wraps calls into the Firebird API so that FbException reaches callers as EDBEngineError;
    // other exceptions pass through unchanged.
    try {
        return f();
    } catch (const FbException &e) {
        throw errorFromStatus(e.getStatus());
    }
}

template<class T>
T loadAs(const unsigned char *p)
{
    // memcpy reads a value at a possibly unaligned offset of a message buffer without breaking
    // aliasing rules.
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

int bytesPerChar(unsigned charset)
{
    // Column lengths are in bytes; dividing by the widest character of the set gives characters:
    // VARCHAR(10) in UTF8 has length 40 and size 40 / 4 = 10.
    switch (charset) {
    case kCharsetUtf8:
        return 4;
    case kCharsetUnicodeFss:
        return 3;
    default:
        return 1;
    }
}

bool isUtf8Charset(unsigned charset) { return charset == kCharsetUtf8 || charset == kCharsetUnicodeFss; }

// One column of a result as described by the server.
struct Column {
    // The SQL type with its nullable bit cleared.
    unsigned type = 0;
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charset = 0;
    // Byte offsets of the value and of its short null flag inside the output message.
    unsigned offset = 0;
    unsigned nullOffset = 0;
    FieldDef def;
};

QList<Column> describe(IMessageMetadata *meta, Status &st)
{
    QList<Column> cols;
    const unsigned n = meta->getCount(&st);
    for (unsigned i = 0; i < n; ++i) {
        Column c;
        // The low bit of a type code marks a nullable column; clearing it lets the switch below
        // compare with SQL_TEXT and the rest.
        c.type = meta->getType(&st, i) & ~1u;
        c.subType = meta->getSubType(&st, i);
        c.length = meta->getLength(&st, i);
        c.scale = meta->getScale(&st, i);
        c.charset = meta->getCharSet(&st, i);
        c.offset = meta->getOffset(&st, i);
        c.nullOffset = meta->getNullOffset(&st, i);
        FieldDef &d = c.def;
        d.name = metaText(meta->getAlias(&st, i));
        d.originTable = metaText(meta->getRelation(&st, i));
        d.originColumn = metaText(meta->getField(&st, i));
        if (d.name.isEmpty())
            d.name = d.originColumn;
        // Only a column read from a table can be required, so an expression column is never
        // required even when the server says it cannot be null.
        d.required = !meta->isNullable(&st, i) && !d.originTable.isEmpty();
        switch (c.type) {
        case SQL_TEXT:
            d.type = FieldType::FixedChar;
            d.size = int(c.length) / bytesPerChar(c.charset);
            break;
        case SQL_VARYING:
            d.type = FieldType::String;
            d.size = int(c.length) / bytesPerChar(c.charset);
            break;
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            // A negative scale marks a fixed-point number stored as integer units: a scale of -2
            // gives a Decimal with 2 places, with precision 4, 9 or 18 after the integer width.
            if (c.scale < 0) {
                d.type = FieldType::Decimal;
                d.scale = -c.scale;
                d.precision = c.type == SQL_SHORT ? 4 : c.type == SQL_LONG ? 9 : 18;
            } else {
                d.type = c.type == SQL_SHORT  ? FieldType::SmallInt
                         : c.type == SQL_LONG ? FieldType::Integer
                                              : FieldType::LargeInt;
            }
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            d.type = FieldType::Float;
            break;
        case SQL_TYPE_DATE:
            d.type = FieldType::Date;
            break;
        case SQL_TYPE_TIME:
            d.type = FieldType::Time;
            break;
        case SQL_TIMESTAMP:
            d.type = FieldType::DateTime;
            break;
        case SQL_BOOLEAN:
            d.type = FieldType::Boolean;
            break;
        case SQL_BLOB:
            // Blob sub-type 1 is text and becomes a memo; any other sub-type stays binary.
            d.type = c.subType == 1 ? FieldType::Memo : FieldType::Blob;
            break;
        case SQL_NULL:
            d.type = FieldType::Unknown;
            break;
        default:
            // Any other type stops the describe, so preparing fails instead of producing a column
            // the row copy cannot read.
            throw EDatabaseError(
                QStringLiteral("Field '%1' has a data type the program does not read (%2)").arg(d.name).arg(c.type));
        }
        cols.append(c);
    }
    return cols;
}

bool sameFamily(FieldType a, FieldType b)
{
    // Declared and actual types need only share a family: two text types, two numeric types by
    // isNumericType, or Date with DateTime; Time, Boolean, blobs and the rest must match exactly.
    if (a == b)
        return true;
    auto text = [](FieldType t) { return t == FieldType::String || t == FieldType::FixedChar; };
    auto number = [](FieldType t) { return isNumericType(t); };
    auto date = [](FieldType t) { return t == FieldType::Date || t == FieldType::DateTime; };
    return (text(a) && text(b)) || (number(a) && number(b)) || (date(a) && date(b));
}

} // namespace

// ---------------------------------------------------------------------------------------------

// Transactions of the program: read committed, newest committed version, waiting on locks;
// the read-only kind for selects that ask for it.
const unsigned char kTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
// The read-only variant that TxScope uses for plain selects when SelectOptions asks for readOnly.
const unsigned char kTpbReadOnly[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                      isc_tpb_wait};

struct Connection::Impl {
    explicit Impl(Connection *o) : owner(o) {}
    Connection *owner;
    Status st;
    IAttachment *att = nullptr;
    ITransaction *tra = nullptr;
    // Every live statement of this connection: a Statement::Impl erases itself on destruction,
    // close frees their handles, and the destructor clears their conn.
    std::set<Statement::Impl *> statements;

    void startTx() { tra = att->startTransaction(&st, sizeof kTpb, kTpb); }

    void releaseTx()
    {
        if (tra) {
            tra->release();
            tra = nullptr;
        }
    }
};

// Runs one statement: in the explicit transaction, or in its own that commits at the end.
class TxScope {
public:
    // An active explicit transaction is borrowed and never ended here; otherwise the scope starts
    // its own and owns it.
    explicit TxScope(Connection::Impl *c, bool readOnly = false) : m_c(c)
    {
        if (c->tra) {
            m_tra = c->tra;
        } else {
            m_tra = readOnly ? c->att->startTransaction(&c->st, sizeof kTpbReadOnly, kTpbReadOnly)
                             : c->att->startTransaction(&c->st, sizeof kTpb, kTpb);
            m_own = true;
        }
    }
    ~TxScope()
    {
        // An owned transaction still set here means commit was never reached; if the rollback
        // itself throws, the handle is just released.
        if (m_own && m_tra) {
            // failed part way: nothing of it stays
            try {
                Status st;
                m_tra->rollback(&st); // releases on success
            } catch (...) {
                m_tra->release();
            }
        }
    }
    ITransaction *tra() const { return m_tra; }
    void commit()
    {
        // A borrowed transaction is left to its owner. An owned one commits, and the pointer is
        // cleared so the destructor does not roll it back.
        if (m_own) {
            m_tra->commit(&m_c->st);
            m_tra = nullptr;
        }
    }

private:
    Connection::Impl *m_c;
    ITransaction *m_tra = nullptr;
    bool m_own = false;
};

// ---------------------------------------------------------------------------------------------

struct Statement::Impl {
    // Cleared by the connection's destructor; ensurePrepared refuses to run once it is null.
    Connection *conn = nullptr;
    QString sql;
    // parsed.text is the SQL sent to the server; parsed.names lists the named parameters in marker
    // order, and bind matches them to input positions.
    ParsedSql parsed;
    IStatement *stmt = nullptr;
    IMessageMetadata *inMeta = nullptr;
    IMessageMetadata *outMeta = nullptr;
    unsigned type = 0;
    QList<Column> columns;

    ~Impl()
    {
        releaseHandles();
        // Leaves the connection's set, so close and the destructor never reach a freed statement.
        if (conn)
            conn->impl()->statements.erase(this);
    }

    void releaseHandles()
    {
        if (inMeta)
            inMeta->release();
        if (outMeta)
            outMeta->release();
        if (stmt)
            stmt->release();
        inMeta = outMeta = nullptr;
        stmt = nullptr;
    }

    Connection::Impl *ci() const { return conn->impl(); }

    // A closed connection is reopened first; handles freed by close are prepared again below.
    void ensurePrepared()
    {
        if (!conn)
            throw EDatabaseError(QStringLiteral("The connection of this statement no longer exists"));
        if (!conn->connected())
            conn->open();
        if (stmt)
            return;
        Connection::Impl *c = ci();
        // Preparing needs a transaction: a borrowed one stays open, an owned one commits right
        // after.
        TxScope tx(c);
        const QByteArray text = platform::text::toWin1252(parsed.text);
        // Dialect 3, with the text converted to WIN1252, the attachment's character set.
        stmt = c->att->prepare(&c->st, tx.tra(), 0, text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
        type = stmt->getType(&c->st);
        inMeta = stmt->getInputMetadata(&c->st);
        outMeta = stmt->getOutputMetadata(&c->st);
        columns = describe(outMeta, c->st);
        tx.commit();
        const unsigned inCount = inMeta->getCount(&c->st);
        // The server's marker count must equal the names found in the SQL, since bind matches them
        // by position. With the parameter check off, names are empty, so only a statement without
        // markers passes.
        if (inCount != unsigned(parsed.names.size()))
            throw EDatabaseError(QStringLiteral("The statement has %1 parameter markers but %2 named parameters")
                                     .arg(inCount)
                                     .arg(parsed.names.size()));
    }

    bool returnsCursor() const { return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd; }

    // The input message; its metadata reference is released together with it.
    struct Input {
        IMessageMetadata *meta = nullptr;
        std::vector<unsigned char> buf;
        ~Input()
        {
            if (meta)
                meta->release();
        }
    };

    void writeBlob(ITransaction *tra, const QByteArray &bytes, ISC_QUAD *id)
    {
        Connection::Impl *c = ci();
        IBlob *blob = c->att->createBlob(&c->st, tra, id, 0, nullptr);
        try {
            // Written in segments of at most 32768 bytes: 70000 bytes go as 32768, 32768 and 4464.
            for (qsizetype pos = 0; pos < bytes.size(); pos += 32768) {
                const unsigned len = unsigned(qMin<qsizetype>(32768, bytes.size() - pos));
                blob->putSegment(&c->st, len, bytes.constData() + pos);
            }
            blob->close(&c->st);
        } catch (...) {
            try {
                Status st;
                blob->cancel(&st);
            } catch (...) {
                blob->release();
            }
            throw;
        }
    }

    void bind(const Params &params, ITransaction *tra, Input &in)
    {
        Connection::Impl *c = ci();
        const int n = int(parsed.names.size());
        std::vector<Value> values(static_cast<std::size_t>(n));
        // Each name must be present in params, or binding raises before anything is sent; extra
        // entries in params are ignored.
        for (int i = 0; i < n; ++i) {
            const Value *v = params.find(parsed.names[i]);
            if (!v)
                throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(parsed.names[i]));
            values[std::size_t(i)] = *v;
        }
        // No parameters: the server's input metadata is reused with a reference of its own, and
        // the buffer is zeroed to its length.
        if (n == 0) {
            in.meta = inMeta;
            in.meta->addRef();
            in.buf.assign(inMeta->getMessageLength(&c->st), 0);
            return;
        }
        std::vector<QByteArray> bytes(static_cast<std::size_t>(n));
        // The input message is rebuilt with types taken from the values, so the server converts
        // each to the column's type: a qint64 bound to a VARCHAR column is sent as BIGINT.
        IMetadataBuilder *b = inMeta->getBuilder(&c->st);
        try {
            for (int i = 0; i < n; ++i) {
                const Value &v = values[std::size_t(i)];
                const unsigned described = inMeta->getType(&c->st, unsigned(i)) & ~1u;
                const unsigned idx = unsigned(i);
                // A null keeps the type the server described; only its null flag is set in the
                // second pass.
                if (v.isNull())
                    continue;
                if (const QString *s = v.getIf<QString>()) {
                    bytes[idx] = platform::text::toWin1252(*s);
                    // A blob parameter keeps its described type; its bytes are written as a blob
                    // in the second pass.
                    if (described == SQL_BLOB)
                        continue;
                    b->setType(&c->st, idx, SQL_VARYING);
                    // An empty string is described as VARCHAR(1) while its 2-byte length prefix
                    // still says 0.
                    b->setLength(&c->st, idx, unsigned(qMax<qsizetype>(1, bytes[idx].size())));
                    b->setCharSet(&c->st, idx, kCharsetWin1252);
                } else if (const QByteArray *ba = v.getIf<QByteArray>()) {
                    bytes[idx] = *ba;
                    if (described == SQL_BLOB)
                        continue;
                    b->setType(&c->st, idx, SQL_VARYING);
                    b->setLength(&c->st, idx, unsigned(qMax<qsizetype>(1, ba->size())));
                    // OCTETS, so the bytes go in without character conversion.
                    b->setCharSet(&c->st, idx, kCharsetOctets);
                } else if (v.holds<qint64>()) {
                    b->setType(&c->st, idx, SQL_INT64);
                    b->setLength(&c->st, idx, 8);
                    b->setScale(&c->st, idx, 0);
                } else if (const platform::Decimal *d = v.getIf<platform::Decimal>()) {
                    b->setType(&c->st, idx, SQL_INT64);
                    b->setLength(&c->st, idx, 8);
                    // A Decimal goes as BIGINT units with its scale: 12.34 with scale 2 is sent as
                    // 1234 at scale -2.
                    b->setScale(&c->st, idx, -d->scale());
                } else if (v.holds<double>()) {
                    b->setType(&c->st, idx, SQL_DOUBLE);
                    b->setLength(&c->st, idx, 8);
                    b->setScale(&c->st, idx, 0);
                } else if (v.holds<QDate>()) {
                    b->setType(&c->st, idx, SQL_TYPE_DATE);
                    b->setLength(&c->st, idx, 4);
                } else if (v.holds<QTime>()) {
                    b->setType(&c->st, idx, SQL_TYPE_TIME);
                    b->setLength(&c->st, idx, 4);
                } else if (v.holds<QDateTime>()) {
                    b->setType(&c->st, idx, SQL_TIMESTAMP);
                    b->setLength(&c->st, idx, 8);
                } else if (v.holds<bool>()) {
                    b->setType(&c->st, idx, SQL_BOOLEAN);
                    b->setLength(&c->st, idx, 1);
                }
            }
            in.meta = b->getMetadata(&c->st);
        } catch (...) {
            b->release();
            throw;
        }
        b->release();
        // The buffer is zeroed to the rebuilt message's length; offsets below come from that
        // metadata, not the server's.
        in.buf.assign(in.meta->getMessageLength(&c->st), 0);
        unsigned char *buf = in.buf.data();
        for (int i = 0; i < n; ++i) {
            const unsigned idx = unsigned(i);
            const Value &v = values[idx];
            const unsigned off = in.meta->getOffset(&c->st, idx);
            const unsigned nullOff = in.meta->getNullOffset(&c->st, idx);
            const short nullFlag = v.isNull() ? -1 : 0;
            // Every parameter gets its short null flag: -1 for null, 0 otherwise.
            std::memcpy(buf + nullOff, &nullFlag, sizeof nullFlag);
            if (v.isNull())
                continue;
            const unsigned t = in.meta->getType(&c->st, idx) & ~1u;
            unsigned char *p = buf + off;
            if (t == SQL_BLOB) {
                ISC_QUAD id;
                // The blob is created in the statement's own transaction, and its id goes into the
                // message.
                writeBlob(tra, bytes[idx], &id);
                std::memcpy(p, &id, sizeof id);
            } else if (t == SQL_VARYING) {
                const QByteArray &s = bytes[idx];
                // VARCHAR layout: a 2-byte length followed by the bytes.
                const std::uint16_t len = std::uint16_t(s.size());
                std::memcpy(p, &len, 2);
                std::memcpy(p + 2, s.constData(), std::size_t(s.size()));
            } else if (const qint64 *x = v.getIf<qint64>()) {
                std::memcpy(p, x, 8);
            } else if (const platform::Decimal *d = v.getIf<platform::Decimal>()) {
                const std::int64_t u = d->units();
                std::memcpy(p, &u, 8);
            } else if (const double *f = v.getIf<double>()) {
                std::memcpy(p, f, 8);
            } else if (const QDate *dt = v.getIf<QDate>()) {
                // ISC_DATE counts days from the date in kIscDateToJulian's comment, so subtracting
                // the constant from the Julian day gives it: Julian day 2400001 gives 0.
                const ISC_DATE x = ISC_DATE(dt->toJulianDay() - kIscDateToJulian);
                std::memcpy(p, &x, 4);
            } else if (const QTime *tm = v.getIf<QTime>()) {
                // ISC_TIME counts tenths of a millisecond, hence × 10: noon is 43200000 ms and
                // 432000000 units.
                const ISC_TIME x = ISC_TIME(tm->msecsSinceStartOfDay()) * 10;
                std::memcpy(p, &x, 4);
            } else if (const QDateTime *ts = v.getIf<QDateTime>()) {
                ISC_TIMESTAMP x;
                x.timestamp_date = ISC_DATE(ts->date().toJulianDay() - kIscDateToJulian);
                x.timestamp_time = ISC_TIME(ts->time().msecsSinceStartOfDay()) * 10;
                std::memcpy(p, &x, 8);
            } else if (const bool *bo = v.getIf<bool>()) {
                *p = *bo ? 1 : 0;
            }
        }
    }

    QByteArray readBlob(ITransaction *tra, const ISC_QUAD &id)
    {
        Connection::Impl *c = ci();
        ISC_QUAD quad = id;
        IBlob *blob = c->att->openBlob(&c->st, tra, &quad, 0, nullptr);
        QByteArray out;
        // Each call fills at most the chunk; every result other than RESULT_NO_DATA is appended
        // and reading goes on.
        char chunk[65535];
        try {
            for (;;) {
                unsigned got = 0;
                const int r = blob->getSegment(&c->st, sizeof chunk, chunk, &got);
                if (r == IStatus::RESULT_NO_DATA)
                    break;
                out.append(chunk, got);
            }
            blob->close(&c->st);
        } catch (...) {
            blob->release();
            throw;
        }
        return out;
    }

    // How a column goes into its field.
    enum class Op {
        Skip,
        Fixed,
        FixedTrim,
        Varying,
        TextUtf8,
        Int,
        DecimalUnits,
        Double,
        Float32,
        Date,
        Time,
        Timestamp,
        Bool,
        Blob,
        Convert
    };

    struct Mapping {
        Op op;
        int field;
        const Column *col;
    };

    // Value of a column in the message, for the slow conversion path.
    Value columnValue(const Column &c, const unsigned char *buf, ITransaction *tra, bool trim)
    {
        // The slow path builds a Value from the raw column, for UTF-8 text and for fields whose
        // declared type, scale or size differs.
        const unsigned char *p = buf + c.offset;
        switch (c.type) {
        case SQL_TEXT: {
            qsizetype len = qsizetype(c.length);
            // trim removes trailing blanks of CHAR; the UTF-8 branch also trims, on both ends,
            // whether or not trim is set.
            if (trim)
                while (len > 0 && p[len - 1] == ' ')
                    --len;
            return isUtf8Charset(c.charset) ? Value(QString::fromUtf8(reinterpret_cast<const char *>(p), len).trimmed())
                                            : Value(fromBytes(reinterpret_cast<const char *>(p), len));
        }
        case SQL_VARYING: {
            const std::uint16_t len = loadAs<std::uint16_t>(p);
            const char *s = reinterpret_cast<const char *>(p + 2);
            return isUtf8Charset(c.charset) ? Value(QString::fromUtf8(s, len)) : Value(fromBytes(s, len));
        }
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            const qint64 v = c.type == SQL_SHORT  ? loadAs<std::int16_t>(p)
                             : c.type == SQL_LONG ? loadAs<std::int32_t>(p)
                                                  : loadAs<std::int64_t>(p);
            if (c.scale < 0)
                return Value(platform::Decimal::fromUnits(v, -c.scale));
            return Value(v);
        }
        case SQL_FLOAT:
            return Value(double(loadAs<float>(p)));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return Value(loadAs<double>(p));
        case SQL_TYPE_DATE:
            return Value(QDate::fromJulianDay(loadAs<ISC_DATE>(p) + kIscDateToJulian));
        case SQL_TYPE_TIME:
            // Tenths of a millisecond divided by 10 give milliseconds, dropping the last digit.
            return Value(QTime::fromMSecsSinceStartOfDay(int(loadAs<ISC_TIME>(p) / 10)));
        case SQL_TIMESTAMP: {
            const ISC_TIMESTAMP ts = loadAs<ISC_TIMESTAMP>(p);
            return Value(QDateTime(QDate::fromJulianDay(ts.timestamp_date + kIscDateToJulian),
                                   QTime::fromMSecsSinceStartOfDay(int(ts.timestamp_time / 10))));
        }
        case SQL_BOOLEAN:
            return Value(*p != 0);
        case SQL_BLOB: {
            const QByteArray bytes = readBlob(tra, loadAs<ISC_QUAD>(p));
            if (c.subType == 1)
                return Value(fromBytes(bytes.constData(), bytes.size()));
            return Value(bytes);
        }
        default:
            return Value();
        }
    }

    std::shared_ptr<RowStore> run(const Params &params, const SelectOptions &options, bool keepRows, qint64 *affected)
    {
        ensurePrepared();
        Connection::Impl *c = ci();
        // trimChar in the connection parameters decides whether CHAR values lose their trailing
        // blanks.
        const bool trim = conn->params().trimChar;

        // field definitions of the result
        QList<FieldDef> defs;
        std::vector<Mapping> maps;
        // Declared fields pick columns by name, case-insensitively, in declared order; a missing
        // column or one of another family raises with the dataset's name.
        if (options.declaredFields) {
            for (const FieldDef &decl : *options.declaredFields) {
                int found = -1;
                for (int i = 0; i < columns.size(); ++i)
                    if (columns[i].def.name.compare(decl.name, Qt::CaseInsensitive) == 0) {
                        found = i;
                        break;
                    }
                if (found < 0)
                    raiseDatasetError(options.datasetName, msg::fieldNotFound(decl.name));
                const Column &col = columns[found];
                if (!sameFamily(decl.type, col.def.type))
                    raiseDatasetError(options.datasetName, msg::fieldTypeMismatch(decl.name));
                FieldDef d = decl;
                // Origin table and column come from the server unless declared, so apply-updates
                // can still find the table.
                if (d.originTable.isEmpty())
                    d.originTable = col.def.originTable;
                if (d.originColumn.isEmpty())
                    d.originColumn = col.def.originColumn;
                defs.append(d);
            }
        } else {
            for (const Column &col : columns)
                defs.append(col.def);
        }
        // The hook sees the definitions before the store is built from them.
        if (options.fieldDefsReady)
            options.fieldDefsReady(defs);
        auto store = std::make_shared<RowStore>(defs);

        // column -> field operations
        auto opFor = [&](const Column &col, const FieldDef &field) -> Op {
            const FieldType ct = col.def.type;
            // A Decimal of another scale needs rescaling, which only the Convert path does.
            if (field.type != ct || (field.type == FieldType::Decimal && field.scale != col.def.scale))
                return Op::Convert;
            // For example, a field declared with 10 characters on a VARCHAR(20) column goes
            // through coerceToField, which cuts it.
            if ((ct == FieldType::String || ct == FieldType::FixedChar) && field.size > 0 && field.size < col.def.size)
                return Op::Convert; // declared narrower: cut
            switch (col.type) {
            case SQL_TEXT:
                if (isUtf8Charset(col.charset))
                    return Op::TextUtf8;
                // WIN1252 bytes go to the store directly through setLatin; UTF-8 text must be
                // decoded first, so it takes the slow path.
                return trim ? Op::FixedTrim : Op::Fixed;
            case SQL_VARYING:
                return isUtf8Charset(col.charset) ? Op::TextUtf8 : Op::Varying;
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                return col.scale < 0 ? Op::DecimalUnits : Op::Int;
            case SQL_FLOAT:
                return Op::Float32;
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                return Op::Double;
            case SQL_TYPE_DATE:
                return Op::Date;
            case SQL_TYPE_TIME:
                return Op::Time;
            case SQL_TIMESTAMP:
                return Op::Timestamp;
            case SQL_BOOLEAN:
                return Op::Bool;
            case SQL_BLOB:
                return Op::Blob;
            default:
                return Op::Skip;
            }
        };
        // Only declared fields are mapped, and columns not declared are never read.
        if (options.declaredFields) {
            for (int f = 0; f < defs.size(); ++f)
                for (int i = 0; i < columns.size(); ++i)
                    if (columns[i].def.name.compare(defs[f].name, Qt::CaseInsensitive) == 0) {
                        maps.push_back({opFor(columns[i], defs[f]), f, &columns[i]});
                        break;
                    }
        } else {
            for (int i = 0; i < columns.size(); ++i)
                maps.push_back({opFor(columns[i], defs[i]), i, &columns[i]});
        }

        // A read-only transaction is used only for a plain select asked as readOnly; SELECT ...
        // FOR UPDATE and other statements get a writable one.
        TxScope tx(c, options.readOnly && type == isc_info_sql_stmt_select);
        Input in;
        bind(params, tx.tra(), in);
        const unsigned outLen = outMeta->getMessageLength(&c->st);
        // At least one byte, so data() is valid even for a statement with no output.
        std::vector<unsigned char> outBuf(std::max<unsigned>(outLen, 1), 0);
        RecordBuilder rb(*store);
        RecordArena &arena = store->arena();

        auto addRow = [&](const unsigned char *buf) {
            rb.clear();
            for (const Mapping &m : maps) {
                const Column &col = *m.col;
                // A non-zero null flag leaves the field unset in the builder.
                if (loadAs<short>(buf + col.nullOffset))
                    continue;
                const unsigned char *p = buf + col.offset;
                switch (m.op) {
                case Op::Skip:
                    break;
                case Op::Fixed:
                    // Fixed keeps the blanks that pad CHAR to its length.
                    rb.setLatin(m.field, reinterpret_cast<const char *>(p), col.length);
                    break;
                case Op::FixedTrim: {
                    std::size_t len = col.length;
                    while (len > 0 && p[len - 1] == ' ')
                        --len;
                    rb.setLatin(m.field, reinterpret_cast<const char *>(p), len);
                    break;
                }
                case Op::Varying:
                    rb.setLatin(m.field, reinterpret_cast<const char *>(p + 2), loadAs<std::uint16_t>(p));
                    break;
                case Op::Int:
                    rb.setInt(m.field, col.type == SQL_SHORT  ? loadAs<std::int16_t>(p)
                                       : col.type == SQL_LONG ? loadAs<std::int32_t>(p)
                                                              : loadAs<std::int64_t>(p));
                    break;
                case Op::DecimalUnits:
                    rb.setDecimalUnits(m.field, col.type == SQL_SHORT  ? loadAs<std::int16_t>(p)
                                                : col.type == SQL_LONG ? loadAs<std::int32_t>(p)
                                                                       : loadAs<std::int64_t>(p));
                    break;
                case Op::Double:
                    rb.setDouble(m.field, loadAs<double>(p));
                    break;
                case Op::Float32:
                    rb.setDouble(m.field, double(loadAs<float>(p)));
                    break;
                case Op::Date:
                    rb.setJulianDay(m.field, loadAs<ISC_DATE>(p) + kIscDateToJulian);
                    break;
                case Op::Time:
                    rb.setMsecs(m.field, std::int32_t(loadAs<ISC_TIME>(p) / 10));
                    break;
                case Op::Timestamp: {
                    const ISC_TIMESTAMP ts = loadAs<ISC_TIMESTAMP>(p);
                    // Days and time of day as milliseconds since Julian day 0: ISC date 0 at
                    // midnight gives 2400001 × 86400000.
                    rb.setDateTimeMsecs(m.field, (std::int64_t(ts.timestamp_date) + kIscDateToJulian) * kMsPerDay
                                                     + ts.timestamp_time / 10);
                    break;
                }
                case Op::Bool:
                    rb.setBool(m.field, *p != 0);
                    break;
                case Op::Blob: {
                    const QByteArray bytes = readBlob(tx.tra(), loadAs<ISC_QUAD>(p));
                    // Memo and binary blobs alike go in as raw bytes through setLatin.
                    rb.setLatin(m.field, bytes.constData(), std::size_t(bytes.size()));
                    break;
                }
                case Op::TextUtf8:
                case Op::Convert:
                    // Decoded to a Value, then converted to the declared field's type and size.
                    rb.setValue(m.field, coerceToField(columnValue(col, buf, tx.tra(), trim), defs[m.field]));
                    break;
                }
            }
            // Each row is finished into the store's arena and appended as unmodified.
            store->appendRecord(rb.finish(arena), RowState::Unmodified);
        };

        if (returnsCursor()) {
            IResultSet *rs = stmt->openCursor(&c->st, tx.tra(), in.meta, in.buf.data(), outMeta, 0);
            try {
                // When rows are not kept every row is still fetched, so the whole select runs
                // before the commit below.
                if (keepRows) {
                    while (rs->fetchNext(&c->st, outBuf.data()) == IStatus::RESULT_OK)
                        addRow(outBuf.data());
                } else {
                    while (rs->fetchNext(&c->st, outBuf.data()) == IStatus::RESULT_OK) {}
                }
                rs->close(&c->st);
            } catch (...) {
                rs->release();
                throw;
            }
        } else {
            // A statement that is not a select but has output columns yields its one output row
            // here.
            const bool hasOut = !columns.isEmpty();
            stmt->execute(&c->st, tx.tra(), in.meta, in.buf.data(), hasOut ? outMeta : nullptr,
                          hasOut ? outBuf.data() : nullptr);
            if (hasOut && keepRows)
                addRow(outBuf.data());
        }
        // The count of records this execution touched, reported by execute.
        if (affected)
            *affected = qint64(stmt->getAffectedRecords(&c->st));
        // Commit comes last: an exception anywhere above leaves an owned transaction to the
        // TxScope destructor's rollback.
        tx.commit();
        return store;
    }
};

Statement::Statement(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Statement::~Statement() = default;

const QStringList &Statement::paramNames() const { return d->parsed.names; }

bool Statement::isSelect() const
{
    // Prepares first, since the statement type is known only after preparing.
    return guarded([&] {
        d->ensurePrepared();
        return d->returnsCursor();
    });
}

namespace {
SelectObserver &selectObserver()
{
    // One observer for the process, empty until setSelectObserver is called.
    static SelectObserver o;
    return o;
}
} // namespace

void setSelectObserver(SelectObserver observer) { selectObserver() = std::move(observer); }

std::shared_ptr<RowStore> Statement::select(const Params &params, const SelectOptions &options)
{
    // The observer sees the SQL as written and the parameters before the statement runs, even if
    // it then fails.
    if (const SelectObserver &o = selectObserver())
        o(d->sql, params);
    return guarded([&] { return d->run(params, options, true, nullptr); });
}

qint64 Statement::execute(const Params &params)
{
    return guarded([&] {
        qint64 n = 0;
        // Rows are fetched but not kept; only the affected count is returned.
        d->run(params, SelectOptions(), false, &n);
        return n;
    });
}

// ---------------------------------------------------------------------------------------------

namespace {
// The Firebird client and engine convert a database file name between UTF-8 and the process's
// character set (after its locale). Under LC_ALL=C that set is ASCII: a folder with accents
// cannot be converted and the database is not found. Qt's file names are UTF-8 whatever the
// locale, so a process whose character set is not UTF-8 takes C.UTF-8 for character types
// before its first connection (the rest of its locale is left alone).
void utf8FileNames()
{
    // nl_langinfo reflects the locale set so far; UTF-8 under either spelling leaves it alone.
    const char *codeset = nl_langinfo(CODESET);
    if (codeset && (qstricmp(codeset, "UTF-8") == 0 || qstricmp(codeset, "UTF8") == 0))
        return;
    // Tried under both spellings, as systems name this locale differently; if neither exists the
    // locale stays as it was.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        std::setlocale(LC_CTYPE, "C.utf8");
}
} // namespace

namespace {
std::function<QString(const QString &)> &localAttachCheck()
{
    static std::function<QString(const QString &)> check;
    return check;
}
} // namespace

void Connection::setLocalAttachCheck(std::function<QString(const QString &database)> check)
{
    localAttachCheck() = std::move(check);
}

Connection::Connection() : d(std::make_unique<Impl>(this)) {}

Connection::~Connection()
{
    close();
    // Statements that outlive the connection lose their pointer, so ensurePrepared raises instead
    // of reaching a destroyed connection.
    for (Statement::Impl *s : d->statements)
        s->conn = nullptr;
}

bool Connection::connected() const { return d->att != nullptr; }

void Connection::open()
{
    if (connected())
        return;
    // beforeConnect runs first, so parameters it changes are the ones used below.
    if (beforeConnect)
        beforeConnect(*this);
    // Only local names are checked: no colon, or a colon at index 1 as in a drive letter;
    // 'host:path' names are not. A non-empty answer refuses the attach with that text.
    if (const qsizetype colon = m_params.database.indexOf(u':'); localAttachCheck() && (colon < 0 || colon == 1))
        if (const QString refusal = localAttachCheck()(m_params.database); !refusal.isEmpty())
            throw ELocalAttachRefused(refusal);
    utf8FileNames();
    guarded([&] {
        Status &st = d->st;
        IXpbBuilder *dpb = util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        IProvider *provider = nullptr;
        try {
            // Dialect 3 and WIN1252 as the connection set; all text bound and read in this file is
            // converted with WIN1252.
            dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
            dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1252");
            if (!m_params.user.isEmpty())
                dpb->insertString(&st, isc_dpb_user_name, m_params.user.toUtf8().constData());
            if (!m_params.password.isEmpty())
                dpb->insertString(&st, isc_dpb_password, m_params.password.toUtf8().constData());
            if (!m_params.role.isEmpty())
                dpb->insertString(&st, isc_dpb_sql_role_name, m_params.role.toUtf8().constData());
            if (m_params.connectTimeout > 0)
                dpb->insertInt(&st, isc_dpb_connect_timeout, m_params.connectTimeout);
            // the name is UTF-8, as Qt's names are: said so, the client does not convert it
            dpb->insertTag(&st, isc_dpb_utf8_filename);
            provider = master()->getDispatcher();
            const QByteArray path = m_params.database.toUtf8();
            // a lock-file entry the guard refuses during this attach is this attach's failure
            platform::forgetRefusedLockEntry();
            // On failure d->att stays null, so connected() stays false and a later open tries
            // again.
            d->att = provider->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        } catch (...) {
            dpb->dispose();
            if (provider)
                provider->release();
            throw;
        }
        dpb->dispose();
        provider->release();
    });
}

void Connection::close()
{
    if (!d->att)
        return;
    // statements are prepared again on their next use
    for (Statement::Impl *s : d->statements)
        s->releaseHandles();
    // An explicit transaction still open is committed on close; if that commit fails, its handle
    // is only released.
    Status st;
    if (d->tra) {
        try {
            d->tra->commit(&st);
            d->tra = nullptr;
        } catch (const FbException &) {
            d->releaseTx();
        }
    }
    try {
        d->att->detach(&st);
        d->att = nullptr;
    } catch (const FbException &) {
        // a lost connection cannot detach cleanly; drop the handle
        d->att->release();
        d->att = nullptr;
    }
}

namespace {
std::vector<unsigned char> transactionParams(const TransactionOptions &o)
{
    // Read or write first, then isolation: snapshot (concurrency), or read committed reading the
    // newest committed version.
    std::vector<unsigned char> tpb{isc_tpb_version3, static_cast<unsigned char>(o.readOnly ? isc_tpb_read : isc_tpb_write)};
    if (o.snapshot) {
        tpb.push_back(isc_tpb_concurrency);
    } else {
        tpb.push_back(isc_tpb_read_committed);
        tpb.push_back(isc_tpb_rec_version);
    }
    // lockTimeout 0 means no wait, and a negative value waits without limit. A positive value
    // waits that many seconds, sent as 4 bytes low first: 10 gives 10, 0, 0, 0.
    if (o.lockTimeout == 0) {
        tpb.push_back(isc_tpb_nowait);
    } else {
        tpb.push_back(isc_tpb_wait);
        if (o.lockTimeout > 0) {
            const auto t = static_cast<quint32>(o.lockTimeout);
            tpb.insert(tpb.end(), {isc_tpb_lock_timeout, 4, static_cast<unsigned char>(t & 0xff),
                                   static_cast<unsigned char>((t >> 8) & 0xff), static_cast<unsigned char>((t >> 16) & 0xff),
                                   static_cast<unsigned char>((t >> 24) & 0xff)});
        }
    }
    return tpb;
}
} // namespace

bool isLockConflict(const EDBEngineError &e)
{
    // isc_deadlock, isc_lock_conflict, isc_update_conflict, isc_lock_timeout
    auto conflict = [](long code) {
        return code == 335544336L || code == 335544345L || code == 335544451L || code == 335544510L;
    };
    // Both the main code and every code of the vector are tested, since the conflict code may come
    // after the main one.
    if (conflict(e.errorCode()))
        return true;
    for (long code : e.errorCodes()) {
        if (conflict(code))
            return true;
    }
    return false;
}

void Connection::startTransaction(const TransactionOptions &options)
{
    if (!connected())
        open();
    // One explicit transaction at a time; statements run in it through TxScope until commit or
    // rollback.
    if (d->tra)
        throw EDatabaseError(QStringLiteral("Transaction is already active"));
    const auto tpb = transactionParams(options);
    guarded([&] { d->tra = d->att->startTransaction(&d->st, static_cast<unsigned>(tpb.size()), tpb.data()); });
}

void Connection::commit()
{
    if (!d->tra)
        throw EDatabaseError(QStringLiteral("Transaction is not active"));
    guarded([&] {
        // The pointer is cleared only once the call succeeds, so a failed commit leaves the
        // transaction active for a rollback.
        d->tra->commit(&d->st);
        d->tra = nullptr;
    });
}

void Connection::rollback()
{
    if (!d->tra)
        throw EDatabaseError(QStringLiteral("Transaction is not active"));
    guarded([&] {
        // As with commit, a failed rollback leaves the transaction recorded as active.
        d->tra->rollback(&d->st);
        d->tra = nullptr;
    });
}

bool Connection::inTransaction() const { return d->tra != nullptr; }

std::unique_ptr<Statement> Connection::prepare(const QString &sql)
{
    auto impl = std::make_unique<Statement::Impl>();
    impl->conn = this;
    impl->sql = sql;
    // With the check off, the SQL goes to the server unchanged and no names are known, so only a
    // statement without parameter markers prepares.
    if (m_paramCheck)
        impl->parsed = parseSqlParams(sql);
    else
        impl->parsed.text = sql;
    // Registered before preparing; if preparing raises, the Impl is destroyed with s and erases
    // itself.
    d->statements.insert(impl.get());
    std::unique_ptr<Statement> s(new Statement(std::move(impl)));
    // Prepared at once, so SQL errors appear when prepare is called.
    guarded([&] { s->d->ensurePrepared(); });
    return s;
}

std::shared_ptr<RowStore> Connection::select(const QString &sql, const Params &params, const SelectOptions &options)
{
    // A fresh statement for each call, freed on return.
    return prepare(sql)->select(params, options);
}

qint64 Connection::execute(const QString &sql, const Params &params) { return prepare(sql)->execute(params); }

} // namespace platform::db
