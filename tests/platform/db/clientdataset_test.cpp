#include "platform/db/clientdataset.h"
#include "platform/db/fieldconv.h"

#include "support/fixture_db.h"
#include "support/qt_print.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <string_view>
#include <vector>

using namespace platform::db;
using platform::Decimal;

namespace {

// A memory table of court revenue rows: (RECEITA, NOME, NIVEL, VALOR).
void fill(ClientDataSet &ds, const QList<std::tuple<const char *, const char *, int, qint64>> &rows)
{
    ds.clearFieldDefs();
    ds.addFieldDef(QStringLiteral("RECEITA"), FieldType::String, 20);
    ds.addFieldDef(QStringLiteral("NOME"), FieldType::String, 200);
    ds.addFieldDef(QStringLiteral("NIVEL"), FieldType::Integer);
    ds.addFieldDef(QStringLiteral("VALOR"), FieldType::Decimal);
    ds.createDataSet();
    for (const auto &[rec, nome, nivel, centavos] : rows) {
        ds.append();
        ds.fieldByName(QStringLiteral("RECEITA")).setAsString(QString::fromUtf8(rec));
        if (nome)
            ds.fieldByName(QStringLiteral("NOME")).setAsString(QString::fromUtf8(nome));
        ds.fieldByName(QStringLiteral("NIVEL")).setAsInteger(nivel);
        ds.fieldByName(QStringLiteral("VALOR")).setAsDecimal(Decimal::fromUnits(centavos, 2));
        ds.post();
    }
    ds.first();
}

QStringList column(ClientDataSet &ds, const char *field)
{
    QStringList out;
    const int keep = ds.recNo();
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.fieldByName(QString::fromLatin1(field)).asString();
    ds.setRecNo(keep);
    return out;
}

const QList<std::tuple<const char *, const char *, int, qint64>> kRows = {
    {"1112", "Impostos b", 2, 500}, {"1111", "impostos A", 1, 100}, {"1113", nullptr, 2, 500},
    {"1110", "Taxas", 1, 300},      {"1114", "Impostos c", 2, 500},
};

TEST(ClientDataSetIndex, FieldListsKeepTiesInOrderAndNamedIndexesDescend)
{
    ClientDataSet ds(QStringLiteral("CdsReceitaTCE"));
    fill(ds, kRows);
    ds.setIndexFieldNames(QStringLiteral("NIVEL;VALOR;"));
    EXPECT_EQ(column(ds, "RECEITA"), (QStringList{"1111", "1110", "1112", "1113", "1114"}));

    IndexDef desc;
    desc.name = QStringLiteral("idxVALORDec");
    desc.fields = QStringLiteral("VALOR");
    desc.descending = true;
    ds.addIndex(desc);
    ds.setIndexName(desc.name);
    EXPECT_TRUE(ds.indexFieldNames().isEmpty());
    EXPECT_EQ(column(ds, "RECEITA"), (QStringList{"1112", "1113", "1114", "1110", "1111"})); // ties stay in row order

    IndexDef mixed;
    mixed.name = QStringLiteral("nivelNomeCi");
    mixed.fields = QStringLiteral("NIVEL;NOME");
    mixed.descFields = QStringLiteral("NIVEL");
    mixed.caseInsensitive = true;
    ds.addIndex(mixed);
    ds.setIndexName(QStringLiteral("NIVELNOMECI"));
    EXPECT_EQ(column(ds, "RECEITA"), (QStringList{"1113", "1112", "1114", "1111", "1110"})); // NULL first

    // A row posted later takes its place in the index.
    ds.append();
    ds.fieldByName(QStringLiteral("RECEITA")).setAsString(QStringLiteral("2000"));
    ds.fieldByName(QStringLiteral("NIVEL")).setAsInteger(3);
    ds.post();
    EXPECT_EQ(column(ds, "RECEITA").first(), QStringLiteral("2000"));

    EXPECT_THROW(ds.setIndexFieldNames(QStringLiteral("NIVEL;XPTO")), EDatabaseError);
    EXPECT_EQ(ds.indexName(), QStringLiteral("NIVELNOMECI")); // the failed change left the index in force
    try {
        ds.setIndexFieldNames(QStringLiteral("XPTO"));
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("CdsReceitaTCE: Field 'XPTO' not found"));
    }
    EXPECT_THROW(ds.setIndexName(QStringLiteral("nenhum")), EDatabaseError);
}

