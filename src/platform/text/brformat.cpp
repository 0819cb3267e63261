/*
 * Converts numbers, exact decimals, dates and times to and from fixed Brazilian text. Doubles pass
 * through std::to_chars and std::from_chars, so the process locale never changes a result. Each
 * throwing strTo* function wraps a tryStrTo* or a direct parse and turns a failure into
 * EConvertError with the matching invalid*Message text. Dates and times share one digit-group
 * splitter, and strToDateTime joins the date and time parsers.
 */
#include "platform/text/brformat.h"
#include "platform/text/exceptions.h"

#include <charconv>
#include <cmath>

namespace platform::br {

namespace {
// Numbers go to and from text through <charconv>, which never looks at the process locale:
// printf and strtod follow LC_NUMERIC, which a Qt application sets from the desktop.
QString fixedText(double value, int decimals)
{
    // A fixed-form double has up to 309 integer digits; the rest of the buffer holds the sign, the
    // point and the decimals asked for.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return QString::fromLatin1(buf, r.ptr - buf);
}

QString scientificText(double value, int decimals)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, decimals);
    return QString::fromLatin1(buf, r.ptr - buf);
}

QString generalText(double value, int digits)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    return QString::fromLatin1(buf, r.ptr - buf);
}
} // namespace

// The platform's English wording, with the text quoted as the caller gave it, untrimmed; the error
// translator recognises messages by exactly this wording.
QString invalidFloatMessage(QStringView t)
{
    return u'\'' + t.toString() + QStringLiteral("' is not a valid floating point value");
}
QString invalidIntegerMessage(QStringView t)
{
    return u'\'' + t.toString() + QStringLiteral("' is not a valid integer value");
}
QString invalidDateMessage(QStringView t) { return u'\'' + t.toString() + QStringLiteral("' is not a valid date"); }
QString invalidTimeMessage(QStringView t) { return u'\'' + t.toString() + QStringLiteral("' is not a valid time"); }
QString invalidDateTimeMessage(QStringView t)
{
    return u'\'' + t.toString() + QStringLiteral("' is not a valid date and time");
}

// exp10 = floor(log10|value|) picks scientific form outside 1e-5 <= |value| < 1e15, and otherwise
// 14 - exp10 decimals, so integer and decimal digits total 15: 1234.5 has exp10 3, is written with
// 11 decimals as "1234.50000000000" and trimmed to "1234,5".
QString floatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    const double mag = std::fabs(value);
    const int exp10 = int(std::floor(std::log10(mag)));
    // For 1e20 the text is "1.00000000000000e+20": the mantissa loses its trailing zeros and
    // point, "+20" reads as 20, and the result is "1E20"; 0.000001 gives "1E-6".
    if (exp10 >= 15 || exp10 < -5) {
        const QString s = scientificText(value, 14);
        const qsizetype e = s.indexOf(u'e');
        QString mant = s.left(e), ex = s.mid(e + 1);
        if (mant.contains(u'.')) {
            while (mant.endsWith(u'0'))
                mant.chop(1);
            if (mant.endsWith(u'.'))
                mant.chop(1);
        }
        int expo = ex.toInt();
        mant.replace(u'.', u',');
        return mant + u'E' + QString::number(expo);
    }
    QString s = fixedText(value, std::max(0, 14 - exp10));
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    s.replace(u'.', u',');
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

// Rounding works on the 15-digit decimal text, not the binary value, so 1.005 gives "1,01" at two
// decimals. Decimal::parse takes no exponent, so a value whose general form has one (1e+20,
// 1e-07), or NaN or infinity, goes to the fixedText fallback at the end.
QString floatToStrF(double value, int decimals)
{
    // 15 significant digits, as the platform shows a double, then decimal rounding half away from zero
    if (auto d = Decimal::parse(generalText(value, 15), u'.')) {
        Decimal r = *d;
        // For (2.5, 0): 25 units at scale 1 plus half (5 units at scale 1) is 30, and one division
        // by 10 leaves 3. Integer division truncates toward zero, so adding half for positives and
        // subtracting it for negatives rounds away from zero (-2.5 gives -3).
        if (r.scale() > decimals) {
            // half away from zero, then cut the remaining digits
            const Decimal half = Decimal::fromUnits(5, decimals + 1);
            const Decimal s = r.isNegative() ? r - half : r + half;
            std::int64_t u = s.units();
            for (int i = s.scale(); i > decimals; --i)
                u /= 10;
            r = Decimal::fromUnits(u, decimals);
        } else {
            r = r.rescaled(decimals);
        }
        return r.toString(u',');
    }
    return fixedText(value, decimals).replace(u'.', u',');
}

