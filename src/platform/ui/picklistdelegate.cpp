#include "platform/ui/picklistdelegate.h"

#include <QComboBox>

namespace platform::ui {

namespace {

// The editor of a pick-list cell carries this name, so that it is told apart from the
// usual editors the base class makes (which may be combo boxes too).
const char *const kEditorName = "PickListEditor";

QComboBox *pickListEditor(QWidget *editor)
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    return combo && combo->objectName() == QLatin1StringView(kEditorName) ? combo : nullptr;
}

} // namespace

PickListDelegate::PickListDelegate(int pickListRole, QObject *parent) : QStyledItemDelegate(parent), m_role(pickListRole) {}

QWidget *PickListDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QStringList items = index.data(m_role).toStringList();
    if (items.isEmpty())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1StringView(kEditorName));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    return combo;
}

void PickListDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (QComboBox *combo = pickListEditor(editor))
        combo->setCurrentText(index.data(Qt::EditRole).toString());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void PickListDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (QComboBox *combo = pickListEditor(editor))
        model->setData(index, combo->currentText(), Qt::EditRole);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace platform::ui