TEST(ClientDataSetSearch, FindKeyAndLocate)
{
    ClientDataSet ds(QStringLiteral("cds"));
    fill(ds, kRows);
    EXPECT_THROW(ds.findKey({Value(QStringLiteral("1113"))}), EDatabaseError); // no index
    ds.setIndexFieldNames(QStringLiteral("RECEITA"));
    EXPECT_TRUE(ds.findKey({Value(QStringLiteral("1113"))}));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("RECEITA")).asString(), QStringLiteral("1113"));
    EXPECT_EQ(ds.recNo(), 4);
    EXPECT_FALSE(ds.findKey({Value(QStringLiteral("111"))}));
    EXPECT_EQ(ds.recNo(), 4); // stays where it was

    ds.setIndexFieldNames(QStringLiteral("NIVEL;VALOR"));
    EXPECT_TRUE(ds.findKey({Value(QStringLiteral("2")), Value(QStringLiteral("5,00"))}));    // coerced to the fields
    EXPECT_EQ(ds.fieldByName(QStringLiteral("RECEITA")).asString(), QStringLiteral("1112")); // the first of the ties

    EXPECT_TRUE(ds.locate(QStringLiteral("NIVEL;VALOR"), {Value(1), Value(Decimal::fromUnits(300, 2))}));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("RECEITA")).asString(), QStringLiteral("1110"));
    EXPECT_TRUE(ds.locate(QStringLiteral("NOME"), {Value(QStringLiteral("IMPOSTOS A"))}, {true, false}));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("RECEITA")).asString(), QStringLiteral("1111"));
    EXPECT_FALSE(ds.locate(QStringLiteral("NOME"), {Value(QStringLiteral("IMPOSTOS A"))}));
    EXPECT_TRUE(ds.locate(QStringLiteral("NOME"), {Value(QStringLiteral("Impostos "))}, {false, true}));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("RECEITA")).asString(), QStringLiteral("1112"));
    EXPECT_TRUE(ds.locate(QStringLiteral("NOME"), {Value()}));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("RECEITA")).asString(), QStringLiteral("1113"));
    EXPECT_FALSE(ds.locate(QStringLiteral("NOME"), {Value(QString())})); // '' is not NULL
}

TEST(ClientDataSetFilter, FiltersSwitchAndMalformedOnesKeepTheOldView)
{
    ClientDataSet ds(QStringLiteral("CdsConfigRestos"));
    fill(ds, kRows);
    ds.setFilter(QStringLiteral(" NIVEL = '2' "));
    EXPECT_EQ(ds.recordCount(), 5); // not switched on yet
    ds.setFiltered(true);
    EXPECT_EQ(column(ds, "RECEITA"), (QStringList{"1112", "1113", "1114"}));
    ds.setFilter(QStringLiteral("NOME LIKE 'impostos%'"));
    EXPECT_EQ(column(ds, "RECEITA"), (QStringList{"1111"}));
    ds.setFilterCaseInsensitive(true);
    EXPECT_EQ(column(ds, "RECEITA"), (QStringList{"1112", "1111", "1114"}));

    try {
        ds.setFilter(QStringLiteral("NIVEL = "));
        FAIL() << "malformed filter accepted";
    } catch (const EFilterError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("CdsConfigRestos: "))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"NIVEL = \""))) << e.message().toStdString();
    }
    EXPECT_EQ(ds.filter(), QStringLiteral("NOME LIKE 'impostos%'"));
    EXPECT_EQ(ds.recordCount(), 3);

    // An edit that leaves the filter takes the row out of view.
    ds.first();
    ds.edit();
    ds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Outra"));
    ds.post();
    EXPECT_EQ(ds.recordCount(), 2);
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 5);

    // A filter set while closed is checked on opening.
    ClientDataSet bad(QStringLiteral("bad"));
    bad.setFilter(QStringLiteral("XPTO = 1"));
    bad.setFiltered(true);
    bad.addFieldDef(QStringLiteral("A"), FieldType::Integer);
    EXPECT_THROW(bad.createDataSet(), EFilterError);
    EXPECT_FALSE(bad.active());
}

