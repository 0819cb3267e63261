// The unpaid-commitment liquidation window on fixture databases: the list, the filter bar, the
// save with the court number compared as read, a conflict with another user, cleared numbers
// stored as NULL, rows that can be neither added nor removed, the question on closing with
// unsaved changes, and the side bar's "Restos à Pagar".
#include "app/UPrincipal.h"
#include "manutencao_teste.h"
#include "platform/ui/dbgrid.h"
#include "screens/UConfigRestos.h"
#include "screens/uDm_ConfigRestos.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace testscreens;
using platform::db::Value;

namespace {

// Unpaid commitments of 2023 and 2024 (PKEMPR set) with their liquidations, one commitment of
// the exercise (no PKEMPR) and one liquidation of no commitment, which the window leaves out.
const char kRestos[] = "INSERT INTO DESPES (PKEMP, PK_DESPES, PKEMPR, NEMPG, ANO_RESTO, DATAE, VADEM, TPEM) VALUES "
                       "(901, 9001, 1, '0000000120', 2023, '2023-05-10', 500.00, 'OR');\n"
                       "INSERT INTO DESPES (PKEMP, PK_DESPES, PKEMPR, NEMPG, ANO_RESTO, DATAE, VADEM, TPEM) VALUES "
                       "(902, 9002, 2, '0000000045', 2024, '2024-02-10', 300.00, 'OR');\n"
                       "INSERT INTO DESPES (PKEMP, PK_DESPES, PKEMPR, NEMPG, ANO_RESTO, DATAE, VADEM, TPEM) VALUES "
                       "(904, 9004, 4, '120', 2024, '2024-06-10', 100.00, 'OR');\n"
                       "INSERT INTO DESPES (PKEMP, PK_DESPES, PKEMPR, NEMPG, ANO_RESTO, DATAE, VADEM, TPEM) VALUES "
                       "(903, 9003, NULL, '0000000777', NULL, '2025-01-10', 100.00, 'OR');\n"
                       "INSERT INTO VIEWLIQ (PK_VIEWLIQ, FK_DESPES, PKEMP, NUMSUB, NUMSUB_TCE, DATAE, VADEM) VALUES "
                       "(9102, 9001, 901, 2, NULL, '2025-02-01', 50.00);\n"
                       "INSERT INTO VIEWLIQ (PK_VIEWLIQ, FK_DESPES, PKEMP, NUMSUB, NUMSUB_TCE, DATAE, VADEM) VALUES "
                       "(9101, 9001, 901, 1, '5', '2025-01-20', 100.00);\n"
                       "INSERT INTO VIEWLIQ (PK_VIEWLIQ, FK_DESPES, PKEMP, NUMSUB, NUMSUB_TCE, DATAE, VADEM) VALUES "
                       "(9103, 9002, 902, 1, '', '2025-01-21', 300.00);\n"
                       "INSERT INTO VIEWLIQ (PK_VIEWLIQ, FK_DESPES, PKEMP, NUMSUB, NUMSUB_TCE, DATAE, VADEM) VALUES "
                       "(9105, 9004, 904, 1, '   ', '2025-01-22', 100.00);\n"
                       "INSERT INTO VIEWLIQ (PK_VIEWLIQ, FK_DESPES, PKEMP, NUMSUB, NUMSUB_TCE, DATAE, VADEM) VALUES "
                       "(9104, 9003, 903, 1, NULL, '2025-01-23', 100.00);\n"
                       "INSERT INTO VIEWLIQ (PK_VIEWLIQ, FK_DESPES, PKEMP, NUMSUB, NUMSUB_TCE, DATAE, VADEM) VALUES "
                       "(9106, NULL, 901, 3, NULL, '2025-01-24', 10.00);\n";

// Fixture that loads the kRestos rows into a fresh accounting database before abre(). Each test
// then opens its own window or data module on those six liquidations.
class RestosTest : public ManutencaoTest {
protected:
    void SetUp() override
    {
        ManutencaoTest::SetUp();
        // The inserts are plain ASCII, so Latin-1 decoding leaves them unchanged.
        preparaContabil(QString::fromLatin1(kRestos));
        abre();
    }
    // PK_VIEWLIQ of the rows shown, in the grid's order.
    static QStringList chaves(platform::db::ClientDataSet &cds)
    {
        QStringList out;
        // The field index is looked up once. Rows are then read straight from the store in view()
        // order, which follows the current filter and sort.
        const int f = cds.fieldByName(QStringLiteral("PK_VIEWLIQ")).index();
        for (platform::db::RowId r : cds.view())
            out << platform::db::valueAsString(cds.store()->value(r, f));
        return out;
    }
    static void vaiPara(platform::db::ClientDataSet &cds, int chave)
    {
        // A fatal assertion inside a helper returns only from the helper, so the calling test
        // keeps running on whatever row was current.
        ASSERT_TRUE(cds.locate(QStringLiteral("PK_VIEWLIQ"), {Value(chave)}));
    }
    static void define(platform::db::ClientDataSet &cds, int chave, const QString &numero)
    {
        vaiPara(cds, chave);
        // The edit is posted to the dataset only and stays pending until botaoConfirmar.
        // FilterBarTable relies on this when it counts exactly one change.
        cds.edit();
        cds.fieldByName(QStringLiteral("NUMSUB_TCE")).setAsString(numero);
        cds.post();
    }
    QStringList numeros()
    {
        // Each row comes back as "PK|value", with "<null>" for NULL. The filter on PK_VIEWLIQ >
        // 9100 limits the result to the fixture's liquidations, and ORDER BY fixes the order for
        // the comparisons.
        return banco(QStringLiteral("SELECT PK_VIEWLIQ, NUMSUB_TCE FROM VIEWLIQ WHERE PK_VIEWLIQ > 9100 ORDER BY 1"));
    }
    void outroUsuario(const QString &sql)
    {
        // The connection is separate from the window's and uses the same database and credentials.
        // Its statement is visible to the window's next save, which the conflict test relies on.
        platform::db::Connection c;
        c.params().database = inst.exercicio();
        c.params().user = QString::fromLatin1(testsupport::kDbUser);
        c.params().password = QString::fromLatin1(testsupport::kDbPassword);
        c.open();
        c.execute(sql);
        c.close();
    }
};

} // namespace

