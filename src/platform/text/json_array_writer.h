#pragma once
// A JSON file that is one array of flat objects whose values are all strings, written on one
// line in pure ASCII. Our own serialiser on purpose: members keep the order (and the
// repetitions) in which they are added, and everything outside printable ASCII is escaped.
// Rows are serialised as they are added, straight into ASCII bytes (one byte per character).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <functional>

namespace platform::json {

// A JSON string literal, quotes included. Escapes go by UTF-16 code unit, so a character
// outside the basic plane comes out as its two escaped surrogates; hex digits are upper case.
QString quoted(QStringView text);
// The same literal appended to ASCII bytes.
void appendQuoted(QByteArray &out, QStringView text);

// One row of the file.
class Object {
public:
    // A member with an empty key is dropped; any other is written each time it is added.
    Object &AddPair(const QString &key, const QString &value);
    int count() const { return m_count; }
    QString ToString() const;
    // No members again; the memory is kept for the next row.
    void clear();

private:
    friend class Array;
    friend class StreamedArray;
    QByteArray m_members; // ASCII
    int m_count = 0;
};

// The whole file kept in memory as ASCII bytes.
class Array {
public:
    void AddElement(const Object &element);
    int count() const { return m_count; }
    // The file's one line: "[" objects "]", no blanks, "[]" without rows.
    QString ToString() const;
    // The file's bytes: that line and CR LF. Plain ASCII, the same in any ANSI code page.
    QByteArray fileBytes() const;

private:
    QByteArray m_elements; // ASCII
    int m_count = 0;
};

// The same line as Array::ToString, handed out in pieces as it grows: whenever the bytes not
// yet handed out pass `pieceSize`, they go to `sink`; finish answers the rest with the closing
// bracket ("[]" without rows). The pieces joined are the line, byte for byte.
class StreamedArray {
public:
    using Sink = std::function<void(QByteArrayView)>;
    explicit StreamedArray(Sink sink, qsizetype pieceSize = qsizetype(1) << 20);
    void AddElement(const Object &element);
    int count() const { return m_count; }
    QByteArray finish();

private:
    Sink m_sink;
    qsizetype m_pieceSize;
    QByteArray m_pending; // ASCII not yet handed out
    int m_count = 0;
};

} // namespace platform::json