// A filter written in code works with the filter text while the switch is on, survives a
// change of index and is applied again on request when what it reads changes.
TEST(ClientDataSetFilter, FilterInCodeCombinesWithTheTextAndTheIndex)
{
    ClientDataSet ds(QStringLiteral("CdsReceitaTCE"));
    fill(ds, kRows);
    QString pedaco = QStringLiteral("mposto");
    ds.setFilterRecord([&pedaco](const RowStore &s, RowId r) {
        return valueAsString(s.value(r, s.fieldIndex(QStringLiteral("NOME")))).contains(pedaco);
    });
    EXPECT_EQ(ds.recordCount(), 5); // not switched on yet
    ds.setFiltered(true);
    EXPECT_EQ(column(ds, "RECEITA"), (QStringList{"1112", "1111", "1114"}));
    ds.setFilter(QStringLiteral("NIVEL = 2"));
    EXPECT_EQ(column(ds, "RECEITA"), (QStringList{"1112", "1114"}));
    ds.setIndexFieldNames(QStringLiteral("NOME"));
    EXPECT_EQ(column(ds, "RECEITA"), (QStringList{"1112", "1114"}));
    ds.setFilter(QString());
    pedaco = QStringLiteral("%"); // a plain character here
    ds.last();
    ds.refilter();
    EXPECT_TRUE(ds.isEmpty());
    pedaco = QStringLiteral("A");
    ds.refilter();
    EXPECT_EQ(column(ds, "RECEITA"), (QStringList{"1111"}));
    EXPECT_EQ(ds.recNo(), 1);
    ds.setFilterRecord(nullptr);
    EXPECT_EQ(ds.recordCount(), 5);
}

