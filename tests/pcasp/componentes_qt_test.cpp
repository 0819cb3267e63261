// The service's components over Qt widgets, offscreen: each adapter receives what the
// complement operations hand it.
#include "pcasp/uPCASPComponentesQt.h"
#include "pcasp/uTPCASP.h"
#include "platform/db/clientdataset.h"
#include "platform/db/gridmodel.h"
#include "platform/ui/picklistdelegate.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QTableView>

using namespace pcasp;
using namespace Qt::StringLiterals;
using platform::db::DataPacket;
using platform::db::Params;

namespace {

// Data access whose two queries both return an empty DataPacket, so the plan object built on it
// gets no rows. Every list these tests read back is therefore produced without any database data.
class SemDados : public IPCASPDataAccess {
public:
    DataPacket getData(const QString &, const Params &) override { return {}; }
    DataPacket getDataVoverer(const QString &, const Params &) override { return {}; }
};

// Builds a new TPCASP for plan AM and exercise 2025 on each call. Between operations, the only
// state that persists is what the adapters and widgets hold.
TPCASP pcasp2025() { return TPCASP(u"AM"_s, u"2025"_s, std::make_shared<SemDados>()); }

// Expected item texts take the form code, hyphen, description. Each list these tests check begins
// with the k0000 entry.
const QString k0000 = u"0000-Não se Aplica"_s;
const QString k1001 = u"1001-Identificação das despesas com manutenção e desenvolvimento do ensino"_s;
const QString k1002 = u"1002-Identificação das despesas com ações e serviços públicos de saúde"_s;

} // namespace

// The existing "anterior" item must be gone afterwards, which shows the adapter replaces the
// combo's content rather than appending to it.
TEST(ComponentesQt, ComboBoxWithValuesKeepsTheCodeAsItemData)
{
    QComboBox combo;
    combo.addItem(u"anterior"_s);
    TPCASPQComboBoxValores adaptador(&combo);
    // For this source, with D and function 10.301, only 0000 and 1002 arrive. 1001 is not offered.
    EXPECT_TRUE(pcasp2025().GetComplementoFonteSTN(&adaptador, u"1.502.0000"_s, u"D"_s, u"10.301"_s, {}, 1));
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), k0000);
    // The item data of the 0000 entry reads back as "0", not "0000". The other entries keep their
    // four-digit code.
    EXPECT_EQ(combo.itemData(0).toString(), u"0"_s);
    EXPECT_EQ(combo.itemText(1), k1002);
    EXPECT_EQ(combo.itemData(1).toString(), u"1002"_s);

    // A blank source leaves the combo box as it was.
    EXPECT_FALSE(pcasp2025().GetComplementoFonteSTN(&adaptador, u"."_s, u"D"_s, {}, {}, 1));
    // A false return leaves the widget untouched, so the two items from the previous call survive.
    EXPECT_EQ(combo.count(), 2);
}

TEST(ComponentesQt, PlainComboBoxGetsTheDescriptions)
{
    auto combo = std::make_unique<QComboBox>();
    TPCASPQComboBox adaptador(combo.get());
    EXPECT_TRUE(pcasp2025().GetComplementoFonteSTNCC(&adaptador, u"1.500.0000"_s, 1));
    // Four entries arrive. The grid test below lists them in order as 0000, 1010, 1001, 1002.
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(0), k0000);
    EXPECT_EQ(combo->itemText(2), k1001);
    EXPECT_EQ(combo->itemText(3), k1002);
    // This adapter sets texts only, so no item carries data.
    EXPECT_FALSE(combo->itemData(1).isValid());
    // Once the widget is gone the adapter does nothing.
    combo.reset();
    // The combo was destroyed just above, yet the call must still return true without touching the
    // widget. The adapter therefore cannot rely on the pointer it was given at construction
    // staying valid.
    EXPECT_TRUE(pcasp2025().GetComplementoFonteSTNCC(&adaptador, u"1.500.0000"_s, 1));
}

TEST(ComponentesQt, StringListGetsTheCodes)
{
    QStringList codigos{u"anterior"_s};
    TPCASPQStringList adaptador(codigos);
    EXPECT_TRUE(pcasp2025().GetComplementoFonteSTN(&adaptador, u"1.500.0000"_s, u"D"_s, u"12.361"_s, {}, 1));
    // The string list receives codes only, with 0000 again as "0". The prior content is replaced.
    // With function 12.361 the list holds 1001 and 1010, not the 1002 that 10.301 gave.
    EXPECT_EQ(codigos, (QStringList{u"0"_s, u"1001"_s, u"1010"_s}));
}

