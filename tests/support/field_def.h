#pragma once
// A column's definition for tests that build a row store by hand; an exact amount takes the
// widest precision.

#include "platform/db/rowstore.h"

namespace testsupport {

inline platform::db::FieldDef fieldDef(const char *name, platform::db::FieldType type, int size = 0, int scale = 0)
{
    platform::db::FieldDef d;
    d.name = QString::fromLatin1(name);
    d.type = type;
    d.size = size;
    d.scale = scale;
    d.precision = type == platform::db::FieldType::Decimal ? 18 : 0;
    return d;
}

} // namespace testsupport
