/*
 * Checks the CPF and CNPJ validators against tables of texts that must pass or fail. It also
 * covers the CNPJ check-digit helpers and their error message, the Valid property that each setter
 * recomputes, and the focus watch on an associated QLineEdit. The widget tests build a real window
 * and wait until it is active. Each one then types into the edit, moves focus to the button and
 * processes events, so that leaving the edit triggers the check.
 */
#include "app/EChkCNPJ.h"
#include "app/EChkCPF.h"
#include "app/EChkEdicao.h"
#include "platform/text/exceptions.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

TEST(Validators, CPF)
{
    struct Case {
        const char *text;
        bool valid;
    };
    // A CPF that is empty or holds only separators counts as valid. Dots, blanks, underscores and
    // slashes are accepted as separators but commas are not. A wrong check digit, eleven equal
    // digits, a letter, or 10 or 12 digits make the text fail.
    const Case cases[] = {
        {"", true},
        {"   ", true},
        {"..-", true},
        {"529.982.247-25", true},
        {"52998224725", true},
        {"529 982 247_25", true},
        {"529/982/247-25", true},
        {"529.982.247-24", false},
        {"529.982.247-35", false},
        {"111.111.111-11", false},
        {"000.000.000-00", false},
        {"529.982.247-2a", false},
        {"a529.982.247-25", false},
        {"529,982,247-25", false},
        {"5299822472", false},
        {"529982247250", false},
        {"12345678909", true},
    };
    TEvCheckCPF cpf;
    for (const Case &c : cases)
        EXPECT_EQ(cpf.IsValid(QString::fromLatin1(c.text)), c.valid) << c.text;
}

TEST(Validators, CNPJ)
{
    struct Case {
        const char *text;
        bool valid;
    };
    // An empty CNPJ fails, though surrounding blanks are allowed. Letters pass only in upper case
    // and only in the twelve base positions, never among the two check digits. Any extra or
    // missing character fails.
    const Case cases[] = {
        {"", false},
        {"11.222.333/0001-81", true},
        {"11222333000181", true},
        {" 11.222.333/0001-81 ", true},
        {"11.222.333/0001-82", false},
        {"11.222.333/0001-91", false},
        {"00.000.000/0000-00", false},
        {"00000000000000", false},
        {"12.ABC.345/01DE-35", true},
        {"12ABC34501DE35", true},
        {"12.abc.345/01de-35", false},
        {"12.ABC.345/01DE-36", false},
        {"12.ABC.345/01DE-3A", false},
        // the whole text must have the shape: a fifteenth character is never valid
        {"112223330001819", false},
        {"911222333000181", false},
        {"a11222333000181", false},
        {"11.222.333/0001-8", false},
        {"1122233300018", false},
        {"11 222 333 0001 81", false},
    };
    TEvCheckCNPJ cnpj;
    for (const Case &c : cases) {
        bool valid = false;
        // IsValid must answer false without throwing, even for all-zero texts that CalculaDV
        // rejects with an exception.
        EXPECT_NO_THROW(valid = cnpj.IsValid(QString::fromLatin1(c.text))) << c.text;
        EXPECT_EQ(valid, c.valid) << c.text;
    }
}

TEST(Validators, CNPJCheckDigits)
{
    // CalculaDV takes the base with or without formatting and returns both digits. CalculaDigito
    // returns one digit per call: 112223330001 gives 8, then the base plus that 8 gives 1, so the
    // pair is 81.
    EXPECT_EQ(TEvCheckCNPJ::CalculaDV(QStringLiteral("12.ABC.345/01DE")), QStringLiteral("35"));
    EXPECT_EQ(TEvCheckCNPJ::CalculaDV(QStringLiteral("112223330001")), QStringLiteral("81"));
    EXPECT_EQ(TEvCheckCNPJ::CalculaDigito(QStringLiteral("112223330001")), 8);
    EXPECT_EQ(TEvCheckCNPJ::CalculaDigito(QStringLiteral("1122233300018")), 1);
    EXPECT_EQ(TEvCheckCNPJ::RemoveCaracteresFormatacao(QStringLiteral(" 12.ABC.345/01DE-35 ")),
              QStringLiteral("12ABC34501DE35"));
    // Each bad base must raise platform::Exception whose message embeds the text exactly as
    // passed, including the empty text.
    for (const char *bad : {"000000000000", "00.000.000/0000", "", "12.ABC.345/01D", "X12ABC34501DE", "12abc34501de"}) {
        try {
            TEvCheckCNPJ::CalculaDV(QString::fromLatin1(bad));
            ADD_FAILURE() << "no error for " << bad;
        } catch (const platform::Exception &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("CNPJ %1 não é válido para o cálculo do DV").arg(QString::fromLatin1(bad)));
        }
    }
}