QString decimalToStr(const Decimal &value) { return value.toString(u','); }
QString intToStr(qint64 value) { return QString::number(value); }

// Only ASCII digits, signs, e/E and at most one comma pass, and the comma becomes the point for
// from_chars; a dot fails, so "1.5" is rejected while "1,5e3" reads as 1500.
bool tryStrToFloat(QStringView text, double &out)
{
    const QString t = text.trimmed().toString();
    if (t.isEmpty())
        return false;
    // only digits, one comma, sign, exponent
    QByteArray ascii;
    ascii.reserve(t.size());
    int commas = 0;
    for (QChar c : t) {
        const char16_t u = c.unicode();
        if (u == u',') {
            if (++commas > 1)
                return false;
            ascii.append('.');
        } else if ((u >= u'0' && u <= u'9') || u == u'-' || u == u'+' || u == u'e' || u == u'E') {
            ascii.append(char(u));
        } else {
            return false;
        }
    }
    // from_chars takes no plus sign: one is dropped, unless a sign follows it
    const char *begin = ascii.constData(), *end = begin + ascii.size();
    // "+5" reads as 5; in "+-5" the plus stays, from_chars stops on it, and the end check below
    // fails.
    if (begin != end && *begin == '+' && (end - begin == 1 || (begin[1] != '-' && begin[1] != '+')))
        ++begin;
    double v = 0;
    const auto r = std::from_chars(begin, end, v, std::chars_format::general);
    if (r.ptr != end || !std::isfinite(v))
        return false;
    // With a negative exponent ("1e-400") the result is 0; with a positive one ("1e400") the text
    // is refused.
    if (r.ec == std::errc::result_out_of_range) {
        // below the smallest double it reads as zero, as strtod did; above the largest it fails
        const qsizetype e = ascii.indexOf('e') >= 0 ? ascii.indexOf('e') : ascii.indexOf('E');
        if (e < 0 || ascii.at(e + 1) != '-')
            return false;
        v = 0;
    } else if (r.ec != std::errc()) {
        return false;
    }
    out = v;
    return true;
}

double strToFloat(QStringView text)
{
    double v;
    if (!tryStrToFloat(text, v))
        throw EConvertError(invalidFloatMessage(text));
    return v;
}

Decimal strToDecimal(QStringView text)
{
    if (auto d = Decimal::parse(text, u','))
        return *d;
    throw EConvertError(invalidFloatMessage(text));
}

// Fails on any non-digit and on values beyond the 64-bit range; out is changed only on success.
bool tryStrToInt(QStringView text, qint64 &out)
{
    const QStringView t = text.trimmed();
    bool ok = false;
    const qint64 v = t.toLongLong(&ok, 10);
    if (!ok)
        return false;
    out = v;
    return true;
}

qint64 strToInt(QStringView text)
{
    qint64 v;
    if (!tryStrToInt(text, v))
        throw EConvertError(invalidIntegerMessage(text));
    return v;
}

QString dateToStr(const QDate &date)
{
    if (!date.isValid())
        return QString();
    const int y = date.year();
    if (y >= 0 && y <= 9999) {
        // written digit by digit: the generation formats a date or more per record
        const int m = date.month(), d = date.day();
        const char16_t t[10] = {char16_t(u'0' + d / 10),   char16_t(u'0' + d % 10),       u'/',
                                char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10),       u'/',
                                char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                                char16_t(u'0' + y % 10)};
        return QString(reinterpret_cast<const QChar *>(t), 10);
    }
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.year(), 4, 10, QChar(u'0'));
}

