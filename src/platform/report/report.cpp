/*
 * Lays out a report definition over its rows into pages of items placed in millimetres, and draws
 * those pages on a paint device. layout() first flattens the rows into a sequence of band
 * instances: group headers where a group field changes, then details, then footers as groups
 * close. It measures each band with its memo lines wrapped at the device's DPI, and fills pages
 * top to bottom, moving a band that does not fit to a new page and splitting one taller than a
 * page between memo lines. Page headers and footers are placed last, once the page count is known.
 * writePdf and the printer path both lay out against the device they draw on, so measuring and
 * drawing agree.
 */
#include "platform/report/report.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QTextLayout>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace platform::report {

namespace {

constexpr double kMmPerInch = 25.4;

// The vertical logical DPI serves both axes; at 600 dpi a millimetre is 600 / 25.4 ≈ 23.62 px.
double pxPerMm(const QPaintDevice &d) { return d.logicalDpiY() / kMmPerInch; }

// Memo texts: line ends as line separators, no carriage returns, no trailing blanks.
QString cleanMemoText(const QString &s)
{
    // Carriage returns go and trailing blanks (newlines included) are cut before the newlines
    // become separators, so "a\r\nb\n " becomes "a", separator, "b" and adds no empty last line. A
    // line separator breaks the line inside one QTextLayout paragraph.
    QString t = s;
    t.remove(u'\r');
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    t.replace(u'\n', QChar::LineSeparator);
    return t;
}

// The lines of a memo: their tops and heights in mm from the memo's top.
struct MemoLines {
    std::vector<double> tops, heights;
    // The bottom of the last line, in mm from the memo's top; 0 when there are no lines.
    double total() const { return tops.empty() ? 0 : tops.back() + heights.back(); }
};

// measure, linesText and drawPage all lay out through here with the same option and width, so each
// sees the same line breaks. Justify overrides the item's horizontal alignment. Lines are stacked
// from y = 0 in device pixels.
void prepareLayout(QTextLayout &tl, const Item &item, double widthPx)
{
    QTextOption op;
    op.setWrapMode(item.wrapAnywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    op.setAlignment(item.justify ? Qt::AlignJustify : (item.alignment & Qt::AlignHorizontal_Mask));
    tl.setTextOption(op);
    tl.beginLayout();
    double y = 0;
    for (QTextLine line = tl.createLine(); line.isValid(); line = tl.createLine()) {
        line.setLineWidth(widthPx);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    tl.endLayout();
}

MemoLines measure(const QString &text, const Item &item, QPaintDevice &device)
{
    MemoLines r;
    // Empty text has no lines and a total of 0, so the memo keeps its designed height.
    if (text.isEmpty())
        return r;
    const double k = pxPerMm(device);
    QTextLayout tl(text, item.font(), &device);
    prepareLayout(tl, item, item.width * k);
    for (int i = 0; i < tl.lineCount(); ++i) {
        const QTextLine l = tl.lineAt(i);
        // Positions are converted back from device pixels to mm.
        r.tops.push_back(l.y() / k);
        r.heights.push_back(l.height() / k);
    }
    return r;
}

QString linesText(const QString &text, const Item &item, QPaintDevice &device, int first, int count)
{
    const double k = pxPerMm(device);
    QTextLayout tl(text, item.font(), &device);
    prepareLayout(tl, item, item.width * k);
    // A first line past the last one gives empty text.
    if (first >= tl.lineCount())
        return {};
    const QTextLine a = tl.lineAt(first);
    const QTextLine b = tl.lineAt(std::min(tl.lineCount(), first + count) - 1);
    // The slice runs from the start of the first line to the end of the last, with any separators
    // between them.
    return text.mid(a.textStart(), b.textStart() + b.textLength() - a.textStart());
}

// A band of one row, measured: its items placed from the band's top, memos with their lines.
struct Piece {
    Placed placed;
    MemoLines lines; // memos
};

struct MeasuredBand {
    std::vector<Piece> pieces;
    double height = 0;
};

// A QImage is taken as is and a QByteArray is decoded by QImage::fromData. Anything else gives a
// null image, which drawPage skips.
QImage imageOf(const QVariant &v)
{
    if (v.canConvert<QImage>() && v.metaType().id() == QMetaType::QImage)
        return v.value<QImage>();
    if (v.metaType().id() == QMetaType::QByteArray)
        return QImage::fromData(v.toByteArray());
    return {};
}

// One band of the flattened report: a band, its row and, for group headers, the index of
// the matching footer (kept-together groups).
struct Instance {
    const Band *band = nullptr;
    int row = 0;
    // Set by closeGroups on a header, to the index of its footer in the sequence; -1 elsewhere.
    int groupEnd = -1;
    bool keepTogether = false;
};

} // namespace

QFont Item::font() const
{
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

QVariant TableData::value(int row, const QString &field) const
{
    // A row out of range gives a null QVariant.
    if (row < 0 || row >= rowCount())
        return {};
    // Field names match case-insensitively. A row with fewer values than fields gives null for the
    // missing ones.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i < m_rows[row].size() ? m_rows[row][i] : QVariant();
    return {};
}

QString displayText(const QVariant &v)
{
    // Dates and times print in day/month/year and 24-hour form. Other values go through toString
    // with trailing blanks cut, and a null value prints as empty.
    switch (v.metaType().id()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    default: {
        QString s = v.toString();
        while (!s.isEmpty() && s.back().isSpace())
            s.chop(1);
        return s;
    }
    }
}

QStringList Page::texts() const
{
    std::vector<const Placed *> v;
    for (const Placed &p : items)
        if (p.kind == ItemKind::Text || p.kind == ItemKind::Memo)
            v.push_back(&p);
    // Items whose tops differ by 0.01 mm or less keep their order in items, so texts on one line
    // read left to right as they were placed.
    std::stable_sort(v.begin(), v.end(), [](const Placed *a, const Placed *b) { return a->top < b->top - 0.01; });
    QStringList r;
    for (const Placed *p : v)
        r << p->text;
    return r;
}

QStringList Document::texts() const
{
    QStringList r;
    for (const Page &p : pages)
        r << p.texts();
    return r;
}

Report::Report(ReportDef def, std::shared_ptr<const ReportData> rows) : m_def(std::move(def)), m_rows(std::move(rows)) {}

QVariant Report::value(const Item &item, int row) const
{
    // With no pipeline named, the item reads the report's own rows. A named pipeline always gives
    // its first row; an unknown, null or empty pipeline gives null.
    if (item.pipeline.isEmpty())
        return m_rows ? m_rows->value(row, item.field) : QVariant();
    const auto it = m_pipelines.find(item.pipeline);
    if (it == m_pipelines.end() || !it->second || it->second->rowCount() == 0)
        return {};
    return it->second->value(0, item.field);
}

Document Report::layout(QPaintDevice &device) const
{
    const double k = pxPerMm(device);
    const int nRows = m_rows ? m_rows->rowCount() : 0;

    const auto measureBand = [&](const Band &band, int row) {
        MeasuredBand m;
        // The lowest designed bottom among the band's items; a line counts by its top alone.
        // Growth past it is what enlarges the band.
        const double baseBottom = [&] {
            double f = 0;
            for (const Item &it : band.items)
                f = std::max(f, it.top + (it.kind == ItemKind::Line ? 0 : it.height));
            return f;
        }();
        // growth[i] is how much memo i grew, plus the growth of the item it shifts with.
        std::vector<double> growth(band.items.size(), 0);
        double bottom = 0;
        for (size_t i = 0; i < band.items.size(); ++i) {
            const Item &it = band.items[i];
            Piece p;
            p.placed.kind = it.kind;
            p.placed.item = &it;
            p.placed.left = it.left;
            p.placed.top = it.top;
            p.placed.width = it.width;
            p.placed.height = it.height;
            // Only an earlier item can push this one down, because a later item's growth is not
            // known yet; a later or own index is ignored.
            if (it.shiftWith >= 0 && size_t(it.shiftWith) < i)
                p.placed.top += growth[it.shiftWith];
            switch (it.kind) {
            case ItemKind::Text: {
                QString t = it.prefix;
                if (it.source == Source::Field)
                    t += displayText(value(it, row));
                else if (it.source == Source::PrintDate)
                    t += m_printTime.date().toString(QStringLiteral("dd/MM/yyyy"));
                else if (it.source == Source::PrintTime)
                    t += m_printTime.time().toString(QStringLiteral("hh:mm:ss"));
                p.placed.text = t;
                if (it.autoSize)
                    p.placed.width = QFontMetricsF(it.font(), &device).horizontalAdvance(t) / k + 0.5;
                break;
            }
            case ItemKind::Memo: {
                const QString t = cleanMemoText(it.prefix + displayText(value(it, row)));
                p.placed.memoText = t;
                // text keeps newlines for Page::texts; memoText keeps the separators for laying
                // out again when drawn.
                p.placed.text = QString(t).replace(QChar::LineSeparator, u'\n');
                p.lines = measure(t, it, device);
                p.placed.lineCount = int(p.lines.tops.size());
                // A memo never shrinks: designed at 10 mm with lines totalling 25 mm, it becomes
                // 25 mm tall and grows by 15.
                p.placed.height = std::max(it.height, p.lines.total());
                growth[i] = p.placed.height - it.height;
                // Growth chains: a memo that grew 5 mm, shifted by one that grew 15, passes 20 mm
                // on to the items shifted by it.
                if (it.shiftWith >= 0 && size_t(it.shiftWith) < i)
                    growth[i] += growth[it.shiftWith];
                break;
            }
            case ItemKind::Image:
                p.placed.image = imageOf(value(it, row));
                break;
            case ItemKind::Line:
            case ItemKind::Box:
                break;
            }
            bottom = std::max(bottom, p.placed.top + (it.kind == ItemKind::Line ? 0 : p.placed.height));
            m.pieces.push_back(std::move(p));
        }
        // The band grows by how far its lowest item reaches past the designed bottom, and never
        // shrinks: a band of 20 mm with baseBottom 18 and bottom 30 becomes 32 mm.
        m.height = std::max(band.height, band.height + (bottom - baseBottom));
        return m;
    };

    // The bands in the order they print.
    std::vector<Instance> seq;
    const int nGroups = int(m_def.groups.size());
    // openHeaders[g] is the index in seq of the header of group g now open.
    std::vector<int> openHeaders(nGroups, -1);
    const auto closeGroups = [&](int from, int row) {
        // Footers close from the innermost group out to `from`, each with the row that ended it.
        for (int g = nGroups - 1; g >= from; --g) {
            seq.push_back({&m_def.groups[g].footer, row, -1, false});
            if (openHeaders[g] >= 0)
                seq[openHeaders[g]].groupEnd = int(seq.size()) - 1;
        }
    };
    for (int r = 0; r < nRows; ++r) {
        int breakLevel = 0;
        if (r > 0) {
            // The break level is the outermost group whose field displays differently from the
            // previous row. With groups year and month, a new month in the same year gives 1, so
            // only the month's footer and header print. No change gives nGroups: only the detail
            // follows.
            breakLevel = nGroups;
            for (int g = 0; g < nGroups; ++g)
                if (displayText(m_rows->value(r, m_def.groups[g].field))
                    != displayText(m_rows->value(r - 1, m_def.groups[g].field))) {
                    breakLevel = g;
                    break;
                }
            closeGroups(breakLevel, r - 1);
        }
        // The first row has break level 0 and opens every group.
        for (int g = breakLevel; g < nGroups; ++g) {
            openHeaders[g] = int(seq.size());
            seq.push_back({&m_def.groups[g].header, r, -1, m_def.groups[g].keepTogether});
        }
        seq.push_back({&m_def.detail, r, -1, false});
    }
    // After the last row every group closes; with no rows the sequence stays empty.
    if (nRows > 0)
        closeGroups(0, nRows - 1);

    std::vector<MeasuredBand> measured;
    measured.reserve(seq.size());
    for (const Instance &in : seq)
        measured.push_back(in.band->empty() ? MeasuredBand{} : measureBand(*in.band, in.row));

    Document doc;
    doc.pageSize = m_def.pageSize;
    // The page header's height comes from row 0, while its contents are measured anew for each
    // page. The footer reserves only its designed height.
    const double headerHeight = measureBand(m_def.pageHeader, 0).height;
    const double footerHeight = m_def.pageFooter.height;
    const double bodyTop = m_def.margins.top() + headerHeight;
    const double bodyEnd = m_def.pageSize.height() - m_def.margins.bottom() - footerHeight;
    const double bodyHeight = bodyEnd - bodyTop;
    const double leftMargin = m_def.margins.left();

    double y = bodyTop;
    // For each page, the row of the band that opened it; headers and footers read their fields
    // from that row.
    std::vector<int> pageRow;
    const auto newPage = [&](int row) {
        doc.pages.emplace_back();
        pageRow.push_back(row);
        y = bodyTop;
    };
    // A count below 0 places the piece as measured. Otherwise it is a memo slice of `count` lines
    // from `first`, with the first line's top kept as lineOffset so drawPage can lift the layout
    // by it, and `clip` as its height.
    const auto place = [&](const Piece &p, double dy, int first, int count, double clip) {
        Placed pl = p.placed;
        pl.left += leftMargin;
        pl.top += dy;
        if (pl.kind == ItemKind::Memo && count >= 0) {
            pl.firstLine = first;
            pl.lineCount = count;
            pl.lineOffset = count > 0 ? p.lines.tops[first] : 0;
            pl.height = std::max(0.0, clip);
            pl.text = count > 0 ? linesText(pl.memoText, *pl.item, device, first, count).replace(QChar::LineSeparator, u'\n')
                                : QString();
        }
        doc.pages.back().items.push_back(std::move(pl));
    };

    for (size_t i = 0; i < seq.size(); ++i) {
        const MeasuredBand &m = measured[i];
        if (m.pieces.empty() && m.height <= 0)
            continue;
        if (doc.pages.empty())
            newPage(seq[i].row);
        // a kept-together group that fits on an empty page starts on one
        if (seq[i].keepTogether && seq[i].groupEnd > int(i) && y > bodyTop) {
            double total = 0;
            for (int j = int(i); j <= seq[i].groupEnd; ++j)
                total += measured[j].height;
            if (total > bodyEnd - y && total <= bodyHeight)
                newPage(seq[i].row);
        }
        // A band that fits on a page but not in the room left starts a new page. The 1e-6 mm
        // tolerance keeps rounding from pushing a band that fits exactly.
        if (m.height > bodyEnd - y + 1e-6 && m.height <= bodyHeight && y > bodyTop)
            newPage(seq[i].row);
        if (m.height <= bodyEnd - y + 1e-6) {
            for (const Piece &p : m.pieces)
                place(p, y, 0, -1, 0);
            y += m.height;
            continue;
        }
        // Taller than a page: split between memo lines, the rest goes on after the page header.
        struct Remainder {
            const Piece *piece;
            double top; // from the top of what is left of the band
            int first;  // memos: first line left
        };
        std::vector<Remainder> remainder;
        for (const Piece &p : m.pieces)
            remainder.push_back({&p, p.placed.top, 0});
        double remainderHeight = m.height;
        while (true) {
            const double room = bodyEnd - y;
            // What is left fits. Each memo gets its remaining lines, and its height is the lines'
            // total less the top of its first remaining line.
            if (remainderHeight <= room + 1e-6) {
                for (const Remainder &r : remainder)
                    place(*r.piece, y + r.top - r.piece->placed.top, r.first,
                          r.piece->placed.kind == ItemKind::Memo ? int(r.piece->lines.tops.size()) - r.first : -1,
                          r.piece->lines.total()
                              - (r.first < int(r.piece->lines.tops.size()) ? r.piece->lines.tops[r.first] : 0));
                y += remainderHeight;
                break;
            }
            // where the part for the next page begins
            double cut = remainderHeight;
            for (const Remainder &r : remainder) {
                const Piece &p = *r.piece;
                if (p.placed.kind == ItemKind::Memo) {
                    const auto &L = p.lines;
                    const double base = L.tops.size() > size_t(r.first) ? L.tops[r.first] : 0;
                    for (size_t l = r.first; l < L.tops.size(); ++l) {
                        const double lineBottom = r.top + L.tops[l] - base + L.heights[l];
                        if (lineBottom > room + 1e-6) {
                            cut = std::min(cut, r.top + L.tops[l] - base);
                            break;
                        }
                    }
                } else {
                    const double alt = p.placed.kind == ItemKind::Line ? 0 : p.placed.height;
                    if (r.top + alt > room + 1e-6)
                        cut = std::min(cut, r.top);
                }
            }
            // Nothing fits above the cut. On a page that holds something the band moves to a new
            // one; on an empty page the cut is forced to the room, so the loop always advances.
            if (cut <= 1e-6) {
                if (y > bodyTop) {
                    newPage(seq[i].row);
                    continue;
                }
                // not even one line fits on an empty page: it goes as it is, cut by the page
                cut = room;
            }
            std::vector<Remainder> next;
            for (const Remainder &r : remainder) {
                const Piece &p = *r.piece;
                if (p.placed.kind == ItemKind::Memo) {
                    const auto &L = p.lines;
                    const double base = L.tops.size() > size_t(r.first) ? L.tops[r.first] : 0;
                    int l = r.first;
                    while (l < int(L.tops.size()) && r.top + L.tops[l] - base < cut - 1e-6)
                        ++l;
                    // A memo goes on this page when it has lines above the cut, or when it starts
                    // above the cut with no line there; it then has 0 lines and height 0.
                    if (l > r.first || r.top < cut - 1e-6) {
                        const double alt = l > r.first ? L.tops[l - 1] + L.heights[l - 1] - base : 0;
                        place(p, y + r.top - p.placed.top, r.first, l - r.first, alt);
                    }
                    if (l < int(L.tops.size()))
                        next.push_back({&p, std::max(0.0, r.top + L.tops[l] - base - cut), l});
                } else if (r.top < cut - 1e-6) {
                    place(p, y + r.top - p.placed.top, 0, -1, 0);
                } else {
                    next.push_back({&p, r.top - cut, 0});
                }
            }
            remainder = std::move(next);
            // A 400 mm band cut at 240 mm leaves 160 mm for the next page, placed from bodyTop
            // after the page header.
            remainderHeight -= cut;
            newPage(seq[i].row);
        }
    }
    // A report with no bands still has one page, for its header and footer.
    if (doc.pages.empty())
        newPage(0);

    // Page header and footer, now that the page count is known.
    const int total = doc.pageCount();
    for (int pg = 0; pg < total; ++pg) {
        Page &page = doc.pages[pg];
        const int row = pageRow[pg];
        const auto placeBand = [&](const Band &b, double top) {
            MeasuredBand m = measureBand(b, row);
            for (Piece &p : m.pieces) {
                if (p.placed.item->source == Source::PageOfCount)
                    p.placed.text = p.placed.item->prefix + QStringLiteral("%1 de %2").arg(pg + 1).arg(total);
                Placed pl = p.placed;
                pl.left += leftMargin;
                pl.top += top;
                if (pl.kind == ItemKind::Memo)
                    pl.lineCount = int(p.lines.tops.size());
                page.items.push_back(std::move(pl));
            }
        };
        placeBand(m_def.pageHeader, m_def.margins.top());
        // The footer sits right below the body, at bodyEnd.
        placeBand(m_def.pageFooter, bodyEnd);
    }
    return doc;
}

void drawPage(QPainter &painter, const Page &page)
{
    QPaintDevice *device = painter.device();
    const double k = pxPerMm(*device);
    // Converts a rectangle in mm to device pixels.
    const auto r = [k](double l, double t, double w, double h) { return QRectF(l * k, t * k, w * k, h * k); };
    for (const Placed &p : page.items) {
        const Item &it = *p.item;
        // save and restore keep one item's font, pen and render hints from reaching the next.
        painter.save();
        switch (p.kind) {
        case ItemKind::Text:
            painter.setFont(it.font());
            painter.setPen(it.color);
            // A height of at least 1 mm, so an item of height 0 still draws its single line.
            painter.drawText(r(p.left, p.top, p.width, std::max(p.height, 1.0)), int(it.alignment) | Qt::TextSingleLine,
                             p.text);
            break;
        case ItemKind::Memo: {
            if (p.lineCount <= 0)
                break;
            painter.setFont(it.font());
            painter.setPen(it.color);
            // The memo is laid out again exactly as measured. The origin moves up by lineOffset,
            // so the slice's first line lands at p.top.
            QTextLayout tl(p.memoText, it.font(), device);
            prepareLayout(tl, it, it.width * k);
            const QPointF origin(p.left * k, (p.top - p.lineOffset) * k);
            for (int l = p.firstLine; l < std::min(tl.lineCount(), p.firstLine + p.lineCount); ++l)
                tl.lineAt(l).draw(&painter, origin);
            break;
        }
        case ItemKind::Line: {
            QPen pen(it.color, it.penWidth * k, it.penStyle);
            painter.setPen(pen);
            // A line is horizontal, drawn at its top and as wide as its width.
            painter.drawLine(QPointF(p.left * k, p.top * k), QPointF((p.left + p.width) * k, p.top * k));
            break;
        }
        case ItemKind::Box: {
            const QRectF box = r(p.left, p.top, p.width, p.height);
            // The fill is painted only where it is not fully transparent.
            if (it.fill.alpha() > 0)
                painter.fillRect(box, it.fill);
            if (it.penStyle != Qt::NoPen) {
                painter.setPen(QPen(it.color, it.penWidth * k, it.penStyle));
                painter.drawRect(box);
            }
            break;
        }
        case ItemKind::Image: {
            if (p.image.isNull())
                break;
            const QRectF area = r(p.left, p.top, p.width, p.height);
            QSizeF s = p.image.size();
            // The image is scaled to fit and centred: 200 x 100 in a 50 x 50 area becomes 50 x 25,
            // with 12.5 mm above and below.
            s.scale(area.size(), Qt::KeepAspectRatio);
            const QRectF target(area.center() - QPointF(s.width() / 2, s.height() / 2), s);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, p.image);
            break;
        }
        }
        painter.restore();
    }
}

bool Report::writePdf(const QString &path, QString *error) const
{
    const auto fail = [&](const QString &m) {
        if (error)
            *error = m;
        return false;
    };
    {
        QFile probe(path);
        // Opening the path for writing, which creates or truncates it, makes an empty or
        // unwritable path fail before any layout is done.
        if (path.isEmpty() || !probe.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path));
    }
    QPdfWriter pdf(path);
    // The layout below runs against this writer, so millimetres convert at 600 / 25.4 px.
    pdf.setResolution(600);
    pdf.setTitle(title());
    pdf.setPageLayout(QPageLayout(QPageSize(m_def.pageSize, QPageSize::Millimeter), QPageLayout::Portrait,
                                  QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&pdf))
        return fail(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path));
    const Document doc = layout(pdf);
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0)
            pdf.newPage();
        drawPage(painter, doc.pages[i]);
    }
    // end() returning false is the one sign that the writer could not finish the file.
    if (!painter.end())
        return fail(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path));
    return true;
}

// A blank title falls back to the document name.
QString Report::title() const { return m_def.title.trimmed().isEmpty() ? m_def.documentName : m_def.title; }

QString Report::proposedPdfPath() const
{
    if (!m_def.pdfPath.isEmpty())
        return m_def.pdfPath;
    // The default goes in the home folder, named after the title made safe for a file name.
    return QDir::home().filePath(safeFileName(title()) + QStringLiteral(".pdf"));
}

QString safeFileName(const QString &text)
{
    QString r;
    r.reserve(text.size());
    for (const QChar c : text)
        r += (c.unicode() < 32 || QStringView(u"/\\:*?\"<>|").contains(c)) ? u'-' : c;
    return r.simplified();
}

} // namespace platform::report
