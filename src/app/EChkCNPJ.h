#pragma once
// TEvCheckCNPJ: validates the check digits of a CNPJ, numeric or alphanumeric (twelve
// capitals or digits followed by two check digits); it can also watch an edit box and keep
// the focus in it while its text is not a valid CNPJ.
#include "app/EChkDocumento.h"

class TEvCheckCNPJ : public TEvCheckDocumento {
    Q_OBJECT
public:
    explicit TEvCheckCNPJ(QObject *owner = nullptr);

    // The whole cleaned text must be twelve capitals or digits and two digits, not all
    // zeros, with matching check digits. Never raises.
    bool IsValid(const QString &text) const override;
    // The two check digits of a 12-character base (formatting allowed); raises
    // platform::Exception "CNPJ %s não é válido para o cálculo do DV" for a bad base.
    static QString CalculaDV(const QString &base);
    static QString RemoveCaracteresFormatacao(const QString &text);
    // One check digit of 12 or 13 characters.
    static int CalculaDigito(const QString &text);
    static bool IsCNPJFormacaoValidaSemDV(const QString &text);
    static bool IsCNPJFormacaoValidaComDV(const QString &text);

    const QString &CNPJ() const { return m_cnpj; }
    void setCNPJ(const QString &value);
    bool Valid() const { return m_valid; }
    void setValid(bool) { m_valid = IsValid(m_cnpj); }

private:
    QString m_cnpj;
    bool m_valid = false;
};