QString timeToStr(const QTime &time)
{
    if (!time.isValid())
        return QString();
    return QStringLiteral("%1:%2:%3")
        .arg(time.hour(), 2, 10, QChar(u'0'))
        .arg(time.minute(), 2, 10, QChar(u'0'))
        .arg(time.second(), 2, 10, QChar(u'0'));
}

QString dateTimeToStr(const QDateTime &value)
{
    const QTime t = value.time();
    if (t == QTime(0, 0))
        return dateToStr(value.date());
    return dateToStr(value.date()) + u' ' + timeToStr(t);
}

namespace {
// Splits text into runs of ASCII digits between separators, recording each run's value and digit
// count. A run holds one to four digits, none may be empty ("1//2" and "5/" fail), no other
// character may appear, and the run count must lie in minParts..maxParts; the maxParts - 1 test
// refuses a separator that would start one part too many.
bool parseNumberParts(QStringView text, QChar sep, int minParts, int maxParts, int parts[3], int digits[3], int &count)
{
    count = 0;
    int cur = -1, nd = 0;
    for (QChar c : text) {
        if (c.isDigit() && c.unicode() < 128) {
            if (nd >= 4)
                return false;
            cur = (cur < 0 ? 0 : cur) * 10 + (c.unicode() - u'0');
            ++nd;
        } else if (c == sep) {
            if (cur < 0 || count >= maxParts - 1)
                return false;
            parts[count] = cur;
            digits[count++] = nd;
            cur = -1;
            nd = 0;
        } else {
            return false;
        }
    }
    if (cur < 0)
        return false;
    parts[count] = cur;
    digits[count++] = nd;
    return count >= minParts && count <= maxParts;
}
} // namespace

bool tryStrToDate(QStringView text, QDate &out)
{
    const QStringView t = text.trimmed();
    int p[3], d[3], n;
    if (!parseNumberParts(t, u'/', 3, 3, p, d, n))
        return false;
    int year = p[2];
    // In 2025 the window starts at 1975 and century is 1900: "24" becomes 1924, falls before 1975
    // and moves to 2024, while "75" stays 1975. A one-digit year goes the same way.
    if (d[2] <= 2) {
        // two-digit year: within 50 years of the current one, as the platform does
        const int now = QDate::currentDate().year();
        const int century = (now - 50) / 100 * 100;
        year += century;
        if (year < now - 50)
            year += 100;
    } else if (d[2] != 4) {
        return false;
    }
    if (d[0] > 2 || d[1] > 2)
        return false;
    const QDate date(year, p[1], p[0]);
    if (!date.isValid())
        return false;
    out = date;
    return true;
}

QDate strToDate(QStringView text)
{
    QDate d;
    if (!tryStrToDate(text, d))
        throw EConvertError(invalidDateMessage(text));
    return d;
}

// Seconds are optional ("14:07" is 14:07:00), each part takes one or two digits, and QTime refuses
// values such as 24:00 or 12:60.
QTime strToTime(QStringView text)
{
    const QStringView t = text.trimmed();
    int p[3] = {0, 0, 0}, d[3], n;
    if (!parseNumberParts(t, u':', 2, 3, p, d, n) || d[0] > 2 || d[1] > 2 || (n == 3 && d[2] > 2))
        throw EConvertError(invalidTimeMessage(text));
    const QTime time(p[0], p[1], n == 3 ? p[2] : 0);
    if (!time.isValid())
        throw EConvertError(invalidTimeMessage(text));
    return time;
}

// The first space splits date from time; with no space the result is the date at midnight. A
// failing time part is rethrown with the date-and-time message for the whole text, so one message
// covers either half.
QDateTime strToDateTime(QStringView text)
{
    const QStringView t = text.trimmed();
    const qsizetype sp = t.indexOf(u' ');
    QDate date;
    if (!tryStrToDate(sp < 0 ? t : t.left(sp), date))
        throw EConvertError(invalidDateTimeMessage(text));
    QTime time(0, 0);
    if (sp >= 0) {
        try {
            time = strToTime(t.mid(sp + 1));
        } catch (const EConvertError &) {
            throw EConvertError(invalidDateTimeMessage(text));
        }
    }
    return QDateTime(date, time);
}

} // namespace platform::br
