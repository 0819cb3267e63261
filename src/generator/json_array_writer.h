#pragma once
// The remittance file of the JSON editions: one array of flat objects whose values are all
// strings, written on one line in pure ASCII. Our own serialiser on purpose: members keep the
// order (and the repetitions) in which the writer adds them, and the escapes are the court's.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace generator::json {

// A JSON string literal, quotes included. Escapes go by UTF-16 code unit, so a character
// outside the basic plane comes out as its two escaped surrogates; hex digits are upper case.
QString quoted(QStringView text);

// One row of the file.
class Object {
public:
    // A member with an empty key is dropped; any other is written each time it is added.
    Object &AddPair(const QString &key, const QString &value);
    int count() const { return m_count; }
    QString ToString() const { return u'{' + m_members + u'}'; }

private:
    QString m_members;
    int m_count = 0;
};

// The whole file: the array is kept as text, since the file is written in one go at the end.
class Array {
public:
    void AddElement(const Object &element);
    int count() const { return m_count; }
    // The line handed to GravaLinha: "[" objects "]", no blanks, "[]" without rows.
    QString ToString() const { return u'[' + m_elements + u']'; }
    // The file's bytes: that line and CR LF. Plain ASCII, the same in any ANSI code page.
    QByteArray fileBytes() const;

private:
    QString m_elements;
    int m_count = 0;
};

} // namespace generator::json
