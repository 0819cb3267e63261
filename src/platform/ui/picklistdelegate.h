#pragma once
// Grid cells with a pick list: while a cell is edited, its column's pick list is offered in
// an editable combo box; the text chosen or typed is written back. Cells whose model answers
// no list under the role get the usual editor.
#include <QStyledItemDelegate>

namespace platform::ui {

class PickListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // pickListRole: the model role that answers a cell's pick list as a QStringList.
    explicit PickListDelegate(int pickListRole, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    int m_role;
};

} // namespace platform::ui
