#include "platform/ui/messages.h"

#include <QCoreApplication>
#include <QDebug>
#include <QVariant>

namespace platform::ui {

namespace {

MessageService *g_service = nullptr;

// Order of the buttons as the platform lays them out.
constexpr Button kOrder[] = {Yes, No, Ok, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help, Close};

// Where nobody installed a box: the message is not lost, and nothing is confirmed.
class WindowlessService : public MessageService {
public:
    Answer show(const Message &message) override
    {
        qWarning().noquote() << message.caption << u':' << message.text;
        return NoButton;
    }
};

} // namespace

Button firstButton(Buttons buttons)
{
    for (const Button b : kOrder)
        if (buttons & b)
            return b;
    return NoButton;
}

MessageService &messageService()
{
    static WindowlessService windowless;
    return g_service ? *g_service : windowless;
}

void setMessageService(MessageService *service) { g_service = service; }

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
    // the display name of a GUI application, read through its property so that this part
    // needs Qt Core only; a display name not set is the application's name
    if (const QCoreApplication *app = QCoreApplication::instance()) {
        const QString name = app->property("applicationDisplayName").toString();
        if (!name.isEmpty())
            return name;
    }
    return QCoreApplication::applicationName();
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
