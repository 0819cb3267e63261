// The grid delegate that offers a column's pick list while a cell is edited.
#include "platform/ui/picklistdelegate.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <memory>

using platform::ui::PickListDelegate;

namespace {
constexpr int kRole = Qt::UserRole + 7;
}

TEST(PickListDelegate, OffersTheListAndWritesTheChosenOrTypedText)
{
    QStandardItemModel model(1, 2);
    model.setData(model.index(0, 0), QStringLiteral("livre"));
    model.setData(model.index(0, 1), QStringLiteral("B"));
    model.setData(model.index(0, 1), QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, kRole);
    PickListDelegate delegate(kRole);
    QWidget parent;
    const QStyleOptionViewItem option;

    // A cell without a list gets the usual editor.
    std::unique_ptr<QWidget> plain(delegate.createEditor(&parent, option, model.index(0, 0)));
    EXPECT_NE(qobject_cast<QLineEdit *>(plain.get()), nullptr);
    EXPECT_EQ(qobject_cast<QComboBox *>(plain.get()), nullptr);
    delegate.setEditorData(plain.get(), model.index(0, 0));
    EXPECT_EQ(qobject_cast<QLineEdit *>(plain.get())->text(), QStringLiteral("livre"));

    const QModelIndex cell = model.index(0, 1);
    std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, option, cell));
    auto *combo = qobject_cast<QComboBox *>(editor.get());
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(2), QStringLiteral("C"));
    delegate.setEditorData(combo, cell);
    EXPECT_EQ(combo->currentText(), QStringLiteral("B"));

    combo->setCurrentIndex(2);
    delegate.setModelData(combo, &model, cell);
    EXPECT_EQ(model.data(cell).toString(), QStringLiteral("C"));
    // Text typed outside the list is written as typed, and does not join the list.
    combo->setEditText(QStringLiteral("Z"));
    delegate.setModelData(combo, &model, cell);
    EXPECT_EQ(model.data(cell).toString(), QStringLiteral("Z"));
    EXPECT_EQ(combo->count(), 3);
}
