// The fixed-width formatter Ret letter by letter, and the width check of its amounts.
#include "writers_earliest/ret_fixo.h"

#include "platform/text/exceptions.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using writers_earliest::Ret;
using writers_earliest::valorFixo;

namespace {

QString zeros(int n) { return QString(n, u'0'); }
QString brancos(int n) { return QString(n, u' '); }

} // namespace

TEST(RetFixo, EveryLetterFillsItsWidthAsTheLayoutSays)
{
    const struct {
        const char16_t *letra;
        QString campo;
        int tamanho;
        QString esperado;
    } casos[] = {
        // N and I: separators out, cut on the right (never rounded), zeros on the left
        {u"N", u"12.345-6"_s, 8, u"00123456"_s},
        {u"N", u"123456"_s, 4, u"1234"_s},
        {u"N", u"04.312.401/0001-30"_s, 14, u"04312401000130"_s},
        {u"N", QString(), 3, u"000"_s},
        {u"I", u"7 x 8"_s, 4, u"0078"_s},
        // S: blanks on the right, cut to the width, nothing else changes
        {u"S", u"abc"_s, 10, u"abc"_s + brancos(7)},
        {u"S", QString(), 10, brancos(10)},
        {u"S", u"123456789012345"_s, 10, u"1234567890"_s},
        {u"S", u"Ação & Cia"_s, 12, u"Ação & Cia  "_s},
        // C: accents and & out, filled to the width
        {u"C", u"Ação & Cia"_s, 12, u"Acao   Cia  "_s},
        {u"C", u"C:\\DADOS"_s, 10, u"C:/DADOS  "_s},
        {u"C", u"ÀÉÎÕÜÇÑ àéîõüçñ"_s, 20, u"AEIOUCN aeioucn     "_s},
        {u"C", u"abcdefghijklmnop"_s, 5, u"abcde"_s},
        // D: eight digits whatever the width
        {u"D", u"05/03/1999"_s, 8, u"19990305"_s},
        {u"D", u"05/03/1999"_s, 4, u"19990305"_s},
        {u"D", u"  "_s, 8, u"00000000"_s},
        // NDIR: points and commas out, zeros appended up to the width, never cut
        {u"NDIR", QString(), 2, u"00"_s},
        {u"NDIR", u"1.234,56"_s, 16, u"123456"_s + zeros(10)},
        {u"NDIR", u"123"_s, 2, u"123"_s},
        // V: two decimals, zeros on the left, the minus sign over the first position
        {u"V", u"1234,5"_s, 16, zeros(9) + u"1234.50"_s},
        {u"V", u"-1234,5"_s, 16, u"-"_s + zeros(8) + u"1234.50"_s},
        {u"V", QString(), 16, zeros(13) + u".00"_s},
        {u"V", u"1500"_s, 16, zeros(9) + u"1500.00"_s},
        {u"V", u"0,5"_s, 3, u"0.5"_s}, // the layout's own cut of the decimals
        {u"V", u"33,33"_s, 3, u"33."_s},
        // exact halves to even at four decimals, then at two
        {u"V", u"0,125"_s, 16, zeros(12) + u"0.12"_s},
        {u"V", u"0,135"_s, 16, zeros(12) + u"0.14"_s},
        {u"V", u"2,00005"_s, 16, zeros(12) + u"2.00"_s},
        {u"V", u"-0,015"_s, 16, u"-"_s + zeros(11) + u"0.02"_s},
        // a negative amount that rounds to zero keeps its sign, as in the JSON editions
        {u"V", u"-0,004"_s, 16, u"-"_s + zeros(12) + u".00"_s},
        {u"V", u"-0"_s, 16, zeros(13) + u".00"_s},
        // a negative text is read whole: 17 digits after the sign are not cut before reading
        {u"V", u"-12345678901234,5"_s, 20, u"-"_s + zeros(2) + u"12345678901234.50"_s},
        // V5: ten integer digits, the decimals cut to five
        {u"V5", u"12,3456789"_s, 0, u"0000000012.34567"_s},
        {u"V5", u"42"_s, 0, u"0000000042.00000"_s},
        // an unknown letter and a raw piece pass unchanged
        {u"X", u"a\r\nb"_s, 3, u"a\r\nb"_s},
        {u"", u"1999"_s, 0, u"1999"_s},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Ret(c.letra, c.campo, c.tamanho), c.esperado)
            << QString::fromUtf16(c.letra).toStdString() << " / " << c.campo.toStdString() << " / " << c.tamanho;
}

TEST(RetFixo, TextThatIsNoDateOrNumberRaisesAConversionError)
{
    const struct {
        const char16_t *letra;
        QString campo;
    } casos[] = {
        {u"D", u"1999-03-05"_s}, {u"D", u"31/02/1999"_s}, {u"D", u"abc"_s},
        {u"V", u"abc"_s},        {u"V", u"1.234,5x"_s},   {u"V", u"--5"_s},
    };
    for (const auto &c : casos)
        EXPECT_THROW(Ret(c.letra, c.campo, 16), platform::EConvertError) << c.campo.toStdString();
}

// From width 4 any character of the amount cut off counts (a cent, the point, a digit); in the
// narrower fields only integer digits count, the decimals they cut are the layout's own.
TEST(RetFixo, AnAmountExceedsItsFieldWhenAnIntegerDigitIsLost)
{
    const struct {
        QString campo;
        int tamanho;
        QString esperado;
        bool excede;
    } casos[] = {
        {u"1234567890123,45"_s, 16, u"1234567890123.45"_s, false},
        {u"12345678901234,5"_s, 16, u"12345678901234.5"_s, true},    // a cent lost
        {u"1234567890123456,78"_s, 16, u"1234567890123456"_s, true}, // the point and the cents lost
        {u"12345678901234567,8"_s, 16, u"1234567890123456"_s, true},
        {u"123456789012345,67"_s, 16, u"123456789012345."_s, true},
        {u"1234567890123456,00"_s, 16, u"1234567890123456"_s, true},
        {u"99999999999999,99"_s, 16, u"99999999999999.9"_s, true},
        {u"9999999999999,99"_s, 16, u"9999999999999.99"_s, false},
        {u"-0,5"_s, 4, u"-.50"_s, false},
        {u"-1,5"_s, 4, u"-.50"_s, true},
        {u"12,34"_s, 4, u"12.3"_s, true},
        {u"1,5"_s, 4, u"1.50"_s, false},
        {u"-123456789012,34"_s, 16, u"-123456789012.34"_s, false},
        {u"-1234567890123,4"_s, 16, u"-234567890123.40"_s, true}, // its first digit under the sign
        {u"-0,5"_s, 3, u"-.5"_s, false},
        {u"100"_s, 3, u"100"_s, false},
        {u"1000"_s, 3, u"100"_s, true},
        {u"33,33"_s, 3, u"33."_s, false},
        {u"-33,33"_s, 3, u"-3."_s, true},
        {u"0,5"_s, 3, u"0.5"_s, false},
    };
    for (const auto &c : casos) {
        const auto v = valorFixo(c.campo, c.tamanho);
        EXPECT_EQ(v.campo, c.esperado) << c.campo.toStdString();
        EXPECT_EQ(v.excede, c.excede) << c.campo.toStdString();
    }
    EXPECT_EQ(valorFixo(u"-1234567890123,4"_s, 16).valor, u"-1234567890123.40"_s);
}
