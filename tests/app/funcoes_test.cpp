/*
 * Checks the text, date, build-number, file-deletion and message-box helpers by giving each one
 * fixed inputs and comparing its answers. Each test stands alone: the only shared piece is the
 * touch helper, and each test sets up its own temporary folder or recording message service.
 */
#include "app/Funcoes.h"
#include "platform/text/exceptions.h"
#include "support/fixture_db.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// Creates an empty file, or truncates one that exists. The ASSERT returns only from this function,
// so a test whose open fails carries on to its next step.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(Funcoes, TextFillingAndCleaning)
{
    EXPECT_EQ(OnlyDigit(QStringLiteral("12.345-6/7a")), QStringLiteral("1234567"));
    EXPECT_EQ(OnlyDigit(QStringLiteral("abc")), QString());
    EXPECT_EQ(pegaNumero(QStringLiteral("CEP 69.000-000")), QStringLiteral("69000000"));

    EXPECT_EQ(ZeroEsquerda(QStringLiteral("123"), 5), QStringLiteral("00123"));
    // A longer input is cut to its first five characters, not its last: "1234567" becomes "12345".
    EXPECT_EQ(ZeroEsquerda(QStringLiteral("1234567"), 5), QStringLiteral("12345"));
    EXPECT_EQ(ZeroEsquerda(QStringLiteral("12"), 0), QString());

    // Non-digits are dropped first, so "12.345-6" becomes "123456", and the last four give "3456".
    // "x" has no digits and is padded to "000".
    EXPECT_EQ(StrZero(QStringLiteral("12.345-6"), 4), QStringLiteral("3456"));
    EXPECT_EQ(StrZero(QStringLiteral("7"), 3), QStringLiteral("007"));
    EXPECT_EQ(StrZero(QStringLiteral("7"), 2), QStringLiteral("07"));
    EXPECT_EQ(StrZero(QStringLiteral("x"), 3), QStringLiteral("000"));
    EXPECT_EQ(StrZero(QStringLiteral("123"), 3), QStringLiteral("123"));

    EXPECT_EQ(Vazio(QStringLiteral("AB"), 4), QStringLiteral("AB  "));
    EXPECT_EQ(Vazio(QStringLiteral("ABCDE"), 4), QStringLiteral("ABCDE"));
    EXPECT_EQ(Right(QStringLiteral("ABCDE"), 2), QStringLiteral("DE"));
    EXPECT_EQ(Right(QStringLiteral("ABCDE"), 9), QStringLiteral("ABCDE"));
    // A 400-character input still yields exactly its last three characters.
    EXPECT_EQ(Right(QString(397, u'x') + QStringLiteral("abc"), 3), QStringLiteral("abc"));
    EXPECT_EQ(Right(QStringLiteral("ABC"), 0), QString());
    // Only the ASCII letters are raised; "ç" and "ã" stay lower case, as the expected "AçãO"
    // shows.
    EXPECT_EQ(Upper(QStringLiteral("ação")), QStringLiteral("AçãO"));
    EXPECT_EQ(TiraEnter(QStringLiteral("a\r\nb\nc\r")), QStringLiteral("abc"));
    EXPECT_EQ(Replic(3, u'-'), QStringLiteral("---"));
    // A negative count gives empty text rather than failing.
    EXPECT_EQ(Replic(-1, u'-'), QString());
    EXPECT_EQ(IifStr(true, QStringLiteral("S"), QStringLiteral("N")), QStringLiteral("S"));
    EXPECT_EQ(IifStr(false, QStringLiteral("S"), QStringLiteral("N")), QStringLiteral("N"));
}

// Only spaces count as blank. A tab or newline makes the text non-empty, and an X at position 300
// shows that the whole string is scanned.
TEST(Funcoes, EmptyLooksAtEveryCharacter)
{
    EXPECT_TRUE(Empty(QString()));
    EXPECT_TRUE(Empty(QString(300, u' ')));
    EXPECT_FALSE(Empty(QString(299, u' ') + u'X'));
    EXPECT_FALSE(Empty(QStringLiteral("\t")));
    EXPECT_FALSE(Empty(QStringLiteral(" \n ")));
}

