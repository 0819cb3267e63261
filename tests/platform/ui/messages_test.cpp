#include "platform/ui/messages.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

using namespace platform::ui;

TEST(Messages, DialogTypesGiveCaptionAndIcon)
{
    RecordingMessageService fake;
    ScopedMessageService guard(fake);
    messageDlg(QStringLiteral("a"), DlgType::Warning, Ok);
    messageDlg(QStringLiteral("b"), DlgType::Error, Ok);
    messageDlg(QStringLiteral("c"), DlgType::Information, Ok);
    messageDlg(QStringLiteral("d"), DlgType::Confirmation, Yes | No);
    ASSERT_EQ(fake.shown().size(), 4u);
    EXPECT_EQ(fake.shown()[0].caption, QStringLiteral("Aviso"));
    EXPECT_EQ(fake.shown()[0].icon, Icon::Warning);
    EXPECT_EQ(fake.shown()[1].caption, QStringLiteral("Erro"));
    EXPECT_EQ(fake.shown()[1].icon, Icon::Error);
    EXPECT_EQ(fake.shown()[2].caption, QStringLiteral("Informação"));
    EXPECT_EQ(fake.shown()[2].icon, Icon::Information);
    EXPECT_EQ(fake.shown()[3].caption, QStringLiteral("Confirmação"));
    EXPECT_EQ(fake.shown()[3].buttons, Buttons(Yes | No));
    EXPECT_EQ(fake.shown()[3].text, QStringLiteral("d"));
}

TEST(Messages, CustomTypeShowsApplicationTitleWithoutIcon)
{
    RecordingMessageService fake;
    ScopedMessageService guard(fake);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("VAZERAV2018"));
    messageDlg(QStringLiteral("x"), DlgType::Custom, Ok);
    QGuiApplication::setApplicationDisplayName(QString());
    ASSERT_EQ(fake.shown().size(), 1u);
    EXPECT_EQ(fake.shown()[0].caption, QStringLiteral("VAZERAV2018"));
    EXPECT_EQ(fake.shown()[0].icon, Icon::None);
}

TEST(Messages, FakeAnswersFromScriptThenDefaults)
{
    RecordingMessageService fake;
    ScopedMessageService guard(fake);
    fake.queueAnswer(No);
    EXPECT_EQ(messageBox(QStringLiteral("Deseja sair do Sistema?"), QStringLiteral("Sair"), Icon::Question, Yes | No), No);
    EXPECT_EQ(messageBox(QStringLiteral("q"), QStringLiteral("Sair"), Icon::Question, Yes | No), Yes);
    EXPECT_EQ(messageBox(QStringLiteral("q"), QStringLiteral("Atenção"), Icon::Information), Ok);
    EXPECT_EQ(messageBox(QStringLiteral("q"), QStringLiteral("x"), Icon::None, Ignore | Retry | Abort), Abort);
    EXPECT_EQ(fake.shown()[0].caption, QStringLiteral("Sair"));
}

TEST(Messages, GuardPutsPreviousServiceBack)
{
    RecordingMessageService outer, inner;
    ScopedMessageService g1(outer);
    {
        ScopedMessageService g2(inner);
        messageBox(QStringLiteral("inner"), QStringLiteral("Atenção"), Icon::Information);
    }
    messageBox(QStringLiteral("outer"), QStringLiteral("Atenção"), Icon::Information);
    ASSERT_EQ(inner.shown().size(), 1u);
    ASSERT_EQ(outer.shown().size(), 1u);
    EXPECT_EQ(outer.shown()[0].text, QStringLiteral("outer"));
}
