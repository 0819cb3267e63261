#include "generator/ret_formatter.h"

#include "platform/db/fieldconv.h"
#include "platform/text/blank.h"
#include "platform/text/brformat.h"
#include "platform/text/exceptions.h"
#include "platform/text/win1252.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>

using namespace Qt::StringLiterals;

namespace generator::json {

namespace {

using i128 = __int128;

// Width as the platform's Copy takes it: nothing for zero or less.
QString cut(const QString &s, int width) { return width <= 0 ? QString() : s.left(width); }

// The digits of a code at out (room for tamanho): blanks, dots, slashes, x and dashes out, cut
// to the width, zeros on the left up to it. One pass: it runs for most fields of every record.
// For characters and for Windows-1252 bytes alike (the characters it drops are all ASCII).
template<class C, class Texto>
void keepDigits(const Texto &campo, C *out, qsizetype tamanho)
{
    qsizetype n = 0;
    for (const C c : campo) {
        if (c == C(u' ') || c == C(u'.') || c == C(u'/') || c == C(u'x') || c == C(u'X') || c == C(u'-'))
            continue;
        out[n++] = c;
        if (n == tamanho)
            break;
    }
    if (n < tamanho) {
        // right-aligned: the kept characters move to the end, the zeros stay in front
        std::copy_backward(out, out + n, out + tamanho);
        std::fill(out, out + (tamanho - n), C(u'0'));
    }
}

QString digitString(const QString &campo, int tamanho)
{
    if (tamanho <= 0)
        return QString();
    QString s(tamanho, u'0');
    keepDigits(campo, s.data(), tamanho);
    return s;
}

QString dateDigits(const QString &campo)
{
    if (platform::text::isBlank(campo))
        return u"00000000"_s;
    const QDate d = platform::br::strToDate(campo);
    const int y = d.year(), m = d.month(), dia = d.day();
    if (y >= 0 && y <= 9999) {
        const char16_t t[8] = {char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                               char16_t(u'0' + y % 10),   char16_t(u'0' + m / 10),       char16_t(u'0' + m % 10),
                               char16_t(u'0' + dia / 10), char16_t(u'0' + dia % 10)};
        return QString(reinterpret_cast<const QChar *>(t), 8);
    }
    return u"%1%2%3"_s.arg(y, 4, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0')).arg(dia, 2, 10, QChar(u'0'));
}

char16_t baseLetter(char16_t c)
{
    switch (c) {
    case u'À':
    case u'Á':
    case u'Â':
    case u'Ã':
    case u'Ä':
        return u'A';
    case u'Ç':
        return u'C';
    case u'È':
    case u'É':
    case u'Ê':
    case u'Ë':
        return u'E';
    case u'Ì':
    case u'Í':
    case u'Î':
    case u'Ï':
        return u'I';
    case u'Ñ':
        return u'N';
    case u'Ò':
    case u'Ó':
    case u'Ô':
    case u'Õ':
    case u'Ö':
        return u'O';
    case u'Ù':
    case u'Ú':
    case u'Û':
    case u'Ü':
        return u'U';
    case u'à':
    case u'á':
    case u'â':
    case u'ã':
    case u'ä':
        return u'a';
    case u'ç':
        return u'c';
    case u'è':
    case u'é':
    case u'ê':
    case u'ë':
        return u'e';
    case u'ì':
    case u'í':
    case u'î':
    case u'ï':
        return u'i';
    case u'ñ':
        return u'n';
    case u'ò':
    case u'ó':
    case u'ô':
    case u'õ':
    case u'ö':
        return u'o';
    case u'ù':
    case u'ú':
    case u'û':
    case u'ü':
        return u'u';
    case u'\n':
    case u'\r':
    case u'&':
        return u' ';
    case u'\\':
        return u'/';
    default:
        return c;
    }
}

QString cleanText(const QString &campo, int tamanho)
{
    // most texts have nothing to replace: they are cut as they are, without a copy
    const QChar *const begin = campo.constData();
    const QChar *const end = begin + campo.size();
    const QChar *first = begin;
    while (first != end && baseLetter(first->unicode()) == first->unicode())
        ++first;
    if (first == end)
        return cut(campo, tamanho);
    QString s = campo;
    for (QChar &c : s)
        c = QChar(baseLetter(c.unicode()));
    return cut(s, tamanho);
}

QString ndir(const QString &campo, int tamanho)
{
    QString s = campo;
    s.removeIf([](QChar c) { return c == u'.' || c == u','; });
    // only the trimmed length counts towards the minimum width; a longer text stays whole
    const qsizetype len = platform::text::trimBlanks(s).size();
    if (len < tamanho)
        s.append(QString(tamanho - len, u'0'));
    return s;
}

QString fiveDecimals(const QString &campo)
{
    QString s = campo;
    s.replace(u',', u'.');
    const qsizetype p = s.indexOf(u'.');
    if (p >= 0 && p < s.size() - 1)
        s.truncate(p + 1 + 5);
    return s;
}

// A number as the Brazilian float text gives it: blanks, sign, digits with one decimal
// comma, an optional exponent. Kept as its digits so that nothing is lost to binary floats.
struct Number {
    bool negative = false;
    QString digits;   // mantissa digits, leading zeros dropped
    qint64 scale = 0; // value = digits * 10^-scale
};

bool parseNumber(QStringView text, Number &out)
{
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    bool neg = false;
    if (i < n && (t[i] == u'-' || t[i] == u'+'))
        neg = t[i++] == u'-';
    QString digits;
    qint64 frac = 0;
    bool anyDigit = false, afterComma = false;
    for (; i < n; ++i) {
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            if (!(digits.isEmpty() && c == u'0'))
                digits += QChar(c);
            if (afterComma)
                ++frac;
        } else if (c == u',' && !afterComma) {
            afterComma = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return false;
    qint64 exponent = 0;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        bool expNeg = false;
        if (i < n && (t[i] == u'-' || t[i] == u'+'))
            expNeg = t[i++] == u'-';
        if (i >= n)
            return false;
        for (; i < n; ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            // far beyond any amount; saturate instead of overflowing
            if (exponent < 1000000)
                exponent = exponent * 10 + (c - u'0');
        }
        if (expNeg)
            exponent = -exponent;
    }
    if (i != n)
        return false;
    out.negative = neg && !digits.isEmpty();
    out.digits = std::move(digits);
    out.scale = frac - exponent;
    return true;
}

// The largest magnitude of the database's amount columns (NUMERIC(18,x) and DECIMAL(18,x) are
// 64-bit integers of units), in units of 0.0001: 2^63 * 10^4.
constexpr i128 kMaxUnitsOf4 = (i128(1) << 63) * 10000;

// |number| in units of 0.0001, rounded half to even; false when it is beyond kMaxUnitsOf4.
bool toUnitsOf4(const Number &num, i128 &units)
{
    const QString &m = num.digits;
    const qint64 shift = 4 - num.scale; // digits to append (>0) or to drop (<0)
    i128 kept = 0;
    auto accumulate = [&](QStringView ds) {
        for (QChar c : ds) {
            kept = kept * 10 + (c.unicode() - u'0');
            if (kept > kMaxUnitsOf4)
                return false;
        }
        return true;
    };
    if (shift >= 0) {
        if (m.isEmpty()) {
            units = 0;
            return true;
        }
        if (m.size() + shift > 24)
            return false;
        if (!accumulate(m))
            return false;
        for (qint64 k = 0; k < shift; ++k)
            kept *= 10;
    } else {
        const qint64 drop = -shift;
        const qsizetype keepLen = m.size() > drop ? m.size() - qsizetype(drop) : 0;
        if (!accumulate(QStringView(m).left(keepLen)))
            return false;
        const QStringView dropped = QStringView(m).mid(keepLen);
        // below the last kept place there are padding zeros before the digits when drop > size
        const bool padded = drop > m.size();
        const int first = padded ? 0 : dropped[0].unicode() - u'0';
        bool tail = false;
        for (qsizetype k = padded ? 0 : 1; k < dropped.size(); ++k)
            tail = tail || dropped[k] != u'0';
        if (first > 5 || (first == 5 && (tail || (kept % 2) != 0)))
            ++kept;
    }
    if (kept > kMaxUnitsOf4)
        return false;
    units = kept;
    return true;
}

// The longest amount text: 128-bit units, the point and the sign.
constexpr int kMaxAmountChars = 48;

// Units of 0.0001 as text with two decimals ("." as separator), rounded half to even, written
// at out (room for kMaxAmountChars); answers the length.
qsizetype twoDecimalsAt(i128 unitsOf4, char *out)
{
    i128 q = unitsOf4 / 100;
    const i128 r = unitsOf4 % 100;
    if (r > 50 || (r == 50 && (q % 2) != 0))
        ++q;
    // digits from the right into a buffer (at least three), then the point before the last two
    char buf[kMaxAmountChars];
    char *const end = buf + std::size(buf);
    char *p = end;
    // 128-bit divisions are slow: the digits of the high part only (rare), then 64-bit ones
    constexpr std::uint64_t limite = 10'000'000'000'000'000'000u;
    std::uint64_t baixo;
    if (q < i128(limite)) {
        baixo = std::uint64_t(q);
    } else {
        baixo = std::uint64_t(q % i128(limite));
        q /= i128(limite);
        for (int k = 0; k < 19; ++k, baixo /= 10)
            *--p = char('0' + int(baixo % 10));
        baixo = std::uint64_t(q);
    }
    do {
        *--p = char('0' + int(baixo % 10));
        baixo /= 10;
    } while (baixo > 0);
    while (end - p < 3)
        *--p = '0';
    const qsizetype n = end - p;
    std::copy(p, end - 2, out);
    out[n - 2] = '.';
    std::copy(end - 2, end, out + n - 1);
    return n + 1;
}

QString twoDecimals(i128 unitsOf4)
{
    char buf[kMaxAmountChars];
    return QString::fromLatin1(buf, twoDecimalsAt(unitsOf4, buf));
}

} // namespace

EValorForaDoIntervalo::EValorForaDoIntervalo(const QString &valor)
    : platform::EConvertError(u"O valor %1 está fora do intervalo dos valores monetários (até %2)"_s.arg(
        platform::text::trimBlanks(valor), u"9223372036854775807"_s)),
      m_valor(platform::text::trimBlanks(valor).toString())
{}

QString formatAmount(const QString &text)
{
    // the amounts a layout asks for and the writer leaves empty: one for every record
    if (text.isEmpty())
        return u"0.00"_s;
    Number num;
    if (!parseNumber(text, num))
        throw platform::EConvertError(platform::br::invalidFloatMessage(text));
    i128 units = 0;
    if (!toUnitsOf4(num, units))
        throw EValorForaDoIntervalo(text);
    // the sign comes from the number itself, so a blank before the minus cannot double it
    const QString magnitude = twoDecimals(units);
    if (num.negative)
        return u'-' + magnitude.left(16);
    return magnitude;
}

QString Ret(QStringView Tipo, const QString &Campo, int Tamanho)
{
    // the one-letter kinds by their letter: this runs for every field of every record
    if (Tipo.size() == 1) {
        switch (Tipo[0].unicode()) {
        case u'N':
        case u'I':
            return digitString(Campo, Tamanho);
        case u'D':
            return dateDigits(Campo);
        case u'C':
            return cleanText(Campo, Tamanho);
        case u'S':
            return cut(Campo, Tamanho);
        case u'V':
            return formatAmount(Campo);
        default:
            return Campo;
        }
    }
    if (Tipo == u"NDIR")
        return ndir(Campo, Tamanho);
    if (Tipo == u"V5")
        return fiveDecimals(Campo);
    return Campo;
}

QString Ret(QStringView Tipo, const platform::db::Value &Campo, int Tamanho)
{
    return Ret(Tipo, platform::db::valueAsString(Campo), Tamanho);
}

} // namespace generator::json
