/*
 * Tests the Brazilian text conversions: decimal comma numbers, dd/MM/yyyy dates, hh:mm:ss times,
 * and EConvertError for text that does not parse. The number cases live in one helper run twice,
 * once with Qt's default locale set to US English and once with the C process locale switched to a
 * Brazilian one. A result that depended on either locale would fail one of those runs. Round trips
 * check that parsing formatted text gives the value back.
 */
#include "platform/text/brformat.h"
#include "platform/text/exceptions.h"

#include "support/locale_br.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>

using namespace platform;
using namespace platform::br;

namespace {

// The number conversions both ways; the same whatever locale the process or Qt is under.
void conversaoDeNumeros()
{
    struct Case {
        double v;
        const char *text;
    };
    // Very large and very small values use an E exponent with no plus sign and a comma mantissa:
    // 1e20 gives "1E20", 1.5e-7 gives "1,5E-7".
    const Case cases[] = {
        {0, "0"},           {1234.5, "1234,5"},   {-0.25, "-0,25"},
        {1e20, "1E20"},     {0.1, "0,1"},         {123456789012.34, "123456789012,34"},
        {1.5e-7, "1,5E-7"}, {-2.5e15, "-2,5E15"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(floatToStr(c.v), QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(strToFloat(QString::fromLatin1(c.text)), c.v) << c.text;
    }
    // The double nearest 2.675 is slightly below it, so rounding the binary value would give 2,67.
    EXPECT_EQ(floatToStrF(2.675, 2), QStringLiteral("2,68")); // decimal text, not binary
    // Halves round away from zero: -0.5 to no decimals gives -1.
    EXPECT_EQ(floatToStrF(-0.5, 0), QStringLiteral("-1"));
    EXPECT_EQ(floatToStrF(10, 2), QStringLiteral("10,00"));
    EXPECT_EQ(floatToStrF(1e20, 1), QStringLiteral("100000000000000000000,0"));
    EXPECT_DOUBLE_EQ(strToFloat(u" 1234,5 "), 1234.5);
    EXPECT_DOUBLE_EQ(strToFloat(u"+1,5e3"), 1500);
    EXPECT_DOUBLE_EQ(strToFloat(u",5"), 0.5);
    EXPECT_EQ(strToDecimal(u"-1234,50"), Decimal::fromUnits(-123450, 2));
    double v = 0;
    // Rejects dot decimals, thousands separators, a doubled sign, a bare exponent, overflow to
    // infinity, the words inf and nan, and hex. tryStrToFloat reports failure by returning false.
    for (const char16_t *t : {u"1234.5", u"1.234,5", u"+-1", u"1e", u"1e999", u"inf", u"nan", u"0x10"})
        EXPECT_FALSE(tryStrToFloat(t, v)) << QString::fromUtf16(t).toStdString();
}

} // namespace

TEST(BrFormat, FloatsUseCommaWhateverTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    conversaoDeNumeros();
    // The C default is restored so the US setting does not carry into other tests.
    QLocale::setDefault(QLocale::c());
}

// The desktops of the program's users: a Qt application applies their Brazilian settings to
// the whole process (LC_NUMERIC with a decimal comma). The conversions keep their fixed forms.
TEST(BrFormat, ConversionsIgnoreABrazilianProcessLocale)
{
    testsupport::BrazilianProcessLocale br;
    // The test is skipped when the system cannot switch to a Brazilian locale; why() gives the
    // reason.
    if (!br.ok())
        GTEST_SKIP() << br.why().toStdString();
    // Confirming the comma is really the process decimal point makes a pass show the conversions
    // ignore it.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    conversaoDeNumeros();
}

TEST(BrFormat, ParseRoundTrips)
{
    for (double v : {0.0, 1234.5, -0.25, 1e20, 99999999.99})
        EXPECT_DOUBLE_EQ(strToFloat(floatToStr(v)), v);
    EXPECT_DOUBLE_EQ(strToFloat(u" 12,5 "), 12.5);
    EXPECT_EQ(strToInt(u" 42"), 42);
    EXPECT_EQ(strToDecimal(u"-1234,50").units(), -123450);
    const QDate d(2024, 2, 29);
    EXPECT_EQ(dateToStr(d), QStringLiteral("29/02/2024"));
    EXPECT_EQ(strToDate(dateToStr(d)), d);
    EXPECT_EQ(strToDate(u"1/3/2025"), QDate(2025, 3, 1));
    EXPECT_EQ(timeToStr(QTime(7, 5, 9)), QStringLiteral("07:05:09"));
    EXPECT_EQ(strToTime(u"07:05:09"), QTime(7, 5, 9));
    // A midnight time is left out, so a date-only value prints as just the date.
    EXPECT_EQ(dateTimeToStr(QDateTime(d, QTime(0, 0))), QStringLiteral("29/02/2024"));
    EXPECT_EQ(dateTimeToStr(QDateTime(d, QTime(13, 1, 2))), QStringLiteral("29/02/2024 13:01:02"));
    EXPECT_EQ(strToDateTime(u"29/02/2024 13:01:02"), QDateTime(d, QTime(13, 1, 2)));
    EXPECT_EQ(dateToStr(zeroDate()), QStringLiteral("30/12/1899"));
    const struct {
        QDate data;
        const char *texto;
    } datas[] = {
        {QDate(1999, 5, 31), "31/05/1999"}, {QDate(2025, 12, 1), "01/12/2025"},  {QDate(999, 7, 4), "04/07/0999"},
        {QDate(1, 1, 1), "01/01/0001"},     {QDate(12345, 6, 7), "07/06/12345"}, {QDate(), ""},
    };
    for (const auto &d : datas)
        EXPECT_EQ(dateToStr(d.data), QString::fromLatin1(d.texto)) << d.texto;
}

TEST(BrFormat, BadTextRaisesNeverDefaults)
{
    struct Case {
        const char16_t *text;
    };
    for (const char16_t *t : {u"", u"abc", u"1.234,5", u"12,5,1", u"1 2", u"12.5x"}) {
        EXPECT_THROW(strToFloat(t), EConvertError) << QString::fromUtf16(t).toStdString();
        EXPECT_THROW(strToDecimal(t), EConvertError);
    }
    for (const char16_t *t : {u"", u"12a", u"1,5", u"99999999999999999999"})
        EXPECT_THROW(strToInt(t), EConvertError);
    // Rejected: a day the month lacks, ISO order, month 13, a five-digit year and letters.
    for (const char16_t *t : {u"", u"31/02/2025", u"2025-03-01", u"1/13/2025", u"01/01/20255", u"aa/bb/cccc"})
        EXPECT_THROW(strToDate(t), EConvertError) << QString::fromUtf16(t).toStdString();
    for (const char16_t *t : {u"25:00:00", u"10", u"ab:cd"})
        EXPECT_THROW(strToTime(t), EConvertError);
    try {
        strToDate(u"31/02/2025");
        FAIL();
    } catch (const EConvertError &e) {
        // The message quotes the rejected text.
        EXPECT_EQ(e.message(), QStringLiteral("'31/02/2025' is not a valid date"));
    }
    try {
        strToFloat(u"x");
        FAIL();
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'x' is not a valid floating point value"));
    }
}
