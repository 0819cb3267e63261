// The banded layout: groups breaking on field changes, stretching memos and what follows
// them, bands split across pages, page numbers and count, PDF output.
#include "platform/report/preview.h"

#include "support/fixture_db.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTimer>
#include <QPdfWriter>
#include <QRegularExpression>

using namespace platform::report;

namespace {

// Every Text item is 100 wide and 5 tall, so the tests place it only by left and top. The source
// decides what follows the prefix: a field value, the page number and count, the print date, or
// nothing for Source::None.
Item texto(double left, double top, const QString &prefixo, Source fonte = Source::None, const QString &campo = {})
{
    Item i;
    i.kind = ItemKind::Text;
    i.left = left;
    i.top = top;
    i.width = 100;
    i.height = 5;
    i.prefix = prefixo;
    i.source = fonte;
    i.field = campo;
    return i;
}

// Memos sit at left 20 and width 150 with a 5 mm starting height that the layout grows to fit the
// field text. wrapAnywhere lets a word with no spaces, such as 600 x's, still break into lines.
Item memo(double top, const QString &campo)
{
    Item i;
    i.kind = ItemKind::Memo;
    i.left = 20;
    i.top = top;
    i.width = 150;
    i.height = 5;
    i.source = Source::Field;
    i.field = campo;
    i.justify = true;
    i.wrapAnywhere = true;
    return i;
}

// Header with "Pág: n de m", groups on A and B, a memo band for T with a label below it.
ReportDef definicao()
{
    ReportDef d;
    d.pageHeader.height = 20;
    d.pageHeader.items.push_back(texto(0, 2, QStringLiteral("Pág: "), Source::PageOfCount));
    d.pageFooter.height = 10;
    d.pageFooter.items.push_back(texto(0, 2, QStringLiteral("Data: "), Source::PrintDate));
    Group a;
    a.field = QStringLiteral("A");
    // Only group A is kept together; the KeptTogether test depends on this, while B groups may
    // split across pages.
    a.keepTogether = true;
    a.header.height = 6;
    a.header.items.push_back(texto(0, 0, QStringLiteral("Grupo A: "), Source::Field, QStringLiteral("A")));
    // The footer has no items but still takes 1 mm, which is the final 1 in the 6 + 12 x 18 + 1
    // sum of the KeptTogether test.
    a.footer.height = 1;
    Group b;
    b.field = QStringLiteral("B");
    b.header.height = 6;
    b.header.items.push_back(texto(0, 0, QStringLiteral("Grupo B: "), Source::Field, QStringLiteral("B")));
    d.groups = {a, b};
    d.detail.height = 12;
    d.detail.items.push_back(memo(0, QStringLiteral("T")));
    // The label sits at top 6, 1 mm below the memo's starting end at 5. shiftWith = 0 ties it to
    // item 0, the memo, so it moves down by however much the memo grows.
    Item abaixo = texto(0, 6, QStringLiteral("Depois"));
    abaixo.shiftWith = 0;
    d.detail.items.push_back(abaixo);
    return d;
}

// Builds a table with the columns A, B and T that definicao groups on and prints, adding one row
// per array in the given order.
std::shared_ptr<TableData> linhas(std::initializer_list<std::array<QString, 3>> rs)
{
    auto t = std::make_shared<TableData>(QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("T")});
    for (const auto &r : rs)
        t->addRow({r[0], r[1], r[2]});
    return t;
}

