#pragma once
// A side bar of collapsible groups of flat buttons. In exclusive mode opening one group
// closes the others.
#include <QColor>
#include <QList>
#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace platform::ui {

class GroupBar;

class Group : public QWidget {
    Q_OBJECT
public:
    Group(const QString &name, const QString &caption, GroupBar *bar);

    QString caption() const;
    bool isOpen() const { return m_open; }
    void setOpen(bool open);
    // A flat button with the bar's font and colours and a hand cursor.
    QToolButton *addButton(const QString &name, const QString &caption, const QString &hint = QString());
    QList<QToolButton *> buttons() const { return m_buttons; }
    QToolButton *header() const { return m_header; }

signals:
    void openChanged(bool open);

private:
    GroupBar *m_bar;
    QToolButton *m_header;
    QWidget *m_body;
    QVBoxLayout *m_bodyLayout;
    QList<QToolButton *> m_buttons;
    bool m_open = true;
};

class GroupBar : public QWidget {
    Q_OBJECT
public:
    explicit GroupBar(QWidget *parent = nullptr);

    bool exclusive() const { return m_exclusive; }
    void setExclusive(bool on) { m_exclusive = on; }
    // Background gradient, top to bottom.
    void setGradient(const QColor &from, const QColor &to);

    Group *addGroup(const QString &name, const QString &caption);
    QList<Group *> groups() const { return m_groups; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend class Group;
    void groupOpened(Group *group);

    QVBoxLayout *m_layout;
    QList<Group *> m_groups;
    bool m_exclusive = false;
    QColor m_from{0, 125, 125};
    QColor m_to{0, 0, 0};
};

} // namespace platform::ui
