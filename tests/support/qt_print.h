/*
 * Overloads of PrintTo that gtest uses to show QString and QByteArray in quotes, QStringList in
 * brackets and QDate in ISO form, instead of raw bytes.
 */
#pragma once
// Readable Qt values in GoogleTest failure messages.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray &b, std::ostream *os) { *os << '"' << b.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}
inline void PrintTo(const QDate &d, std::ostream *os) { *os << d.toString(Qt::ISODate).toStdString(); }
