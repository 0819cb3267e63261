/*
 * Draws every picture in the image lists with QPainter at start-up and fills TDMImg's lists from
 * them. DesenhaIcone makes a transparent square pixmap of the requested size and hands it to
 * desenha. desenha paints a coloured rounded background, then white strokes on a 16-unit grid
 * scaled to that size. preenche fills a list up to a count, with chosen pictures at chosen indexes
 * and generic ones elsewhere, and cinza makes a greyed copy of an icon already in a list. The
 * constructor registers the first instance in the global DMImg, and the destructor clears it only
 * when it is that instance.
 */
#include "app/uDMImg.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

TDMImg *DMImg = nullptr;

namespace {

const QColor kTeal(0, 125, 125);

// The hue steps 47 degrees per seed and wraps at 360, so seed 3 gives hue 141 and seed 8 gives 376
// % 360 = 16; saturation and value are fixed.
QColor corGenerica(int seed) { return QColor::fromHsv((seed * 47) % 360, 150, 190); }

void desenha(QPainter &p, Desenho d, qreal s, int seed)
{
    // s is the pixel size, so at size 24 u is 1.5 and the background square runs from 0.75 to
    // 23.25 pixels.
    const qreal u = s / 16.0; // drawing unit: a 16-pixel grid
    // The stroke is never thinner than one pixel: at size 16 (u = 1) it is 1.4, and at size 48 (u
    // = 3) it is 4.2.
    QPen traco(Qt::white, qMax<qreal>(1.0, 1.4 * u), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // The background is painted with no outline, and then the white pen and an empty brush are
    // left set, so the shapes that follow draw as outlines only unless a case sets a brush.
    auto fundo = [&](const QColor &c) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(0.5 * u, 0.5 * u, 15 * u, 15 * u), 3 * u, 3 * u);
        p.setPen(traco);
        p.setBrush(Qt::NoBrush);
    };
    switch (d) {
    case Desenho::Impressora:
        fundo(QColor(70, 90, 110));
        p.drawRect(QRectF(4.5 * u, 2.5 * u, 7 * u, 4 * u));
        p.drawRoundedRect(QRectF(2.5 * u, 6.5 * u, 11 * u, 5 * u), u, u);
        // The white brush makes the paper sheet a filled shape, while the two shapes above it stay
        // outlines.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5 * u, 10 * u, 7 * u, 3.5 * u));
        break;
    case Desenho::Cancelar:
        fundo(QColor(190, 40, 40));
        p.drawLine(QPointF(4.5 * u, 4.5 * u), QPointF(11.5 * u, 11.5 * u));
        p.drawLine(QPointF(11.5 * u, 4.5 * u), QPointF(4.5 * u, 11.5 * u));
        break;
    case Desenho::Predio:
        fundo(kTeal);
        p.drawRect(QRectF(4 * u, 3.5 * u, 8 * u, 10 * u));
        // The three lines fall at y = 6, 8.5 and 11 units.
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(6 * u, (6 + 2.5 * i) * u), QPointF(10 * u, (6 + 2.5 * i) * u));
        break;
    case Desenho::Sair: {
        fundo(QColor(160, 30, 30));
        p.drawRect(QRectF(3.5 * u, 3 * u, 6 * u, 10 * u));
        p.drawLine(QPointF(7 * u, 8 * u), QPointF(13 * u, 8 * u));
        p.drawLine(QPointF(11 * u, 6 * u), QPointF(13 * u, 8 * u));
        p.drawLine(QPointF(11 * u, 10 * u), QPointF(13 * u, 8 * u));
        break;
    }
    case Desenho::Engrenagem:
        fundo(QColor(90, 90, 90));
        p.drawEllipse(QPointF(8 * u, 8 * u), 3.5 * u, 3.5 * u);
        // Eight ticks are drawn 45 degrees apart, from radius 3.5 to 5.5 units. save and restore
        // around each tick keep one rotation from adding onto the next.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(8 * u, 8 * u);
            p.rotate(45 * i);
            p.drawLine(QPointF(0, 3.5 * u), QPointF(0, 5.5 * u));
            p.restore();
        }
        break;
    case Desenho::Documento:
        fundo(QColor(30, 110, 170));
        p.drawRect(QRectF(4.5 * u, 2.5 * u, 7 * u, 11 * u));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(6 * u, (5.5 + 2.5 * i) * u), QPointF(10 * u, (5.5 + 2.5 * i) * u));
        break;
    case Desenho::Alerta: {
        fundo(QColor(200, 130, 0));
        QPainterPath tri;
        tri.moveTo(8 * u, 2.5 * u);
        tri.lineTo(13.5 * u, 13 * u);
        tri.lineTo(2.5 * u, 13 * u);
        tri.closeSubpath();
        p.drawPath(tri);
        p.drawLine(QPointF(8 * u, 6 * u), QPointF(8 * u, 9.5 * u));
        p.drawPoint(QPointF(8 * u, 11.5 * u));
        break;
    }
    case Desenho::Globo:
        fundo(QColor(20, 100, 160));
        p.drawEllipse(QPointF(8 * u, 8 * u), 5.5 * u, 5.5 * u);
        p.drawEllipse(QPointF(8 * u, 8 * u), 2.5 * u, 5.5 * u);
        p.drawLine(QPointF(2.5 * u, 8 * u), QPointF(13.5 * u, 8 * u));
        break;
    case Desenho::Moeda:
        fundo(QColor(40, 140, 60));
        p.drawEllipse(QPointF(8 * u, 8 * u), 5.5 * u, 5.5 * u);
        {
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setBold(true);
            // The font is 8 units high but never under 6 pixels, so a 16-pixel icon gets 8 and a
            // 48-pixel icon gets 24.
            f.setPixelSize(qMax(6, int(8 * u)));
            p.setFont(f);
        }
        p.drawText(QRectF(0, 0, 16 * u, 16 * u), Qt::AlignCenter, QStringLiteral("$"));
        break;
    case Desenho::Planilha:
        fundo(QColor(30, 120, 70));
        p.drawRect(QRectF(3.5 * u, 3.5 * u, 9 * u, 9 * u));
        p.drawLine(QPointF(3.5 * u, 6.5 * u), QPointF(12.5 * u, 6.5 * u));
        p.drawLine(QPointF(3.5 * u, 9.5 * u), QPointF(12.5 * u, 9.5 * u));
        p.drawLine(QPointF(7 * u, 3.5 * u), QPointF(7 * u, 12.5 * u));
        break;
    case Desenho::Relogio:
        fundo(QColor(120, 70, 150));
        p.drawEllipse(QPointF(8 * u, 8 * u), 5.5 * u, 5.5 * u);
        p.drawLine(QPointF(8 * u, 8 * u), QPointF(8 * u, 4.5 * u));
        p.drawLine(QPointF(8 * u, 8 * u), QPointF(10.5 * u, 9.5 * u));
        break;
    case Desenho::Lista:
        fundo(QColor(60, 80, 140));
        for (int i = 0; i < 3; ++i) {
            p.drawPoint(QPointF(4 * u, (5 + 3 * i) * u));
            p.drawLine(QPointF(6.5 * u, (5 + 3 * i) * u), QPointF(12 * u, (5 + 3 * i) * u));
        }
        break;
    case Desenho::Generico:
        // Generic pictures have a translucent white fill and no pen, and their shape is picked by
        // seed % 3: seed 4 gives 1, which draws a square.
        fundo(corGenerica(seed));
        p.setBrush(QColor(255, 255, 255, 170));
        p.setPen(Qt::NoPen);
        switch (seed % 3) {
        case 0:
            p.drawEllipse(QPointF(8 * u, 8 * u), 4 * u, 4 * u);
            break;
        case 1:
            p.drawRect(QRectF(4.5 * u, 4.5 * u, 7 * u, 7 * u));
            break;
        default:
            p.drawRoundedRect(QRectF(3.5 * u, 6 * u, 9 * u, 4 * u), u, u);
            break;
        }
        break;
    }
}

