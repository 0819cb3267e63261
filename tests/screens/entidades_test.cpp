// The entity budget-unit window on fixture databases: the list, the save with every column
// compared as read, a conflict with another user, rows that can be neither added nor removed,
// the editor's width, the unit's six digits, the question on closing with unsaved changes, and
// the side bar's "Entidades".
#include "app/UPrincipal.h"
#include "manutencao_teste.h"
#include "platform/ui/dbgrid.h"
#include "screens/UEntidade.h"
#include "screens/uDm_Entidade.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace testscreens;
using platform::db::Value;

namespace {

// The fixture adds entity 15, with a NULL unit and audit code 77, and gives entity 2 the audit
// code 5. It does this before the main data module opens, so every test starts from the three rows
// that original() lists.
class EntidadesTest : public ManutencaoTest {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first: it replaces the program-ending hook and the
        // client-library check before anything opens a database.
        ManutencaoTest::SetUp();
        // The statements run through isql before abre(). confere fails the test when the output
        // holds "Statement failed" or "SQLSTATE", so a broken fixture stops here rather than
        // showing up later as a wrong list.
        preparaContabil(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODLO_TCE, CODAUDESP) VALUES "
                                       "(15, 'FUNDO MUNICIPAL DE SAÚDE', NULL, 77);\n"
                                       "UPDATE TABEMPRESA SET CODAUDESP = 5 WHERE EMPRESA = 2;\n"));
        // abre creates the shared TDM in dm and asserts that opening it showed no message box.
        abre();
    }
    // Reads the store directly, in the order of the data set's current view, and joins the fields
    // of each row with "|". For example, entity 15 as read gives "15|FUNDO MUNICIPAL DE
    // SAÚDE|77|<null>", in the column order EMPRESA, NOME, CODAUDESP, CODLO_TCE.
    static QStringList lista(platform::db::ClientDataSet &cds)
    {
        QStringList out;
        const auto &s = *cds.store();
        for (platform::db::RowId r : cds.view()) {
            QStringList c;
            for (int f = 0; f < s.fieldCount(); ++f)
                c << (s.isNull(r, f) ? QStringLiteral("<null>") : platform::db::valueAsString(s.value(r, f)));
            out << c.join(u'|');
        }
        return out;
    }
    // Changes the unit of one entity in the data set only; nothing reaches the database until a
    // save. ASSERT_TRUE inside a void helper returns from the helper alone, so a failed locate
    // ends define and the calling test goes on.
    static void define(TdmEntidade &m, int empresa, const QString &codigo)
    {
        ASSERT_TRUE(m.cdsEntidade.locate(QStringLiteral("EMPRESA"), {Value(empresa)}));
        m.cdsEntidade.edit();
        m.cdsEntidade.fieldByName(QStringLiteral("CODLO_TCE")).setAsString(codigo);
        m.cdsEntidade.post();
    }
    // Runs SQL on a connection of its own (another user), committed at once.
    void outroUsuario(const QString &sql)
    {
        // A connection of its own, with the same credentials as banco, so the statement is
        // committed apart from the data module's connection and looks like another user's work.
        platform::db::Connection c;
        c.params().database = inst.exercicio();
        c.params().user = QString::fromLatin1(testsupport::kDbUser);
        c.params().password = QString::fromLatin1(testsupport::kDbPassword);
        c.open();
        c.execute(sql);
        c.close();
    }
    // A function-local static, built on first use. These are the rows as lista shows them right
    // after the window opens, in EMPRESA order.
    static const QStringList &original()
    {
        static const QStringList l{S(u"1|PREFEITURA MUNICIPAL DE SÃO JOÃO DO IGARAPÉ|<null>|020101"),
                                   S(u"2|CÂMARA MUNICIPAL DE SÃO JOÃO DO IGARAPÉ|5|010101"),
                                   S(u"15|FUNDO MUNICIPAL DE SAÚDE|77|<null>")};
        return l;
    }
};

} // namespace

