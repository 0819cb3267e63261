/*
 * Checks isBlank and trimBlanks against one table of cases so both agree on what blank means. The
 * cases treat chr(1), TAB, CR, LF, chr(31) and the space as blank, but not chr(160). Trimming
 * removes blanks only at the ends and keeps those between other characters.
 */
#include "platform/text/blank.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

using platform::text::isBlank;
using platform::text::trimBlanks;

// The one notion of blank: what the platform's Trim (and the field formatter) drops.
TEST(Blank, OneNotionForEveryCheck)
{
    struct Caso {
        const char *nome;
        QString texto;
        bool branco;
        QString aparado;
    };
    const Caso casos[] = {
        {"vazio", QString(), true, QString()},
        {"espaço", QStringLiteral(" "), true, QString()},
        {"TAB", QStringLiteral("\t"), true, QString()},
        {"chr(1)", QString(QChar(1)), true, QString()},
        {"CR LF", QStringLiteral("\r\n"), true, QString()},
        {"chr(160)", QString(QChar(0xA0)), false, QString(QChar(0xA0))},
        {"a", QStringLiteral("a"), false, QStringLiteral("a")},
        {"a entre brancos", QString(QChar(1)) + QStringLiteral(" a\t") + QChar(31), false, QStringLiteral("a")},
        {"chr(160) entre brancos", QStringLiteral(" ") + QChar(0xA0) + QStringLiteral("\t"), false, QString(QChar(0xA0))},
        {"brancos no meio", QStringLiteral(" a \t b "), false, QStringLiteral("a \t b")},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(isBlank(c.texto), c.branco) << c.nome;
        // trimBlanks returns something with toString, converted here so it compares with a
        // QString.
        EXPECT_EQ(trimBlanks(c.texto).toString(), c.aparado) << c.nome;
    }
}