TEST(Validators, PropertiesRecomputeValid)
{
    TEvCheckCPF cpf;
    // A fresh CPF validator reads valid while a fresh CNPJ reads invalid, matching the empty-text
    // results in the tables above.
    EXPECT_TRUE(cpf.Valid());
    cpf.setCPF(QStringLiteral("529.982.247-24"));
    EXPECT_FALSE(cpf.Valid());
    cpf.setCPF(QStringLiteral("529.982.247-25"));
    EXPECT_TRUE(cpf.Valid());

    TEvCheckCNPJ cnpj;
    EXPECT_FALSE(cnpj.Valid());
    cnpj.setCNPJ(QStringLiteral("11.222.333/0001-81"));
    EXPECT_TRUE(cnpj.Valid());
    // setValid does not override the state computed from the stored CNPJ.
    cnpj.setValid(false);
    EXPECT_TRUE(cnpj.Valid());
}

TEST(Validators, AssociatedEditKeepsFocusWhileInvalid)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit(&window);
    auto *button = new QPushButton(QStringLiteral("OK"), &window);
    layout->addWidget(edit);
    layout->addWidget(button);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    TEvCheckCNPJ cnpj;
    int errors = 0;
    cnpj.setOnError([&](QObject *sender) {
        EXPECT_EQ(sender, &cnpj);
        ++errors;
    });
    // Leaving the edit with an invalid CNPJ must call OnError once with the validator as sender,
    // put focus back in the edit and select its whole text.
    SetAssociate(cnpj, edit);
    edit->setFocus();
    edit->setText(QStringLiteral("11.222.333/0001-82"));
    button->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), edit->text());

    // A valid text lets focus move to the button without a second error call.
    edit->setText(QStringLiteral("11.222.333/0001-81"));
    button->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(QApplication::focusWidget(), button);

    // Once dissociated the box is no longer watched.
    SetAssociate(cnpj, nullptr);
    edit->setFocus();
    edit->setText(QStringLiteral("x"));
    button->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(QApplication::focusWidget(), button);
}

// The watch ends with whichever goes first: the validator (the box is free again) or the box
// (the validator answers no box).
TEST(Validators, WatchEndsWithTheValidatorOrTheBox)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit(&window);
    auto *button = new QPushButton(QStringLiteral("OK"), &window);
    layout->addWidget(edit);
    layout->addWidget(button);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    {
        // No OnError handler is set here, yet an invalid CPF still keeps focus in the edit.
        TEvCheckCPF cpf;
        SetAssociate(cpf, edit);
        EXPECT_EQ(Associate(cpf), edit);
        // without an error event the box still keeps the focus
        edit->setFocus();
        edit->setText(QStringLiteral("529.982.247-24"));
        button->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), edit);
    }
    // The CPF validator has gone out of scope, so the same invalid text no longer holds focus.
    edit->setText(QStringLiteral("529.982.247-24"));
    button->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), button);

    TEvCheckCNPJ cnpj;
    {
        QLineEdit outra;
        SetAssociate(cnpj, &outra);
        EXPECT_EQ(Associate(cnpj), &outra);
    }
    // Destroying the associated edit first makes Associate answer nullptr, and clearing it again
    // afterwards leaves it nullptr.
    EXPECT_EQ(Associate(cnpj), nullptr);
    SetAssociate(cnpj, nullptr);
    EXPECT_EQ(Associate(cnpj), nullptr);
}
