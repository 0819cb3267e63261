#include "generator/ret_formatter.h"

#include "platform/db/fieldconv.h"
#include "platform/text/exceptions.h"
#include "platform/text/win1252.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

using generator::json::Ret;
using platform::Decimal;
using platform::db::Value;

namespace {
// One row: tipo is converted to QString per row, and tamanho is the width, which the rows also
// test at 0 and -1.
struct Case {
    const char16_t *tipo;
    QString campo;
    int tamanho;
    QString out;
};

// Each row is an EXPECT, so one wrong row does not hide later ones; the failure message names the
// code, input and width.
void expectTable(std::initializer_list<Case> cases)
{
    for (const auto &c : cases) {
        const QString tipo = QString::fromUtf16(c.tipo);
        EXPECT_EQ(Ret(tipo, c.campo, c.tamanho), c.out)
            << tipo.toStdString() << " '" << c.campo.toStdString() << "' " << c.tamanho;
    }
}

} // namespace

// Observed rules: blank, "-", ".", "/", "x" and "X" are removed; the result is cut to the width
// from the left, then padded with zeros. "1.2.3.4.5" at width 3 becomes "12345", then "123". Other
// letters and the comma stay, and a width of 0 or less gives "".
TEST(RetJson, DigitStrings)
{
    expectTable({
        {u"N", u"12.345-6"_s, 6, u"123456"_s},
        {u"N", u"7"_s, 6, u"000007"_s},
        {u"N", u""_s, 6, u"000000"_s},
        {u"N", u"1234567"_s, 6, u"123456"_s},
        {u"N", u"A-1"_s, 3, u"0A1"_s},
        {u"N", u"12/34 x5X"_s, 6, u"012345"_s},
        {u"N", u"  1  2 "_s, 3, u"012"_s},
        {u"N", u"S"_s, 1, u"S"_s},       // 'S'/'N' flags keep their letter
        {u"N", u"12,5"_s, 4, u"12,5"_s}, // the comma is no separator here
        {u"N", u"123"_s, 0, u""_s},
        {u"N", u"123"_s, -1, u""_s},
        {u"N", u"1.2.3.4.5"_s, 3, u"123"_s}, // cut after the separators are out
        {u"N", u" -./xX"_s, 3, u"000"_s},
        {u"N", u"98765"_s, 5, u"98765"_s},
        {u"I", u"04.567.890/0001-12"_s, 14, u"04567890000112"_s},
        {u"I", u"9"_s, 4, u"0009"_s},
    });
}

// Day and month may have one digit, and the output is always yyyymmdd. Blank or whitespace-only
// input gives eight zeros whatever the width.
TEST(RetJson, Dates)
{
    expectTable({
        {u"D", u"05/03/2025"_s, 8, u"20250305"_s},
        {u"D", u"5/3/2025"_s, 0, u"20250305"_s}, // the width is ignored
        {u"D", u"31/12/1999"_s, 8, u"19991231"_s},
        {u"D", u"29/02/2024"_s, 8, u"20240229"_s},
        {u"D", u"30/12/1899"_s, 8, u"18991230"_s},
        {u"D", u"04/07/0999"_s, 8, u"09990704"_s}, // the year keeps four digits
        {u"D", u""_s, 8, u"00000000"_s},
        {u"D", u" "_s, 8, u"00000000"_s},
        {u"D", u"  \t"_s, 8, u"00000000"_s},
    });
}

// Rejected inputs include ISO order, a day the month lacks, a missing year and a trailing time.
// The last check pins the exact message text.
TEST(RetJson, BadDateRaisesConversionError)
{
    for (const QString &bad : {u"2025-03-05"_s, u"31/02/2025"_s, u"abc"_s, u"05/03"_s, u"05/03/2025 14:07:09"_s}) {
        EXPECT_THROW(Ret(u"D", bad, 8), platform::EConvertError) << bad.toStdString();
    }
    try {
        Ret(u"D", u"abc"_s, 8);
        FAIL();
    } catch (const platform::EConvertError &e) {
        EXPECT_EQ(e.message(), u"'abc' is not a valid date"_s);
    }
}

