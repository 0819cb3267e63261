/*
 * Exercises ORDENA_GRID, which orders a ClientDataSet by one field through a pair of indexes named
 * idx<field>Asc and idx<field>Dec, and flips between them on repeated calls for the same field.
 * The fixture holds five rows whose ARQUIVO values tie in pairs, and LINHA identifies each row, so
 * order() shows both the direction of the sort and how tied rows are placed. A second overload
 * maps a clicked grid column to its field through a DataSetModel. Datasets that are null, closed
 * or not a ClientDataSet are left untouched.
 */
#include "app/Funcoes.h"
#include "platform/db/clientdataset.h"
#include "platform/db/gridmodel.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using platform::db::ClientDataSet;
using platform::db::FieldType;

namespace {

// Log rows as the error grid shows them: file, row number, problem.
class OrdenaGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cds.addFieldDef(QStringLiteral("ARQUIVO"), FieldType::String, 20);
        cds.addFieldDef(QStringLiteral("LINHA"), FieldType::Integer);
        cds.addFieldDef(QStringLiteral("CODRE"), FieldType::String, 20);
        cds.createDataSet();
        const struct {
            const char *arquivo;
            int linha;
            const char *codre;
        } rows[] = {{"B", 1, "x1"}, {"A", 2, "x2"}, {"C", 3, "x3"}, {"A", 4, "x4"}, {"B", 5, "x5"}};
        for (const auto &r : rows) {
            cds.append();
            cds.fieldByName(QStringLiteral("ARQUIVO")).setAsString(QString::fromLatin1(r.arquivo));
            cds.fieldByName(QStringLiteral("LINHA")).setAsInteger(r.linha);
            cds.fieldByName(QStringLiteral("CODRE")).setAsString(QString::fromLatin1(r.codre));
            cds.post();
        }
        // The cursor is left on the last row so the tests can see that sorting moves it to record
        // 1.
        cds.last();
    }

    // LINHA of every row in the dataset's order; the dataset ends on its first row.
    QList<qint64> order()
    {
        QList<qint64> out;
        // The current record number is saved and restored after the walk, so reading the order
        // does not move the cursor the test placed.
        const int at = cds.recNo();
        for (cds.first(); !cds.eof(); cds.next())
            out << cds.fieldByName(QStringLiteral("LINHA")).asInteger();
        cds.setRecNo(at);
        return out;
    }

    ClientDataSet cds{QStringLiteral("CdsLog")};
};

} // namespace

// The first call sorts ascending, giving 2,4,1,5,3; the second gives 3,1,5,2,4, so tied rows keep
// their insertion order in both directions instead of being reversed; the third call returns to
// ascending.
TEST_F(OrdenaGridTest, ClicksToggleTheDirectionAndTiesKeepTheirOrder)
{
    ORDENA_GRID(&cds, QStringLiteral("ARQUIVO"));
    EXPECT_EQ(cds.recNo(), 1);
    EXPECT_EQ(order(), (QList<qint64>{2, 4, 1, 5, 3}));
    EXPECT_EQ(cds.indexName(), QStringLiteral("idxARQUIVOAsc"));
    // After one call exactly two index definitions exist: the ascending one in use and the
    // descending one at position 1.
    ASSERT_EQ(cds.indexDefs().size(), 2);
    EXPECT_EQ(cds.indexDefs()[1].name, QStringLiteral("idxARQUIVODec"));

    ORDENA_GRID(&cds, QStringLiteral("ARQUIVO"));
    EXPECT_EQ(order(), (QList<qint64>{3, 1, 5, 2, 4}));
    EXPECT_EQ(cds.indexName(), QStringLiteral("idxARQUIVODec"));

    ORDENA_GRID(&cds, QStringLiteral("ARQUIVO"));
    EXPECT_EQ(order(), (QList<qint64>{2, 4, 1, 5, 3}));

    // Another column starts ascending again, and its indexes replace the old ones.
    ORDENA_GRID(&cds, QStringLiteral("CODRE"));
    // CODRE values x1 to x5 follow LINHA, so an ascending sort gives 1 to 5.
    EXPECT_EQ(order(), (QList<qint64>{1, 2, 3, 4, 5}));
    EXPECT_EQ(cds.indexName(), QStringLiteral("idxCODREAsc"));
    ASSERT_EQ(cds.indexDefs().size(), 2);
    EXPECT_EQ(cds.indexDefs()[1].name, QStringLiteral("idxCODREDec"));
}

