/*
 * Tests applyUpdates and buildUpdateStatement against a database built from the
 * db/apply_updates.sql fixture. Each test reads rows into a RowStore through conn and marks the
 * key fields. It then changes rows with the edit and insert helpers and applies them. Finally it
 * reads the database through a second connection, to see what another user would see. The settings
 * helper sends every ApplyError into the shared errors list, so tests can count and inspect
 * refusals. The tests cover the WHERE clause of each update mode, rollback of the apply's own
 * transaction on a refusal, a caller's transaction left open, the error limit, lock conflicts and
 * the step run before the rows.
 */
#include "platform/db/applyupdates.h"
#include "platform/db/fieldconv.h"

#include "support/fixture_db.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class ApplyUpdates : public ::testing::Test {
protected:
    // conn is opened in the constructor, so every test starts connected; other is opened only when
    // dbText first needs it.
    ApplyUpdates() : db({testsupport::fixture(QStringLiteral("db/apply_updates.sql"))})
    {
        conn.params().database = db.path();
        conn.params().user = QString::fromLatin1(testsupport::kDbUser);
        conn.params().password = QString::fromLatin1(testsupport::kDbPassword);
        conn.open();
    }

    // The inKey flags set here decide which columns locate a row. Passing no keys makes an update
    // fail with noKeySpecified, as the last test shows.
    std::shared_ptr<RowStore> read(const QString &sql, const QStringList &keys)
    {
        auto store = conn.select(sql);
        for (const QString &k : keys)
            store->fieldDefMutable(store->fieldIndex(k)).inKey = true;
        return store;
    }

    // A linear scan that compares values. On a miss it records a non-fatal failure and returns row
    // 0, so the test goes on.
    static RowId find(const RowStore &s, const QString &field, const Value &v)
    {
        const int f = s.fieldIndex(field);
        for (RowId r = 0; r < s.rowCount(); ++r)
            if (s.value(r, f) == v)
                return r;
        ADD_FAILURE() << "row not found";
        return 0;
    }

    static void edit(RowStore &s, RowId row, const QString &field, const Value &v)
    {
        // The new record starts from the row's current values, so only the one field changes. The
        // value is coerced to the field's type before updateRecord replaces the row, which the
        // tests then see as Modified.
        RecordBuilder b(s);
        b.load(s.record(row));
        const int f = s.fieldIndex(field);
        b.setValue(f, coerceToField(v, s.fieldDef(f)));
        s.updateRecord(row, b.finish(s.arena()));
    }

    static void insert(RowStore &s, const QList<std::pair<QString, Value>> &values)
    {
        RecordBuilder b(s);
        // clear starts from an empty record, so fields not named stay NULL; the first test reads
        // back such a NULL COD_TCE. The row is appended after the rows read, with state Inserted.
        b.clear();
        for (const auto &[name, v] : values) {
            const int f = s.fieldIndex(name);
            b.setValue(f, coerceToField(v, s.fieldDef(f)));
        }
        s.appendRecord(b.finish(s.arena()), RowState::Inserted);
    }

    // The database as another user sees it: every row's columns joined by '|', rows by '\n'.
    QString dbText(const QString &sql)
    {
        // The second connection copies conn's parameters, and its reads are outside any
        // transaction open on conn.
        if (!other.connected()) {
            other.params() = conn.params();
            other.open();
        }
        // Trimming and chopping a trailing semicolon lets callers write statements either way.
        // Text not starting with SELECT is executed and gives an empty string.
        QString text = sql.trimmed();
        if (text.endsWith(u';'))
            text.chop(1);
        if (!text.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive)) {
            other.execute(text);
            return QString();
        }
        auto rows = other.select(text);
        QStringList lines;
        for (RowId r = 0; r < rows->rowCount(); ++r) {
            QStringList cols;
            for (int f = 0; f < rows->fieldCount(); ++f) {
                const Value v = rows->value(r, f);
                // NULL is written out so that a null value and an empty text read differently.
                cols << (v.isNull() ? QStringLiteral("NULL") : valueAsString(v));
            }
            lines << cols.join(u'|');
        }
        return lines.join(u'\n');
    }

    testsupport::FixtureDb db;
    Connection conn;
    Connection other;
    QList<ApplyError> errors;
    // Each call builds fresh settings with the given mode. Every apply in a test appends to the
    // same errors list, so tests clear it between applies.
    ApplySettings settings(UpdateMode mode)
    {
        ApplySettings s;
        s.mode = mode;
        s.onError = [this](const ApplyError &e) { errors.append(e); };
        return s;
    }
};

