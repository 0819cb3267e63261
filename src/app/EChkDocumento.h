#pragma once
// Base of the document validators: the check of a text and the error event. Watching an edit
// box (keeping the focus in it while its text is not a valid document) is the windows' part,
// in EChkEdicao, so that the main data module, which holds two validators, needs no Qt Widgets.
#include <QObject>
#include <QString>
#include <functional>

class TEvCheckDocumento : public QObject {
    Q_OBJECT
public:
    explicit TEvCheckDocumento(QObject *owner = nullptr) : QObject(owner) {}
    ~TEvCheckDocumento() override;

    virtual bool IsValid(const QString &text) const = 0;

    using ErrorEvent = std::function<void(QObject *sender)>;
    void setOnError(ErrorEvent event) { m_onError = std::move(event); }
    // Runs the error event with this validator as sender; false when none is set (the edit
    // box then beeps).
    bool reportaErro();

private:
    ErrorEvent m_onError;
};