// Counts page objects in the raw PDF bytes, or returns -1 if the file can't be opened. The
// lookahead skips "/Pages", the page-tree node, so only leaf pages are counted. Latin-1 maps each
// byte to one character, so binary streams don't break the match.
int paginasDoPdf(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray b = f.readAll();
    return int(QString::fromLatin1(b).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

class LayoutTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    // Members are built in declaration order, so dir already exists when its file path is given to
    // the writer. The writer is only a measuring device passed to layout.
    QPdfWriter medidas{dir.file(QStringLiteral("medidas.pdf"))};
    void SetUp() override { medidas.setResolution(600); }
};

TEST_F(LayoutTest, GroupsBreakOnChangesOfTheirFieldAndOfOuterGroups)
{
    // With rows X1, X1, X2, Y2 the expected body is A:X, B:1 (um, dois), B:2 (tres), then A:Y with
    // a new B:2 even though B did not change.
    Report r(definicao(), linhas({{"X", "1", "um"}, {"X", "1", "dois"}, {"X", "2", "tres"}, {"Y", "2", "quatro"}}));
    const Document doc = r.layout(medidas);
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList corpo =
        doc.pages[0].texts().filter(QRegularExpression(QStringLiteral("^(Grupo|um|dois|tres|quatro)")));
    // B = 2 in two rows of different A is two groups: an outer break breaks the inner group
    EXPECT_EQ(corpo, (QStringList{"Grupo A: X", "Grupo B: 1", "um", "dois", "Grupo B: 2", "tres", "Grupo A: Y", "Grupo B: 2",
                                  "quatro"}));
}

TEST_F(LayoutTest, PageHeaderAndFooterCarryPageNumberCountAndPrintDate)
{
    Report r(definicao(), linhas({{"X", "1", "um"}}));
    // A fixed print time makes the footer predictable: 7 March 2025 prints day first as
    // 07/03/2025.
    r.setPrintTime(QDateTime(QDate(2025, 3, 7), QTime(9, 5, 7)));
    const Document doc = r.layout(medidas);
    const QStringList t = doc.pages[0].texts();
    // The test relies on texts() listing the page header first and the footer last.
    EXPECT_EQ(t.first(), QStringLiteral("Pág: 1 de 1"));
    EXPECT_EQ(t.last(), QStringLiteral("Data: 07/03/2025"));
}

TEST_F(LayoutTest, EmptyReportHasOnePageWithHeaderAndFooter)
{
    Report r(definicao(), linhas({}));
    const Document doc = r.layout(medidas);
    ASSERT_EQ(doc.pageCount(), 1);
    // With no rows no group header or detail is printed, leaving only the two page texts.
    EXPECT_EQ(doc.pages[0].texts().size(), 2);
}

TEST_F(LayoutTest, ItemsBelowAStretchingMemoMoveDownWithIt)
{
    // Six hundred characters with no spaces only wrap because the memo has wrapAnywhere set.
    const QString longo = QString(600, u'x');
    Report r(definicao(), linhas({{"X", "1", "curto"}, {"X", "1", longo}}));
    const Document doc = r.layout(medidas);
    ASSERT_EQ(doc.pageCount(), 1);
    std::vector<const Placed *> depois, memos;
    for (const Placed &p : doc.pages[0].items) {
        if (p.text == QStringLiteral("Depois"))
            depois.push_back(&p);
        if (p.kind == ItemKind::Memo)
            memos.push_back(&p);
    }
    ASSERT_EQ(depois.size(), 2u);
    ASSERT_EQ(memos.size(), 2u);
    EXPECT_GT(memos[1]->height, 10.0); // several lines
    // the label keeps its distance below the memo's end; the short memo does not move it
    EXPECT_NEAR(depois[0]->top - memos[0]->top, 6.0, 1e-6);
    // The grown memo pushes the label so that the 1 mm gap between its designed end (5) and the
    // label (6) is kept.
    EXPECT_NEAR(depois[1]->top - (memos[1]->top + memos[1]->height), 1.0, 1e-6);
    EXPECT_EQ(memos[1]->text, longo);
}

TEST_F(LayoutTest, LongTextSplitsAcrossPagesWithoutLosingACharacter)
{
    QString longo;
    // 2500 numbered words make the text long enough to span more than three pages.
    for (int i = 0; i < 2500; ++i)
        longo += QStringLiteral("palavra%1 ").arg(i);
    Report r(definicao(), linhas({{"X", "1", "antes"}, {"X", "1", longo.trimmed()}, {"X", "2", "fim"}}));
    const Document doc = r.layout(medidas);
    ASSERT_GT(doc.pageCount(), 3);

    QString junto;
    int pedacos = 0;
    for (int pg = 0; pg < doc.pageCount(); ++pg) {
        const QStringList t = doc.pages[pg].texts();
        EXPECT_EQ(t.first(), QStringLiteral("Pág: %1 de %2").arg(pg + 1).arg(doc.pageCount()));
        for (const Placed &p : doc.pages[pg].items) {
            // memoText holds the memo's full text and text holds the piece on this page. Only the
            // long memo starts with "palavra0 ", so "antes" and "fim" are not counted.
            if (p.kind == ItemKind::Memo && p.memoText.startsWith(QStringLiteral("palavra0 "))) {
                junto += p.text;
                ++pedacos;
                // every piece stays inside the body of its page
                EXPECT_GE(p.top, 6.35 + 20 - 1e-6);
                // The body ends above the 6.35 mm bottom margin and the 10 mm footer on a page 297
                // mm tall.
                EXPECT_LE(p.top + p.height, 297 - 6.35 - 10 + 1e-6);
            }
        }
    }
    // Equal counts mean the long memo already starts on page 1, beside "antes", and ends on the
    // last page.
    EXPECT_EQ(pedacos, doc.pageCount()) << "one piece on each page";
    // Spaces and line breaks are removed from both sides because a split may fall where a space
    // was; what is left must match character for character.
    EXPECT_EQ(junto.remove(u' ').remove(u'\n'), longo.remove(u' '));
    // the label below the memo and the next group come after the last piece
    const QStringList ultima = doc.pages.back().texts();
    EXPECT_GE(ultima.indexOf(QStringLiteral("Depois")), 0);
    EXPECT_LT(ultima.indexOf(QStringLiteral("Depois")), ultima.indexOf(QStringLiteral("Grupo B: 2")));
}

TEST_F(LayoutTest, KeptTogetherGroupStartsOnANewPageWhenItFitsThere)
{
    // group X (6 + 12 x 18 + 1 mm) leaves 31 mm of the 254 mm body; group Y needs 49 mm: its
    // first row would fit, yet it starts on page 2 whole
    std::initializer_list<std::array<QString, 3>> nenhum{};
    // With no rows, linhas gives only the A, B, T columns; the loops below fill the table.
    auto t = linhas(nenhum);
    for (int i = 0; i < 12; ++i)
        t->addRow({QStringLiteral("X"), QString::number(i), QStringLiteral("linha")});
    for (int i = 0; i < 3; ++i)
        t->addRow({QStringLiteral("Y"), QStringLiteral("1"), QStringLiteral("linha")});
    Report r(definicao(), t);
    const Document doc = r.layout(medidas);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_FALSE(doc.pages[0].texts().contains(QStringLiteral("Grupo A: Y")));
    EXPECT_EQ(doc.pages[1].texts().filter(QStringLiteral("Grupo A")), QStringList{QStringLiteral("Grupo A: Y")});
    EXPECT_EQ(doc.pages[1].texts().count(QStringLiteral("linha")), 3);
}

TEST_F(LayoutTest, PdfFileHasThePagesOfTheLayout)
{
    QString longo;
    for (int i = 0; i < 1500; ++i)
        longo += QStringLiteral("texto%1 ").arg(i);
    Report r(definicao(), linhas({{"X", "1", longo}}));
    const QString arquivo = dir.file(QStringLiteral("saida.pdf"));
    QString erro;
    ASSERT_TRUE(r.writePdf(arquivo, &erro)) << erro.toStdString();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(4) == "%PDF");
    // Layout with the measuring writer gives the page count the PDF file must match.
    const int esperadas = r.layout(medidas).pageCount();
    EXPECT_GT(esperadas, 1);
    EXPECT_EQ(paginasDoPdf(arquivo), esperadas);

    // the document's title is the report's own, never the document name "Report"
    r.def().title = QStringLiteral("Log de Erros da Geracao");
    ASSERT_TRUE(r.writePdf(arquivo, &erro)) << erro.toStdString();
    QFile g(arquivo);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QByteArray bytes = g.readAll();
    // PDF text strings in UTF-16BE start with the FE FF byte-order mark. The loop appends each
    // character's high then low byte so the title's exact encoded form can be searched in the
    // file.
    QByteArray titulo("\xfe\xff");
    for (const QChar c : r.def().title)
        titulo += QByteArray(1, char(c.unicode() >> 8)) + QByteArray(1, char(c.unicode() & 0xff));
    EXPECT_TRUE(bytes.contains(titulo));
}