TEST_F(RestosTest, ListsTheLiquidationsOfUnpaidCommitmentsByYearCommitmentAndSequence)
{
    TdmConfigRestos m;
    m.iniciaForm();
    // 9104 belongs to a commitment without PKEMPR, and 9106 has no FK_DESPES, so both are left
    // out. 9101 sorts before 9102 by NUMSUB (1 before 2), although 9102 was inserted first. The
    // 2023 rows come before 2024.
    EXPECT_EQ(chaves(m.CdsConfigRestos),
              QStringList({QStringLiteral("9101"), QStringLiteral("9102"), QStringLiteral("9103"), QStringLiteral("9105")}));
    // Year, commitment, sequence and key are shown but locked; NUMSUB_TCE is the only editable
    // field.
    for (const char *campo : {"ANO_RESTO", "NEMPG", "NUMSUB", "PK_VIEWLIQ"})
        EXPECT_TRUE(m.CdsConfigRestos.fieldByName(QString::fromLatin1(campo)).readOnly()) << campo;
    EXPECT_FALSE(m.CdsConfigRestos.fieldByName(QStringLiteral("NUMSUB_TCE")).readOnly());
}

// Year and number compare as numbers ("0120" finds "0000000120" and "120"); an empty court
// number is NULL, '' or blanks; the conditions add up; pending changes survive every filter.
TEST_F(RestosTest, FilterBarTable)
{
    TdmConfigRestos m;
    m.iniciaForm();
    // This NULL is pending only. The vazio cases below must still count 9101 as empty, and
    // changeCount must stay 1 after every filter.
    define(m.CdsConfigRestos, 9101, QString()); // cleared, not saved yet
    struct Caso {
        const char *ano, *empenho;
        bool vazio;
        QStringList esperado;
    };
    // "120" and "0120" both equal 120 as numbers, so they match 9001's '0000000120' (9101, 9102)
    // and 9004's '120' (9105). "12" is not 120, so it matches nothing, which shows the match is
    // not a substring test. "abc" matches nothing. With vazio set, all four rows qualify: 9101 is
    // pending NULL, 9102 is NULL, 9103 is '' and 9105 is blanks. The last case repeats the empty
    // filter to show that all rows come back.
    const Caso casos[] = {
        {"", "", false, {"9101", "9102", "9103", "9105"}},
        {"2023", "", false, {"9101", "9102"}},
        {" 2024 ", "", false, {"9103", "9105"}},
        {"2022", "", false, {}},
        {"", "120", false, {"9101", "9102", "9105"}},
        {"", "0120", false, {"9101", "9102", "9105"}},
        {"", "45", false, {"9103"}},
        {"", "12", false, {}},
        {"2024", "120", false, {"9105"}},
        {"", "", true, {"9101", "9102", "9103", "9105"}},
        {"2023", "", true, {"9101", "9102"}},
        {"2024", "45", true, {"9103"}},
        {"", "abc", false, {}},
        {"", "", false, {"9101", "9102", "9103", "9105"}},
    };
    for (const Caso &c : casos) {
        // The trace labels each failure with its case, for example "2024/45/vazio".
        SCOPED_TRACE(std::string(c.ano) + "/" + c.empenho + (c.vazio ? "/vazio" : ""));
        m._edtAnoEmpenho = QString::fromLatin1(c.ano);
        m._edtEmpenho = QString::fromLatin1(c.empenho);
        m._ckCodigoVazio = c.vazio;
        m.botaoFiltrar();
        EXPECT_EQ(chaves(m.CdsConfigRestos), c.esperado);
        EXPECT_EQ(m.CdsConfigRestos.changeCount(), 1);
    }
    // Once 9103 holds a pending "4", the vazio filter drops it. This shows that the filter looks
    // at pending values, not only at what was read.
    define(m.CdsConfigRestos, 9103, QStringLiteral("4"));
    m._ckCodigoVazio = true;
    m.botaoFiltrar();
    EXPECT_EQ(chaves(m.CdsConfigRestos),
              QStringList({QStringLiteral("9101"), QStringLiteral("9102"), QStringLiteral("9105")}));
    EXPECT_TRUE(m.botaoConfirmar());
    // Only the rows that changed are written. 9105 keeps its blanks because it was never touched,
    // and 9103 gets the "4".
    EXPECT_EQ(numeros(),
              QStringList({QStringLiteral("9101|<null>"), QStringLiteral("9102|<null>"), QStringLiteral("9103|4"),
                           QStringLiteral("9104|<null>"), QStringLiteral("9105|   "), QStringLiteral("9106|<null>")}));
}

