#pragma once
// TEvCheckCPF: validates the check digits of a CPF; it can also watch an edit box and keep
// the focus in it while its text is not a valid CPF.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include <QLineEdit>

class TEvCheckCPF : public QObject {
    Q_OBJECT
public:
    explicit TEvCheckCPF(QObject *owner = nullptr);
    ~TEvCheckCPF() override;

    // Blanks, "-", ".", "/" and "_" may format the number; any other non-digit makes it
    // invalid. A text without digits is valid. Never raises.
    bool IsValid(const QString &text) const;
    static bool EhTudoIgual(const QString &text);

    const QString &CPF() const { return m_cpf; }
    void setCPF(const QString &value);
    bool Valid() const { return m_valid; }
    void setValid(bool) { m_valid = IsValid(m_cpf); }

    QLineEdit *Associate() const { return m_associate; }
    void SetAssociate(QLineEdit *edit);

    using ErrorEvent = std::function<void(QObject *sender)>;
    void setOnError(ErrorEvent event) { m_onError = std::move(event); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_cpf;
    bool m_valid = true;
    QPointer<QLineEdit> m_associate;
    ErrorEvent m_onError;
};
