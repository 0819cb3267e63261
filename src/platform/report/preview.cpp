// The screen preview: Qt's print preview with the report's page setup, opened maximised at
// 80 percent, with an extra button that saves the report as a PDF file.
#include "platform/report/preview.h"

#include "platform/ui/desktop.h"
#include "platform/ui/messages.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPrintDialog>
#include <QFileDialog>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

namespace platform::report {

namespace {
// Held in a function-local static, made at first use; an empty function means the built-in dialog.
PreviewFunction &installedPreview()
{
    static PreviewFunction f;
    return f;
}
} // namespace

void setPreviewFunction(PreviewFunction f) { installedPreview() = std::move(f); }

void setupPrinter(const Report &report, QPrinter &printer)
{
    const QSizeF pageSize = report.def().pageSize;
    // the print job's name and the title a PDF printed to a file carries
    printer.setDocName(report.title());
    printer.setFullPage(true);
    // The orientation follows the page size: 297 x 210 mm gives Landscape and 210 x 297 Portrait.
    // A square page counts as Portrait.
    printer.setPageLayout(QPageLayout(QPageSize(pageSize, QPageSize::Millimeter),
                                      pageSize.width() > pageSize.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

void print(const Report &report, QPrinter &printer)
{
    QPainter painter;
    // When the painter cannot start on the printer, nothing is drawn and nothing is reported.
    if (!painter.begin(&printer))
        return;
    const Document doc = report.layout(printer);
    for (int i = 0; i < doc.pageCount(); ++i) {
        // newPage() is called only between pages; calling it before the first would leave a blank
        // first page.
        if (i > 0)
            printer.newPage();
        drawPage(painter, doc.pages[i]);
    }
    painter.end();
}

void preview(const Report &report, QWidget *parent)
{
    if (installedPreview())
        installedPreview()(report, parent);
    else
        previewDialog(report, parent);
}

void previewDialog(const Report &report, QWidget *parent)
{
    // The printer set up here serves both the preview's pages and the print started from it.
    QPrinter printer(QPrinter::HighResolution);
    setupPrinter(report, printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Visualizar Impressão - ") + report.title());
    // Emitted whenever the preview needs its pages; print lays the report out anew on the printer
    // given.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&report](QPrinter *p) { print(report, *p); });

    // Found among the dialog's own children; if it is not there, the zoom stays as Qt sets it.
    if (auto *view = dialog.findChild<QPrintPreviewWidget *>()) {
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(0.8);
    }
    if (auto *toolBar = dialog.findChild<QToolBar *>()) {
        // "Print": the print dialog's file proposes the report's own PDF (folder and name),
        // as "Salvar em PDF" does, instead of a name made of the job name in the home folder
        const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
        for (QAction *action : toolBar->actions()) {
            if (action->text() != printText)
                continue;
            // Every connection from the action to the dialog goes, so only the handler below runs
            // on Print.
            QObject::disconnect(action, &QAction::triggered, &dialog, nullptr);
            QObject::connect(action, &QAction::triggered, &dialog, [&report, &dialog, &printer] {
                QPrintDialog printDialog(&printer, &dialog);
                // Qt's print dialog line edit for the output file, found by its object name; if it
                // is absent, the name stays as Qt proposes it.
                if (auto *fileNameEdit = printDialog.findChild<QLineEdit *>(QStringLiteral("filename")))
                    fileNameEdit->setText(report.proposedPdfPath());
                if (printDialog.exec() != QDialog::Accepted)
                    return;
                if (auto *view = dialog.findChild<QPrintPreviewWidget *>())
                    view->print();
                dialog.accept();
            });
            // Only the first action with the Print text is rewired.
            break;
        }
        toolBar->addSeparator();
        QAction *pdf = toolBar->addAction(QStringLiteral("Salvar em PDF"));
        pdf->setToolTip(QStringLiteral("Salvar o relatório em arquivo PDF"));
        QObject::connect(pdf, &QAction::triggered, &dialog, [&report, &dialog] {
            QFileDialog saveDialog(&dialog, QStringLiteral("Salvar em PDF"), report.proposedPdfPath(),
                                   QStringLiteral("Arquivo PDF (*.pdf)"));
            saveDialog.setAcceptMode(QFileDialog::AcceptSave);
            platform::ui::prepareFileDialog(saveDialog);
            // A cancelled dialog or no file chosen writes nothing.
            if (saveDialog.exec() != QDialog::Accepted || saveDialog.selectedFiles().isEmpty())
                return;
            QString path = saveDialog.selectedFiles().constFirst();
            // "relatorio" becomes "relatorio.pdf", while "x.PDF" stays as it is.
            if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
                path += QStringLiteral(".pdf");
            QString error;
            if (!report.writePdf(path, &error))
                platform::ui::messageDlg(error, platform::ui::DlgType::Error, platform::ui::Ok);
        });
    }
    // Maximised before exec(), so the modal dialog opens maximised.
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

} // namespace platform::report
