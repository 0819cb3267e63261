// The side bar's group bar and the status bar's marquee.
#include "platform/ui/groupbar.h"
#include "platform/ui/marquee.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

using namespace platform::ui;

TEST(GroupBar, ExclusiveModeKeepsOneGroupOpenNonExclusiveLeavesThemAlone)
{
    for (bool exclusivo : {true, false}) {
        SCOPED_TRACE(exclusivo ? "exclusive" : "free");
        GroupBar bar;
        bar.setExclusive(exclusivo);
        Group *a = bar.addGroup(QStringLiteral("A"), QStringLiteral("Primeiro"));
        Group *b = bar.addGroup(QStringLiteral("B"), QStringLiteral("Segundo"));
        Group *c = bar.addGroup(QStringLiteral("C"), QStringLiteral("Terceiro"));
        bar.show();
        if (exclusivo) {
            EXPECT_EQ((std::vector<bool>{a->isOpen(), b->isOpen(), c->isOpen()}), (std::vector<bool>{false, false, true}));
        }
        a->setOpen(true);
        b->setOpen(true);
        EXPECT_TRUE(b->isOpen());
        EXPECT_EQ(a->isOpen(), !exclusivo);
        EXPECT_EQ(c->isOpen(), !exclusivo);
        // a click on the header toggles the group
        QTest::mouseClick(b->header(), Qt::LeftButton);
        EXPECT_FALSE(b->isOpen());
        QTest::mouseClick(c->header(), Qt::LeftButton);
        EXPECT_EQ(c->isOpen(), exclusivo); // it was closed by b only in exclusive mode
        EXPECT_FALSE(b->isOpen());
    }
}

TEST(GroupBar, ButtonsCarryNameCaptionHintAndHideWithTheirGroup)
{
    GroupBar bar;
    Group *g = bar.addGroup(QStringLiteral("G"), QStringLiteral("Grupo"));
    QToolButton *bt = g->addButton(QStringLiteral("BtnX"), QStringLiteral("&Xis"), QStringLiteral("Dica"));
    bar.show();
    EXPECT_EQ(bar.findChild<QToolButton *>(QStringLiteral("BtnX")), bt);
    EXPECT_EQ(bt->text(), QStringLiteral("&Xis"));
    EXPECT_EQ(bt->toolTip(), QStringLiteral("Dica"));
    EXPECT_TRUE(bt->isVisible());
    g->setOpen(false);
    EXPECT_FALSE(bt->isVisible());
    // disabling the bar disables every button, as a generation run does
    bar.setEnabled(false);
    EXPECT_FALSE(bt->isEnabled());
}

TEST(Marquee, ScrollsLeftOnItsTimerAndComesBackFromTheRight)
{
    Marquee m(QStringLiteral("Tribunal de Contas do Estado do Amazonas"));
    m.resize(200, 20);
    EXPECT_EQ(m.interval(), 50);
    EXPECT_TRUE(m.running());
    m.setStep(10);
    const int inicio = m.offset();
    m.advance();
    EXPECT_EQ(m.offset(), inicio - 10);
    const int largura = m.fontMetrics().horizontalAdvance(m.text());
    int voltas = 0;
    while (m.offset() <= inicio && voltas++ < 10000)
        m.advance();
    // wrapped round once the whole text had left on the left
    EXPECT_EQ(m.offset(), 200);
    EXPECT_GT(voltas, largura / 10 - 2);
}
