#pragma once
// Brazilian formats, fixed whatever the machine's locale: decimal comma, no thousands
// separator, dates "dd/mm/yyyy", times "hh:mm:ss". Parsing raises EConvertError with the
// platform's English texts, which the error translator recognises.
#include "platform/text/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace platform::br {

// The platform's zero date: what an empty date field reads as.
inline QDate zeroDate() { return QDate(1899, 12, 30); }
inline QDateTime zeroDateTime() { return QDateTime(zeroDate(), QTime(0, 0)); }

// General format with up to 15 significant digits: 1234.5 -> "1234,5", 1e20 -> "1E20".
QString floatToStr(double value);
// Fixed number of decimals, rounded half away from zero on the decimal text: (2.5, 0) -> "3".
QString floatToStrF(double value, int decimals);
QString decimalToStr(const Decimal &value); // "1234,50"
QString intToStr(qint64 value);

double strToFloat(QStringView text);    // "'x' is not a valid floating point value"
Decimal strToDecimal(QStringView text); // the same message
qint64 strToInt(QStringView text);      // "'x' is not a valid integer value"
bool tryStrToFloat(QStringView text, double &out);
bool tryStrToInt(QStringView text, qint64 &out);

QString dateToStr(const QDate &date); // "05/03/2025"
QString timeToStr(const QTime &time); // "14:07:09"
// Date and time; the time is left out at midnight, as the platform does.
QString dateTimeToStr(const QDateTime &value);

QDate strToDate(QStringView text);         // "'x' is not a valid date"
QTime strToTime(QStringView text);         // "'x' is not a valid time"
QDateTime strToDateTime(QStringView text); // "'x' is not a valid date and time"
bool tryStrToDate(QStringView text, QDate &out);

// Messages of the conversion errors, shared with the data layer.
QString invalidFloatMessage(QStringView text);
QString invalidIntegerMessage(QStringView text);
QString invalidDateMessage(QStringView text);
QString invalidTimeMessage(QStringView text);
QString invalidDateTimeMessage(QStringView text);

} // namespace platform::br
