#pragma once
// Windows-1252 <-> Unicode. The databases and the ANSI files of the program use it.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace platform::text {

// Every byte has a form; the five unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// map to the C1 control of the same value, as Windows does.
QString fromWin1252(const char *data, qsizetype size);
inline QString fromWin1252(const QByteArray &bytes) { return fromWin1252(bytes.constData(), bytes.size()); }

// A character with no Windows-1252 form becomes '?'.
QByteArray toWin1252(QStringView text);

// True when every character of the text has a Windows-1252 form.
bool isWin1252(QStringView text);

// Unicode code point of a Windows-1252 byte.
char16_t win1252ToUnicode(unsigned char byte);

} // namespace platform::text
