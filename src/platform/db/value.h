#pragma once
// Field types and the value of one field, shared by the Firebird statements, the in-memory
// datasets, the data packets and the filters.
#include "platform/text/decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <variant>

namespace platform::db {

enum class FieldType {
    Unknown,
    String,    // variable text with a width (VARCHAR)
    FixedChar, // fixed text with a width (CHAR)
    SmallInt,  // 16-bit
    Integer,   // 32-bit
    LargeInt,  // 64-bit
    Float,     // double
    Decimal,   // exact NUMERIC/DECIMAL: precision and scale
    Date,
    Time,
    DateTime, // TIMESTAMP
    Boolean,
    Memo, // text blob
    Blob, // binary blob
};

bool isTextType(FieldType t);    // String, FixedChar, Memo
bool isIntegerType(FieldType t); // SmallInt, Integer, LargeInt
bool isNumericType(FieldType t); // integers, Float, Decimal
const char *fieldTypeName(FieldType t);

// One value; monostate is NULL.
class Value {
public:
    using Storage =
        std::variant<std::monostate, QString, qint64, double, platform::Decimal, QDate, QTime, QDateTime, bool, QByteArray>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(const QString &s) : m_v(s) {}
    Value(QString &&s) : m_v(std::move(s)) {}
    Value(const char16_t *s) : m_v(QString::fromUtf16(s)) {}
    Value(const char *) = delete; // would silently become bool
    Value(int i) : m_v(qint64(i)) {}
    Value(qint64 i) : m_v(i) {}
    Value(double d) : m_v(d) {}
    Value(const platform::Decimal &d) : m_v(d) {}
    Value(const QDate &d) : m_v(d) {}
    Value(const QTime &t) : m_v(t) {}
    Value(const QDateTime &dt) : m_v(dt) {}
    Value(bool b) : m_v(b) {}
    Value(const QByteArray &b) : m_v(b) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }
    template<class T>
    bool holds() const
    {
        return std::holds_alternative<T>(m_v);
    }
    template<class T>
    const T &get() const
    {
        return std::get<T>(m_v);
    }
    template<class T>
    const T *getIf() const
    {
        return std::get_if<T>(&m_v);
    }
    const Storage &storage() const { return m_v; }

    friend bool operator==(const Value &a, const Value &b) { return a.m_v == b.m_v; }

private:
    Storage m_v;
};

// Definition of one field of a dataset or result.
struct FieldDef {
    QString name; // column alias as the query names it
    FieldType type = FieldType::Unknown;
    int size = 0;          // characters for text, bytes for fixed binary; 0 otherwise
    int precision = 0;     // Decimal: total digits
    int scale = 0;         // Decimal: digits after the point
    bool required = false; // NOT NULL / must have a value
    bool readOnly = false;
    QString originTable; // table and column the value comes from, when known
    QString originColumn;
    // how apply-updates uses the field (provider flags)
    bool inUpdate = true;
    bool inWhere = true;
    bool inKey = false;
};

} // namespace platform::db
