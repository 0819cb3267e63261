#pragma once
// Field formatter Ret of the fixed-width edition (exercises before 2000): every field of the
// letters N, I, C, S, V and D is exactly its width, so that positions follow from the widths.
#include <QString>
#include <QStringView>

namespace writers_earliest {

// Tipo: "N", "I", "D", "C", "S", "NDIR", "V" or "V5" (exact); any other letter, and the empty
// letter of a raw piece, gives Campo back unchanged. Campo comes as the dataset shows it under
// Brazilian settings (dd/mm/yyyy, decimal comma). A "D" that is not a date or a "V" that is not
// a number raises platform::EConvertError.
QString Ret(QStringView Tipo, const QString &Campo, int Tamanho);

// An amount ("V") fitted to its width, and whether the width lost one of its integer digits
// (cut off on the right, or under the minus sign). The amount is rounded as in the JSON
// editions (half to even to four decimals, then to two, exactly); its text (sign, digits,
// point, two decimals) is cut on the right to the width and padded on the left with zeros, and
// the minus sign of a negative amount takes the first position.
struct ValorFixo {
    QString campo;       // exactly Tamanho characters
    QString valor;       // the amount as read, sign and two decimals ("-1234.50")
    bool excede = false; // an integer digit is not in the field
};
ValorFixo valorFixo(const QString &Campo, int Tamanho);

} // namespace writers_earliest