TEST_F(LayoutTest, PdfToAFolderThatDoesNotExistFailsWithAMessage)
{
    Report r(definicao(), linhas({{"X", "1", "um"}}));
    QString erro;
    // The nested folders are never created. writePdf must return false and put the full path in
    // the message.
    const QString arquivo = dir.file(QStringLiteral("nao/existe/saida.pdf"));
    EXPECT_FALSE(r.writePdf(arquivo, &erro));
    EXPECT_TRUE(erro.contains(arquivo)) << erro.toStdString();
}

TEST_F(LayoutTest, PreviewGoesThroughTheReplaceableFunction)
{
    Report r(definicao(), linhas({{"X", "1", "um"}}));
    int chamadas = 0;
    // The installed function replaces what preview runs. It counts the calls and checks that it
    // receives the very Report passed to preview.
    setPreviewFunction([&](const Report &rel, QWidget *) {
        ++chamadas;
        EXPECT_EQ(&rel, &r);
    });
    preview(r);
    // The empty function is set back before the count is checked, so a lambda that captures this
    // test's locals is not left installed.
    setPreviewFunction({});
    EXPECT_EQ(chamadas, 1);
}

TEST_F(LayoutTest, PreviewDialogOpensMaximisedAt80PercentWithSaveAsPdf)
{
    Report r(definicao(), linhas({{"X", "1", "um"}}));
    r.def().title = QStringLiteral("Log de Erros da Geração");
    r.def().pdfPath = dir.file(QStringLiteral("Log de Erros - ENTIDADE - 07-03-2025.pdf"));
    QString proposto, propostoImpressao;
    int dialogosImpressao = 0;
    bool visto = false;
    // previewDialog blocks in its own modal loop. A zero-delay timer queued before it runs inside
    // that loop, where the dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        visto = true;
        EXPECT_TRUE(dlg->windowState() & Qt::WindowMaximized);
        auto *vista = dlg->findChild<QPrintPreviewWidget *>();
        ASSERT_NE(vista, nullptr);
        EXPECT_DOUBLE_EQ(vista->zoomFactor(), 0.8);
        EXPECT_EQ(vista->pageCount(), 1);
        // the print job and a PDF printed to a file carry the report's own title
        EXPECT_EQ(dlg->printer()->docName(), QStringLiteral("Log de Erros da Geração"));
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Visualizar Impressão - Log de Erros da Geração"));
        QAction *pdf = nullptr;
        for (QAction *a : dlg->findChildren<QAction *>())
            if (a->text() == QStringLiteral("Salvar em PDF"))
                pdf = a;
        ASSERT_NE(pdf, nullptr);
        // the save dialog proposes the report's own file
        QTimer::singleShot(0, [&] {
            auto *salvar = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(salvar, nullptr);
            // the program's own file dialog, in Portuguese with Brazilian dates
            EXPECT_TRUE(salvar->testOption(QFileDialog::DontUseNativeDialog));
            EXPECT_NE(salvar->proxyModel(), nullptr);
            proposto = salvar->selectedFiles().value(0);
            salvar->reject();
        });
        // trigger returns only after the save dialog is rejected, so proposto is set by the time
        // the print step begins.
        pdf->trigger();

        // "Print": the print dialog's file is the same one, and it is the only print dialog
        QAction *imprimir = nullptr;
        for (QAction *a : dlg->findChildren<QAction *>())
            if (a->text() == QStringLiteral("Print") || a->text() == QStringLiteral("Imprimir"))
                imprimir = a;
        ASSERT_NE(imprimir, nullptr);
        QTimer::singleShot(0, [&] {
            auto *escolha = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(escolha, nullptr);
            ++dialogosImpressao;
            // The print dialog's output file field is looked up by its object name, "filename".
            auto *arquivo = escolha->findChild<QLineEdit *>(QStringLiteral("filename"));
            ASSERT_NE(arquivo, nullptr);
            propostoImpressao = arquivo->text();
            escolha->reject();
        });
        // This blocks until the print dialog is rejected. dialogosImpressao counts how many print
        // dialogs appeared during that call.
        imprimir->trigger();
        EXPECT_EQ(QApplication::activeModalWidget(), dlg); // the cancelled print keeps the preview
        // Rejecting the preview ends its modal loop, so previewDialog returns and the checks below
        // run.
        dlg->reject();
    });
    previewDialog(r, nullptr);
    EXPECT_TRUE(visto);
    EXPECT_EQ(proposto, dir.file(QStringLiteral("Log de Erros - ENTIDADE - 07-03-2025.pdf")));
    EXPECT_EQ(dialogosImpressao, 1);
    EXPECT_EQ(propostoImpressao, dir.file(QStringLiteral("Log de Erros - ENTIDADE - 07-03-2025.pdf")));
}

