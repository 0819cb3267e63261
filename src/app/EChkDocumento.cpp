#include "app/EChkDocumento.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

TEvCheckDocumento::~TEvCheckDocumento() { SetAssociate(nullptr); }

QLineEdit *TEvCheckDocumento::Associate() const { return m_associate; }

void TEvCheckDocumento::SetAssociate(QLineEdit *edit)
{
    if (m_associate)
        m_associate->removeEventFilter(this);
    m_associate = edit;
    if (edit)
        edit->installEventFilter(this);
}

bool TEvCheckDocumento::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the box with an invalid number: report it and take the focus back.
    if (event->type() == QEvent::FocusOut && watched == m_associate && !IsValid(m_associate->text())) {
        QLineEdit *edit = m_associate;
        if (m_onError)
            m_onError(this);
        else
            QApplication::beep();
        // Taken back once the focus change under way has ended.
        QTimer::singleShot(0, edit, [edit] {
            edit->selectAll();
            edit->setFocus();
        });
    }
    return QObject::eventFilter(watched, event);
}
