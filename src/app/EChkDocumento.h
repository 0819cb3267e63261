#pragma once
// Base of the document validators: watches an edit box and keeps the focus in it while its
// text is not a valid document. The edit box is only named here, so that the main data
// module, which holds two validators, can be read without Qt Widgets.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QLineEdit;

class TEvCheckDocumento : public QObject {
    Q_OBJECT
public:
    explicit TEvCheckDocumento(QObject *owner = nullptr) : QObject(owner) {}
    ~TEvCheckDocumento() override;

    virtual bool IsValid(const QString &text) const = 0;

    QLineEdit *Associate() const;
    void SetAssociate(QLineEdit *edit);

    using ErrorEvent = std::function<void(QObject *sender)>;
    void setOnError(ErrorEvent event) { m_onError = std::move(event); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QLineEdit> m_associate;
    ErrorEvent m_onError;
};