// When the field list already holds the field being sorted, the first call counts it as ascending
// and goes straight to descending (5 to 1); when the list holds another field, the call starts
// ascending.
TEST_F(OrdenaGridTest, FieldListOfTheSameFieldGoesDescendingFirst)
{
    cds.setIndexFieldNames(QStringLiteral("LINHA"));
    ORDENA_GRID(&cds, QStringLiteral("LINHA"));
    EXPECT_EQ(order(), (QList<qint64>{5, 4, 3, 2, 1}));
    EXPECT_EQ(cds.indexName(), QStringLiteral("idxLINHADec"));

    cds.clearIndexDefs();
    cds.setIndexFieldNames(QStringLiteral("ARQUIVO"));
    ORDENA_GRID(&cds, QStringLiteral("LINHA"));
    EXPECT_EQ(order(), (QList<qint64>{1, 2, 3, 4, 5}));
    EXPECT_EQ(cds.indexName(), QStringLiteral("idxLINHAAsc"));
}

// An index on ARQUIVO made outside ORDENA_GRID is also treated as the ascending state, so the call
// flips to descending: 3,1,5,2,4.
TEST_F(OrdenaGridTest, IndexOfTheFieldMadeElsewhereToggles)
{
    platform::db::IndexDef own;
    own.name = QStringLiteral("porArquivo");
    own.fields = QStringLiteral("ARQUIVO");
    cds.addIndex(own);
    cds.setIndexName(own.name);
    ORDENA_GRID(&cds, QStringLiteral("ARQUIVO"));
    EXPECT_EQ(order(), (QList<qint64>{3, 1, 5, 2, 4}));
}

// Calls with a null dataset, with a MemTable and with a closed ClientDataSet must leave no index
// definition and no index name behind.
TEST_F(OrdenaGridTest, ClosedOrOtherDatasetsAreLeftAlone)
{
    ORDENA_GRID(nullptr, QStringLiteral("ARQUIVO"));
    platform::db::MemTable mem;
    mem.addFieldDef(QStringLiteral("ARQUIVO"), FieldType::String, 20);
    mem.createDataSet();
    ORDENA_GRID(&mem, QStringLiteral("ARQUIVO"));
    cds.close();
    ORDENA_GRID(&cds, QStringLiteral("ARQUIVO"));
    EXPECT_TRUE(cds.indexDefs().isEmpty());
    EXPECT_TRUE(cds.indexName().isEmpty());
}

// The column number selects the GridColumn whose field is sorted: column 1 is ARQUIVO, so the
// first row shows LINHA 2 after one click and 3 after a second.
TEST_F(OrdenaGridTest, TitleClickOnTheGridModelSortsByTheColumnsField)
{
    platform::db::DataSetModel model(&cds);
    platform::db::GridColumn linha, arquivo;
    linha.field = QStringLiteral("LINHA");
    arquivo.field = QStringLiteral("ARQUIVO");
    model.setColumns({linha, arquivo});
    model.onTitleClick = [&](int column) { ORDENA_GRID(&cds, &model, column); };
    model.titleClicked(1);
    EXPECT_EQ(cds.indexName(), QStringLiteral("idxARQUIVOAsc"));
    EXPECT_EQ(model.data(model.index(0, 0)).toInt(), 2);
    model.titleClicked(1);
    EXPECT_EQ(model.data(model.index(0, 0)).toInt(), 3);
    model.titleClicked(0);
    EXPECT_EQ(cds.indexName(), QStringLiteral("idxLINHAAsc"));
    // A column outside the grid or a model without a dataset does nothing.
    ORDENA_GRID(&cds, &model, 7);
    // Column 7 is outside the two columns, so the LINHA index stays in place; the null calls that
    // follow only need to return without crashing.
    EXPECT_EQ(cds.indexName(), QStringLiteral("idxLINHAAsc"));
    platform::db::DataSetModel empty;
    ORDENA_GRID(nullptr, &empty, 0);
    ORDENA_GRID(nullptr, nullptr, 0);
}
