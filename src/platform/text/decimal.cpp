/*
 * Implements Decimal arithmetic by widening units to __int128 for every scale change, sum, product
 * and comparison, then narrowing back to 64 bits through narrow, which raises EOverflowError when
 * the value no longer fits. Scales stay within 0..18 through checkScale in fromUnits, and digits
 * that must be dropped are rounded half to even.
 */
#include "platform/text/decimal.h"
#include "platform/text/exceptions.h"

#include <limits>

namespace platform {

namespace {
using i128 = __int128;

// Called with n up to 18: 10^18 times a 64-bit magnitude stays below 1e38, and so does the product
// of two 64-bit units, both within __int128's range of about 1.7e38.
constexpr i128 pow10(int n)
{
    i128 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

std::int64_t narrow(i128 v)
{
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        throw EOverflowError(QStringLiteral("Decimal overflow"));
    return std::int64_t(v);
}

// v / 10^n rounded half to even
i128 divRoundHalfEven(i128 v, int n)
{
    // Truncating division plus a look at the remainder: 25 at n = 1 gives 2 (a tie, 2 is even), 35
    // gives 4, -25 gives -2 and -35 gives -4, as the quotient moves away from zero past a tie or
    // at a tie with an odd quotient.
    if (n == 0)
        return v;
    const i128 d = pow10(n);
    i128 q = v / d;
    i128 r = v % d;
    if (r < 0)
        r = -r;
    const i128 twice = r * 2;
    if (twice > d || (twice == d && (q % 2) != 0))
        q += (v < 0 ? -1 : 1);
    return q;
}

void checkScale(int scale)
{
    if (scale < 0 || scale > Decimal::kMaxScale)
        throw EOverflowError(QStringLiteral("Decimal scale out of range: %1").arg(scale));
}
} // namespace

Decimal Decimal::fromUnits(std::int64_t units, int scale)
{
    checkScale(scale);
    Decimal d;
    d.m_units = units;
    d.m_scale = scale;
    return d;
}

// Trims with QChar::isSpace, takes a sign only before the digits, accepts ".5" and "5." but not a
// second separator or a lone sign. Trailing zeros count in the scale ("1.50" has scale 2), and
// units are checked digit by digit so the magnitude never passes INT64_MAX.
std::optional<Decimal> Decimal::parse(QStringView text, QChar separator)
{
    qsizetype i = 0, n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    while (n > i && text[n - 1].isSpace())
        --n;
    if (i >= n)
        return std::nullopt;
    bool neg = false;
    if (text[i] == u'-' || text[i] == u'+') {
        neg = text[i] == u'-';
        ++i;
    }
    i128 units = 0;
    int scale = 0;
    bool digits = false, afterSep = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            digits = true;
            units = units * 10 + (c.unicode() - u'0');
            if (afterSep)
                ++scale;
            if (units > std::numeric_limits<std::int64_t>::max() || scale > kMaxScale)
                return std::nullopt;
        } else if (c == separator && !afterSep) {
            afterSep = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    return fromUnits(std::int64_t(neg ? -units : units), scale);
}

Decimal Decimal::rescaled(int scale) const
{
    checkScale(scale);
    if (scale == m_scale)
        return *this;
    i128 v = m_units;
    if (scale > m_scale)
        v *= pow10(scale - m_scale);
    else
        v = divRoundHalfEven(v, m_scale - scale);
    return fromUnits(narrow(v), scale);
}

Decimal Decimal::abs() const { return m_units < 0 ? -*this : *this; }

// Zeros are padded so a digit precedes the separator: 5 units at scale 3 become "0005", then
// "0.005".
QString Decimal::toString(QChar separator) const
{
    const bool neg = m_units < 0;
    // via unsigned to survive INT64_MIN
    unsigned long long mag = neg ? 0ULL - (unsigned long long)m_units : (unsigned long long)m_units;
    QString digits = QString::number(mag);
    if (m_scale > 0) {
        if (digits.size() <= m_scale)
            digits = QString(m_scale - digits.size() + 1, u'0') + digits;
        digits.insert(digits.size() - m_scale, separator);
    }
    return neg ? u'-' + digits : digits;
}

double Decimal::toDouble() const { return double(m_units) / double(pow10(m_scale)); }

// -INT64_MIN has no 64-bit value, so negation goes through narrow.
Decimal Decimal::operator-() const { return fromUnits(narrow(-i128(m_units)), m_scale); }

Decimal operator+(const Decimal &a, const Decimal &b)
{
    const int s = std::max(a.m_scale, b.m_scale);
    const i128 v = i128(a.m_units) * pow10(s - a.m_scale) + i128(b.m_units) * pow10(s - b.m_scale);
    return Decimal::fromUnits(narrow(v), s);
}

Decimal operator-(const Decimal &a, const Decimal &b) { return a + (-b); }

// Scales add; above 18 the product is rounded half to even back to 18, so two scale-10 factors
// lose two digits.
Decimal operator*(const Decimal &a, const Decimal &b)
{
    i128 v = i128(a.m_units) * i128(b.m_units);
    int s = a.m_scale + b.m_scale;
    if (s > Decimal::kMaxScale) {
        v = divRoundHalfEven(v, s - Decimal::kMaxScale);
        s = Decimal::kMaxScale;
    }
    return Decimal::fromUnits(narrow(v), s);
}

// Aligning both to the larger scale first makes 1.50 and 1.5 compare equal.
int Decimal::compare(const Decimal &a, const Decimal &b)
{
    const int s = std::max(a.m_scale, b.m_scale);
    const i128 x = i128(a.m_units) * pow10(s - a.m_scale);
    const i128 y = i128(b.m_units) * pow10(s - b.m_scale);
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace platform