// Accented letters in the table become the bare letter, "\" becomes "/", "&" and each of CR and LF
// become a blank, and tab stays. The result is cut to the width, so "São Paulo" at width 3 becomes
// "Sao".
TEST(RetJson, CleanedText)
{
    expectTable({
        {u"C", u"Ação\\Teste&"_s, 10, u"Acao/Teste"_s},
        {u"C", u"ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜ"_s, 100, u"AAAAACEEEEIIIINOOOOOUUUU"_s},
        {u"C", u"àáâãäçèéêëìíîïñòóôõöùúûü"_s, 100, u"aaaaaceeeeiiiinooooouuuu"_s},
        {u"C", u"ÅÆØÝßªºýÿ"_s, 100, u"ÅÆØÝßªºýÿ"_s}, // not in the table: unchanged
        {u"C", u"linha1\r\nlinha2 & 3"_s, 100, u"linha1  linha2   3"_s},
        {u"C", u"Tab\tfica"_s, 100, u"Tab\tfica"_s},
        {u"C", u"São Paulo"_s, 3, u"Sao"_s},
        {u"C", u"abc"_s, 0, u""_s},
        {u"C", u""_s, 10, u""_s},
        // a text with nothing to replace before its last character, or nothing at all
        {u"C", u"RUA DAS FLORES 12&"_s, 100, u"RUA DAS FLORES 12 "_s},
        {u"C", u"RUA DAS FLORES 12\\"_s, 100, u"RUA DAS FLORES 12/"_s},
        {u"C", u"RUA DAS FLORES 12"_s, 100, u"RUA DAS FLORES 12"_s},
        {u"C", u"RUA DAS FLORES 12"_s, 7, u"RUA DAS"_s},
    });
}

// No replacement at all, even of "&" and "\"; only cut to the width.
TEST(RetJson, PlainTextIsOnlyCut)
{
    expectTable({
        {u"S", u"AB"_s, 10, u"AB"_s},
        {u"S", u"ABCDEF"_s, 3, u"ABC"_s},
        {u"S", u"Ação & \\"_s, 20, u"Ação & \\"_s},
        {u"S", u" x "_s, 1, u" "_s},
        {u"S", u"x"_s, 0, u""_s},
    });
}

// Separators are removed and zeros are added on the right up to the width: "1.234,56" becomes
// "123456", then "12345600" at width 8. Longer results are left whole.
TEST(RetJson, NdirPadsOnTheRightAndNeverCuts)
{
    expectTable({
        {u"NDIR", u"1,5"_s, 4, u"1500"_s},
        {u"NDIR", u""_s, 16, u"0000000000000000"_s},
        {u"NDIR", u"123456"_s, 4, u"123456"_s},
        {u"NDIR", u"1.234,56"_s, 8, u"12345600"_s},
        {u"NDIR", u" 12"_s, 4, u" 1200"_s}, // the blank does not count towards the width
        {u"NDIR", u"12"_s, 0, u"12"_s},
    });
}

// The comma becomes a point and the text is cut, not rounded, five characters after the first
// point. "1,2,3456789" becomes "1.2.3456789", then "1.2.345".
TEST(RetJson, FiveDecimals)
{
    expectTable({
        {u"V5", u"12,3456789"_s, 16, u"12.34567"_s},
        {u"V5", u"12"_s, 16, u"12"_s},
        {u"V5", u"12,5"_s, 16, u"12.5"_s},
        {u"V5", u"12,"_s, 16, u"12."_s},
        {u"V5", u",1234567"_s, 16, u".12345"_s},
        {u"V5", u"1,2,3456789"_s, 16, u"1.2.345"_s}, // counted from the first point
        {u"V5", u"-0,000001"_s, 16, u"-0.00000"_s},
    });
}

// Lower case, empty and two-letter codes all fall through, giving the input back unchanged and
// ignoring the width.
TEST(RetJson, UnknownLetterGivesTextBack)
{
    expectTable({
        {u"X", u"Ação 1.2"_s, 2, u"Ação 1.2"_s},
        {u"n", u"1.2"_s, 6, u"1.2"_s}, // letters are compared in upper case only
        {u"v", u"abc"_s, 6, u"abc"_s},
        {u"", u"abc"_s, 6, u"abc"_s},
        {u"VV", u"1,5"_s, 6, u"1,5"_s},
    });
}

