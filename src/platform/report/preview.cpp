// The screen preview: Qt's print preview with the report's page setup, opened maximised at
// 80 percent, with an extra button that saves the report as a PDF file.
#include "platform/report/report.h"
#include "platform/ui/messages.h"

#include <QAction>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

namespace platform::report {

void previewDialog(const Report &report, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    report.setupPrinter(printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Visualizar Impressão - ") + report.title());
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&report](QPrinter *p) { report.print(*p); });

    if (auto *vista = dialog.findChild<QPrintPreviewWidget *>()) {
        vista->setZoomMode(QPrintPreviewWidget::CustomZoom);
        vista->setZoomFactor(0.8);
    }
    if (auto *barra = dialog.findChild<QToolBar *>()) {
        barra->addSeparator();
        QAction *pdf = barra->addAction(QStringLiteral("Salvar em PDF"));
        pdf->setToolTip(QStringLiteral("Salvar o relatório em arquivo PDF"));
        QObject::connect(pdf, &QAction::triggered, &dialog, [&report, &dialog] {
            QString nome = QFileDialog::getSaveFileName(&dialog, QStringLiteral("Salvar em PDF"), report.proposedPdfPath(),
                                                        QStringLiteral("Arquivo PDF (*.pdf)"));
            if (nome.isEmpty())
                return;
            if (!nome.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
                nome += QStringLiteral(".pdf");
            QString erro;
            if (!report.writePdf(nome, &erro))
                platform::ui::messageDlg(erro, platform::ui::DlgType::Error, platform::ui::Ok);
        });
    }
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

} // namespace platform::report