// Only CODLO_TCE accepts writes. The other three columns must refuse a change even while the data
// set is in edit state.
TEST_F(EntidadesTest, ListsEveryEntityWithTheFourColumnsAndOnlyTheUnitEditable)
{
    TdmEntidade m;
    m.iniciaForm();
    EXPECT_EQ(lista(m.cdsEntidade), original());
    // recNo counts from 1, so the cursor starts on the first entity.
    EXPECT_EQ(m.cdsEntidade.recNo(), 1);
    for (const char *campo : {"EMPRESA", "NOME", "CODAUDESP"})
        EXPECT_TRUE(m.cdsEntidade.fieldByName(QString::fromLatin1(campo)).readOnly()) << campo;
    EXPECT_FALSE(m.cdsEntidade.fieldByName(QStringLiteral("CODLO_TCE")).readOnly());
    // Writing a read-only field throws EDatabaseError. cancel then returns the data set to browse,
    // so the test leaves no open edit.
    m.cdsEntidade.edit();
    EXPECT_THROW(m.cdsEntidade.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("X")),
                 platform::db::EDatabaseError);
    m.cdsEntidade.cancel();
}

// The changed rows are written, also those whose columns were NULL when read; the other
// columns never change.
TEST_F(EntidadesTest, SaveWritesTheUnitOfTheChangedRows)
{
    // Entity 1 was read with a NULL CODAUDESP and entity 15 with a NULL CODLO_TCE. Each changed
    // row therefore carries a NULL among the values the save compares.
    TdmEntidade m;
    m.iniciaForm();
    define(m, 1, QStringLiteral("020199"));
    define(m, 15, QStringLiteral("030201"));
    // A successful save returns true, leaves Erros at 0, empties the change log and ends its own
    // transaction on the shared connection.
    EXPECT_TRUE(m.botaoOK());
    EXPECT_EQ(mensagens(), QStringList(S(u"Informação: Alteração Salva Com Sucesso!")));
    EXPECT_EQ(m.Erros, 0);
    EXPECT_EQ(m.cdsEntidade.changeCount(), 0);
    EXPECT_FALSE(dm->Conexao.inTransaction());
    // banco reads through a separate connection, so it sees only what was committed. Entity 2,
    // unchanged, must come back exactly as read.
    EXPECT_EQ(banco(QStringLiteral("SELECT EMPRESA, NOME, CODAUDESP, CODLO_TCE FROM TABEMPRESA ORDER BY EMPRESA")),
              QStringList({S(u"1|PREFEITURA MUNICIPAL DE SÃO JOÃO DO IGARAPÉ|<null>|020199"), original()[1],
                           S(u"15|FUNDO MUNICIPAL DE SAÚDE|77|030201")}));

    // Clears the recorded messages so that mensagens shows only what the second save reports.
    rec.clear();
    EXPECT_TRUE(m.botaoOK()); // nothing pending
    // A save with an empty change log still counts as a success and shows the same message.
    EXPECT_EQ(mensagens(), QStringList(S(u"Informação: Alteração Salva Com Sucesso!")));
}

// Another user changed an entity after it was read: that row's box, the whole save undone, the
// list read again as stored now; the next save goes through.
TEST_F(EntidadesTest, AConflictUndoesTheWholeSaveAndReadsTheListAgain)
{
    TdmEntidade m;
    m.iniciaForm();
    // The other user commits before the local edits are made. The list that iniciaForm read still
    // holds entity 2's old name.
    outroUsuario(QStringLiteral("UPDATE TABEMPRESA SET NOME = 'CÂMARA RENOMEADA' WHERE EMPRESA = 2"));
    // Entity 1 has no conflict of its own. Its change is checked below to be undone as well,
    // because the save succeeds or fails as a whole.
    define(m, 1, QStringLiteral("111111"));
    define(m, 2, QStringLiteral("222222"));

    // The failed save returns false with Erros at 1 and shows a single error box. The database
    // keeps both old units.
    EXPECT_FALSE(m.botaoOK());
    EXPECT_EQ(m.Erros, 1);
    EXPECT_EQ(mensagens(),
              QStringList(S(u"Erro: Ocorreram Problemas...\nRegistro não encontrado ou alterado por outro usuário.")));
    EXPECT_EQ(banco(QStringLiteral("SELECT CODLO_TCE FROM TABEMPRESA ORDER BY EMPRESA")),
              QStringList({QStringLiteral("020101"), QStringLiteral("010101"), QStringLiteral("<null>")}));
    // After the failure the list is read again: entity 2 shows the other user's name, and both
    // local changes are gone.
    EXPECT_EQ(lista(m.cdsEntidade), QStringList({original()[0], S(u"2|CÂMARA RENOMEADA|5|010101"), original()[2]}));
    EXPECT_EQ(m.cdsEntidade.changeCount(), 0);
    EXPECT_EQ(m.cdsEntidade.fieldByName(QStringLiteral("EMPRESA")).asInteger(), 2); // still on the row
    EXPECT_FALSE(dm->Conexao.inTransaction());

    rec.clear();
    // With nothing pending the save succeeds. Repeating the entity-2 change against the fresh read
    // then succeeds and keeps the other user's name.
    EXPECT_TRUE(m.botaoOK());
    EXPECT_EQ(mensagens(), QStringList(S(u"Informação: Alteração Salva Com Sucesso!")));
    define(m, 2, QStringLiteral("222222"));
    EXPECT_TRUE(m.botaoOK());
    EXPECT_EQ(banco(QStringLiteral("SELECT NOME, CODLO_TCE FROM TABEMPRESA WHERE EMPRESA = 2")),
              QStringList(S(u"CÂMARA RENOMEADA|222222")));
}

