#include "platform/text/win1252.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace platform::text;
using namespace Qt::StringLiterals;

TEST(Win1252, HighRangeBothWays)
{
    struct Case {
        unsigned char byte;
        char16_t unicode;
    };
    const Case cases[] = {
        {0x80, 0x20AC},
        {0x82, 0x201A},
        {0x85, 0x2026},
        {0x8A, 0x0160},
        {0x8C, 0x0152},
        {0x91, 0x2018},
        {0x92, 0x2019},
        {0x93, 0x201C},
        {0x94, 0x201D},
        {0x96, 0x2013},
        {0x97, 0x2014},
        {0x99, 0x2122},
        {0x9F, 0x0178},
        // unassigned bytes keep their C1 value
        {0x81, 0x0081},
        {0x8D, 0x008D},
        {0x8F, 0x008F},
        {0x90, 0x0090},
        {0x9D, 0x009D},
        {0xA0, 0x00A0},
        {0xE7, 0x00E7},
        {0xC3, 0x00C3},
        {0xFF, 0x00FF},
        {0x41, 0x0041},
    };
    for (const auto &c : cases) {
        const char b = char(c.byte);
        const QString decoded = fromWin1252(&b, 1);
        ASSERT_EQ(decoded.size(), 1);
        EXPECT_EQ(decoded[0].unicode(), c.unicode) << int(c.byte);
        EXPECT_EQ(toWin1252(decoded), QByteArray(1, b)) << int(c.byte);
    }
}

TEST(Win1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    EXPECT_EQ(toWin1252(fromWin1252(all)), all);
}

// Texts longer than a byte, with one byte of 0x80..0x9F at the start, in the middle, at the end
// or nowhere: each decodes whole, the byte to its own character and the rest as Latin-1.
TEST(Win1252, TextsDecodeWholeWhereverTheHighByteStands)
{
    // plain ASCII for many bytes first, Latin-1 letters at the end
    const QByteArray corpo = "ACAO DE GOVERNO NUMERO 12 DA SECRETARIA MUNICIPAL n\xBA 7 a\xE7\xE3o";
    const QString esperado = u"ACAO DE GOVERNO NUMERO 12 DA SECRETARIA MUNICIPAL nº 7 ação"_s;
    for (const qsizetype onde : {qsizetype(0), qsizetype(9), qsizetype(24), corpo.size() - 3, corpo.size()}) {
        QByteArray texto = corpo;
        texto.insert(onde, '\x80');
        QString decodificado = esperado;
        decodificado.insert(onde, QChar(0x20AC));
        EXPECT_EQ(fromWin1252(texto.constData(), texto.size()), decodificado) << onde;
    }
    EXPECT_EQ(fromWin1252(corpo.constData(), corpo.size()), esperado);
    // an empty text is empty, not null, wherever it points
    EXPECT_FALSE(fromWin1252(corpo.constData(), 0).isNull());
    EXPECT_FALSE(fromWin1252(nullptr, 0).isNull());
    EXPECT_TRUE(fromWin1252(nullptr, 0).isEmpty());
}

TEST(Win1252, UnmappableBecomesQuestionMark)
{
    EXPECT_EQ(toWin1252(u"a\u0100b"), QByteArray("a?b"));              // Ā
    EXPECT_EQ(toWin1252(u"\u4E2D"), QByteArray("?"));                  // CJK
    EXPECT_EQ(toWin1252(QString::fromUtf8("x😀y")), QByteArray("x?y")); // one '?' for a surrogate pair
    EXPECT_EQ(toWin1252(u"“Ação” €"), QByteArray("\x93"
                                                 "A\xE7\xE3o\x94 \x80"));
    EXPECT_FALSE(isWin1252(u"\u0100"));
    EXPECT_TRUE(isWin1252(u"São João €"));
}