// Ties round to even: 0,015 becomes 0.02, 0,025 becomes 0.02, and 2,675 becomes 2.68. Rounding to
// four decimals comes first, so 0,99995 becomes 1,0000 and then 1.00. A negative that rounds to
// zero keeps "-", but "-0" itself gives "0.00". Leading zeros and "+" go, and an exponent is
// accepted.
TEST(RetJson, Amounts)
{
    expectTable({
        {u"V", u"-10"_s, 16, u"-10.00"_s},
        {u"V", u"0,015"_s, 16, u"0.02"_s},
        {u"V", u"0,025"_s, 16, u"0.02"_s},
        {u"V", u"0,005"_s, 16, u"0.00"_s},
        {u"V", u"-0,004"_s, 16, u"-0.00"_s}, // below zero: the sign stays though it rounds to zero
        {u"V", u"1234567,891"_s, 16, u"1234567.89"_s},
        {u"V", u""_s, 16, u"0.00"_s},
        {u"V", u"1234,5"_s, 2, u"1234.50"_s}, // the width is not applied
        {u"V", u"0,035"_s, 16, u"0.04"_s},
        {u"V", u"-0,015"_s, 16, u"-0.02"_s},
        {u"V", u"2,675"_s, 16, u"2.68"_s},
        // four decimals first, then two: 0,01499 is 0,0150 and then 0,02
        {u"V", u"0,01499"_s, 16, u"0.02"_s},
        {u"V", u"0,02501"_s, 16, u"0.02"_s},
        {u"V", u"0,00005"_s, 16, u"0.00"_s},
        {u"V", u"0,99995"_s, 16, u"1.00"_s},
        {u"V", u"0"_s, 16, u"0.00"_s},
        {u"V", u"-0"_s, 16, u"0.00"_s},
        {u"V", u"+7"_s, 16, u"7.00"_s},
        {u"V", u" 12,3 "_s, 16, u"12.30"_s},
        {u"V", u",5"_s, 16, u"0.50"_s},
        {u"V", u"5,"_s, 16, u"5.00"_s},
        {u"V", u"000123,4"_s, 16, u"123.40"_s},
        // float texts with an exponent, as a difference computed in floating point shows them
        {u"V", u"1E3"_s, 16, u"1000.00"_s},
        {u"V", u"1,23456789E2"_s, 16, u"123.46"_s},
        {u"V", u"1,5E-5"_s, 16, u"0.00"_s},
        {u"V", u"-1,13686837721616E-13"_s, 16, u"-0.00"_s},
        {u"V", u"4,99999999999999E-3"_s, 16, u"0.00"_s},
        {u"V", u"5,00000000000001E-3"_s, 16, u"0.00"_s}, // 0,0050 first, then even
        {u"V", u"5,1E-3"_s, 16, u"0.01"_s},
    });
}

// Leading whitespace, including a tab, is dropped before the sign is read, so the sign appears
// once.
TEST(RetJson, AmountSignComesFromTheNumber)
{
    // a blank before the minus once doubled the sign ("--5.00")
    expectTable({
        {u"V", u" -5"_s, 16, u"-5.00"_s},
        {u"V", u"  -1234,56"_s, 16, u"-1234.56"_s},
        {u"V", u" -0,004"_s, 16, u"-0.00"_s},
        {u"V", u"\t-7,1"_s, 16, u"-7.10"_s},
    });
}

// Exact digits are kept throughout, with no floating-point loss: "9,2233720368547E18" expands with
// zeros, and "…758,075" rounds half-even up to ".08".
TEST(RetJson, LargeAmounts)
{
    expectTable({
        {u"V", u"99999999999,99"_s, 16, u"99999999999.99"_s},
        {u"V", u"-99999999999,99"_s, 16, u"-99999999999.99"_s},
        {u"V", u"12345678901234,5"_s, 16, u"12345678901234.50"_s},
        // a negative amount keeps 16 characters after its sign
        {u"V", u"-12345678901234,5"_s, 16, u"-12345678901234.5"_s},
        {u"V", u"922337203685477,5807"_s, 16, u"922337203685477.58"_s},
        {u"V", u"1,5E14"_s, 16, u"150000000000000.00"_s},
        // the whole range of NUMERIC(18,x): the largest values of scales 2 and 0, exactly
        {u"V", u"922337203685477,59"_s, 16, u"922337203685477.59"_s},
        {u"V", u"922337203685478"_s, 16, u"922337203685478.00"_s},
        {u"V", u"92233720368547758,07"_s, 16, u"92233720368547758.07"_s},
        {u"V", u"9223372036854775807"_s, 16, u"9223372036854775807.00"_s},
        {u"V", u"9223372036854775808"_s, 16, u"9223372036854775808.00"_s},
        {u"V", u"9,2233720368547E18"_s, 16, u"9223372036854700000.00"_s},
        {u"V", u"92233720368547758,075"_s, 16, u"92233720368547758.08"_s},
    });
}

// Inputs just past the accepted bound, even by a fraction, and huge exponents either way raise the
// range error. Both valor() and the message carry the input text exactly as given.
TEST(RetJson, AmountBeyondTheAmountColumnsNamesTheValue)
{
    for (const QString &fora :
         {u"9223372036854775809"_s, u"9223372036854775808,0001"_s, u"1E20"_s, u"-1E400"_s, u"1E999999999"_s}) {
        try {
            Ret(u"V", fora, 16);
            ADD_FAILURE() << fora.toStdString();
        } catch (const generator::json::EValorForaDoIntervalo &e) {
            EXPECT_EQ(e.valor(), fora);
            EXPECT_EQ(e.message(),
                      u"O valor "_s + fora + u" está fora do intervalo dos valores monetários (até 9223372036854775807)"_s);
        }
    }
}

