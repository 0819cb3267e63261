/*
 * Tests of the JSON writer. quoted escapes a string one UTF-16 code unit at a time into pure
 * ASCII. Object keeps key/value pairs in the order they were added and drops any pair whose key is
 * empty. Array copies each object it is given and renders the whole array as one line, and
 * fileBytes adds a CR LF to that line. StreamedArray is checked against Array: the pieces it hands
 * to its callback, plus what finish returns, must equal Array's ToString for the same objects.
 */
#include "generator/json_array_writer.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

using generator::json::Array;
using generator::json::Object;
using generator::json::quoted;

TEST(JsonArrayWriter, EscapesEachCodeUnit)
{
    struct Case {
        QString in;
        const char *out;
    };
    const Case cases[] = {
        {QStringLiteral("abc 123"), R"("abc 123")"},
        {QStringLiteral("Ação"), R"("A\u00E7\u00E3o")"},
        {QStringLiteral("endereço"), R"("endere\u00E7o")"},
        {QStringLiteral("ÿ\u00A0\u0080"), R"("\u00FF\u00A0\u0080")"},
        {QStringLiteral("€"), R"("\u20AC")"},
        {QStringLiteral("diz \"sim\""), R"("diz \"sim\"")"},
        {QStringLiteral("C:\\dados"), R"("C:\\dados")"},
        {QStringLiteral("01/2025"), R"("01/2025")"}, // the solidus stays as it is
        {QStringLiteral("\b\t\n\f\r"), R"("\b\t\n\f\r")"},
        {QString(QChar(0)), R"("\u0000")"},
        {QStringLiteral("\x01\x0B\x1F"), R"("\u0001\u000B\u001F")"},
        {QStringLiteral(" ~\x7F"), "\" ~\x7F\""}, // blank, tilde and DEL unchanged
        {QString::fromUcs4(U"\U0001F600"), R"("\uD83D\uDE00")"},
        {QString(QChar(0xD800)), R"("\uD800")"}, // a lone surrogate is a code unit like any other
        {QString(), R"("")"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quoted(c.in), QString::fromLatin1(c.out)) << c.in.toStdString();
}

// Keys are neither sorted nor merged: z is written twice, and count gives 4, the number of pairs
// rather than distinct keys. An empty value still writes its pair, unlike an empty key.
TEST(JsonArrayWriter, MembersKeepOrderAndRepetitions)
{
    Object o;
    o.AddPair(QStringLiteral("z"), QStringLiteral("1"))
        .AddPair(QStringLiteral("a"), QStringLiteral("2"))
        .AddPair(QStringLiteral("z"), QStringLiteral("3"))
        .AddPair(QStringLiteral("vazio"), QString());
    EXPECT_EQ(o.ToString(), QStringLiteral(R"({"z":"1","a":"2","z":"3","vazio":""})"));
    EXPECT_EQ(o.count(), 4);
}

TEST(JsonArrayWriter, EmptyKeyIsNotWritten)
{
    // first, middle and last place: no stray comma in any of them
    Object o;
    o.AddPair(QString(), QStringLiteral("x"))
        .AddPair(QStringLiteral("a"), QStringLiteral("1"))
        .AddPair(QString(), QStringLiteral("y"))
        .AddPair(QStringLiteral("b"), QStringLiteral("2"))
        .AddPair(QString(), QString());
    EXPECT_EQ(o.ToString(), QStringLiteral(R"({"a":"1","b":"2"})"));
    // count matches what is written: the three empty-key pairs are not counted, so five AddPair
    // calls leave 2.
    EXPECT_EQ(o.count(), 2);

    Object onlyEmpty;
    onlyEmpty.AddPair(QString(), QStringLiteral("x"));
    // An object whose only pair was dropped renders the same as one that never had a pair.
    EXPECT_EQ(onlyEmpty.ToString(), QStringLiteral("{}"));
}

// fileBytes is ToString followed by CR LF, even when there are no elements.
TEST(JsonArrayWriter, EmptyArrayIsBracketsAndLineEnd)
{
    const Array a;
    EXPECT_EQ(a.ToString(), QStringLiteral("[]"));
    EXPECT_EQ(a.fileBytes(), QByteArray("[]\r\n"));
    EXPECT_EQ(a.count(), 0);
}

// The first element has an escaped key and a value holding quotes, a newline and a non-ASCII
// character. The newline inside a value is escaped, so the only LF and CR in the file are the
// final pair, which the two counts of 1 check. The loop checks that no raw byte of 128 or more is
// left.
TEST(JsonArrayWriter, WholeFileIsOneAsciiLine)
{
    Array a;
    Object first;
    first.AddPair(QStringLiteral("endereço"), QStringLiteral("Rua \"A\"\nNº 5"))
        .AddPair(QStringLiteral("vl"), QStringLiteral("10.00"));
    a.AddElement(first);
    Object second;
    second.AddPair(QStringLiteral("vl"), QStringLiteral("0.02"));
    a.AddElement(second);
    a.AddElement(Object());

    EXPECT_EQ(a.count(), 3);
    const QByteArray expected = R"([{"endere\u00E7o":"Rua \"A\"\nN\u00BA 5","vl":"10.00"},{"vl":"0.02"},{}])"
                                "\r\n";
    const QByteArray bytes = a.fileBytes();
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.count('\n'), 1);
    EXPECT_EQ(bytes.count('\r'), 1);
    for (const char b : bytes)
        EXPECT_LT(static_cast<unsigned char>(b), 128u);
}

TEST(JsonArrayWriter, ElementIsCopiedWhenAdded)
{
    // a writer reuses one object variable per row; later pairs must not reach earlier rows
    Array a;
    Object row;
    row.AddPair(QStringLiteral("n"), QStringLiteral("1"));
    // AddElement takes row as it is at this point; the pair added next must not show in the
    // array's text.
    a.AddElement(row);
    row.AddPair(QStringLiteral("m"), QStringLiteral("2"));
    EXPECT_EQ(a.ToString(), QStringLiteral(R"([{"n":"1"}])"));
}

// Each row goes both to an Array and to a StreamedArray built with 16 as its second argument. The
// callback's pieces followed by finish's result must equal Array's ToString, which lacks the CR LF
// that fileBytes adds.
TEST(JsonArrayWriter, StreamedArrayPiecesMakeTheSameLine)
{
    // small pieces, so that the line goes out in many of them
    for (const int linhas : {0, 1, 2, 50}) {
        Array inteiro;
        QByteArray pedacos;
        int chamadas = 0;
        generator::json::StreamedArray aos(
            [&](QByteArrayView b) {
                pedacos += b;
                ++chamadas;
            },
            16);
        Object o;
        for (int i = 0; i < linhas; ++i) {
            // clear empties the reused object, so each row carries exactly its two pairs, the
            // second with a non-ASCII key and a value to escape.
            o.clear();
            o.AddPair(QStringLiteral("n"), QString::number(i)).AddPair(QStringLiteral("açã"), QStringLiteral("\"x\"\n"));
            inteiro.AddElement(o);
            aos.AddElement(o);
        }
        pedacos += aos.finish();
        EXPECT_EQ(aos.count(), linhas);
        EXPECT_EQ(QString::fromLatin1(pedacos), inteiro.ToString()) << linhas;
        EXPECT_EQ(pedacos + "\r\n", inteiro.fileBytes()) << linhas;
        // With no rows the callback is never called and finish returns all of the text. With one
        // row or more, at least one piece goes through the callback.
        EXPECT_EQ(chamadas > 0, linhas > 0) << linhas;
    }
}
