// The entity budget-unit window on fixture databases: the list, the save with every column
// compared as read, a conflict with another user, rows that can be neither added nor removed,
// the editor's width, and the side bar's "Entidades".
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

class EntidadesTest : public ManutencaoTest {
protected:
    void SetUp() override
    {
        ManutencaoTest::SetUp();
        preparaContabil(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODLO_TCE, CODAUDESP) VALUES "
                                       "(15, 'FUNDO MUNICIPAL DE SAÚDE', NULL, 77);\n"
                                       "UPDATE TABEMPRESA SET CODAUDESP = 5 WHERE EMPRESA = 2;\n"));
        abre();
    }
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
        platform::db::Connection c;
        c.params().database = inst.exercicio();
        c.params().user = QString::fromLatin1(testsupport::kDbUser);
        c.params().password = QString::fromLatin1(testsupport::kDbPassword);
        c.open();
        c.execute(sql);
        c.close();
    }
    static const QStringList &original()
    {
        static const QStringList l{S(u"1|PREFEITURA MUNICIPAL DE SÃO JOÃO DO IGARAPÉ|<null>|020101"),
                                   S(u"2|CÂMARA MUNICIPAL DE SÃO JOÃO DO IGARAPÉ|5|010101"),
                                   S(u"15|FUNDO MUNICIPAL DE SAÚDE|77|<null>")};
        return l;
    }
};

} // namespace

TEST_F(EntidadesTest, ListsEveryEntityWithTheFourColumnsAndOnlyTheUnitEditable)
{
    TdmEntidade m;
    m.iniciaForm();
    EXPECT_EQ(lista(m.cdsEntidade), original());
    EXPECT_EQ(m.cdsEntidade.recNo(), 1);
    for (const char *campo : {"EMPRESA", "NOME", "CODAUDESP"})
        EXPECT_TRUE(m.cdsEntidade.fieldByName(QString::fromLatin1(campo)).readOnly()) << campo;
    EXPECT_FALSE(m.cdsEntidade.fieldByName(QStringLiteral("CODLO_TCE")).readOnly());
    m.cdsEntidade.edit();
    EXPECT_THROW(m.cdsEntidade.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("X")),
                 platform::db::EDatabaseError);
    m.cdsEntidade.cancel();
}

// The changed rows are written, also those whose columns were NULL when read; the other
// columns never change.
TEST_F(EntidadesTest, SaveWritesTheUnitOfTheChangedRows)
{
    TdmEntidade m;
    m.iniciaForm();
    define(m, 1, QStringLiteral("020199"));
    define(m, 15, QStringLiteral("030201"));
    EXPECT_TRUE(m.botaoOK());
    EXPECT_EQ(mensagens(), QStringList(S(u"Informação: Alteração Salva Com Sucesso!")));
    EXPECT_EQ(m.Erros, 0);
    EXPECT_EQ(m.cdsEntidade.changeCount(), 0);
    EXPECT_FALSE(dm->Conexao.inTransaction());
    EXPECT_EQ(banco(QStringLiteral("SELECT EMPRESA, NOME, CODAUDESP, CODLO_TCE FROM TABEMPRESA ORDER BY EMPRESA")),
              QStringList({S(u"1|PREFEITURA MUNICIPAL DE SÃO JOÃO DO IGARAPÉ|<null>|020199"), original()[1],
                           S(u"15|FUNDO MUNICIPAL DE SAÚDE|77|030201")}));

    rec.clear();
    EXPECT_TRUE(m.botaoOK()); // nothing pending
    EXPECT_EQ(mensagens(), QStringList(S(u"Informação: Alteração Salva Com Sucesso!")));
}

// Another user changed an entity after it was read: that row's box, the whole save undone, the
// list read again as stored now; the next save goes through.
TEST_F(EntidadesTest, AConflictUndoesTheWholeSaveAndReadsTheListAgain)
{
    TdmEntidade m;
    m.iniciaForm();
    outroUsuario(QStringLiteral("UPDATE TABEMPRESA SET NOME = 'CÂMARA RENOMEADA' WHERE EMPRESA = 2"));
    define(m, 1, QStringLiteral("111111"));
    define(m, 2, QStringLiteral("222222"));

    EXPECT_FALSE(m.botaoOK());
    EXPECT_EQ(m.Erros, 1);
    EXPECT_EQ(mensagens(),
              QStringList(S(u"Erro: Ocorreram Problemas...\nRegistro não encontrado ou alterado por outro usuário.")));
    EXPECT_EQ(banco(QStringLiteral("SELECT CODLO_TCE FROM TABEMPRESA ORDER BY EMPRESA")),
              QStringList({QStringLiteral("020101"), QStringLiteral("010101"), QStringLiteral("<null>")}));
    EXPECT_EQ(lista(m.cdsEntidade), QStringList({original()[0], S(u"2|CÂMARA RENOMEADA|5|010101"), original()[2]}));
    EXPECT_EQ(m.cdsEntidade.changeCount(), 0);
    EXPECT_EQ(m.cdsEntidade.fieldByName(QStringLiteral("EMPRESA")).asInteger(), 2); // still on the row
    EXPECT_FALSE(dm->Conexao.inTransaction());

    rec.clear();
    EXPECT_TRUE(m.botaoOK());
    EXPECT_EQ(mensagens(), QStringList(S(u"Informação: Alteração Salva Com Sucesso!")));
    define(m, 2, QStringLiteral("222222"));
    EXPECT_TRUE(m.botaoOK());
    EXPECT_EQ(banco(QStringLiteral("SELECT NOME, CODLO_TCE FROM TABEMPRESA WHERE EMPRESA = 2")),
              QStringList(S(u"CÂMARA RENOMEADA|222222")));
}