// DELETE, and a cell typed empty or blank, store NULL: the writers then fall back to NUMSUB.
TEST_F(RestosTest, ClearedNumbersAreStoredAsNull)
{
    TFrmConfigRestos w;
    w.show();
    auto &cds = w.dm()->CdsConfigRestos;
    auto *m = w.DbgRestos->dataModel();
    vaiPara(cds, 9101);
    // DELETE clears the cell, not the row, so the count stays at four.
    QTest::keyClick(w.DbgRestos, Qt::Key_Delete);
    EXPECT_TRUE(cds.fieldByName(QStringLiteral("NUMSUB_TCE")).isNull());
    EXPECT_EQ(cds.recordCount(), 4);
    vaiPara(cds, 9105); // blanks
    QTest::keyClick(w.DbgRestos, Qt::Key_Delete);
    EXPECT_TRUE(cds.fieldByName(QStringLiteral("NUMSUB_TCE")).isNull());
    // Row 1, column 3 is 9102's court number. Setting "7" and then "  " ends at NULL, because
    // blanks typed into the cell are stored as NULL.
    EXPECT_TRUE(m->setData(m->index(1, 3), QStringLiteral("7")));
    EXPECT_TRUE(m->setData(m->index(1, 3), QStringLiteral("  ")));
    vaiPara(cds, 9102);
    EXPECT_TRUE(cds.fieldByName(QStringLiteral("NUMSUB_TCE")).isNull());
    // 9103 was read as ''. Setting an empty string still makes it NULL, so the save also clears
    // what other code had stored as ''.
    EXPECT_TRUE(m->setData(m->index(2, 3), QString())); // '' as read: NULL
    w.BtnConfirmar->click();
    EXPECT_EQ(mensagens(), QStringList(S(u"Informação: Salvo com sucesso!")));
    EXPECT_EQ(numeros(),
              QStringList({QStringLiteral("9101|<null>"), QStringLiteral("9102|<null>"), QStringLiteral("9103|<null>"),
                           QStringLiteral("9104|<null>"), QStringLiteral("9105|<null>"), QStringLiteral("9106|<null>")}));
    // After the save, no '' is left anywhere in the table.
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM VIEWLIQ WHERE NUMSUB_TCE = ''")), QStringList(QStringLiteral("0")));
}