TEST_F(LayoutTest, TitleAndProposedPdfFallBackToTheDocumentName)
{
    Report r(definicao(), linhas({{"X", "1", "um"}}));
    EXPECT_EQ(r.title(), QStringLiteral("Report"));
    // With no title set, both fall back to "Report", and the file goes in the home folder.
    EXPECT_EQ(r.proposedPdfPath(), QDir::home().filePath(QStringLiteral("Report.pdf")));
    r.def().title = QStringLiteral("Relação: Receitas/Despesas");
    EXPECT_EQ(r.title(), QStringLiteral("Relação: Receitas/Despesas"));
    // The path goes through safeFileName: ": " becomes "- " and "/" becomes "-", giving "Relação-
    // Receitas-Despesas.pdf".
    EXPECT_EQ(r.proposedPdfPath(), QDir::home().filePath(QStringLiteral("Relação- Receitas-Despesas.pdf")));
}

TEST(SafeFileName, CharactersThatFileSystemsRefuseBecomeDashes)
{
    struct Caso {
        const char16_t *texto, *esperado;
    };
    const Caso casos[] = {
        {u"Log de Erros - FUNDO MUNICIPAL/SEDUC", u"Log de Erros - FUNDO MUNICIPAL-SEDUC"},
        {u"a\\b:c*d?e\"f<g>h|i", u"a-b-c-d-e-f-g-h-i"},
        {u"  dois   espaços\tno meio  ", u"dois espaços-no meio"},
        {u"SÃO JOÃO DO IGARAPÉ", u"SÃO JOÃO DO IGARAPÉ"},
        {u"", u""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(safeFileName(QString::fromUtf16(c.texto)), QString::fromUtf16(c.esperado));
}

TEST(DisplayText, DatesTimesAndPaddedTexts)
{
    // Dates print day first as dd/MM/yyyy, times as hh:mm:ss, trailing spaces are dropped, a null
    // variant gives an empty string and an int its digits.
    EXPECT_EQ(displayText(QDate(2025, 1, 2)), QStringLiteral("02/01/2025"));
    EXPECT_EQ(displayText(QTime(7, 8, 9)), QStringLiteral("07:08:09"));
    EXPECT_EQ(displayText(QStringLiteral("ERRO       ")), QStringLiteral("ERRO"));
    EXPECT_EQ(displayText(QVariant()), QString());
    EXPECT_EQ(displayText(12), QStringLiteral("12"));
}

} // namespace