// Append, insert and delete each abort with EAbort, and the data set stays in browse state, so no
// half-made row is left behind.
TEST_F(EntidadesTest, RowsCanBeNeitherAddedNorRemoved)
{
    TFrmEntidade w;
    w.show();
    auto &cds = w.dm()->cdsEntidade;
    EXPECT_THROW(cds.append(), platform::db::EAbort);
    EXPECT_THROW(cds.insert(), platform::db::EAbort);
    EXPECT_THROW(cds.del(), platform::db::EAbort);
    EXPECT_EQ(cds.state(), platform::db::DataSetState::Browse);
    // The cursor and the grid's current cell are put on the last row's unit. The keys that could
    // add or remove a row are then pressed at the bottom of the grid.
    cds.last();
    w.DbgEntidades->setCurrentIndex(w.DbgEntidades->dataModel()->index(2, 2));
    for (int tecla : {int(Qt::Key_Insert), int(Qt::Key_Delete), int(Qt::Key_Down), int(Qt::Key_PageDown)})
        QTest::keyClick(w.DbgEntidades, Qt::Key(tecla));
    QTest::keyClick(w.DbgEntidades, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(cds.recordCount(), 3);
    EXPECT_EQ(cds.changeCount(), 0);
    // A save with no pending change still reports success, and the table still holds its three
    // rows.
    w.BtnOKClick();
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA")), QStringList(QStringLiteral("3")));
    EXPECT_EQ(mensagens(), QStringList(S(u"Informação: Alteração Salva Com Sucesso!")));
}

// The unit takes six characters at most; the cell being typed when "&OK" is clicked is saved,
// and "&OK" keeps the window open.
TEST_F(EntidadesTest, WindowEditsTheUnitInPlaceAndSavesTheCellBeingTyped)
{
    TFrmEntidade w;
    w.show();
    // The title starts with two spaces.
    EXPECT_EQ(w.LblTitulo->text(), S(u"  Relacionamento de Unidades Orçamentárias por Entidade"));
    auto *m = w.DbgEntidades->dataModel();
    QStringList titulos;
    // Only three column titles appear. CODAUDESP is in the data set but is not a grid column, so
    // grid column 2 is the unit.
    for (int c = 0; c < m->columnCount(); ++c)
        titulos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, QStringList({QStringLiteral("Empresa"), S(u"Descrição da Unidade"), S(u"Unid. Orç. Padrão")}));
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);
    // Row backgrounds alternate between two colours, and the grid's palette sets its own
    // highlight.
    EXPECT_EQ(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xEF, 0xEF, 0xE6));
    EXPECT_EQ(m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xF7, 0xF7, 0xEF));
    EXPECT_EQ(w.DbgEntidades->palette().color(QPalette::Active, QPalette::Highlight), QColor(0xF7, 0xDE, 0x9C));
    EXPECT_EQ(w.BtnOK->text(), QStringLiteral("&OK"));
    EXPECT_EQ(w.BtnVoltar->text(), QStringLiteral("&Voltar"));

    // Row 2, column 2 is the unit of entity 15, which was read as NULL.
    const QModelIndex celula = m->index(2, 2);
    w.DbgEntidades->setCurrentIndex(celula);
    w.DbgEntidades->edit(celula);
    auto *editor = w.DbgEntidades->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    // The editor caps input at six characters, so of the typed "04010199" only "040101" remains.
    EXPECT_EQ(editor->maxLength(), 6);
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("04010199"));
    EXPECT_EQ(editor->text(), QStringLiteral("040101"));
    // Clicking "&OK" while the editor is still open commits the cell first and then saves. The
    // window stays visible.
    w.BtnOK->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(mensagens(), QStringList(S(u"Informação: Alteração Salva Com Sucesso!")));
    EXPECT_EQ(banco(QStringLiteral("SELECT CODLO_TCE FROM TABEMPRESA WHERE EMPRESA = 15")),
              QStringList(QStringLiteral("040101")));

    // Voltar, answered "Não", closes and leaves what was not saved
    define(*w.dm(), 1, QStringLiteral("999999"));
    // The change made through the window's own data module is the pending change that the closing
    // question sees.
    rec.clear();
    // queueAnswer gives the reply to the next question box. "Não" closes without saving, so entity
    // 1 keeps "020101" in the database.
    rec.queueAnswer(platform::ui::No);
    w.BtnVoltar->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(banco(QStringLiteral("SELECT CODLO_TCE FROM TABEMPRESA WHERE EMPRESA = 1")),
              QStringList(QStringLiteral("020101")));
}

