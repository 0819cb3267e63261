#pragma once
// Message service: every modal message box of the program goes through it. This part needs
// Qt Core only, so that the engine can tell the user things without Qt Widgets: the program
// installs the Qt message boxes (messages_qt.h) at start, the tests a recording fake.
#include <QString>
#include <deque>
#include <vector>

namespace platform::ui {

// Dialog types of the message dialog; the caption and icon follow the type.
enum class DlgType { Warning, Error, Information, Confirmation, Custom };

// Buttons, combined with |.
enum Button : unsigned {
    NoButton = 0,
    Yes = 1u << 0,
    No = 1u << 1,
    Ok = 1u << 2,
    Cancel = 1u << 3,
    Abort = 1u << 4,
    Retry = 1u << 5,
    Ignore = 1u << 6,
    All = 1u << 7,
    NoToAll = 1u << 8,
    YesToAll = 1u << 9,
    Help = 1u << 10,
    Close = 1u << 11,
};
using Buttons = unsigned;

enum class Icon { None, Information, Warning, Error, Question };

// What the user answered: the button pressed, NoButton when the box was closed otherwise.
using Answer = Button;

struct Message {
    QString caption;
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Ok;
    // The button that Enter presses; NoButton gives the first of the box's buttons.
    Button defaultButton = NoButton;
};

// The first of the buttons in the order the platform lays them out; NoButton for none.
Button firstButton(Buttons buttons);

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual Answer show(const Message &message) = 0;
};

// The service in force. With none installed a message goes to the process's warning output
// and is answered as a box closed without a choice (NoButton): nothing is confirmed unseen.
MessageService &messageService();
// Installs a service (not owned); nullptr brings back the default.
void setMessageService(MessageService *service);

// Records every message instead of showing it and answers from a script: the queued
// answers first, then Ok when the box offers it, else Yes, else its first button.
class RecordingMessageService : public MessageService {
public:
    Answer show(const Message &message) override;
    void queueAnswer(Answer answer) { m_answers.push_back(answer); }

    const std::vector<Message> &shown() const { return m_shown; }
    void clear()
    {
        m_shown.clear();
        m_answers.clear();
    }

private:
    std::vector<Message> m_shown;
    std::deque<Answer> m_answers;
};

// Installs a service for the life of the guard and puts the previous one back.
class ScopedMessageService {
public:
    explicit ScopedMessageService(MessageService &service);
    ~ScopedMessageService();
    ScopedMessageService(const ScopedMessageService &) = delete;
    ScopedMessageService &operator=(const ScopedMessageService &) = delete;

private:
    MessageService *m_previous;
};

// Caption and icon of a dialog type ("Aviso", "Erro", "Informação", "Confirmação"; the
// application's title and no icon for Custom).
QString captionOf(DlgType type);
Icon iconOf(DlgType type);

// The message dialog: caption and icon from the type.
Answer messageDlg(const QString &text, DlgType type, Buttons buttons);
// A message box with its own caption and icon ("Atenção", "Importante", ...).
Answer messageBox(const QString &text, const QString &caption, Icon icon, Buttons buttons = Ok);

} // namespace platform::ui
