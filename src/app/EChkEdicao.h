#pragma once
// A document validator watching an edit box: leaving the box with a text the validator
// refuses runs its error event (a beep when it has none) and takes the focus back, with the
// text selected. One box per validator; the watch ends with the validator or the box.
#include "app/EChkDocumento.h"

#include <QLineEdit>
#include <QPointer>

QLineEdit *Associate(const TEvCheckDocumento &validador);
// nullptr ends the watch.
void SetAssociate(TEvCheckDocumento &validador, QLineEdit *edit);

// The watch itself, a child of the validator.
class TEvCheckEdicao : public QObject {
    Q_OBJECT
public:
    explicit TEvCheckEdicao(TEvCheckDocumento &validador);
    ~TEvCheckEdicao() override;

    QLineEdit *edicao() const { return m_edicao; }
    void setEdicao(QLineEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TEvCheckDocumento &m_validador;
    QPointer<QLineEdit> m_edicao;
};
