#include "generator/ret_formatter.h"

#include "platform/db/fieldconv.h"
#include "platform/text/exceptions.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

using generator::json::Ret;
using platform::Decimal;
using platform::db::Value;

namespace {
struct Case {
    const char16_t *tipo;
    QString campo;
    int tamanho;
    QString out;
};

void expectTable(std::initializer_list<Case> cases)
{
    for (const auto &c : cases) {
        const QString tipo = QString::fromUtf16(c.tipo);
        EXPECT_EQ(Ret(tipo, c.campo, c.tamanho), c.out)
            << tipo.toStdString() << " '" << c.campo.toStdString() << "' " << c.tamanho;
    }
}

QString S(const char16_t *s) { return QString::fromUtf16(s); }
} // namespace

TEST(RetJson, DigitStrings)
{
    expectTable({
        {u"N", S(u"12.345-6"), 6, S(u"123456")},
        {u"N", S(u"7"), 6, S(u"000007")},
        {u"N", S(u""), 6, S(u"000000")},
        {u"N", S(u"1234567"), 6, S(u"123456")},
        {u"N", S(u"A-1"), 3, S(u"0A1")},
        {u"N", S(u"12/34 x5X"), 6, S(u"012345")},
        {u"N", S(u"  1  2 "), 3, S(u"012")},
        {u"N", S(u"S"), 1, S(u"S")},       // 'S'/'N' flags keep their letter
        {u"N", S(u"12,5"), 4, S(u"12,5")}, // the comma is no separator here
        {u"N", S(u"123"), 0, S(u"")},
        {u"I", S(u"04.567.890/0001-12"), 14, S(u"04567890000112")},
        {u"I", S(u"9"), 4, S(u"0009")},
    });
}

TEST(RetJson, Dates)
{
    expectTable({
        {u"D", S(u"05/03/2025"), 8, S(u"20250305")},
        {u"D", S(u"5/3/2025"), 0, S(u"20250305")}, // the width is ignored
        {u"D", S(u"31/12/1999"), 8, S(u"19991231")},
        {u"D", S(u"29/02/2024"), 8, S(u"20240229")},
        {u"D", S(u""), 8, S(u"00000000")},
        {u"D", S(u" "), 8, S(u"00000000")},
        {u"D", S(u"  \t"), 8, S(u"00000000")},
    });
}

TEST(RetJson, BadDateRaisesConversionError)
{
    for (const QString &bad : {S(u"2025-03-05"), S(u"31/02/2025"), S(u"abc"), S(u"05/03"), S(u"05/03/2025 14:07:09")}) {
        EXPECT_THROW(Ret(u"D", bad, 8), platform::EConvertError) << bad.toStdString();
    }
    try {
        Ret(u"D", S(u"abc"), 8);
        FAIL();
    } catch (const platform::EConvertError &e) {
        EXPECT_EQ(e.message(), S(u"'abc' is not a valid date"));
    }
}

TEST(RetJson, CleanedText)
{
    expectTable({
        {u"C", S(u"Ação\\Teste&"), 10, S(u"Acao/Teste")},
        {u"C", S(u"ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜ"), 100, S(u"AAAAACEEEEIIIINOOOOOUUUU")},
        {u"C", S(u"àáâãäçèéêëìíîïñòóôõöùúûü"), 100, S(u"aaaaaceeeeiiiinooooouuuu")},
        {u"C", S(u"ÅÆØÝßªºýÿ"), 100, S(u"ÅÆØÝßªºýÿ")}, // not in the table: unchanged
        {u"C", S(u"linha1\r\nlinha2 & 3"), 100, S(u"linha1  linha2   3")},
        {u"C", S(u"Tab\tfica"), 100, S(u"Tab\tfica")},
        {u"C", S(u"São Paulo"), 3, S(u"Sao")},
        {u"C", S(u"abc"), 0, S(u"")},
        {u"C", S(u""), 10, S(u"")},
    });
}

TEST(RetJson, PlainTextIsOnlyCut)
{
    expectTable({
        {u"S", S(u"AB"), 10, S(u"AB")},
        {u"S", S(u"ABCDEF"), 3, S(u"ABC")},
        {u"S", S(u"Ação & \\"), 20, S(u"Ação & \\")},
        {u"S", S(u" x "), 1, S(u" ")},
        {u"S", S(u"x"), 0, S(u"")},
    });
}

TEST(RetJson, NdirPadsOnTheRightAndNeverCuts)
{
    expectTable({
        {u"NDIR", S(u"1,5"), 4, S(u"1500")},
        {u"NDIR", S(u""), 16, S(u"0000000000000000")},
        {u"NDIR", S(u"123456"), 4, S(u"123456")},
        {u"NDIR", S(u"1.234,56"), 8, S(u"12345600")},
        {u"NDIR", S(u" 12"), 4, S(u" 1200")}, // the blank does not count towards the width
        {u"NDIR", S(u"12"), 0, S(u"12")},
    });
}