// The side bar's button is routed to MostraEntidade. The click returns only after the modal window
// closes, which is why linhas and FrmEntidade can be checked right after it.
TEST_F(EntidadesTest, SideBarButtonOpensTheWindowModallyAndFreesIt)
{
    TFrmPrincipal principal;
    JanelasPrincipal janelas;
    janelas.entidades = &MostraEntidade;
    setJanelasPrincipal(janelas);
    int linhas = -1;
    // The callback runs once the modal window is shown. It checks that the global FrmEntidade
    // points at that window, counts the grid rows and closes the window with Escape.
    naJanelaModal([&](QWidget *janela) {
        auto *w = qobject_cast<TFrmEntidade *>(janela);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(FrmEntidade, w);
        EXPECT_TRUE(w->isModal());
        linhas = w->DbgEntidades->dataModel()->rowCount();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    principal.BtnEntidade->click();
    // Clears the routing so that no later test reaches MostraEntidade through the side bar.
    setJanelasPrincipal({});
    EXPECT_EQ(linhas, 3);
    // Once the window has closed, the global no longer points at it.
    EXPECT_EQ(FrmEntidade, nullptr);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'\n').toStdString();
}

// The unit is the court's code of six digits; anything else is refused with a message saying
// so and the cell keeps its value; a blank unit is no unit.
TEST_F(EntidadesTest, TheUnitTakesTheSixDigitsOfTheCourtsCode)
{
    TFrmEntidade w;
    w.show();
    auto *m = w.DbgEntidades->dataModel();
    const QModelIndex celula = m->index(0, 2); // entity 1, "020101"
    struct Caso {
        const char *digitado;
        const char *guardado; // nullptr: refused, the value stays "020101"
    };
    // Every refused case comes before the first accepted one. Each refusal expects the cell to
    // still hold "020101", which stays true only until "030201" is stored. "" and "   " both store
    // NULL.
    const Caso casos[] = {
        {"ABC12", nullptr},   {"12345", nullptr}, {"02010A", nullptr}, {"0201 1", nullptr},  {"-20101", nullptr},
        {"030201", "030201"}, {"", "<null>"},     {"   ", "<null>"},   {"040404", "040404"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        rec.clear();
        // setData returns false on a refusal. In both outcomes the data set is back in browse
        // state, so an accepted value has been posted and a refused one leaves no open edit.
        const bool aceito = m->setData(celula, QString::fromLatin1(c.digitado));
        EXPECT_EQ(aceito, c.guardado != nullptr);
        const auto &f = w.dm()->cdsEntidade.fieldByName(QStringLiteral("CODLO_TCE"));
        EXPECT_EQ(f.isNull() ? QStringLiteral("<null>") : f.asString(),
                  QString::fromLatin1(c.guardado ? c.guardado : "020101"));
        EXPECT_EQ(w.dm()->cdsEntidade.state(), platform::db::DataSetState::Browse);
        if (c.guardado)
            EXPECT_TRUE(mensagens().isEmpty());
        else
            EXPECT_EQ(mensagens(), QStringList(S(u"Aviso: A unidade orçamentária \"") + QString::fromLatin1(c.digitado)
                                               + S(u"\" não é válida: o código da unidade no TCE tem 6 dígitos, "
                                                   u"somente números (por exemplo, 020101).")));
    }

    // typed in the cell: the same message, nothing changes
    rec.clear();
    // Row 1 is entity 2, whose unit is "010101". The text typed in the editor is committed by
    // postEditor through the same check, so it yields one warning and the cell is unchanged.
    w.DbgEntidades->setCurrentIndex(m->index(1, 2));
    w.DbgEntidades->edit(m->index(1, 2));
    auto *editor = w.DbgEntidades->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("ABC12"));
    w.DbgEntidades->postEditor();
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].startsWith(S(u"Aviso: A unidade orçamentária \"ABC12\" não é válida")));
    EXPECT_EQ(m->data(m->index(1, 2)).toString(), QStringLiteral("010101"));

    rec.clear();
    // At this point the last accepted value for entity 1 is "040404", still pending. Answering
    // "Sim" saves it, and entity 2 keeps "010101".
    rec.queueAnswer(platform::ui::Yes);
    w.BtnVoltar->click(); // the valid change of entity 1 is saved on the way out
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(banco(QStringLiteral("SELECT CODLO_TCE FROM TABEMPRESA WHERE EMPRESA IN (1, 2) ORDER BY EMPRESA")),
              QStringList({QStringLiteral("040404"), QStringLiteral("010101")}));
}

