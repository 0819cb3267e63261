/*
 * Checks a CNPJ in steps: formatting marks are stripped, the cleaned text must match a fixed
 * shape, and then the two check digits are computed from the first twelve characters and compared
 * with the last two. The shape patterns are built once, on first use, and shared by every call.
 */
#include "app/EChkCNPJ.h"

#include "app/pcre_match.h"
#include "platform/text/exceptions.h"

namespace {

const int PESOS_DV[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};

// The shapes cover the whole cleaned text: twelve capitals or digits, then two digits.
const PcreMatch &comDV()
{
    static const PcreMatch re("\\A[A-Z\\d]{12}\\d{2}\\z");
    return re;
}

const PcreMatch &semDV()
{
    static const PcreMatch re("\\A[A-Z\\d]{12}\\z");
    return re;
}

const PcreMatch &soZeros()
{
    static const PcreMatch re("\\A0+\\z");
    return re;
}

} // namespace

TEvCheckCNPJ::TEvCheckCNPJ(QObject *owner) : TEvCheckDocumento(owner) {}

QString TEvCheckCNPJ::RemoveCaracteresFormatacao(const QString &text)
{
    QString out = text.trimmed();
    out.remove(u'.');
    out.remove(u'/');
    out.remove(u'-');
    return out;
}

bool TEvCheckCNPJ::IsCNPJFormacaoValidaSemDV(const QString &text)
{
    return semDV().matches(text) && !soZeros().matches(text);
}

bool TEvCheckCNPJ::IsCNPJFormacaoValidaComDV(const QString &text)
{
    return comDV().matches(text) && !soZeros().matches(text);
}

// Subtracting 48 maps the digits to 0 to 9 and the capitals A to Z to 17 to 42. A 12-character
// base takes the weights from index 1 (5 down to 2, then 9 down to 2); a 13-character base starts
// at index 0 with 6. For example, s = 105 gives r = 6 and the digit 5, while s = 100 gives r = 1
// and the digit 0.
int TEvCheckCNPJ::CalculaDigito(const QString &text)
{
    const int len = int(text.size());
    Q_ASSERT(len == 12 || len == 13);
    int s = 0;
    for (int i = 0; i < len; ++i)
        s += (text[i].unicode() - 48) * PESOS_DV[13 - len + i];
    const int r = s % 11;
    return r < 2 ? 0 : 11 - r;
}

QString TEvCheckCNPJ::CalculaDV(const QString &base)
{
    // The base is cleaned here as well, so a formatted base such as "12.345.678/0001" can be
    // passed directly.
    const QString b = RemoveCaracteresFormatacao(base);
    if (b.isEmpty() || !IsCNPJFormacaoValidaSemDV(b))
        throw platform::Exception(QStringLiteral("CNPJ %1 não é válido para o cálculo do DV").arg(base));
    const int d1 = CalculaDigito(b);
    // The second digit is computed over the base followed by the first digit, using the
    // 13-character weights.
    const int d2 = CalculaDigito(b + QChar(u'0' + d1));
    return QString::number(d1) + QString::number(d2);
}

bool TEvCheckCNPJ::IsValid(const QString &text) const
{
    if (text.isEmpty())
        return false;
    const QString c = RemoveCaracteresFormatacao(text);
    if (!IsCNPJFormacaoValidaComDV(c))
        return false;
    // c has already been cleaned and matched to the 14-character shape, so calling CalculaDV on
    // its first twelve characters cannot raise here.
    return CalculaDV(c.left(12)) == c.mid(12, 2);
}

void TEvCheckCNPJ::setCNPJ(const QString &value)
{
    // Setting the same text again skips revalidation and leaves Valid as it was.
    if (value == m_cnpj)
        return;
    m_cnpj = value;
    m_valid = IsValid(m_cnpj);
}