// True when the text appears, in order and unbroken, in the run of digits: "345" passes, "13" does
// not, and empty text fails.
TEST(Funcoes, IsDigitIsAPieceOfTheDigitRow)
{
    EXPECT_TRUE(IsDigit(QStringLiteral("7")));
    EXPECT_TRUE(IsDigit(QStringLiteral("345")));
    EXPECT_FALSE(IsDigit(QStringLiteral("13")));
    EXPECT_FALSE(IsDigit(QString()));
}

TEST(Funcoes, PegaDiaGivesLastDayOfMonth)
{
    struct Case {
        const char *month, *year, *day;
    };
    // The month must be two digits from 01 to 12, or the answer is empty. The century years show
    // the leap rule: 1900 and 2100 give 28, 2000 gives 29.
    const Case cases[] = {
        {"01", "2025", "31"},
        {"03", "2025", "31"},
        {"04", "2025", "30"},
        {"07", "2025", "31"},
        {"08", "2025", "31"},
        {"09", "2025", "30"},
        {"11", "2025", "30"},
        {"12", "2025", "31"},
        {"02", "2024", "29"},
        {"02", "2023", "28"},
        {"02", "1900", "28"},
        {"02", "2000", "29"},
        {"02", "2100", "28"},
        {"2", "2024", ""},
        {"13", "2024", ""},
        {"", "2024", ""},
        // the year is converted only for February
        {"05", "abc", "31"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PegaDia(QString::fromLatin1(c.month), QString::fromLatin1(c.year)), QString::fromLatin1(c.day))
            << c.month << "/" << c.year;
    // Only February converts the year, so a year that is not a number throws only in that month.
    EXPECT_THROW(PegaDia(QStringLiteral("02"), QStringLiteral("abc")), platform::EConvertError);
}

TEST(Funcoes, GetBuildInfoIsFourNumbers)
{
    static const QRegularExpression fourNumbers(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"));
    EXPECT_TRUE(fourNumbers.match(GetBuildInfo()).hasMatch()) << GetBuildInfo().toStdString();
}

TEST(Funcoes, ApagaArquivosDeletesOnlyMatchingOrdinaryFiles)
{
    testsupport::TempDir dir;
    touch(dir.file(QStringLiteral("a.json")));
    touch(dir.file(QStringLiteral("B.JSON")));
    touch(dir.file(QStringLiteral("c.txt")));
    touch(dir.file(QStringLiteral(".oculto.json")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pasta.json")));
    // The pattern matches regardless of case, so B.JSON goes too. The hidden .oculto.json and the
    // folder pasta.json both survive.
    ApagaArquivos(dir.path() + QStringLiteral("/*.json"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral(".oculto.json"), QStringLiteral("c.txt"), QStringLiteral("pasta.json")}));
    // A folder that does not exist is no error.
    ApagaArquivos(dir.path() + QStringLiteral("/nada/*.*"));
}

TEST(Funcoes, MessageBoxesGoThroughTheMessageService)
{
    using namespace platform::ui;
    RecordingMessageService fake;
    // For this scope, messages go to the recorder, so no real dialog is shown. An Error box gets
    // the caption "Erro" and only the Ok button.
    ScopedMessageService guard(fake);
    uniMENSAGEM(QStringLiteral("Selecione uma Entidade."), DlgType::Information, Ok);
    uniShowMessage(QStringLiteral("Falhou"), DlgType::Error);
    ASSERT_EQ(fake.shown().size(), 2u);
    EXPECT_EQ(fake.shown()[0].text, QStringLiteral("Selecione uma Entidade."));
    EXPECT_EQ(fake.shown()[0].icon, Icon::Information);
    EXPECT_EQ(fake.shown()[1].caption, QStringLiteral("Erro"));
    EXPECT_EQ(fake.shown()[1].buttons, Buttons(Ok));
}