TEST(RetJson, BadAmountRaisesConversionError)
{
    // Rejected forms include a point in any position ("12.5", "1.234,56"), repeated commas, a
    // doubled sign, a blank after the sign, an incomplete exponent, a lone comma, and currency or
    // percent marks.
    const QString bad[] = {
        u"abc"_s, u" "_s,   u"1.234,56"_s, u"12.5"_s, u"1,2,3"_s, u"--5"_s,  u"- 5"_s,
        u"1E"_s,  u"1E+"_s, u"E5"_s,       u","_s,    u"R$ 10"_s, u"10 %"_s,
    };
    for (const QString &b : bad)
        EXPECT_THROW(Ret(u"V", b, 16), platform::EConvertError) << b.toStdString();
    try {
        Ret(u"V", u"12.5"_s, 16);
        FAIL();
    } catch (const platform::EConvertError &e) {
        EXPECT_EQ(e.message(), u"'12.5' is not a valid floating point value"_s);
    }
}

// Typed values take the same rules as their text. N keeps the comma of 12,5 and pads to "0012,5".
// An empty Value gives the code's empty form ("0.00", "0000", "00000000"). A date-time at midnight
// counts as a date.
TEST(RetJson, TypedFieldValues)
{
    struct ValueCase {
        const char16_t *tipo;
        Value campo;
        int tamanho;
        QString out;
    };
    const ValueCase cases[] = {
        {u"V", Value(Decimal::fromUnits(-4, 3)), 16, u"-0.00"_s},
        {u"V", Value(Decimal::fromUnits(15, 3)), 16, u"0.02"_s},
        {u"V", Value(Decimal::fromUnits(123450, 2)), 16, u"1234.50"_s},
        {u"V", Value(0.015), 16, u"0.02"_s}, // shown as 0,015 with 15 digits, then exact
        {u"V", Value(1000.1 - 1000.2), 16, u"-0.10"_s},
        {u"V", Value(qint64(10)), 16, u"10.00"_s},
        {u"V", Value(), 16, u"0.00"_s},
        {u"N", Value(7), 6, u"000007"_s},
        {u"N", Value(Decimal::fromUnits(1250, 2)), 6, u"0012,5"_s},
        {u"N", Value(), 4, u"0000"_s},
        {u"D", Value(QDate(2025, 3, 5)), 8, u"20250305"_s},
        {u"D", Value(QDateTime(QDate(2025, 3, 5), QTime(0, 0))), 8, u"20250305"_s},
        {u"D", Value(), 8, u"00000000"_s},
        {u"S", Value(u"Ação"_s), 10, u"Ação"_s},
        {u"C", Value(u"Ação"_s), 10, u"Acao"_s},
        {u"NDIR", Value(Decimal::fromUnits(15, 1)), 4, u"1500"_s},
        {u"V5", Value(Decimal::fromUnits(123456789, 7)), 16, u"12.34567"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Ret(QString::fromUtf16(c.tipo), c.campo, c.tamanho), c.out)
            << QString::fromUtf16(c.tipo).toStdString() << " -> " << c.out.toStdString();
}

// Texts pinned per kind: decimals use a comma and drop trailing zeros ("12,5", "10"), dates are
// dd/mm/yyyy, date-times add hh:mm:ss, and a bool gives "True".
TEST(RetJson, FieldValuesAreReadAsTheDatasetShowsThem)
{
    // "S" with a wide width gives the text back as it is: the dataset's own reading rule
    const auto text = [](const Value &v) { return Ret(u"S", v, 1000); };
    EXPECT_EQ(text(Value()), QString());
    EXPECT_EQ(text(Value(u"abc "_s)), u"abc "_s);
    EXPECT_EQ(text(Value(qint64(-42))), u"-42"_s);
    EXPECT_EQ(text(Value(1234.5)), u"1234,5"_s);
    EXPECT_EQ(text(Value(Decimal::fromUnits(1250, 2))), u"12,5"_s);
    EXPECT_EQ(text(Value(Decimal::fromUnits(1000, 2))), u"10"_s);
    EXPECT_EQ(text(Value(Decimal::fromUnits(-50, 2))), u"-0,5"_s);
    EXPECT_EQ(text(Value(Decimal::fromUnits(100, 0))), u"100"_s);
    EXPECT_EQ(text(Value(QDate(2025, 3, 5))), u"05/03/2025"_s);
    EXPECT_EQ(text(Value(QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9)))), u"05/03/2025 14:07:09"_s);
    EXPECT_EQ(text(Value(true)), u"True"_s);
    // the same text whichever way the writer reads the field
    for (const Value &v : {Value(Decimal::fromUnits(-4, 3)), Value(1000.1 - 1000.2), Value(QDate(2024, 2, 29))})
        EXPECT_EQ(text(v), platform::db::valueAsString(v));
}
