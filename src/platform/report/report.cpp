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

constexpr double kMmPorPolegada = 25.4;

double pxPorMm(const QPaintDevice &d) { return d.logicalDpiY() / kMmPorPolegada; }

// Memo texts: line ends as line separators, no carriage returns, no trailing blanks.
QString textoMemo(const QString &s)
{
    QString t = s;
    t.remove(u'\r');
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    t.replace(u'\n', QChar::LineSeparator);
    return t;
}

// The lines of a memo: their tops and heights in mm from the memo's top.
struct LinhasMemo {
    std::vector<double> topo, altura;
    double total() const { return topo.empty() ? 0 : topo.back() + altura.back(); }
};

void preparaLayout(QTextLayout &tl, const Item &item, double larguraPx)
{
    QTextOption op;
    op.setWrapMode(item.wrapAnywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    op.setAlignment(item.justify ? Qt::AlignJustify : (item.alignment & Qt::AlignHorizontal_Mask));
    tl.setTextOption(op);
    tl.beginLayout();
    double y = 0;
    for (QTextLine linha = tl.createLine(); linha.isValid(); linha = tl.createLine()) {
        linha.setLineWidth(larguraPx);
        linha.setPosition(QPointF(0, y));
        y += linha.height();
    }
    tl.endLayout();
}

LinhasMemo mede(const QString &texto, const Item &item, QPaintDevice &device)
{
    LinhasMemo r;
    if (texto.isEmpty())
        return r;
    const double k = pxPorMm(device);
    QTextLayout tl(texto, item.font(), &device);
    preparaLayout(tl, item, item.width * k);
    for (int i = 0; i < tl.lineCount(); ++i) {
        const QTextLine l = tl.lineAt(i);
        r.topo.push_back(l.y() / k);
        r.altura.push_back(l.height() / k);
    }
    return r;
}

QString textoLinhas(const QString &texto, const Item &item, QPaintDevice &device, int primeira, int quantas)
{
    const double k = pxPorMm(device);
    QTextLayout tl(texto, item.font(), &device);
    preparaLayout(tl, item, item.width * k);
    if (primeira >= tl.lineCount())
        return {};
    const QTextLine a = tl.lineAt(primeira);
    const QTextLine b = tl.lineAt(std::min(tl.lineCount(), primeira + quantas) - 1);
    return texto.mid(a.textStart(), b.textStart() + b.textLength() - a.textStart());
}

// A band of one row, measured: its items placed from the band's top, memos with their lines.
struct Peca {
    Placed placed;
    LinhasMemo linhas; // memos
};

struct BandaMedida {
    std::vector<Peca> pecas;
    double altura = 0;
};

QImage imagemDe(const QVariant &v)
{
    if (v.canConvert<QImage>() && v.metaType().id() == QMetaType::QImage)
        return v.value<QImage>();
    if (v.metaType().id() == QMetaType::QByteArray)
        return QImage::fromData(v.toByteArray());
    return {};
}

// One band of the flattened report: a band, its row and, for group headers, the index of
// the matching footer (kept-together groups).
struct Instancia {
    const Band *band = nullptr;
    int row = 0;
    int fimGrupo = -1;
    bool manter = false;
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
    if (row < 0 || row >= rowCount())
        return {};
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i < m_rows[row].size() ? m_rows[row][i] : QVariant();
    return {};
}

QString displayText(const QVariant &v)
{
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
    if (item.pipeline.isEmpty())
        return m_rows ? m_rows->value(row, item.field) : QVariant();
    const auto it = m_pipelines.find(item.pipeline);
    if (it == m_pipelines.end() || !it->second || it->second->rowCount() == 0)
        return {};
    return it->second->value(0, item.field);
}

Document Report::layout(QPaintDevice &device) const
{
    const double k = pxPorMm(device);
    const int nLinhas = m_rows ? m_rows->rowCount() : 0;

    const auto medeBanda = [&](const Band &band, int row) {
        BandaMedida m;
        const double baseFundo = [&] {
            double f = 0;
            for (const Item &it : band.items)
                f = std::max(f, it.top + (it.kind == ItemKind::Line ? 0 : it.height));
            return f;
        }();
        std::vector<double> crescimento(band.items.size(), 0);
        double fundo = 0;
        for (size_t i = 0; i < band.items.size(); ++i) {
            const Item &it = band.items[i];
            Peca p;
            p.placed.kind = it.kind;
            p.placed.item = &it;
            p.placed.left = it.left;
            p.placed.top = it.top;
            p.placed.width = it.width;
            p.placed.height = it.height;
            if (it.shiftWith >= 0 && size_t(it.shiftWith) < i)
                p.placed.top += crescimento[it.shiftWith];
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
                const QString t = textoMemo(it.prefix + displayText(value(it, row)));
                p.placed.memoText = t;
                p.placed.text = QString(t).replace(QChar::LineSeparator, u'\n');
                p.linhas = mede(t, it, device);
                p.placed.lineCount = int(p.linhas.topo.size());
                p.placed.height = std::max(it.height, p.linhas.total());
                crescimento[i] = p.placed.height - it.height;
                if (it.shiftWith >= 0 && size_t(it.shiftWith) < i)
                    crescimento[i] += crescimento[it.shiftWith];
                break;
            }
            case ItemKind::Image:
                p.placed.image = imagemDe(value(it, row));
                break;
            case ItemKind::Line:
            case ItemKind::Box:
                break;
            }
            fundo = std::max(fundo, p.placed.top + (it.kind == ItemKind::Line ? 0 : p.placed.height));
            m.pecas.push_back(std::move(p));
        }
        m.altura = std::max(band.height, band.height + (fundo - baseFundo));
        return m;
    };

    // The bands in the order they print.
    std::vector<Instancia> seq;
    const int nGrupos = int(m_def.groups.size());
    std::vector<int> abertos(nGrupos, -1);
    const auto fecha = [&](int ate, int row) {
        for (int g = nGrupos - 1; g >= ate; --g) {
            seq.push_back({&m_def.groups[g].footer, row, -1, false});
            if (abertos[g] >= 0)
                seq[abertos[g]].fimGrupo = int(seq.size()) - 1;
        }
    };
    for (int r = 0; r < nLinhas; ++r) {
        int quebra = 0;
        if (r > 0) {
            quebra = nGrupos;
            for (int g = 0; g < nGrupos; ++g)
                if (displayText(m_rows->value(r, m_def.groups[g].field))
                    != displayText(m_rows->value(r - 1, m_def.groups[g].field))) {
                    quebra = g;
                    break;
                }
            fecha(quebra, r - 1);
        }
        for (int g = quebra; g < nGrupos; ++g) {
            abertos[g] = int(seq.size());
            seq.push_back({&m_def.groups[g].header, r, -1, m_def.groups[g].keepTogether});
        }
        seq.push_back({&m_def.detail, r, -1, false});
    }
    if (nLinhas > 0)
        fecha(0, nLinhas - 1);

    std::vector<BandaMedida> medidas;
    medidas.reserve(seq.size());
    for (const Instancia &in : seq)
        medidas.push_back(in.band->empty() ? BandaMedida{} : medeBanda(*in.band, in.row));

    Document doc;
    doc.pageSize = m_def.pageSize;
    const double alturaCab = medeBanda(m_def.pageHeader, 0).altura;
    const double alturaRod = m_def.pageFooter.height;
    const double topoCorpo = m_def.margins.top() + alturaCab;
    const double fimCorpo = m_def.pageSize.height() - m_def.margins.bottom() - alturaRod;
    const double alturaCorpo = fimCorpo - topoCorpo;
    const double esquerda = m_def.margins.left();

    double y = topoCorpo;
    std::vector<int> linhaDaPagina;
    const auto novaPagina = [&](int row) {
        doc.pages.emplace_back();
        linhaDaPagina.push_back(row);
        y = topoCorpo;
    };
    const auto coloca = [&](const Peca &p, double dy, int primeira, int quantas, double recorte) {
        Placed pl = p.placed;
        pl.left += esquerda;
        pl.top += dy;
        if (pl.kind == ItemKind::Memo && quantas >= 0) {
            pl.firstLine = primeira;
            pl.lineCount = quantas;
            pl.lineOffset = quantas > 0 ? p.linhas.topo[primeira] : 0;
            pl.height = std::max(0.0, recorte);
            pl.text =
                quantas > 0
                    ? textoLinhas(pl.memoText, *pl.item, device, primeira, quantas).replace(QChar::LineSeparator, u'\n')
                    : QString();
        }
        doc.pages.back().items.push_back(std::move(pl));
    };

    for (size_t i = 0; i < seq.size(); ++i) {
        const BandaMedida &m = medidas[i];
        if (m.pecas.empty() && m.altura <= 0)
            continue;
        if (doc.pages.empty())
            novaPagina(seq[i].row);
        // a kept-together group that fits on an empty page starts on one
        if (seq[i].manter && seq[i].fimGrupo > int(i) && y > topoCorpo) {
            double total = 0;
            for (int j = int(i); j <= seq[i].fimGrupo; ++j)
                total += medidas[j].altura;
            if (total > fimCorpo - y && total <= alturaCorpo)
                novaPagina(seq[i].row);
        }
        if (m.altura > fimCorpo - y + 1e-6 && m.altura <= alturaCorpo && y > topoCorpo)
            novaPagina(seq[i].row);
        if (m.altura <= fimCorpo - y + 1e-6) {
            for (const Peca &p : m.pecas)
                coloca(p, y, 0, -1, 0);
            y += m.altura;
            continue;
        }
        // Taller than a page: split between memo lines, the rest goes on after the page header.
        struct Resto {
            const Peca *peca;
            double topo;  // from the top of what is left of the band
            int primeira; // memos: first line left
        };
        std::vector<Resto> resto;
        for (const Peca &p : m.pecas)
            resto.push_back({&p, p.placed.top, 0});
        double alturaResto = m.altura;
        while (true) {
            const double cabe = fimCorpo - y;
            if (alturaResto <= cabe + 1e-6) {
                for (const Resto &r : resto)
                    coloca(*r.peca, y + r.topo - r.peca->placed.top, r.primeira,
                           r.peca->placed.kind == ItemKind::Memo ? int(r.peca->linhas.topo.size()) - r.primeira : -1,
                           r.peca->linhas.total()
                               - (r.primeira < int(r.peca->linhas.topo.size()) ? r.peca->linhas.topo[r.primeira] : 0));
                y += alturaResto;
                break;
            }
            // where the part for the next page begins
            double corte = alturaResto;
            for (const Resto &r : resto) {
                const Peca &p = *r.peca;
                if (p.placed.kind == ItemKind::Memo) {
                    const auto &L = p.linhas;
                    const double base = L.topo.size() > size_t(r.primeira) ? L.topo[r.primeira] : 0;
                    for (size_t l = r.primeira; l < L.topo.size(); ++l) {
                        const double fundoLinha = r.topo + L.topo[l] - base + L.altura[l];
                        if (fundoLinha > cabe + 1e-6) {
                            corte = std::min(corte, r.topo + L.topo[l] - base);
                            break;
                        }
                    }
                } else {
                    const double alt = p.placed.kind == ItemKind::Line ? 0 : p.placed.height;
                    if (r.topo + alt > cabe + 1e-6)
                        corte = std::min(corte, r.topo);
                }
            }
            if (corte <= 1e-6) {
                if (y > topoCorpo) {
                    novaPagina(seq[i].row);
                    continue;
                }
                // not even one line fits on an empty page: it goes as it is, cut by the page
                corte = cabe;
            }
            std::vector<Resto> proximo;
            for (const Resto &r : resto) {
                const Peca &p = *r.peca;
                if (p.placed.kind == ItemKind::Memo) {
                    const auto &L = p.linhas;
                    const double base = L.topo.size() > size_t(r.primeira) ? L.topo[r.primeira] : 0;
                    int l = r.primeira;
                    while (l < int(L.topo.size()) && r.topo + L.topo[l] - base < corte - 1e-6)
                        ++l;
                    if (l > r.primeira || r.topo < corte - 1e-6) {
                        const double alt = l > r.primeira ? L.topo[l - 1] + L.altura[l - 1] - base : 0;
                        coloca(p, y + r.topo - p.placed.top, r.primeira, l - r.primeira, alt);
                    }
                    if (l < int(L.topo.size()))
                        proximo.push_back({&p, std::max(0.0, r.topo + L.topo[l] - base - corte), l});
                } else if (r.topo < corte - 1e-6) {
                    coloca(p, y + r.topo - p.placed.top, 0, -1, 0);
                } else {
                    proximo.push_back({&p, r.topo - corte, 0});
                }
            }
            resto = std::move(proximo);
            alturaResto -= corte;
            novaPagina(seq[i].row);
        }
    }
    if (doc.pages.empty())
        novaPagina(0);

    // Page header and footer, now that the page count is known.
    const int total = doc.pageCount();
    for (int pg = 0; pg < total; ++pg) {
        Page &page = doc.pages[pg];
        const int row = linhaDaPagina[pg];
        const auto banda = [&](const Band &b, double topo) {
            BandaMedida m = medeBanda(b, row);
            for (Peca &p : m.pecas) {
                if (p.placed.item->source == Source::PageOfCount)
                    p.placed.text = p.placed.item->prefix + QStringLiteral("%1 de %2").arg(pg + 1).arg(total);
                Placed pl = p.placed;
                pl.left += esquerda;
                pl.top += topo;
                if (pl.kind == ItemKind::Memo)
                    pl.lineCount = int(p.linhas.topo.size());
                page.items.push_back(std::move(pl));
            }
        };
        banda(m_def.pageHeader, m_def.margins.top());
        banda(m_def.pageFooter, fimCorpo);
    }
    return doc;
}