TEST(RetJson, FiveDecimals)
{
    expectTable({
        {u"V5", S(u"12,3456789"), 16, S(u"12.34567")},
        {u"V5", S(u"12"), 16, S(u"12")},
        {u"V5", S(u"12,5"), 16, S(u"12.5")},
        {u"V5", S(u"12,"), 16, S(u"12.")},
        {u"V5", S(u",1234567"), 16, S(u".12345")},
        {u"V5", S(u"1,2,3456789"), 16, S(u"1.2.345")}, // counted from the first point
        {u"V5", S(u"-0,000001"), 16, S(u"-0.00000")},
    });
}

TEST(RetJson, UnknownLetterGivesTextBack)
{
    expectTable({
        {u"X", S(u"Ação 1.2"), 2, S(u"Ação 1.2")},
        {u"n", S(u"1.2"), 6, S(u"1.2")}, // letters are compared in upper case only
        {u"v", S(u"abc"), 6, S(u"abc")},
        {u"", S(u"abc"), 6, S(u"abc")},
        {u"VV", S(u"1,5"), 6, S(u"1,5")},
    });
}

TEST(RetJson, Amounts)
{
    expectTable({
        {u"V", S(u"-10"), 16, S(u"-10.00")},
        {u"V", S(u"0,015"), 16, S(u"0.02")},
        {u"V", S(u"0,025"), 16, S(u"0.02")},
        {u"V", S(u"0,005"), 16, S(u"0.00")},
        {u"V", S(u"-0,004"), 16, S(u"-0.00")}, // below zero: the sign stays though it rounds to zero
        {u"V", S(u"1234567,891"), 16, S(u"1234567.89")},
        {u"V", S(u""), 16, S(u"0.00")},
        {u"V", S(u"1234,5"), 2, S(u"1234.50")}, // the width is not applied
        {u"V", S(u"0,035"), 16, S(u"0.04")},
        {u"V", S(u"-0,015"), 16, S(u"-0.02")},
        {u"V", S(u"2,675"), 16, S(u"2.68")},
        // four decimals first, then two: 0,01499 is 0,0150 and then 0,02
        {u"V", S(u"0,01499"), 16, S(u"0.02")},
        {u"V", S(u"0,02501"), 16, S(u"0.02")},
        {u"V", S(u"0,00005"), 16, S(u"0.00")},
        {u"V", S(u"0,99995"), 16, S(u"1.00")},
        {u"V", S(u"0"), 16, S(u"0.00")},
        {u"V", S(u"-0"), 16, S(u"0.00")},
        {u"V", S(u"+7"), 16, S(u"7.00")},
        {u"V", S(u" 12,3 "), 16, S(u"12.30")},
        {u"V", S(u",5"), 16, S(u"0.50")},
        {u"V", S(u"5,"), 16, S(u"5.00")},
        {u"V", S(u"000123,4"), 16, S(u"123.40")},
        // float texts with an exponent, as a difference computed in floating point shows them
        {u"V", S(u"1E3"), 16, S(u"1000.00")},
        {u"V", S(u"1,23456789E2"), 16, S(u"123.46")},
        {u"V", S(u"1,5E-5"), 16, S(u"0.00")},
        {u"V", S(u"-1,13686837721616E-13"), 16, S(u"-0.00")},
        {u"V", S(u"4,99999999999999E-3"), 16, S(u"0.00")},
        {u"V", S(u"5,00000000000001E-3"), 16, S(u"0.00")}, // 0,0050 first, then even
        {u"V", S(u"5,1E-3"), 16, S(u"0.01")},
    });
}

TEST(RetJson, AmountSignComesFromTheNumber)
{
    // a blank before the minus once doubled the sign ("--5.00")
    expectTable({
        {u"V", S(u" -5"), 16, S(u"-5.00")},
        {u"V", S(u"  -1234,56"), 16, S(u"-1234.56")},
        {u"V", S(u" -0,004"), 16, S(u"-0.00")},
        {u"V", S(u"\t-7,1"), 16, S(u"-7.10")},
    });
}

TEST(RetJson, LargeAmounts)
{
    expectTable({
        {u"V", S(u"99999999999,99"), 16, S(u"99999999999.99")},
        {u"V", S(u"-99999999999,99"), 16, S(u"-99999999999.99")},
        {u"V", S(u"12345678901234,5"), 16, S(u"12345678901234.50")},
        // a negative amount keeps 16 characters after its sign
        {u"V", S(u"-12345678901234,5"), 16, S(u"-12345678901234.5")},
        {u"V", S(u"922337203685477,5807"), 16, S(u"922337203685477.58")},
        {u"V", S(u"1,5E14"), 16, S(u"150000000000000.00")},
        // the whole range of NUMERIC(18,x): the largest values of scales 2 and 0, exactly
        {u"V", S(u"922337203685477,59"), 16, S(u"922337203685477.59")},
        {u"V", S(u"922337203685478"), 16, S(u"922337203685478.00")},
        {u"V", S(u"92233720368547758,07"), 16, S(u"92233720368547758.07")},
        {u"V", S(u"9223372036854775807"), 16, S(u"9223372036854775807.00")},
        {u"V", S(u"9223372036854775808"), 16, S(u"9223372036854775808.00")},
        {u"V", S(u"9,2233720368547E18"), 16, S(u"9223372036854700000.00")},
        {u"V", S(u"92233720368547758,075"), 16, S(u"92233720368547758.08")},
    });
}

