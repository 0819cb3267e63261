#pragma once
// The report on a printer and on the screen (Qt Print Support and Widgets); the layout itself,
// the pages and PDF files are in report.h and need Qt Gui only.
#include "platform/report/report.h"

#include <functional>

class QPrinter;
class QWidget;

namespace platform::report {

// Page setup of the report on a printer: page size, no printer margins, document name.
void setupPrinter(const Report &report, QPrinter &printer);
// Lays out and draws every page on the printer (its page setup is set from the report).
void print(const Report &report, QPrinter &printer);

// The screen preview, through the preview function in force.
void preview(const Report &report, QWidget *parent = nullptr);

// The preview of a report: a QPrintPreviewDialog, maximised, at 80 percent, with printing
// and saving as PDF. Tests put a function in its place so that nothing modal opens.
using PreviewFunction = std::function<void(const Report &, QWidget *parent)>;
void setPreviewFunction(PreviewFunction f); // empty: the dialog again
void previewDialog(const Report &report, QWidget *parent);

} // namespace platform::report
