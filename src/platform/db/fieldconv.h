#pragma once
// Conversions between values and fields, with the platform's rules in Brazilian formats:
// NULL reads as "", 0, false or the zero date 30/12/1899; an empty text stored into a
// number, date or boolean field makes it NULL. Failures raise EConvertError with the
// platform's texts ("'x' is not a valid date").
#include "platform/db/value.h"

namespace platform::db {

// The value in the field's own kind (QString for text, qint64 for integers, Decimal at the
// field's scale, ...); text is cut to the field's width.
Value coerceToField(const Value &v, const FieldDef &def);

QString valueAsString(const Value &v);
qint64 valueAsInteger(const Value &v);
double valueAsFloat(const Value &v);
platform::Decimal valueAsDecimal(const Value &v);
QDateTime valueAsDateTime(const Value &v);
bool valueAsBoolean(const Value &v);

// Decimal as the platform shows it: decimal comma, no trailing zeros ("1234,5", "12", "0,005").
QString decimalDisplayText(const platform::Decimal &d);

} // namespace platform::db
