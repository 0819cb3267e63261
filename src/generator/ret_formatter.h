#pragma once
// Field formatter Ret of the JSON editions (2024 and 2025 layouts): turns the text of one
// dataset field into the value written to the remittance file, by type letter.
#include "platform/db/value.h"
#include "platform/text/exceptions.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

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
// rounded half to even to four decimals and then to two, exactly. Every value of the
// database's amount columns (NUMERIC(18,x), DECIMAL(18,x)) fits; a number beyond them raises
// EValorForaDoIntervalo, a text that is not a number the platform's conversion error.
QString formatAmount(const QString &text);

// A number too large for an amount; the writer that meets it names its column.
class EValorForaDoIntervalo : public platform::EConvertError {
public:
    explicit EValorForaDoIntervalo(const QString &valor);
    const QString &valor() const { return m_valor; }

private:
    QString m_valor;
};

} // namespace generator::json
