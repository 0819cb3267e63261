#pragma once
// A status-bar pane whose text scrolls from right to left on a timer.
#include <QTimer>
#include <QWidget>

namespace platform::ui {

class Marquee : public QWidget {
    Q_OBJECT
public:
    explicit Marquee(const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // Timer period in milliseconds and pixels moved per tick.
    int interval() const { return m_timer.interval(); }
    void setInterval(int ms) { m_timer.setInterval(ms); }
    int step() const { return m_step; }
    void setStep(int px) { m_step = px; }
    // Left edge of the text, relative to the pane.
    int offset() const { return m_offset; }
    bool running() const { return m_timer.isActive(); }

    // One tick of the timer: moves the text and wraps it round once it has left the pane.
    void advance();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_text;
    QTimer m_timer;
    int m_step = 2;
    int m_offset = 0;
};

} // namespace platform::ui
