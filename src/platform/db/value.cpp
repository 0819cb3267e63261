/*
 * Groups field types into text, integer and numeric families, where numeric takes in the integers
 * plus Float and Decimal, and gives each type a printable name.
 */
#include "platform/db/value.h"

namespace platform::db {

bool isTextType(FieldType t) { return t == FieldType::String || t == FieldType::FixedChar || t == FieldType::Memo; }

bool isIntegerType(FieldType t) { return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::LargeInt; }

bool isNumericType(FieldType t) { return isIntegerType(t) || t == FieldType::Float || t == FieldType::Decimal; }

const char *fieldTypeName(FieldType t)
{
    switch (t) {
    case FieldType::Unknown:
        return "Unknown";
    case FieldType::String:
        return "String";
    case FieldType::FixedChar:
        return "FixedChar";
    case FieldType::SmallInt:
        return "SmallInt";
    case FieldType::Integer:
        return "Integer";
    case FieldType::LargeInt:
        return "LargeInt";
    case FieldType::Float:
        return "Float";
    case FieldType::Decimal:
        return "Decimal";
    case FieldType::Date:
        return "Date";
    case FieldType::Time:
        return "Time";
    case FieldType::DateTime:
        return "DateTime";
    case FieldType::Boolean:
        return "Boolean";
    case FieldType::Memo:
        return "Memo";
    case FieldType::Blob:
        return "Blob";
    }
    // Reached only by a value outside the enumerators, for example one cast from an integer; the
    // switch has no default case.
    return "Unknown";
}

} // namespace platform::db
