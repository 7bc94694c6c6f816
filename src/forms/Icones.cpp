/*
 * Draws the program's pictures in code on transparent square pixmaps. Botao first offers the name
 * to comando, which draws the five command pictures in dark ink and reports whether it knew the
 * name. Any other name gets a white-line picture on the same 32-pixel pixmap, built on the shared
 * folded-sheet path where a document is shown. Names with no drawing of their own get a card
 * tinted by a hash of the name. Status draws one of four status marks at any size and leaves the
 * pixmap blank for any other position.
 */
#include "Icones.h"

#include <QPainter>
#include <QPainterPath>

namespace {
QPixmap canvas(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

// A sheet with its top right corner folded, from `esquerda` to `direita`.
QPainterPath folha(int s, double esquerda, double direita)
{
    // All coordinates are fractions of s, and the fold starts 0.18 of the size left of the right
    // edge. With s 32, esquerda 0.22 and direita 0.80, the sheet spans x 7.04 to 25.6 and y 2.56
    // to 29.44, with the fold starting at x 19.84.
    const double dobra = direita - 0.18;
    QPainterPath page;
    page.moveTo(s * esquerda, s * 0.08);
    page.lineTo(s * dobra, s * 0.08);
    page.lineTo(s * direita, s * 0.26);
    page.lineTo(s * direita, s * 0.92);
    page.lineTo(s * esquerda, s * 0.92);
    page.closeSubpath();
    return page;
}

void document(QPainter& p, int s, const QColor& fold)
{
    const QPainterPath page = folha(s, 0.22, 0.80);
    // The pen grows with the size: 2 px wide at 32.
    p.setPen(QPen(Qt::white, s / 16.0));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawPath(page);
    p.setBrush(fold);
    // The fold triangle reuses folha's corners for these edges, since 0.80 - 0.18 = 0.62. It is
    // filled in the given colour over the faint page.
    p.drawPolygon(QPolygonF({QPointF(s * 0.62, s * 0.08), QPointF(s * 0.80, s * 0.26), QPointF(s * 0.62, s * 0.26)}));
}

// The command buttons of the parameter windows sit on a light panel: their
// pictures are drawn in dark ink.
bool comando(const QString& kind, QPainter& p, int s)
{
    const QColor tinta(45, 55, 72);
    const QPen pen(tinta, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // This page is narrower and further left than the one in document, leaving the lower right
    // free for the mark drawn over it.
    auto pagina = [&] { p.drawPath(folha(s, 0.18, 0.74)); };
    if (kind == QLatin1String("incluir")) {
        pagina();
        p.setPen(QPen(QColor(20, 110, 40), 3.2, Qt::SolidLine, Qt::RoundCap));
        // A plus centred at (0.74, 0.72) of the size, overlapping the page's lower right corner.
        p.drawLine(QPointF(s * 0.74, s * 0.52), QPointF(s * 0.74, s * 0.92));
        p.drawLine(QPointF(s * 0.54, s * 0.72), QPointF(s * 0.94, s * 0.72));
    } else if (kind == QLatin1String("alterar")) {
        pagina();
        // A pencil across the page.
        p.setPen(QPen(QColor(150, 90, 10), 4.0, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(s * 0.42, s * 0.80), QPointF(s * 0.90, s * 0.32));
        // The ink pen comes back for the pencil's tip, a short stroke beyond the lower end of the
        // coloured shaft.
        p.setPen(pen);
        p.drawLine(QPointF(s * 0.36, s * 0.86), QPointF(s * 0.42, s * 0.80));
    } else if (kind == QLatin1String("excluir")) {
        pagina();
        p.setPen(QPen(QColor(170, 25, 25), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.56, s * 0.54), QPointF(s * 0.92, s * 0.90));
        p.drawLine(QPointF(s * 0.92, s * 0.54), QPointF(s * 0.56, s * 0.90));
    } else if (kind == QLatin1String("localizar")) {
        p.drawEllipse(QRectF(s * 0.14, s * 0.14, s * 0.48, s * 0.48));
        p.setPen(QPen(tinta, 4.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.56, s * 0.56), QPointF(s * 0.86, s * 0.86));
    } else if (kind == QLatin1String("imprimir")) {
        p.drawRect(QRectF(s * 0.30, s * 0.10, s * 0.40, s * 0.26));
        p.drawRoundedRect(QRectF(s * 0.10, s * 0.36, s * 0.80, s * 0.34), 2, 2);
        p.drawRect(QRectF(s * 0.30, s * 0.58, s * 0.40, s * 0.30));
    } else {
        // Unknown names draw nothing here, so Botao can draw them in its white style on the same
        // pixmap.
        return false;
    }
    return true;
}
} // namespace

namespace Icones {

QIcon Botao(const QString& kind)
{
    const int s = 32;
    QPixmap pm = canvas(s);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (comando(kind, p, s)) {
        // The painter is ended before the pixmap is wrapped, so the icon takes the finished
        // drawing.
        p.end();
        return QIcon(pm);
    }
    const QPen pen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    if (kind == QLatin1String("gerar")) {
        document(p, s, QColor(255, 200, 60));
        // Seven-point bold text centred in the lower half of the sheet.
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 7, QFont::Bold));
        p.drawText(QRectF(0, s * 0.35, s, s * 0.5), Qt::AlignCenter, QStringLiteral("XML"));
    } else if (kind == QLatin1String("log")) {
        document(p, s, QColor(230, 80, 60));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(s * 0.32, s * (0.42 + i * 0.14)), QPointF(s * 0.70, s * (0.42 + i * 0.14)));
    } else if (kind == QLatin1String("sair")) {
        p.drawRect(QRectF(s * 0.15, s * 0.15, s * 0.45, s * 0.70));
        p.drawLine(QPointF(s * 0.45, s * 0.5), QPointF(s * 0.90, s * 0.5));
        p.drawLine(QPointF(s * 0.75, s * 0.35), QPointF(s * 0.90, s * 0.5));
        p.drawLine(QPointF(s * 0.75, s * 0.65), QPointF(s * 0.90, s * 0.5));
    } else if (kind == QLatin1String("passivo") || kind == QLatin1String("funcao")) {
        document(p, s, QColor(120, 200, 255));
        const double h[] = {0.25, 0.4, 0.15};
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(s * (0.36 + i * 0.14), s * 0.82), QPointF(s * (0.36 + i * 0.14), s * (0.82 - h[i])));
    } else {
        // Parameter forms: a card with a key line, tinted by kind.
        const QColor tint = QColor::fromHsv(int(qHash(kind) % 360), 120, 255);
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawRoundedRect(QRectF(s * 0.12, s * 0.22, s * 0.76, s * 0.56), 3, 3);
        p.setPen(QPen(tint, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.24, s * 0.40), QPointF(s * 0.76, s * 0.40));
        p.setPen(pen);
        // The shorter white line under the tinted one reads as the card's second line.
        p.drawLine(QPointF(s * 0.24, s * 0.58), QPointF(s * 0.56, s * 0.58));
    }
    p.end();
    return QIcon(pm);
}

