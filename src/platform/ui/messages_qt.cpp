#include "platform/ui/messages_qt.h"

#include <QApplication>
#include <QGuiApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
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
// and the box, buttons included, fits. A text that fits keeps the plain box. Decided on the box
// as it laid itself out, on the screen it was placed on: the label beside the icon is narrower
// than the box, so a text measured at the box's width may fit where the label's does not.
// Returns whether the box changed.
bool fitToScreen(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!grid || !label || label->isHidden() || grid->indexOf(label) < 0)
        return false;
    const QScreen *screen = QGuiApplication::screenAt(box.geometry().center());
    if (!screen)
        screen = box.screen();
    if (!screen)
        return false;
    const QRect free = screen->availableGeometry();
    const QFontMetrics fm(box.font());
    // the window manager's title bar and border, not known before the box is shown
    const int frame = qMax(box.style()->pixelMetric(QStyle::PM_TitleBarHeight), 2 * fm.height()) + fm.height();
    if (box.height() + frame <= free.height())
        return false;

    // the label where the box put it: its width is the text's, the rest of the box's height
    // (the buttons, the margins) stays
    grid->setGeometry(box.contentsRect());
    const int width = label->width();
    const int room = free.height() - frame - (box.height() - label->height());
    const int bar = box.style()->pixelMetric(QStyle::PM_ScrollBarExtent);

    auto *text = new QLabel(label->text());
    text->setTextFormat(label->textFormat());
    text->setTextInteractionFlags(label->textInteractionFlags());
    text->setOpenExternalLinks(label->openExternalLinks());
    text->setContentsMargins(label->contentsMargins());
    text->setMargin(label->margin());
    text->setIndent(label->indent());
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setWordWrap(true);

    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    label->hide();
    auto *area = new QScrollArea(&box);
    area->setObjectName(QStringLiteral("vazerav_msgbox_scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidget(text);
    area->setFixedSize(width + bar, qMax(room, 3 * fm.height()));
    grid->addWidget(area, row, column, rows, columns);
    area->show();
    return true;
}

// The box fits its text to the screen once it has its size and place, before it reaches the
// screen.
class ScreenFitBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event); // sizes the box, then places it
        if (!fitToScreen(*this))
            return;
        // its size anew, by the box's own rule for a changed layout, then its place for that size
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &request);
        if (!event->spontaneous() && !testAttribute(Qt::WA_Moved)) {
            adjustPosition(parentWidget());
            setAttribute(Qt::WA_Moved, false);
        }
    }
};

} // namespace

Answer QtMessageService::show(const Message &message)
{
    ScreenFitBox box(QApplication::activeWindow());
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