// The edit, delete and insert make three log entries. A successful apply with no caller
// transaction merges the log and leaves conn outside a transaction. The other connection then sees
// the new code, the deleted row gone and the quotes of the new name kept.
TEST_F(ApplyUpdates, WritesInsertsUpdatesAndDeletesThenMergesTheLog)
{
    auto s = read(QStringLiteral("SELECT CODRE, NOMRE, COD_TCE FROM RECTAB ORDER BY CODRE"), {QStringLiteral("CODRE")});
    edit(*s, find(*s, QStringLiteral("CODRE"), QStringLiteral("1.1.1.2.02.00")), QStringLiteral("COD_TCE"),
         QStringLiteral("11120200"));
    s->deleteRow(find(*s, QStringLiteral("CODRE"), QStringLiteral("1.7.2.1.01.02")));
    insert(*s, {{QStringLiteral("CODRE"), QStringLiteral("9.9.9")},
                {QStringLiteral("NOMRE"), QStringLiteral("Receita d'Água \"nova\"")}});
    ASSERT_EQ(s->changeCount(), 3);

    // Row 0 is "1.1.1.2.02.00" by the ORDER BY. Only the changed COD_TCE, field 2, is set, as N_2.
    // WhereKeyOnly puts just the key CODRE, field 0, in the WHERE clause, as O_0.
    const UpdateStatement st = buildUpdateStatement(*s, 0, settings(UpdateMode::WhereKeyOnly));
    EXPECT_EQ(st.sql, QStringLiteral("UPDATE \"RECTAB\" SET \"COD_TCE\" = :N_2 WHERE \"CODRE\" = :O_0"));

    EXPECT_EQ(applyUpdates(*s, conn, settings(UpdateMode::WhereKeyOnly)), 0);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(s->hasChanges());
    EXPECT_FALSE(conn.inTransaction());

    const QString out = dbText(QStringLiteral(
        "SELECT CODRE || '|' || COALESCE(NOMRE, '-') || '|' || COALESCE(COD_TCE, 'NULL') FROM RECTAB ORDER BY CODRE;"));
    EXPECT_TRUE(out.contains(QStringLiteral("1.1.1.2.02.00|Impostos sobre a Renda|11120200"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("1.7.2.1.01.02")));
    EXPECT_TRUE(out.contains(QStringLiteral("9.9.9|Receita d'Água \"nova\"|NULL"))) << out.toStdString();
}

TEST_F(ApplyUpdates, KeyViolationRollsEverythingBackAndKeepsTheLog)
{
    auto s = read(QStringLiteral("SELECT CODRE, NOMRE, COD_TCE FROM RECTAB ORDER BY CODRE"), {QStringLiteral("CODRE")});
    edit(*s, 0, QStringLiteral("COD_TCE"), QStringLiteral("11120200"));       // goes through, then is undone
    insert(*s, {{QStringLiteral("CODRE"), QStringLiteral("1.1.1.2.50.00")}}); // exists already
    edit(*s, 2, QStringLiteral("COD_TCE"), QStringLiteral("17210102"));       // tried after the failure

    // The insert's refusal rolls back the apply's own transaction. The edit of row 0 is undone
    // with it, and all three log entries stay.
    EXPECT_EQ(applyUpdates(*s, conn, settings(UpdateMode::WhereKeyOnly)), 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].kind, UpdateKind::Insert);
    EXPECT_TRUE(errors[0].message.contains(QStringLiteral("PRIMARY or UNIQUE KEY"))) << errors[0].message.toStdString();
    EXPECT_EQ(s->changeCount(), 3);
    EXPECT_EQ(s->rowState(0), RowState::Modified);
    EXPECT_FALSE(conn.inTransaction());
    // COUNT(COD_TCE) counts only non-null values, so "1:0" means one row matched and its COD_TCE
    // is NULL.
    const QString out = dbText(QStringLiteral("SELECT COUNT(*) || ':' || COUNT(COD_TCE) FROM RECTAB WHERE COD_TCE IN "
                                              "('11120200', '17210102') OR COD_TCE IS NULL;"));
    EXPECT_TRUE(out.contains(QStringLiteral("1:0"))) << out.toStdString(); // only the row that was NULL before

    // Every row is tried with no limit; with a limit of 0 the apply stops at the first refusal.
    errors.clear();
    insert(*s, {{QStringLiteral("CODRE"), QStringLiteral("1.1.1.2.02.00")}});
    // With no limit both duplicate inserts are tried and refused, so the result is 2 and each
    // reaches the handler.
    EXPECT_EQ(applyUpdates(*s, conn, settings(UpdateMode::WhereKeyOnly)), 2);
    EXPECT_EQ(errors.size(), 2);
    errors.clear();
    ApplySettings one = settings(UpdateMode::WhereKeyOnly);
    one.maxErrors = 0;
    // With maxErrors at 0 only the first refusal is counted. Nothing is committed, so the log
    // keeps its four entries.
    EXPECT_EQ(applyUpdates(*s, conn, one), 1);
    EXPECT_EQ(s->changeCount(), 4);

    // Once the offending rows are cancelled, the rest goes through.
    s->revertRow(3); // the inserted rows follow the three rows read
    s->revertRow(4);
    errors.clear();
    // With both inserts reverted only the two edits remain, and both are written, so two rows
    // carry the new codes.
    EXPECT_EQ(applyUpdates(*s, conn, settings(UpdateMode::WhereKeyOnly)), 0);
    EXPECT_TRUE(
        dbText(QStringLiteral("SELECT COUNT(*) FROM RECTAB WHERE COD_TCE IN ('11120200', '17210102');")).contains(u'2'));
}