TEST(ComponentesQt, GridOffersThePickListWhileEditingTheComplementColumn)
{
    // One-row dataset whose FONTE_STN field holds the source. The compfr_stn field is the column
    // that should receive the pick list.
    platform::db::ClientDataSet cds(u"cdsDetalhe"_s);
    cds.addFieldDef(u"FONTE_STN"_s, platform::db::FieldType::String, 10);
    cds.addFieldDef(u"compfr_stn"_s, platform::db::FieldType::String, 200);
    cds.createDataSet();
    cds.append();
    cds.fieldByName(u"FONTE_STN"_s).setAsString(u"1.500.0000"_s);
    cds.post();

    platform::db::DataSetModel model(&cds);
    QTableView grade;
    // The delegate looks for its choices under DataSetModel::PickListRole. That is how the list
    // the adapter sets reaches the editor.
    platform::ui::PickListDelegate delegate(platform::db::DataSetModel::PickListRole);
    grade.setItemDelegate(&delegate);
    grade.setModel(&model);
    grade.show();

    TPCASPGradeDataSet adaptador(&model);
    // The adapter sees both fields as columns, and column 1 is the complement field.
    ASSERT_EQ(adaptador.ColunaCount(), 2);
    EXPECT_EQ(adaptador.ColunaCampo(1), u"compfr_stn"_s);
    EXPECT_TRUE(pcasp2025().GetComplementoFonteSTNCC(&adaptador, u"1.500.0000"_s, 1));

    // Only the complement column gets a pick list. The source column has none.
    EXPECT_FALSE(model.data(model.index(0, 0), platform::db::DataSetModel::PickListRole).isValid());

    const QModelIndex celula = model.index(0, 1);
    grade.edit(celula);
    // Opening the editor on the complement cell creates a QComboBox as a child of the view, filled
    // from the pick list.
    auto *editor = grade.findChild<QComboBox *>();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->count(), 4); // 0000, 1010, 1001, 1002
    EXPECT_EQ(editor->itemText(0), k0000);
    EXPECT_EQ(editor->itemText(2), k1001);
    EXPECT_EQ(editor->itemText(3), k1002);
    editor->setCurrentIndex(2);
    // Writing back stores the full item text, with code and description, in the field. The bare
    // code is not stored.
    delegate.setModelData(editor, &model, celula);
    EXPECT_EQ(cds.fieldByName(u"compfr_stn"_s).asString(), k1001);

    // A reopen keeps the list.
    cds.close();
    cds.open();
    // Closing and reopening the dataset keeps the column's four-entry pick list.
    EXPECT_EQ(model.columns().at(1).pickList.size(), 4);
}

TEST(ComponentesQt, CheckListOverAListWidget)
{
    QListWidget widget;
    widget.addItem(u"anterior"_s);
    TPCASPQCheckListBox adaptador(&widget);
    const TPCASP pcasp = pcasp2025();
    // TpListaCC fills the widget and returns an empty string. The prior "anterior" item is
    // replaced by eight checkable, unchecked entries.
    EXPECT_EQ(pcasp.GetFiltrosPadraoCC(u"D"_s, TypeFiltrosPadraoCC::TpListaCC, &adaptador), QString());
    ASSERT_EQ(widget.count(), 8);
    EXPECT_EQ(widget.item(0)->text(), u"Ensino R.Próprios (25%)"_s);
    for (int i = 0; i < widget.count(); ++i) {
        EXPECT_TRUE(widget.item(i)->flags() & Qt::ItemIsUserCheckable);
        EXPECT_EQ(widget.item(i)->checkState(), Qt::Unchecked);
    }
    // With nothing checked, the combined filter is empty.
    EXPECT_EQ(pcasp.GetFiltrosPadraoCC(u"D"_s, TypeFiltrosPadraoCC::TpIndiceComponenteCC, &adaptador), QString());

    widget.item(1)->setCheckState(Qt::Checked);
    widget.item(3)->setCheckState(Qt::Checked);
    // These single-filter kinds need no adapter, so nullptr is passed.
    const QString ensino100 = pcasp.GetFiltrosPadraoCC(u"D"_s, TypeFiltrosPadraoCC::TpEnsino100CC, nullptr);
    const QString fundeb40 = pcasp.GetFiltrosPadraoCC(u"D"_s, TypeFiltrosPadraoCC::TpFundeb40CC, nullptr);
    // Items 1 and 3 correspond to the Ensino100 and Fundeb40 filters. Each filter loses its outer
    // parentheses, and the two are joined with OR inside one pair. For example, "(X)" and "(Y)"
    // give "(X OR Y)".
    EXPECT_EQ(pcasp.GetFiltrosPadraoCC(u"D"_s, TypeFiltrosPadraoCC::TpIndiceComponenteCC, &adaptador),
              u'(' + ensino100.mid(1).chopped(1) + u" OR "_s + fundeb40.mid(1).chopped(1) + u')');
    // Out-of-range indices report unchecked. The widget has eight items, so 8 is just past the
    // end, and -1 is below it.
    EXPECT_FALSE(adaptador.Checked(8));
    EXPECT_FALSE(adaptador.Checked(-1));
}