// Rows chosen and placed by a computation over the result: the view taken as given must be the
// one a filter and an order in code over the same places give (text filter on, deleted rows out,
// a row named twice at its last place), and it keeps behaving so after edits and index changes.
TEST(ClientDataSetFilter, ArrangedRowsShowAsTheOrderInCodeWould)
{
    struct Caso {
        const char *nome;
        std::vector<RowId> linhas;
        const char *filtro;
    };
    const std::vector<Caso> casos = {
        {"store's order", {0, 1, 2, 3, 4}, ""},
        {"reversed", {4, 3, 2, 1, 0}, ""},
        {"some rows", {3, 0, 2}, ""},
        {"row named twice", {1, 3, 1, 0}, ""},
        {"none", {}, ""},
        {"with the text filter", {4, 3, 2, 1, 0}, "NIVEL = 2"},
        {"text filter keeps none", {3, 1}, "NIVEL = 2"},
        {"deleted row", {2, 0, 4, 1}, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ClientDataSet nosso(QStringLiteral("nosso")), esperado(QStringLiteral("esperado"));
        for (ClientDataSet *ds : {&nosso, &esperado}) {
            fill(*ds, kRows);
            if (std::string_view(c.nome) == "deleted row") {
                ds->setRecNo(1); // row 0
                ds->del();
            }
            ds->setFilter(QString::fromLatin1(c.filtro));
            ds->last();
        }
        nosso.setArrangedRows(c.linhas);
        auto lugar = std::make_shared<std::vector<std::int64_t>>(kRows.size(), -1);
        std::int64_t n = 0;
        for (const RowId r : c.linhas)
            (*lugar)[r] = n++;
        esperado.setFilterRecord([lugar](const RowStore &, RowId r) { return (*lugar)[r] >= 0; });
        esperado.setOrderRecord([lugar](const RowStore &, RowId a, RowId b) { return (*lugar)[a] < (*lugar)[b]; });
        esperado.setFiltered(true);
        EXPECT_TRUE(nosso.filtered());
        EXPECT_EQ(nosso.view(), esperado.view());
        EXPECT_EQ(nosso.recNo(), esperado.recNo());
        EXPECT_EQ(nosso.bof(), esperado.bof());
        EXPECT_EQ(nosso.eof(), esperado.eof());
        if (nosso.isEmpty())
            continue;
        // an edit keeps the row at its place; an edit that leaves the text filter takes it out
        for (ClientDataSet *ds : {&nosso, &esperado}) {
            ds->last();
            ds->edit();
            ds->fieldByName(QStringLiteral("NIVEL")).setAsInteger(3);
            ds->post();
        }
        EXPECT_EQ(nosso.view(), esperado.view());
        EXPECT_EQ(nosso.recNo(), esperado.recNo());
        for (ClientDataSet *ds : {&nosso, &esperado})
            ds->setIndexFieldNames(QStringLiteral("RECEITA"));
        EXPECT_EQ(column(nosso, "RECEITA"), column(esperado, "RECEITA"));
        for (ClientDataSet *ds : {&nosso, &esperado}) {
            ds->setIndexFieldNames(QString());
            ds->setFiltered(false);
        }
        EXPECT_EQ(nosso.view(), esperado.view());
    }
}

// With an index in force the index orders the arranged rows, as it orders any filtered rows.
TEST(ClientDataSetFilter, ArrangedRowsUnderAnIndexFollowTheIndex)
{
    ClientDataSet ds(QStringLiteral("CdsReceitaTCE"));
    fill(ds, kRows);
    ds.setIndexFieldNames(QStringLiteral("RECEITA"));
    ds.setArrangedRows({4, 1, 3});
    EXPECT_EQ(column(ds, "RECEITA"), (QStringList{"1110", "1111", "1114"}));
    ds.setIndexFieldNames(QString());
    EXPECT_EQ(column(ds, "RECEITA"), (QStringList{"1114", "1111", "1110"}));
    ClientDataSet fechado;
    EXPECT_THROW(fechado.setArrangedRows({}), EDatabaseError);
}

TEST(ClientDataSetClone, SharesRowsWithItsOwnFilterIndexAndPosition)
{
    ClientDataSet source(QStringLiteral("CdsPCasp"));
    fill(source, kRows);
    source.setFilter(QStringLiteral("NIVEL = 1"));
    source.setFiltered(true);
    source.last();

    ClientDataSet clone(QStringLiteral("CdsReceitaTCE"));
    clone.cloneCursor(source);
    EXPECT_EQ(clone.store(), source.store()); // the same rows, nothing copied
    EXPECT_EQ(clone.recordCount(), 5);        // not the source's filter
    EXPECT_EQ(clone.recNo(), 1);
    clone.setIndexFieldNames(QStringLiteral("RECEITA"));
    clone.setFilter(QStringLiteral("NIVEL = 2"));
    clone.setFiltered(true);
    EXPECT_EQ(column(clone, "RECEITA"), (QStringList{"1112", "1113", "1114"}));
    EXPECT_EQ(column(source, "RECEITA"), (QStringList{"1111", "1110"}));
    EXPECT_EQ(source.recNo(), 2);

    // An edit through the clone is seen by the source (same rows).
    clone.first();
    clone.edit();
    clone.fieldByName(QStringLiteral("NIVEL")).setAsInteger(1);
    clone.post();
    EXPECT_EQ(column(source, "RECEITA"), (QStringList{"1112", "1111", "1110"}));
    EXPECT_EQ(source.changeCount(), 5); // one change log: five inserted rows
    EXPECT_EQ(clone.changeCount(), source.changeCount());

    // Closing the source leaves the clone with its rows.
    source.close();
    EXPECT_EQ(clone.recordCount(), 2);

    ClientDataSet closed;
    EXPECT_THROW(clone.cloneCursor(closed), EDatabaseError);
}

TEST(ClientDataSetPacket, RowStatesSurviveAFileAndABadFileLosesNothing)
{
    testsupport::TempDir dir;
    ClientDataSet ds(QStringLiteral("CdsLog"));
    fill(ds, kRows);
    ds.mergeChangeLog();
    ds.first();
    ds.edit();
    ds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Alterada çã"));
    ds.post();
    ds.last();
    ds.del();
    ds.append();
    ds.fieldByName(QStringLiteral("RECEITA")).setAsString(QStringLiteral("9999"));
    ds.post();
    ASSERT_EQ(ds.changeCount(), 3);

    const QString path = dir.file(QStringLiteral("LOG_ERROS.XML"));
    ds.saveToFile(path);

    ClientDataSet back(QStringLiteral("CdsLog"));
    back.loadFromFile(path);
    EXPECT_EQ(back.changeCount(), 3);
    EXPECT_EQ(back.recordCount(), 5);
    EXPECT_EQ(column(back, "NOME"), column(ds, "NOME"));
    {
        // closing drops rows taken from a file; a memory table reopens empty from its definitions
        ClientDataSet once(QStringLiteral("once"));
        once.loadFromFile(path);
        once.close();
        EXPECT_THROW(once.open(), EDatabaseError); // no definitions, no packet
    }
    back.first();
    EXPECT_EQ(back.rowState(), RowState::Modified);
    EXPECT_EQ(back.fieldByName(QStringLiteral("NOME")).oldValue(), Value(QStringLiteral("Impostos b")));
    back.cancelUpdates();
    EXPECT_EQ(column(back, "RECEITA"), (QStringList{"1112", "1111", "1113", "1110", "1114"}));

    // A bad file: an error naming it, and the rows stay.
    const QString badPath = dir.file(QStringLiteral("ruim.xml"));
    QFile f(badPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS>");
    f.close();
    try {
        back.loadFromFile(badPath);
        FAIL() << "truncated file accepted";
    } catch (const EDataPacketError &e) {
        EXPECT_TRUE(e.message().contains(badPath));
    }
    EXPECT_TRUE(back.active());
    EXPECT_EQ(back.recordCount(), 5);
    EXPECT_THROW(back.loadFromFile(dir.file(QStringLiteral("nada.xml"))), platform::EFileError);
    EXPECT_EQ(back.recordCount(), 5);

    // An empty dataset saves its field definitions alone and loads back empty.
    ClientDataSet empty(QStringLiteral("CdsLog"));
    empty.addFieldDef(QStringLiteral("STATUS"), FieldType::FixedChar, 11);
    empty.addFieldDef(QStringLiteral("REGISTRO"), FieldType::Integer);
    empty.createDataSet();
    empty.saveToFile(path);
    back.loadFromFile(path);
    EXPECT_EQ(back.recordCount(), 0);
    EXPECT_EQ(back.fieldCount(), 2);
    EXPECT_EQ(back.field(0).size(), 11);
}

class ClientDataSetApply : public ::testing::Test {
protected:
    ClientDataSetApply() : db({testsupport::fixture(QStringLiteral("db/apply_updates.sql"))})
    {
        conn.params().database = db.path();
        conn.params().user = QString::fromLatin1(testsupport::kDbUser);
        conn.params().password = QString::fromLatin1(testsupport::kDbPassword);
    }
    testsupport::FixtureDb db;
    Connection conn;
};

TEST_F(ClientDataSetApply, KeyFromThePrimaryKeyAndAllOrNothing)
{
    ClientDataSet cds(QStringLiteral("CdsConfigRec"), &conn);
    cds.setCommandText(QStringLiteral("SELECT A.CODRE, A.COD_TCE FROM RECTAB A ORDER BY A.CODRE"));
    cds.setUpdateMode(UpdateMode::WhereKeyOnly);
    cds.open();
    QStringList messages;
    cds.onUpdateError = [&](ClientDataSet &ds, const ApplyError &e) {
        EXPECT_EQ(&ds, &cds);
        messages << e.message;
    };
    EXPECT_EQ(cds.applyUpdates(-1), 0); // nothing pending: nothing to do

    cds.setIndexFieldNames(QStringLiteral("COD_TCE"));
    cds.first();
    cds.edit();
    cds.fieldByName(QStringLiteral("COD_TCE")).setAsString(QStringLiteral("11120200"));
    cds.post();
    cds.append();
    cds.fieldByName(QStringLiteral("CODRE")).setAsString(QStringLiteral("1.1.1.2.50.00")); // key violation
    cds.post();
    EXPECT_EQ(cds.applyUpdates(-1), 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("PRIMARY or UNIQUE KEY"))) << messages[0].toStdString();
    EXPECT_EQ(cds.changeCount(), 2);

    // Cancelling the insert lets the edit through; the data packet then has no change log.
    cds.setIndexFieldNames(QString()); // back to the order of the rows: the insert is last
    cds.last();
    EXPECT_EQ(cds.rowState(), RowState::Inserted);
    cds.revertRecord();
    EXPECT_EQ(cds.applyUpdates(-1), 0);
    EXPECT_EQ(cds.changeCount(), 0);
    for (const PacketRow &r : cds.data().rows)
        EXPECT_EQ(r.state, packetrow::Unmodified);

    // Rows loaded from a packet last until the dataset closes; opening again runs the command.
    DataPacket one = cds.data();
    one.rows = {one.rows.first()};
    cds.setData(one);
    EXPECT_EQ(cds.recordCount(), 1);
    cds.close();
    cds.open();
    EXPECT_EQ(cds.recordCount(), 3);

    ClientDataSet check(QStringLiteral("chk"), &conn);
    check.setCommandText(QStringLiteral("SELECT COD_TCE FROM RECTAB WHERE CODRE = '1.1.1.2.02.00'"));
    check.open();
    EXPECT_EQ(check.field(0).asString(), QStringLiteral("11120200"));
}

} // namespace
