#include "platform/ui/messages_qt.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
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

// A text taller than the screen's free part (a refusal naming every file of a run) would push
// the buttons off the screen: the text goes into a scrolling area as high as the screen leaves,
// and the box, buttons included, fits. A text that fits keeps the plain box.
void fitToScreen(QMessageBox &box, const QString &text)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const QScreen *screen = box.screen();
    if (!grid || !label || !screen || grid->indexOf(label) < 0)
        return;
    const QRect free = screen->availableGeometry();
    const QFontMetrics fm(box.font());
    // the window manager's title bar and border, not known before the box is shown
    const int frame = qMax(box.style()->pixelMetric(QStyle::PM_TitleBarHeight), 2 * fm.height()) + fm.height();
    // the width the box gives a long text
    const int width = qMin(free.width() / 2, 500);
    const int bar = box.style()->pixelMetric(QStyle::PM_ScrollBarExtent);

    auto *texto = new QLabel(text);
    texto->setTextFormat(label->textFormat());
    texto->setTextInteractionFlags(label->textInteractionFlags());
    texto->setOpenExternalLinks(label->openExternalLinks());
    texto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    texto->setWordWrap(true);
    const int textHeight = texto->heightForWidth(width);

    // the room the rest of the box takes: the icon, the buttons, the margins
    label->hide();
    grid->invalidate();
    const int rest = grid->totalMinimumSize().height();
    const int room = free.height() - frame - rest;
    if (textHeight <= room) {
        delete texto;
        label->show();
        return;
    }
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    auto *area = new QScrollArea(&box);
    area->setObjectName(QStringLiteral("vazerav_msgbox_scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidget(texto);
    area->setFixedSize(width + bar, qMax(room, 3 * fm.height()));
    grid->addWidget(area, row, column, rows, columns);
}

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
    // last: the box lays itself out anew on a change of its icon or buttons
    fitToScreen(box, message.text);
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