// Closing with unsaved changes asks first: "Sim" saves and closes, "Não" closes and drops them,
// "Cancelar" (or a box closed otherwise) stays; without changes nothing is asked.
TEST_F(EntidadesTest, ClosingWithUnsavedChangesAsksWhetherToSaveThem)
{
    // altera: entity 1 is changed first. esc: the window is closed with Escape instead of
    // "&Voltar". resposta: the queued answer. fecha: the window must be hidden afterwards.
    // gravado: entity 1's unit in the database.
    struct Caso {
        const char *nome;
        bool altera, esc;
        platform::ui::Answer resposta;
        bool fecha;
        const char *gravado;
    };
    // NoButton stands for the box being closed without a button, and the case expects it to act
    // like "Cancelar". In "sem alteracao" the queued Yes is never used, because nothing is asked.
    const Caso casos[] = {
        {"sim", true, false, platform::ui::Yes, true, "121212"},
        {"nao", true, false, platform::ui::No, true, "020101"},
        {"cancelar", true, false, platform::ui::Cancel, false, "020101"},
        {"fechada", true, false, platform::ui::NoButton, false, "020101"},
        {"esc e cancelar", true, true, platform::ui::Cancel, false, "020101"},
        {"esc e nao", true, true, platform::ui::No, true, "020101"},
        {"sem alteracao", false, false, platform::ui::Yes, true, "020101"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case uses a new window, so its data module reads entity 1 as reset at the end of
        // the previous case.
        TFrmEntidade w;
        w.show();
        if (c.altera)
            define(*w.dm(), 1, QStringLiteral("121212"));
        rec.clear();
        rec.queueAnswer(c.resposta);
        if (c.esc)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.BtnVoltar->click();
        EXPECT_EQ(w.isVisible(), !c.fecha);
        const QStringList m = mensagens();
        if (c.altera) {
            ASSERT_FALSE(m.isEmpty());
            EXPECT_EQ(m[0], S(u"Confirmação: Deseja salvar as alterações?"));
            // The question offers the three buttons Yes, No and Cancel.
            EXPECT_EQ(rec.shown()[0].buttons, platform::ui::Yes | platform::ui::No | platform::ui::Cancel);
        } else {
            EXPECT_TRUE(m.isEmpty());
        }
        // Only "Sim" empties the change log. After "Não" the window closes, but its data module
        // still holds the change, as it does after "Cancelar".
        EXPECT_EQ(w.dm()->cdsEntidade.changeCount(), c.altera && c.resposta != platform::ui::Yes ? 1 : 0);
        EXPECT_EQ(banco(QStringLiteral("SELECT CODLO_TCE FROM TABEMPRESA WHERE EMPRESA = 1")),
                  QStringList(QString::fromLatin1(c.gravado)));
        // Sets entity 1 back through the shared connection so the next case starts from "020101".
        dm->Conexao.execute(QStringLiteral("UPDATE TABEMPRESA SET CODLO_TCE = '020101' WHERE EMPRESA = 1"));
    }
}
