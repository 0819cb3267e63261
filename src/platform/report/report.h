#pragma once
// Banded report layout on QPainter. A report is a page header and footer, a detail band and
// nested groups with header and footer bands, over rows of named values. Laying it out gives
// pages of placed items (all sizes in millimetres); a page is drawn on any paint device, so
// the same pages go to the screen preview, the printer and PDF files. This part needs Qt Gui
// only; the printer and the screen preview (Qt Print Support and Widgets) are in preview.h.
//
// Bands may stretch: a memo grows with its text and the items below it that follow it move
// down. A band taller than the room left on a page is split between memo lines, and what is
// left goes on at the top of the next page.
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;

namespace platform::report {

// Rows of named values. Values are texts, numbers, dates, times, QImage or image bytes.
class ReportData {
public:
    virtual ~ReportData() = default;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, const QString &field) const = 0;
};

// Rows kept in memory, copied from wherever they came.
class TableData : public ReportData {
public:
    explicit TableData(QStringList fields = {}) : m_fields(std::move(fields)) {}
    void addRow(QVariantList values) { m_rows.push_back(std::move(values)); }
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, const QString &field) const override;
    const QStringList &fields() const { return m_fields; }

private:
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
};

enum class ItemKind { Text, Memo, Line, Box, Image };

// What a text item shows after its prefix.
enum class Source {
    None,        // the prefix alone
    Field,       // a field of the report's rows (or of a named pipeline)
    PageOfCount, // "1 de 3"
    PrintDate,   // dd/mm/yyyy
    PrintTime,   // hh:mm:ss
};

struct Item {
    ItemKind kind = ItemKind::Text;
    double left = 0, top = 0, width = 0, height = 0; // mm, within the band
    QString prefix;
    Source source = Source::None;
    QString field;
    QString pipeline; // empty: the report's rows; otherwise a named pipeline, at its first row
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    // Memo: justified lines; break lines anywhere instead of between words.
    bool justify = false;
    bool wrapAnywhere = false;
    // Index (in the band) of the memo whose growth this item follows; -1: none.
    int shiftWith = -1;
    Qt::PenStyle penStyle = Qt::SolidLine; // lines and box borders
    double penWidth = 0.2;                 // mm
    QColor fill = Qt::transparent;         // boxes
    bool autoSize = false;                 // text: width from its text

    QFont font() const;
};

struct Band {
    double height = 0; // mm; stretching memos may make it taller
    std::vector<Item> items;
    bool empty() const { return height <= 0 && items.empty(); }
};

// A group breaks when its field changes from one row to the next, or when an outer group
// breaks. Kept together: when the whole group fits on an empty page but not in the room
// left, it starts on a new page.
struct Group {
    QString field;
    Band header;
    Band footer;
    bool keepTogether = false;
};

struct ReportDef {
    QString documentName = QStringLiteral("Report");
    // What the user reads: the preview's window title (the document name when empty).
    QString title;
    // The file that "Salvar em PDF" proposes (folder and name); empty: the title in the home folder.
    QString pdfPath;
    QSizeF pageSize{210, 297};                 // mm, portrait A4
    QMarginsF margins{6.35, 6.35, 6.35, 6.35}; // mm
    Band pageHeader;
    Band detail;
    Band pageFooter;
    std::vector<Group> groups; // outermost first
};

// One item placed on a page, with its text resolved.
struct Placed {
    ItemKind kind = ItemKind::Text;
    double left = 0, top = 0, width = 0, height = 0; // mm on the page
    QString text;                                    // what shows (for a split memo, its lines on this page)
    QImage image;
    const Item *item = nullptr;
    // Memo: the whole text laid out again when drawn, and the lines shown here.
    QString memoText;
    int firstLine = 0, lineCount = 0;
    double lineOffset = 0; // mm from the memo's top to its first line shown here
};

struct Page {
    std::vector<Placed> items;
    QStringList texts() const; // texts of the text and memo items, top to bottom
};

struct Document {
    QSizeF pageSize;
    std::vector<Page> pages;
    int pageCount() const { return int(pages.size()); }
    QStringList texts() const; // every page's texts in order
};

class Report {
public:
    explicit Report(ReportDef def = {}, std::shared_ptr<const ReportData> rows = {});

    ReportDef &def() { return m_def; }
    const ReportDef &def() const { return m_def; }
    void setRows(std::shared_ptr<const ReportData> rows) { m_rows = std::move(rows); }
    const ReportData *rows() const { return m_rows.get(); }
    void setPipeline(const QString &name, std::shared_ptr<const ReportData> data) { m_pipelines[name] = std::move(data); }
    // The moment the report was printed: the footer's date and time.
    void setPrintTime(const QDateTime &t) { m_printTime = t; }
    QDateTime printTime() const { return m_printTime; }

    // Lays the report out with the text measures of the device (a printer, a PDF writer).
    Document layout(QPaintDevice &device) const;
    // Writes a PDF file; false with the reason in *error when it cannot be written.
    bool writePdf(const QString &path, QString *error = nullptr) const;
    // The title shown to the user, and the PDF file proposed for it.
    QString title() const;
    QString proposedPdfPath() const;

    QVariant value(const Item &item, int row) const;

private:
    ReportDef m_def;
    std::shared_ptr<const ReportData> m_rows;
    std::map<QString, std::shared_ptr<const ReportData>> m_pipelines;
    QDateTime m_printTime = QDateTime::currentDateTime();
};

// Draws one laid-out page on a painter whose device has the page's size.
void drawPage(QPainter &painter, const Page &page);

// A text made fit to be a file name: characters that some file system refuses become "-",
// blanks are collapsed. "Log de Erros - FUNDO MUNICIPAL/SEDUC" gives "Log de Erros - FUNDO MUNICIPAL-SEDUC".
QString safeFileName(const QString &text);

// A value as the report shows it: dates dd/mm/yyyy, times hh:mm:ss, texts right-trimmed.
QString displayText(const QVariant &v);

} // namespace platform::report
