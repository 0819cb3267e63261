#include "platform/ui/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <array>
#include <utility>

namespace platform::ui {

namespace {

MessageService *g_service = nullptr;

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

Button firstButton(Buttons buttons)
{
    for (const auto &b : kButtons)
        if (buttons & b.button)
            return b.button;
    return NoButton;
}

} // namespace

MessageService &messageService()
{
    static QtMessageService qtService;
    return g_service ? *g_service : qtService;
}

void setMessageService(MessageService *service) { g_service = service; }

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
    QMessageBox::StandardButtons padroes;
    for (const auto &b : kButtons)
        if (buttons & b.button)
            padroes |= b.standard;
    box.setStandardButtons(padroes);
    for (const auto &b : kButtons)
        if (QAbstractButton *botao = box.button(b.standard))
            botao->setText(QString::fromUtf16(b.text));
    const Button padrao = (message.defaultButton & buttons) ? message.defaultButton : firstButton(buttons);
    for (const auto &b : kButtons)
        if (b.button == padrao)
            box.setDefaultButton(b.standard);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto &b : kButtons)
        if (b.standard == clicked)
            return b.button;
    return NoButton;
}

Answer RecordingMessageService::show(const Message &message)
{
    m_shown.push_back(message);
    if (!m_answers.empty()) {
        Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    if (message.buttons & Ok)
        return Ok;
    if (message.buttons & Yes)
        return Yes;
    return firstButton(message.buttons);
}

ScopedMessageService::ScopedMessageService(MessageService &service) : m_previous(g_service) { g_service = &service; }

ScopedMessageService::~ScopedMessageService() { g_service = m_previous; }

QString captionOf(DlgType type)
{
    switch (type) {
    case DlgType::Warning:
        return QStringLiteral("Aviso");
    case DlgType::Error:
        return QStringLiteral("Erro");
    case DlgType::Information:
        return QStringLiteral("Informação");
    case DlgType::Confirmation:
        return QStringLiteral("Confirmação");
    case DlgType::Custom:
        break;
    }
    const QString title = QGuiApplication::applicationDisplayName();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

Icon iconOf(DlgType type)
{
    switch (type) {
    case DlgType::Warning:
        return Icon::Warning;
    case DlgType::Error:
        return Icon::Error;
    case DlgType::Information:
        return Icon::Information;
    case DlgType::Confirmation:
        return Icon::Question;
    case DlgType::Custom:
        break;
    }
    return Icon::None;
}

Answer messageDlg(const QString &text, DlgType type, Buttons buttons)
{
    return messageService().show(Message{captionOf(type), text, iconOf(type), buttons});
}

Answer messageBox(const QString &text, const QString &caption, Icon icon, Buttons buttons)
{
    return messageService().show(Message{caption, text, icon, buttons});
}

} // namespace platform::ui
