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

// An amount ("V") fitted to its width, and whether the field does not hold it: in a field of
// width 4 or more, any character of the amount's text cut off (a cent, the point, an integer
// digit, or the first digit under the minus sign); in a narrower one, an integer digit only. The amount is rounded as in the JSON
// editions (half to even to four decimals, then to two, exactly); its text (sign, digits,
// point, two decimals) is cut on the right to the width and padded on the left with zeros, and
// the minus sign of a negative amount takes the first position.
struct ValorFixo {
    QString campo;       // exactly Tamanho characters
    QString valor;       // the amount as read, sign and two decimals ("-1234.50")
    bool excede = false; // the field does not hold the amount (see above)
};
ValorFixo valorFixo(const QString &Campo, int Tamanho);

} // namespace writers_earliest
