/*
 * Builds the wait window by hand: a clock icon, two white labels and a ten-pixel bar, centred on
 * the primary screen over a black-to-teal gradient. Each construction sets the global FrmAguarde,
 * and only the window it points to clears it. The m_cursor flag ties one busy cursor to each shown
 * period.
 */
#include "app/Aguarde.h"

#include "app/uDMImg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TFrmAguarde *FrmAguarde = nullptr;

TFrmAguarde::TFrmAguarde(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setObjectName(QStringLiteral("FrmAguarde"));
    // Closing only hides the window, so FrmAguarde stays valid until the object itself is
    // destroyed.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(682, 99);
    setWindowOpacity(235.0 / 255.0);
    // Unconditional: the most recently built window replaces any earlier one in the global.
    FrmAguarde = this;

    auto *figura = new QLabel(this);
    figura->setFixedSize(48, 48);
    figura->setPixmap(DesenhaIcone(Desenho::Relogio, 48).pixmap(48, 48));

    const QString branco = QStringLiteral("color: white; font-family: Tahoma; font-weight: bold; font-size: %1pt;");
    LblAviso = new QLabel(QStringLiteral("  Aguarde..."), this);
    LblAviso->setObjectName(QStringLiteral("LblAviso"));
    LblAviso->setStyleSheet(branco.arg(12));
    lblTitulo = new QLabel(QStringLiteral("  Aguarde..."), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setStyleSheet(branco.arg(10));

    progresso = new QProgressBar(this);
    progresso->setObjectName(QStringLiteral("progresso"));
    progresso->setTextVisible(false);
    progresso->setFixedHeight(10);
    // Range 0..1 at 0 shows an empty bar until setTotal gives the real count.
    progresso->setRange(0, 1);
    progresso->setValue(0);
    progresso->setStyleSheet(QStringLiteral(
        "QProgressBar { border: none; background: rgba(0,0,0,120); }"
        "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 black, stop:1 lime); }"));

    auto *textos = new QVBoxLayout;
    textos->addWidget(LblAviso);
    textos->addWidget(lblTitulo);
    auto *linha = new QHBoxLayout;
    linha->setContentsMargins(12, 8, 12, 4);
    linha->addWidget(figura);
    linha->addLayout(textos, 1);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addLayout(linha, 1);
    col->addWidget(progresso);

    if (QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

TFrmAguarde::~TFrmAguarde()
{
    // Pops the busy cursor when the window is destroyed while still counted as shown.
    if (m_cursor)
        QApplication::restoreOverrideCursor();
    if (FrmAguarde == this)
        FrmAguarde = nullptr;
}

void TFrmAguarde::setTotal(int partes)
{
    // qMax keeps at least 0..1, so setTotal(0) or a negative count gives an empty bar rather than
    // range 0..0.
    progresso->setRange(0, qMax(1, partes));
    progresso->setValue(0);
}

// Clamped at the maximum: with range 0..5 at 4, incrementa(3) sets 5, not 7.
void TFrmAguarde::incrementa(int partes) { progresso->setValue(qMin(progresso->maximum(), progresso->value() + partes)); }

void TFrmAguarde::showEvent(QShowEvent *event)
{
    // The flag stops repeated shows from stacking override cursors, each of which would need its
    // own restore.
    if (!m_cursor) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_cursor = true;
    }
    QWidget::showEvent(event);
}

void TFrmAguarde::hideEvent(QHideEvent *event)
{
    if (m_cursor) {
        QApplication::restoreOverrideCursor();
        m_cursor = false;
    }
    QWidget::hideEvent(event);
}

void TFrmAguarde::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, Qt::black);
    g.setColorAt(1, QColor(0, 128, 128));
    p.fillRect(rect(), g);
}