QPixmap Status(int position, int size)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // The disc fills 88% of the pixmap with a 6% margin. The mark's pen is an eighth of the size,
    // 2 px at the default 16.
    const QRectF disc(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
    QPen mark(Qt::white, s / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (position) {
    case 1: // success: green disc with a tick
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(46, 160, 67));
        p.drawEllipse(disc);
        p.setPen(mark);
        p.drawPolyline(QPolygonF({QPointF(s * 0.28, s * 0.52), QPointF(s * 0.44, s * 0.68), QPointF(s * 0.72, s * 0.34)}));
        break;
    case 0: // indicative errors: amber triangle with "!"
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 160, 20));
        p.drawPolygon(QPolygonF({QPointF(s * 0.5, s * 0.06), QPointF(s * 0.95, s * 0.92), QPointF(s * 0.05, s * 0.92)}));
        p.setPen(mark);
        p.drawLine(QPointF(s * 0.5, s * 0.38), QPointF(s * 0.5, s * 0.62));
        // The dot under the bar completes the "!"; the round cap makes the point a dot of the
        // pen's width.
        p.drawPoint(QPointF(s * 0.5, s * 0.78));
        break;
    case 3: // impeditive errors: red disc with a cross
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(disc);
        p.setPen(mark);
        p.drawLine(QPointF(s * 0.34, s * 0.34), QPointF(s * 0.66, s * 0.66));
        p.drawLine(QPointF(s * 0.66, s * 0.34), QPointF(s * 0.34, s * 0.66));
        break;
    case 2: // no records: grey empty circle
        p.setPen(QPen(QColor(130, 130, 130), s / 9.0));
        p.setBrush(Qt::NoBrush);
        // The grey ring is inset another 6% so its wide pen stays inside the pixmap.
        p.drawEllipse(disc.adjusted(s * 0.06, s * 0.06, -s * 0.06, -s * 0.06));
        break;
    // Any other position returns a fully transparent pixmap.
    default:
        break;
    }
    p.end();
    return pm;
}

} // namespace Icones
