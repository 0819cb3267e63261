#pragma once
// TEvCheckCPF: validates the check digits of a CPF; it can also watch an edit box and keep
// the focus in it while its text is not a valid CPF.
#include "app/EChkDocumento.h"

class TEvCheckCPF : public TEvCheckDocumento {
    Q_OBJECT
public:
    explicit TEvCheckCPF(QObject *owner = nullptr);

    // Blanks, "-", ".", "/" and "_" may format the number; any other non-digit makes it
    // invalid. A text without digits is valid. Never raises.
    bool IsValid(const QString &text) const override;
    static bool EhTudoIgual(const QString &text);

    const QString &CPF() const { return m_cpf; }
    void setCPF(const QString &value);
    bool Valid() const { return m_valid; }
    void setValid(bool) { m_valid = IsValid(m_cpf); }

private:
    QString m_cpf;
    bool m_valid = true;
};