// Another user changed a court number after it was read: that row's box and the error, nothing
// of the save stored, every change still pending. A change of a column the window does not
// write is no conflict.
TEST_F(RestosTest, AConflictStoresNothingAndKeepsTheChangesPending)
{
    TdmConfigRestos m;
    m.iniciaForm();
    outroUsuario(QStringLiteral("UPDATE VIEWLIQ SET NUMSUB_TCE = '9' WHERE PK_VIEWLIQ = 9101"));
    // Changing VADEM on 9102 is no conflict, because the save compares only the court number as it
    // was read.
    outroUsuario(QStringLiteral("UPDATE VIEWLIQ SET VADEM = 51.00 WHERE PK_VIEWLIQ = 9102"));
    define(m.CdsConfigRestos, 9102, QStringLiteral("8"));
    define(m.CdsConfigRestos, 9101, QStringLiteral("6"));

    // Since 9101 conflicts, the whole save is undone. 9102's "8" is not stored either, although
    // that row alone would have gone through.
    EXPECT_FALSE(m.botaoConfirmar());
    EXPECT_EQ(m.Erros, 1);
    EXPECT_EQ(mensagens(),
              QStringList({S(u"Erro: Ocorreram Problemas...\nRegistro não encontrado ou alterado por outro usuário."),
                           S(u"Erro: Erro ao Gravar o Registro!")}));
    EXPECT_EQ(numeros().mid(0, 2), QStringList({QStringLiteral("9101|9"), QStringLiteral("9102|<null>")}));
    EXPECT_EQ(m.CdsConfigRestos.changeCount(), 2);
    // The failed save leaves no transaction open.
    EXPECT_FALSE(dm->Conexao.inTransaction());

    // the other user's number was a mistake: put back, the pending changes now all go
    outroUsuario(QStringLiteral("UPDATE VIEWLIQ SET NUMSUB_TCE = '5' WHERE PK_VIEWLIQ = 9101"));
    rec.clear();
    EXPECT_TRUE(m.botaoConfirmar());
    EXPECT_EQ(numeros().mid(0, 2), QStringList({QStringLiteral("9101|6"), QStringLiteral("9102|8")}));
    rec.clear();
    // With nothing pending, the save still reports success.
    EXPECT_TRUE(m.botaoConfirmar()); // nothing pending
    EXPECT_EQ(mensagens(), QStringList(S(u"Informação: Salvo com sucesso!")));
}

