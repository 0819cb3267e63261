/*
 * Checks a CPF by keeping its digits, rejecting any other character outside the allowed marks, and
 * computing the two check digits.
 */
#include "app/EChkCPF.h"

TEvCheckCPF::TEvCheckCPF(QObject *owner) : TEvCheckDocumento(owner) {}

bool TEvCheckCPF::EhTudoIgual(const QString &text)
{
    // Returns true for an empty text, because the loop never reads front().
    for (QChar c : text)
        if (c != text.front())
            return false;
    return true;
}

bool TEvCheckCPF::IsValid(const QString &text) const
{
    QString n;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            n += c;
        else if (c != u' ' && c != u'-' && c != u'.' && c != u'/' && c != u'_')
            return false;
    }
    if (n.isEmpty())
        return true;
    if (n.size() != 11 || EhTudoIgual(n))
        return false;
    int d[11];
    for (int i = 0; i < 11; ++i)
        d[i] = n[i].unicode() - u'0';
    int s = 0;
    for (int i = 0; i < 9; ++i)
        s += (i + 1) * d[i];
    // The sum uses the weights 1 to 9. A remainder of 10 becomes 0 through "% 10", for example s =
    // 98 gives 98 % 11 = 10 and so the digit 0.
    const int d1 = s % 11 % 10;
    s = 0;
    // The weights 1 to 8 apply to the 2nd to 9th digits, and 9 applies to the first check digit.
    for (int i = 1; i < 9; ++i)
        s += i * d[i];
    s += 9 * d1;
    const int d2 = s % 11 % 10;
    return d[9] == d1 && d[10] == d2;
}

void TEvCheckCPF::setCPF(const QString &value)
{
    if (value == m_cpf)
        return;
    m_cpf = value;
    m_valid = IsValid(m_cpf);
}
