#pragma once
// Field formatter Ret of the JSON editions (2024 and 2025 layouts): turns the text of one
// dataset field into the value written to the remittance file, by type letter.
#include "platform/db/value.h"

#include <QString>
#include <QStringView>

namespace generator::json {

// Tipo: "N", "I", "D", "C", "S", "NDIR", "V" or "V5" (exact, upper case); any other letter
// gives Campo back unchanged. Campo comes as the dataset shows it under Brazilian settings
// (dd/mm/yyyy, decimal comma). Tamanho is the width where the letter uses one.
// A "D" that is not a date or a "V" that is not a number raises platform::EConvertError.
QString Ret(QStringView Tipo, const QString &Campo, int Tamanho);

// The same for a value read straight from a dataset field: formatted from the text the
// dataset shows for it (platform::db::valueAsString), so writers and grids read alike.
QString Ret(QStringView Tipo, const platform::db::Value &Campo, int Tamanho);

// Amount with two decimals, "." as separator and no thousands separator. The amount is
// rounded half to even to four decimals and then to two, exactly.
QString formatAmount(const QString &text);

} // namespace generator::json