// Fills a list: the given pictures at their indexes, generic ones elsewhere.
void preenche(platform::ui::TImageList &lista, int total, std::initializer_list<std::pair<int, Desenho>> especiais)
{
    // For each index, the last matching pair wins. Pairs whose index is not below total are never
    // used. The index doubles as the seed, so neighbouring generic icons differ in colour.
    for (int i = 0; i < total; ++i) {
        Desenho d = Desenho::Generico;
        for (const auto &[indice, desenho] : especiais)
            if (indice == i)
                d = desenho;
        lista.add(DesenhaIcone(d, lista.size(), i));
    }
}

QIcon cinza(const QIcon &icon, int size)
{
    // The icon is rendered in QIcon::Disabled mode at size × size and wrapped as a new icon, so
    // the result is a single fixed bitmap.
    QPixmap px = icon.pixmap(size, size, QIcon::Disabled);
    return QIcon(px);
}

} // namespace

QIcon DesenhaIcone(Desenho desenho, int size, int seed)
{
    QPixmap px(size, size);
    // The transparent fill keeps the corners outside the rounded background see-through. end()
    // finishes painting before the pixmap is copied into the icon.
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    desenha(p, desenho, size, seed);
    p.end();
    return QIcon(px);
}

TDMImg::TDMImg(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMImg"));
    // A later instance does not replace the first one in DMImg.
    if (!DMImg)
        DMImg = this;

    preenche(Img16x16, 45, {{0, Desenho::Documento}, {1, Desenho::Alerta}, {2, Desenho::Globo}});
    // printing: the picture, then its disabled look, then preview and file
    ImgImpressao.add(DesenhaIcone(Desenho::Impressora, 24));
    // cinza reads icon(0), so the picture must already be in the list. The order gives printer 0,
    // greyed 1, document 2, greyed 3, list 4, greyed 5.
    ImgImpressao.add(cinza(ImgImpressao.icon(0), 24));
    ImgImpressao.add(DesenhaIcone(Desenho::Documento, 24));
    ImgImpressao.add(cinza(ImgImpressao.icon(2), 24));
    ImgImpressao.add(DesenhaIcone(Desenho::Lista, 24));
    ImgImpressao.add(cinza(ImgImpressao.icon(4), 24));
    preenche(ImgCadastro32x32, 34, {{0, Desenho::Documento}, {1, Desenho::Cancelar}});
    // The Glifo24 enumerators are 0 to 8, so those indexes get their own pictures and indexes 9 to
    // 14 are generic.
    preenche(Img24x24, 15,
             {{gGerar, Desenho::Engrenagem},
              {gErros, Desenho::Alerta},
              {gSite, Desenho::Globo},
              {gEntidade, Desenho::Predio},
              {gReceitas, Desenho::Moeda},
              {gRestos, Desenho::Relogio},
              {gPlanilha, Desenho::Planilha},
              {gClassif, Desenho::Lista},
              {gDotacao, Desenho::Documento}});
    // record windows: confirm (0, disabled 1) and cancel (2, disabled 3)
    for (int i = 0; i < 16; ++i) {
        // Indexes 1 and 3 grey the icon added on the previous pass, so this loop must run in
        // ascending order.
        if (i == 0 || i == 2)
            ImgCadastro26x26.add(DesenhaIcone(i == 0 ? Desenho::Documento : Desenho::Cancelar, 24));
        else if (i == 1 || i == 3)
            ImgCadastro26x26.add(cinza(ImgCadastro26x26.icon(i - 1), 24));
        else
            ImgCadastro26x26.add(DesenhaIcone(Desenho::Generico, 24, i));
    }
    // gSair is 0, so only the first of the 64 entries is the exit picture.
    preenche(ImgGeral32x32, 64, {{gSair, Desenho::Sair}});
    preenche(ImgGeral26x26, 123, {{34, Desenho::Predio}});
    preenche(ImgGeral48x48, 2, {{0, Desenho::Predio}, {1, Desenho::Sair}});
}

TDMImg::~TDMImg()
{
    // Destroying an instance that is not the registered one leaves DMImg alone.
    if (DMImg == this)
        DMImg = nullptr;
}