// WhereAll compares every column read. The other connection's change to entity 1 makes that update
// match no row, so it is refused with recordChanged and '999' is not overwritten.
TEST_F(ApplyUpdates, RowChangedBySomeoneElseIsRefusedNotOverwritten)
{
    auto s = read(QStringLiteral("SELECT EMPRESA, NOME, CODAUDESP, CODLO_TCE FROM TABEMPRESA ORDER BY EMPRESA"),
                  {QStringLiteral("EMPRESA")});
    // Someone else changes entity 1 after it was read.
    dbText(QStringLiteral("UPDATE TABEMPRESA SET CODLO_TCE = '999' WHERE EMPRESA = 1"));
    edit(*s, 0, QStringLiteral("CODLO_TCE"), QStringLiteral("002"));
    edit(*s, 1, QStringLiteral("CODLO_TCE"), QStringLiteral("003")); // NULLs as read compare as NULL

    // Row 1 has only CODLO_TCE changed, field 3, which alone goes into SET. Non-null columns read
    // are compared with O_ parameters and NULL ones with IS NULL.
    const UpdateStatement st = buildUpdateStatement(*s, 1, settings(UpdateMode::WhereAll));
    EXPECT_EQ(st.sql, QStringLiteral("UPDATE \"TABEMPRESA\" SET \"CODLO_TCE\" = :N_3 WHERE \"EMPRESA\" = :O_0 AND "
                                     "\"NOME\" = :O_1 AND \"CODAUDESP\" IS NULL AND \"CODLO_TCE\" IS NULL"));

    EXPECT_EQ(applyUpdates(*s, conn, settings(UpdateMode::WhereAll)), 1);
    ASSERT_EQ(errors.size(), 1);
    // Row 0 is the refused one, and both edits stay in the log.
    EXPECT_EQ(errors[0].row, 0u);
    EXPECT_EQ(errors[0].message, msg::recordChanged());
    EXPECT_EQ(s->changeCount(), 2);
    const QString out =
        dbText(QStringLiteral("SELECT EMPRESA || '=' || COALESCE(CODLO_TCE, 'NULL') FROM TABEMPRESA ORDER BY 1;"));
    EXPECT_TRUE(out.contains(QStringLiteral("1=999"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("2=NULL"))) << out.toStdString(); // rolled back with the failure

    // Key and changed fields: the previous court number must still be there (VIEWLIQ).
    auto v = read(QStringLiteral("SELECT PK_VIEWLIQ, NUMSUB, NUMSUB_TCE FROM VIEWLIQ ORDER BY PK_VIEWLIQ"),
                  {QStringLiteral("PK_VIEWLIQ")});
    dbText(QStringLiteral("UPDATE VIEWLIQ SET NUMSUB_TCE = '8' WHERE PK_VIEWLIQ = 101"));
    edit(*v, 0, QStringLiteral("NUMSUB_TCE"), QStringLiteral("1"));
    edit(*v, 1, QStringLiteral("NUMSUB_TCE"), QStringLiteral("2"));
    errors.clear();
    // The other user's '8' on row 101 no longer matches the value read, so that row is refused and
    // '8' stays.
    EXPECT_EQ(applyUpdates(*v, conn, settings(UpdateMode::WhereChanged)), 1);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(dbText(QStringLiteral("SELECT NUMSUB_TCE FROM VIEWLIQ WHERE PK_VIEWLIQ = 101;")).contains(u'8'));
}

// With WhereKeyOnly the row is found by CODRE alone, so the other user's 'outro' is overwritten
// without any error.
TEST_F(ApplyUpdates, KeyOnlyLastWriterWins)
{
    auto s = read(QStringLiteral("SELECT CODRE, COD_TCE FROM RECTAB ORDER BY CODRE"), {QStringLiteral("CODRE")});
    dbText(QStringLiteral("UPDATE RECTAB SET COD_TCE = 'outro' WHERE CODRE = '1.1.1.2.50.00'"));
    edit(*s, 1, QStringLiteral("COD_TCE"), QStringLiteral("11125001"));
    EXPECT_EQ(applyUpdates(*s, conn, settings(UpdateMode::WhereKeyOnly)), 0);
    EXPECT_TRUE(dbText(QStringLiteral("SELECT COD_TCE FROM RECTAB WHERE CODRE = '1.1.1.2.50.00';"))
                    .contains(QStringLiteral("11125001")));
}

// A column set back to the value it was read with: by default nothing is left to write and the
// row is passed over; with writeUnchanged the value chosen is written all the same, over what
// the row holds now (several rows of a grid sharing one table row show a value read earlier);
// the key, which locates the row, is still set only when it changed.
TEST_F(ApplyUpdates, WriteUnchangedSetsTheUpdateColumnsOfAModifiedRowEvenWhenEqualToTheValueRead)
{
    auto s = read(QStringLiteral("SELECT CODRE, NOMRE, COD_TCE FROM RECTAB ORDER BY CODRE"), {QStringLiteral("CODRE")});
    // With inUpdate cleared, NOMRE stays out of SET even when writeUnchanged is on, so the
    // statement below sets COD_TCE alone.
    s->fieldDefMutable(s->fieldIndex(QStringLiteral("NOMRE"))).inUpdate = false;
    const RowId r = find(*s, QStringLiteral("CODRE"), QStringLiteral("1.1.1.2.50.00"));
    const Value lido = s->value(r, s->fieldIndex(QStringLiteral("COD_TCE")));
    ASSERT_EQ(valueAsString(lido), QStringLiteral("11125000"));
    // Both rows are changed under the store. 1.7.2.1.01.02 is never edited in the store, so it
    // still holds 'gravado' after the apply.
    dbText(QStringLiteral("UPDATE RECTAB SET COD_TCE = 'gravado' WHERE CODRE IN ('1.1.1.2.50.00', '1.7.2.1.01.02')"));
    // Writing back the value read still marks the row Modified, though no column differs from what
    // was read.
    edit(*s, r, QStringLiteral("COD_TCE"), lido);
    ASSERT_EQ(s->rowState(r), RowState::Modified);

    ApplySettings padrao = settings(UpdateMode::WhereKeyOnly);
    // Without writeUnchanged nothing is left to set, so the statement is empty and the row is
    // passed over.
    EXPECT_TRUE(buildUpdateStatement(*s, r, padrao).sql.isEmpty());
    ApplySettings todas = padrao;
    todas.writeUnchanged = true;
    const UpdateStatement st = buildUpdateStatement(*s, r, todas);
    EXPECT_EQ(st.sql, QStringLiteral("UPDATE \"RECTAB\" SET \"COD_TCE\" = :N_2 WHERE \"CODRE\" = :O_0"));
    EXPECT_EQ(valueAsString(st.params.value(QStringLiteral("N_2"))), QStringLiteral("11125000"));

    // The apply writes the value read, 11125000, over 'gravado' and merges the log.
    EXPECT_EQ(applyUpdates(*s, conn, todas), 0);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(s->hasChanges());
    // the rows not changed are not written
    EXPECT_EQ(dbText(QStringLiteral("SELECT CODRE || '=' || COALESCE(COD_TCE, 'NULL') FROM RECTAB ORDER BY CODRE")),
              QStringLiteral("1.1.1.2.02.00=NULL\n1.1.1.2.50.00=11125000\n1.7.2.1.01.02=gravado"));
}

// When conn already has a transaction, a refusal undoes only the apply's own statements. The
// caller's NOMRE update survives the commit, while the edit of row 0 is gone.
TEST_F(ApplyUpdates, InsideTheCallersTransactionOnlyItsOwnWorkIsUndone)
{
    auto s = read(QStringLiteral("SELECT CODRE, COD_TCE FROM RECTAB ORDER BY CODRE"), {QStringLiteral("CODRE")});
    conn.startTransaction();
    conn.execute(QStringLiteral("UPDATE RECTAB SET NOMRE = 'antes' WHERE CODRE = '1.7.2.1.01.02'"));
    edit(*s, 0, QStringLiteral("COD_TCE"), QStringLiteral("1"));
    insert(*s, {{QStringLiteral("CODRE"), QStringLiteral("1.1.1.2.50.00")}});
    EXPECT_EQ(applyUpdates(*s, conn, settings(UpdateMode::WhereKeyOnly)), 1);
    ASSERT_TRUE(conn.inTransaction()); // the caller decides
    conn.commit();
    const QString out = dbText(QStringLiteral(
        "SELECT CODRE || '|' || COALESCE(NOMRE, '') || '|' || COALESCE(COD_TCE, 'NULL') FROM RECTAB ORDER BY 1;"));
    EXPECT_TRUE(out.contains(QStringLiteral("1.7.2.1.01.02|antes|"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("1.1.1.2.02.00|Impostos sobre a Renda|NULL"))) << out.toStdString();

    // Success inside the caller's transaction is the caller's to commit or roll back.
    s->revertRow(3);
    conn.startTransaction();
    // A success inside the caller's transaction still clears the store's log. The caller's
    // rollback then leaves COD_TCE NULL in the database while the store shows nothing pending.
    EXPECT_EQ(applyUpdates(*s, conn, settings(UpdateMode::WhereKeyOnly)), 0);
    EXPECT_FALSE(s->hasChanges());
    conn.rollback();
    EXPECT_TRUE(dbText(QStringLiteral("SELECT COALESCE(COD_TCE, 'NULL') FROM RECTAB WHERE CODRE = '1.1.1.2.02.00';"))
                    .contains(QStringLiteral("NULL")));
}

// The apply's own transaction takes the given options: on a row another transaction holds it
// waits no longer than the lock time-out, and the refusal says it was a lock conflict. The step
// before the rows runs inside that transaction, and an exception from it undoes the apply.
TEST_F(ApplyUpdates, OwnTransactionOptionsBoundTheWaitOnAHeldRowAndTheStepBeforeTheRowsRunsInside)
{
    auto s = read(QStringLiteral("SELECT CODRE, COD_TCE FROM RECTAB ORDER BY CODRE"), {QStringLiteral("CODRE")});
    dbText(QStringLiteral("SELECT 1 FROM RDB$DATABASE")); // connects the other user
    other.startTransaction();
    // This no-op update makes the other connection hold 1.1.1.2.50.00, row 1 of the store, until
    // other.rollback.
    other.execute(QStringLiteral("UPDATE RECTAB SET NOMRE = NOMRE WHERE CODRE = '1.1.1.2.50.00'"));
    edit(*s, 0, QStringLiteral("COD_TCE"), QStringLiteral("1"));
    edit(*s, 1, QStringLiteral("COD_TCE"), QStringLiteral("2")); // the held row
    ApplySettings a = settings(UpdateMode::WhereKeyOnly);
    // With the lock time-out set, the update of the held row ends in a refusal marked lockConflict
    // instead of an unbounded wait.
    a.transaction.lockTimeout = 1;
    bool dentro = false;
    // The step records whether it ran with a transaction open.
    a.beforeRows = [&](Connection &c) { dentro = c.inTransaction(); };
    EXPECT_EQ(applyUpdates(*s, conn, a), 1);
    EXPECT_TRUE(dentro);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].row, 1u);
    EXPECT_TRUE(errors[0].lockConflict);
    EXPECT_FALSE(conn.inTransaction());
    other.rollback();

    // a refusal of another kind is no lock conflict
    errors.clear();
    insert(*s, {{QStringLiteral("CODRE"), QStringLiteral("1.1.1.2.50.00")}});
    EXPECT_EQ(applyUpdates(*s, conn, a), 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_FALSE(errors[0].lockConflict);
    // The duplicate insert is the last row; reverting it leaves only the two edits for the next
    // apply.
    s->revertRow(s->rowCount() - 1);

    errors.clear();
    // The step writes and then throws. The exception leaves applyUpdates, the rollback removes
    // 'passo', and the two edits stay in the log.
    a.beforeRows = [](Connection &c) {
        c.execute(QStringLiteral("UPDATE RECTAB SET NOMRE = 'passo' WHERE CODRE = '1.7.2.1.01.02'"));
        throw EDatabaseError(QStringLiteral("recusado antes das linhas"));
    };
    EXPECT_THROW(applyUpdates(*s, conn, a), EDatabaseError);
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(s->changeCount(), 2);
    EXPECT_EQ(dbText(QStringLiteral("SELECT NOMRE FROM RECTAB WHERE CODRE = '1.7.2.1.01.02'")).contains(u"passo"), false);
}

// A store read with no key fields cannot locate its rows. The edit is refused with noKeySpecified,
// counted as an error and left pending.
TEST_F(ApplyUpdates, NoKeyIsAnErrorForTheRowNotASilentSuccess)
{
    auto s = read(QStringLiteral("SELECT CODRE, COD_TCE FROM RECTAB ORDER BY CODRE"), {});
    edit(*s, 0, QStringLiteral("COD_TCE"), QStringLiteral("1"));
    EXPECT_EQ(applyUpdates(*s, conn, settings(UpdateMode::WhereKeyOnly)), 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].message, msg::noKeySpecified());
    EXPECT_TRUE(s->hasChanges());
}

} // namespace
