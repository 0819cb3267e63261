#include "platform/ui/messages_qt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <array>

namespace platform::ui {

namespace {

struct ButtonInfo {
    Button button;
    QMessageBox::StandardButton standard;
    const char16_t *text;
};

// Order of the buttons as the platform lays them out.
const std::array<ButtonInfo, 12> kButtons{{
    {Yes, QMessageBox::Yes, u"&Sim"},
    {No, QMessageBox::No, u"&Não"},
    {Ok, QMessageBox::Ok, u"OK"},
    {Cancel, QMessageBox::Cancel, u"Cancelar"},
    {Abort, QMessageBox::Abort, u"&Abortar"},
    {Retry, QMessageBox::Retry, u"&Repetir"},
    {Ignore, QMessageBox::Ignore, u"&Ignorar"},
    {All, QMessageBox::YesAll, u"&Todos"},
    {NoToAll, QMessageBox::NoToAll, u"N&ão para Todos"},
    {YesToAll, QMessageBox::YesToAll, u"Sim para &Todos"},
    {Help, QMessageBox::Help, u"&Ajuda"},
    {Close, QMessageBox::Close, u"&Fechar"},
}};

} // namespace

Answer QtMessageService::show(const Message &message)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(message.caption);
    box.setText(message.text);
    switch (message.icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    Buttons buttons = message.buttons ? message.buttons : Buttons(Ok);
    // every call of setStandardButtons makes the buttons anew: all at once, then their texts
    QMessageBox::StandardButtons standardButtons;
    for (const auto &b : kButtons)
        if (buttons & b.button)
            standardButtons |= b.standard;
    box.setStandardButtons(standardButtons);
    for (const auto &b : kButtons)
        if (QAbstractButton *button = box.button(b.standard))
            button->setText(QString::fromUtf16(b.text));
    const Button fallback = (message.defaultButton & buttons) ? message.defaultButton : firstButton(buttons);
    for (const auto &b : kButtons)
        if (b.button == fallback)
            box.setDefaultButton(b.standard);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto &b : kButtons)
        if (b.standard == clicked)
            return b.button;
    return NoButton;
}

void installQtMessageBoxes()
{
    static QtMessageService boxes;
    setMessageService(&boxes);
}

} // namespace platform::ui