// The number typed in the cell still being edited is saved by "Confirmar"; seven characters
// at most; only the court number is editable.
TEST_F(RestosTest, WindowSavesTheCellBeingTyped)
{
    TFrmConfigRestos w;
    w.show();
    EXPECT_EQ(w.LblTitulo->text(), S(u"Configurar Liquidação dos Restos à Pagar (VOVERER x TCE)"));
    EXPECT_EQ(w.LblAjuda->text(), S(u"     DELETE - Apaga a Sequencia da Liquidação do TCE selecionada."));
    auto *m = w.DbgRestos->dataModel();
    QStringList titulos;
    for (int c = 0; c < m->columnCount(); ++c) {
        titulos << m->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(bool(m->flags(m->index(0, c)) & Qt::ItemIsEditable), c == 3) << c;
    }
    EXPECT_EQ(titulos, QStringList({QStringLiteral("Ano"), QStringLiteral("Empenho"), S(u"Seq. Liquidação VOVERER"),
                                    S(u"Seq. Liquidação TCE")}));
    // Column 0 has a fixed background colour, checked here for the first row.
    EXPECT_EQ(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xDA, 0xDA, 0xC5));

    const QModelIndex celula = m->index(1, 3); // 9102
    w.DbgRestos->setCurrentIndex(celula);
    w.DbgRestos->edit(celula);
    auto *editor = w.DbgRestos->findChild<QLineEdit *>(QString(), Qt::FindChildrenRecursively);
    ASSERT_NE(editor, nullptr);
    // The editor caps input at seven characters, so "123456789" is cut to "1234567".
    EXPECT_EQ(editor->maxLength(), 7);
    QTest::keyClicks(editor, QStringLiteral("123456789"));
    EXPECT_EQ(editor->text(), QStringLiteral("1234567"));
    // The click saves the text still in the open editor; numeros() proves it reached the database.
    w.BtnConfirmar->click();
    EXPECT_EQ(mensagens(), QStringList(S(u"Informação: Salvo com sucesso!")));
    EXPECT_EQ(numeros().at(1), QStringLiteral("9102|1234567"));
}

TEST_F(RestosTest, FilterBarOfTheWindowAcceptsDigitsAndFiltersOnEnter)
{
    TFrmConfigRestos w;
    w.show();
    // The year field accepts digits only, so "20a2-3" becomes "2023".
    QTest::keyClicks(w.edtAnoEmpenho, QStringLiteral("20a2-3"));
    EXPECT_EQ(w.edtAnoEmpenho->text(), QStringLiteral("2023"));
    QTest::keyClick(w.edtAnoEmpenho, Qt::Key_Return);
    EXPECT_EQ(chaves(w.dm()->CdsConfigRestos), QStringList({QStringLiteral("9101"), QStringLiteral("9102")}));
    QTest::keyClicks(w.edtEmpenho, QStringLiteral("45"));
    w.edtAnoEmpenho->clear();
    w.ckCodigoVazio->setChecked(true);
    // Enter filters as Return does. Commitment 45 with vazio checked and no year leaves only 9103,
    // whose number is ''.
    QTest::keyClick(w.edtEmpenho, Qt::Key_Enter);
    EXPECT_EQ(chaves(w.dm()->CdsConfigRestos), QStringList(QStringLiteral("9103")));
    w.edtEmpenho->clear();
    w.ckCodigoVazio->setChecked(false);
    w.btnFiltrar->click();
    EXPECT_EQ(w.dm()->CdsConfigRestos.recordCount(), 4);
}

TEST_F(RestosTest, RowsCanBeNeitherAddedNorRemoved)
{
    TFrmConfigRestos w;
    w.show();
    auto &cds = w.dm()->CdsConfigRestos;
    // Adding and removing are refused by throwing EAbort, so no caller can insert or delete
    // through the dataset.
    EXPECT_THROW(cds.append(), platform::db::EAbort);
    EXPECT_THROW(cds.del(), platform::db::EAbort);
    // with every row filtered out, typing into the grid inserts nothing
    w.dm()->_edtAnoEmpenho = QStringLiteral("1999");
    w.dm()->botaoFiltrar();
    EXPECT_EQ(cds.recordCount(), 0);
    // With zero rows there is nothing to edit. The refusal must leave the dataset in Browse, not
    // half in Insert.
    EXPECT_THROW(cds.edit(), platform::db::EAbort);
    EXPECT_EQ(cds.state(), platform::db::DataSetState::Browse);
    // Insert on the empty grid must not create a row. The count checked after the filter is
    // cleared proves this.
    QTest::keyClick(w.DbgRestos, Qt::Key_Insert);
    w.dm()->_edtAnoEmpenho.clear();
    w.dm()->botaoFiltrar();
    cds.last();
    // Down on the last row and Ctrl+Delete are the grid's usual ways to append and delete. Here
    // neither changes the four rows.
    QTest::keyClick(w.DbgRestos, Qt::Key_Down);
    QTest::keyClick(w.DbgRestos, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(cds.recordCount(), 4);
    EXPECT_TRUE(w.dm()->botaoConfirmar());
    // The fixture's six rows are still all in the database after the save.
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM VIEWLIQ WHERE PK_VIEWLIQ > 9100")),
              QStringList(QStringLiteral("6")));
}