void drawPage(QPainter &painter, const Page &page)
{
    QPaintDevice *device = painter.device();
    const double k = pxPorMm(*device);
    const auto r = [k](double l, double t, double w, double h) { return QRectF(l * k, t * k, w * k, h * k); };
    for (const Placed &p : page.items) {
        const Item &it = *p.item;
        painter.save();
        switch (p.kind) {
        case ItemKind::Text:
            painter.setFont(it.font());
            painter.setPen(it.color);
            painter.drawText(r(p.left, p.top, p.width, std::max(p.height, 1.0)), int(it.alignment) | Qt::TextSingleLine,
                             p.text);
            break;
        case ItemKind::Memo: {
            if (p.lineCount <= 0)
                break;
            painter.setFont(it.font());
            painter.setPen(it.color);
            QTextLayout tl(p.memoText, it.font(), device);
            preparaLayout(tl, it, it.width * k);
            const QPointF origem(p.left * k, (p.top - p.lineOffset) * k);
            for (int l = p.firstLine; l < std::min(tl.lineCount(), p.firstLine + p.lineCount); ++l)
                tl.lineAt(l).draw(&painter, origem);
            break;
        }
        case ItemKind::Line: {
            QPen pen(it.color, it.penWidth * k, it.penStyle);
            painter.setPen(pen);
            painter.drawLine(QPointF(p.left * k, p.top * k), QPointF((p.left + p.width) * k, p.top * k));
            break;
        }
        case ItemKind::Box: {
            const QRectF caixa = r(p.left, p.top, p.width, p.height);
            if (it.fill.alpha() > 0)
                painter.fillRect(caixa, it.fill);
            if (it.penStyle != Qt::NoPen) {
                painter.setPen(QPen(it.color, it.penWidth * k, it.penStyle));
                painter.drawRect(caixa);
            }
            break;
        }
        case ItemKind::Image: {
            if (p.image.isNull())
                break;
            const QRectF area = r(p.left, p.top, p.width, p.height);
            QSizeF s = p.image.size();
            s.scale(area.size(), Qt::KeepAspectRatio);
            const QRectF alvo(area.center() - QPointF(s.width() / 2, s.height() / 2), s);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(alvo, p.image);
            break;
        }
        }
        painter.restore();
    }
}

bool Report::writePdf(const QString &path, QString *error) const
{
    const auto falha = [&](const QString &m) {
        if (error)
            *error = m;
        return false;
    };
    {
        QFile teste(path);
        if (path.isEmpty() || !teste.open(QIODevice::WriteOnly))
            return falha(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path));
    }
    QPdfWriter pdf(path);
    pdf.setResolution(600);
    pdf.setTitle(title());
    pdf.setPageLayout(QPageLayout(QPageSize(m_def.pageSize, QPageSize::Millimeter), QPageLayout::Portrait,
                                  QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&pdf))
        return falha(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path));
    const Document doc = layout(pdf);
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0)
            pdf.newPage();
        drawPage(painter, doc.pages[i]);
    }
    if (!painter.end())
        return falha(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path));
    return true;
}

QString Report::title() const { return m_def.title.trimmed().isEmpty() ? m_def.documentName : m_def.title; }

QString Report::proposedPdfPath() const
{
    if (!m_def.pdfPath.isEmpty())
        return m_def.pdfPath;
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