TEST(RetJson, AmountBeyondTheAmountColumnsNamesTheValue)
{
    for (const QString &fora :
         {S(u"9223372036854775809"), S(u"9223372036854775808,0001"), S(u"1E20"), S(u"-1E400"), S(u"1E999999999")}) {
        try {
            Ret(u"V", fora, 16);
            ADD_FAILURE() << fora.toStdString();
        } catch (const generator::json::EValorForaDoIntervalo &e) {
            EXPECT_EQ(e.valor(), fora);
            EXPECT_EQ(e.message(), S(u"O valor ") + fora
                                       + S(u" está fora do intervalo dos valores monetários (até 9223372036854775807)"));
        }
    }
}

TEST(RetJson, BadAmountRaisesConversionError)
{
    const QString bad[] = {
        S(u"abc"), S(u" "),   S(u"1.234,56"), S(u"12.5"), S(u"1,2,3"), S(u"--5"),  S(u"- 5"),
        S(u"1E"),  S(u"1E+"), S(u"E5"),       S(u","),    S(u"R$ 10"), S(u"10 %"),
    };
    for (const QString &b : bad)
        EXPECT_THROW(Ret(u"V", b, 16), platform::EConvertError) << b.toStdString();
    try {
        Ret(u"V", S(u"12.5"), 16);
        FAIL();
    } catch (const platform::EConvertError &e) {
        EXPECT_EQ(e.message(), S(u"'12.5' is not a valid floating point value"));
    }
}

TEST(RetJson, TypedFieldValues)
{
    struct ValueCase {
        const char16_t *tipo;
        Value campo;
        int tamanho;
        QString out;
    };
    const ValueCase cases[] = {
        {u"V", Value(Decimal::fromUnits(-4, 3)), 16, S(u"-0.00")},
        {u"V", Value(Decimal::fromUnits(15, 3)), 16, S(u"0.02")},
        {u"V", Value(Decimal::fromUnits(123450, 2)), 16, S(u"1234.50")},
        {u"V", Value(0.015), 16, S(u"0.02")}, // shown as 0,015 with 15 digits, then exact
        {u"V", Value(1000.1 - 1000.2), 16, S(u"-0.10")},
        {u"V", Value(qint64(10)), 16, S(u"10.00")},
        {u"V", Value(), 16, S(u"0.00")},
        {u"N", Value(7), 6, S(u"000007")},
        {u"N", Value(Decimal::fromUnits(1250, 2)), 6, S(u"0012,5")},
        {u"N", Value(), 4, S(u"0000")},
        {u"D", Value(QDate(2025, 3, 5)), 8, S(u"20250305")},
        {u"D", Value(QDateTime(QDate(2025, 3, 5), QTime(0, 0))), 8, S(u"20250305")},
        {u"D", Value(), 8, S(u"00000000")},
        {u"S", Value(S(u"Ação")), 10, S(u"Ação")},
        {u"C", Value(S(u"Ação")), 10, S(u"Acao")},
        {u"NDIR", Value(Decimal::fromUnits(15, 1)), 4, S(u"1500")},
        {u"V5", Value(Decimal::fromUnits(123456789, 7)), 16, S(u"12.34567")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Ret(QString::fromUtf16(c.tipo), c.campo, c.tamanho), c.out)
            << QString::fromUtf16(c.tipo).toStdString() << " -> " << c.out.toStdString();
}

TEST(RetJson, FieldValuesAreReadAsTheDatasetShowsThem)
{
    // "S" with a wide width gives the text back as it is: the dataset's own reading rule
    const auto text = [](const Value &v) { return Ret(u"S", v, 1000); };
    EXPECT_EQ(text(Value()), QString());
    EXPECT_EQ(text(Value(S(u"abc "))), S(u"abc "));
    EXPECT_EQ(text(Value(qint64(-42))), S(u"-42"));
    EXPECT_EQ(text(Value(1234.5)), S(u"1234,5"));
    EXPECT_EQ(text(Value(Decimal::fromUnits(1250, 2))), S(u"12,5"));
    EXPECT_EQ(text(Value(Decimal::fromUnits(1000, 2))), S(u"10"));
    EXPECT_EQ(text(Value(Decimal::fromUnits(-50, 2))), S(u"-0,5"));
    EXPECT_EQ(text(Value(Decimal::fromUnits(100, 0))), S(u"100"));
    EXPECT_EQ(text(Value(QDate(2025, 3, 5))), S(u"05/03/2025"));
    EXPECT_EQ(text(Value(QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9)))), S(u"05/03/2025 14:07:09"));
    EXPECT_EQ(text(Value(true)), S(u"True"));
    // the same text whichever way the writer reads the field
    for (const Value &v : {Value(Decimal::fromUnits(-4, 3)), Value(1000.1 - 1000.2), Value(QDate(2024, 2, 29))})
        EXPECT_EQ(text(v), platform::db::valueAsString(v));
}