TEST_F(RestosTest, SideBarButtonOpensTheWindowModallyAndFreesIt)
{
    TFrmPrincipal principal;
    JanelasPrincipal janelas;
    // Only the restos entry is set, so the side bar button opens MostraConfigRestos. The hooks are
    // reset after the click.
    janelas.restos = &MostraConfigRestos;
    setJanelasPrincipal(janelas);
    // It starts at -1, so the final check also fails if the modal callback never ran.
    int linhas = -1;
    naJanelaModal([&](QWidget *janela) {
        auto *w = qobject_cast<TFrmConfigRestos *>(janela);
        ASSERT_NE(w, nullptr);
        // While the window is shown, the global FrmConfigRestos points to it. After it closes, the
        // global is back to nullptr.
        EXPECT_EQ(FrmConfigRestos, w);
        EXPECT_TRUE(w->isModal());
        linhas = w->DbgRestos->dataModel()->rowCount();
        w->BtnFechar->click();
    });
    principal.btnRestos->click();
    setJanelasPrincipal({});
    EXPECT_EQ(linhas, 4);
    EXPECT_EQ(FrmConfigRestos, nullptr);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'\n').toStdString();
}

// "Fechar" with unsaved changes, the cell being typed included, asks whether to save them:
// "Sim" saves and closes, "Não" closes, "Cancelar" stays with the changes pending.
TEST_F(RestosTest, ClosingWithUnsavedChangesAsksWhetherToSaveThem)
{
    // Yes comes last because it stores "31". Cancel and No both expect 9102 still NULL in the
    // database.
    const std::tuple<platform::ui::Answer, bool, const char *> casos[] = {
        {platform::ui::Cancel, false, "9102|<null>"},
        {platform::ui::No, true, "9102|<null>"},
        {platform::ui::Yes, true, "9102|31"},
    };
    for (const auto &[resposta, fecha, gravado] : casos) {
        SCOPED_TRACE(gravado);
        TFrmConfigRestos w;
        w.show();
        auto *m = w.DbgRestos->dataModel();
        w.DbgRestos->setCurrentIndex(m->index(1, 3)); // 9102
        w.DbgRestos->edit(m->index(1, 3));
        auto *editor = w.DbgRestos->findChild<QLineEdit *>(QString(), Qt::FindChildrenRecursively);
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("31"));
        rec.clear();
        // The answer is queued before the click so that the save question takes it.
        rec.queueAnswer(resposta);
        w.BtnFechar->click();
        ASSERT_FALSE(mensagens().isEmpty());
        EXPECT_EQ(mensagens()[0], S(u"Confirmação: Deseja salvar as alterações?"));
        EXPECT_EQ(w.isVisible(), !fecha);
        EXPECT_EQ(numeros().at(1), QString::fromLatin1(gravado));
        // Both Cancel and No leave the typed "31" as one change in the dataset, and only Yes
        // clears it by saving. No discards it only by closing the window.
        EXPECT_EQ(w.dm()->CdsConfigRestos.changeCount(), resposta == platform::ui::Yes ? 0 : 1);
    }
    // With no edits, Fechar closes straight away, and no message is recorded.
    TFrmConfigRestos w; // nothing changed: nothing asked
    w.show();
    rec.clear();
    w.BtnFechar->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(mensagens().isEmpty());
}
