#pragma once
// Grid lines of a list in report view: each cell is painted as usual (selection, the row's
// own background) and then gets a thin line on its right and bottom edges. A style-sheet
// border on the items would do the same, but it takes the item painting away from the style,
// and rows lose their selection colour and their own backgrounds.
#include <QColor>
#include <QStyledItemDelegate>

namespace platform::ui {

class GridLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridLineDelegate(QObject *parent = nullptr, QColor color = QColor(0xd0, 0xd0, 0xd0));

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QColor color() const { return m_color; }

private:
    QColor m_color;
};

} // namespace platform::ui