TEST_F(EntidadesTest, RowsCanBeNeitherAddedNorRemoved)
{
    TFrmEntidade w;
    w.show();
    auto &cds = w.dm()->cdsEntidade;
    EXPECT_THROW(cds.append(), platform::db::EAbort);
    EXPECT_THROW(cds.insert(), platform::db::EAbort);
    EXPECT_THROW(cds.del(), platform::db::EAbort);
    EXPECT_EQ(cds.state(), platform::db::DataSetState::Browse);
    cds.last();
    w.DbgEntidades->setCurrentIndex(w.DbgEntidades->dataModel()->index(2, 2));
    for (int tecla : {int(Qt::Key_Insert), int(Qt::Key_Delete), int(Qt::Key_Down), int(Qt::Key_PageDown)})
        QTest::keyClick(w.DbgEntidades, Qt::Key(tecla));
    QTest::keyClick(w.DbgEntidades, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(cds.recordCount(), 3);
    EXPECT_EQ(cds.changeCount(), 0);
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
    EXPECT_EQ(w.LblTitulo->text(), S(u"  Relacionamento de Unidades Orçamentárias por Entidade"));
    auto *m = w.DbgEntidades->dataModel();
    QStringList titulos;
    for (int c = 0; c < m->columnCount(); ++c)
        titulos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, QStringList({QStringLiteral("Empresa"), S(u"Descrição da Unidade"), S(u"Unid. Orç. Padrão")}));
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_EQ(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xEF, 0xEF, 0xE6));
    EXPECT_EQ(m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xF7, 0xF7, 0xEF));
    EXPECT_EQ(w.DbgEntidades->palette().color(QPalette::Active, QPalette::Highlight), QColor(0xF7, 0xDE, 0x9C));
    EXPECT_EQ(w.BtnOK->text(), QStringLiteral("&OK"));
    EXPECT_EQ(w.BtnVoltar->text(), QStringLiteral("&Voltar"));

    const QModelIndex celula = m->index(2, 2);
    w.DbgEntidades->setCurrentIndex(celula);
    w.DbgEntidades->edit(celula);
    auto *editor = w.DbgEntidades->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->maxLength(), 6);
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("04010199"));
    EXPECT_EQ(editor->text(), QStringLiteral("040101"));
    w.BtnOK->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(mensagens(), QStringList(S(u"Informação: Alteração Salva Com Sucesso!")));
    EXPECT_EQ(banco(QStringLiteral("SELECT CODLO_TCE FROM TABEMPRESA WHERE EMPRESA = 15")),
              QStringList(QStringLiteral("040101")));

    // Voltar closes and leaves what was not saved
    define(*w.dm(), 1, QStringLiteral("999999"));
    w.BtnVoltar->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(banco(QStringLiteral("SELECT CODLO_TCE FROM TABEMPRESA WHERE EMPRESA = 1")),
              QStringList(QStringLiteral("020101")));
}

TEST_F(EntidadesTest, SideBarButtonOpensTheWindowModallyAndFreesIt)
{
    TFrmPrincipal principal;
    JanelasPrincipal janelas;
    janelas.entidades = &MostraEntidade;
    setJanelasPrincipal(janelas);
    int linhas = -1;
    naJanelaModal([&](QWidget *janela) {
        auto *w = qobject_cast<TFrmEntidade *>(janela);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(FrmEntidade, w);
        EXPECT_TRUE(w->isModal());
        linhas = w->DbgEntidades->dataModel()->rowCount();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    principal.BtnEntidade->click();
    setJanelasPrincipal({});
    EXPECT_EQ(linhas, 3);
    EXPECT_EQ(FrmEntidade, nullptr);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'\n').toStdString();
}
