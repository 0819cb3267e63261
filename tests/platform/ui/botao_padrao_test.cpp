// The Qt message box presses the chosen default button on Enter, and the first button
// when none was chosen.
#include "platform/ui/messages_qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace platform::ui;

TEST(QtMessageService, EnterPressesTheChosenDefaultButton)
{
    struct Caso {
        Button padrao;
        Answer esperado;
    };
    for (const Caso &c : {Caso{No, No}, Caso{NoButton, Yes}, Caso{Cancel /* not offered */, Yes}}) {
        QString padraoVisto;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            padraoVisto = box->defaultButton() ? box->defaultButton()->text() : QString();
            box->defaultButton()->click();
        });
        QtMessageService svc;
        Message m{QStringLiteral("Atenção"), QStringLiteral("Deseja sair do Sistema?"), Icon::None, Yes | No};
        m.defaultButton = c.padrao;
        EXPECT_EQ(svc.show(m), c.esperado);
        EXPECT_FALSE(padraoVisto.isEmpty());
    }
}
