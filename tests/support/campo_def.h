#pragma once
// A column's definition for tests that build a row store by hand; an exact amount takes the
// widest precision.

#include "platform/db/rowstore.h"

namespace test_support {

inline platform::db::FieldDef campoDef(const char *nome, platform::db::FieldType tipo, int tamanho = 0, int escala = 0)
{
    platform::db::FieldDef d;
    d.name = QString::fromLatin1(nome);
    d.type = tipo;
    d.size = tamanho;
    d.scale = escala;
    d.precision = tipo == platform::db::FieldType::Decimal ? 18 : 0;
    return d;
}

} // namespace test_support
