/*
 * Attaches a watch object to a validator as its child and installs it as an event filter on one
 * line edit. When the box loses focus with invalid text, the watch reports the error and queues
 * the focus to return to the box. Associate and SetAssociate find that watch among the validator's
 * direct children.
 */
#include "app/EChkEdicao.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace {
TEvCheckEdicao *vigia(const TEvCheckDocumento &validador)
{
    return validador.findChild<TEvCheckEdicao *>(QString(), Qt::FindDirectChildrenOnly);
}
} // namespace

QLineEdit *Associate(const TEvCheckDocumento &validador)
{
    const TEvCheckEdicao *v = vigia(validador);
    return v ? v->edicao() : nullptr;
}

void SetAssociate(TEvCheckDocumento &validador, QLineEdit *edit)
{
    TEvCheckEdicao *v = vigia(validador);
    if (!v) {
        if (!edit)
            return;
        // The watch is parented to the validator, so it is destroyed with the validator and its
        // destructor removes the filter from the box.
        v = new TEvCheckEdicao(validador);
    }
    v->setEdicao(edit);
}

TEvCheckEdicao::TEvCheckEdicao(TEvCheckDocumento &validador) : QObject(&validador), m_validador(validador) {}

TEvCheckEdicao::~TEvCheckEdicao() { setEdicao(nullptr); }

void TEvCheckEdicao::setEdicao(QLineEdit *edit)
{
    // m_edicao is a QPointer, so it is already null once the box has been destroyed, and no filter
    // is removed from a deleted box.
    if (m_edicao)
        m_edicao->removeEventFilter(this);
    m_edicao = edit;
    if (edit)
        edit->installEventFilter(this);
}

bool TEvCheckEdicao::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the box with an invalid number: report it and take the focus back.
    if (event->type() == QEvent::FocusOut && watched == m_edicao && !m_validador.IsValid(m_edicao->text())) {
        // The lambda captures the box itself, not the watch. Because the box is also the timer's
        // context, the queued call is dropped if the box is deleted first.
        QLineEdit *edit = m_edicao;
        if (!m_validador.reportaErro())
            QApplication::beep();
        // Taken back once the focus change under way has ended.
        QTimer::singleShot(0, edit, [edit] {
            edit->selectAll();
            edit->setFocus();
        });
    }
    // The focus-out event is never swallowed; the box still receives it.
    return QObject::eventFilter(watched, event);
}
