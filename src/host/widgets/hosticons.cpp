/*
 * Draws the command icons and builds the tool buttons that carry them. `makeCommandButton` asks
 * `hostIcon` for a picture, which passes the matching case of `draw` to `commandIcon`; that one
 * paints it into two pixmaps of different size. `commandIcon` and `smallIcon` also take any other
 * painting callback, the first on a scaled 24 by 24 grid, the second directly in 16 by 16 pixels.
 */
#include "host/widgets/hosticons.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace host {

namespace {

// Fixed colours: these icons don't follow the palette.
const QColor ink(45, 55, 70);
const QColor blue(40, 90, 160);
const QColor green(40, 140, 60);
const QColor red(190, 40, 40);

// Round caps reach half the pen's width past the end points: a 4 wide line from 4 to 20 covers 2
// to 22.
QPen pen(const QColor &color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Coordinates are in a 24 by 24 grid. A case sets the pen and brush it needs and leaves them
// changed, so the painter should be fresh for each icon.
void draw(QPainter &p, HostIcon icon)
{
    switch (icon) {
    case HostIcon::Incluir:
        p.setPen(pen(green, 4));
        p.drawLine(QPointF(12, 4), QPointF(12, 20));
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        break;
    case HostIcon::Alterar: {
        p.setPen(pen(ink, 1.5));
        p.setBrush(QColor(240, 190, 60));
        QPolygonF pencil(
            {QPointF(5, 19), QPointF(6, 14), QPointF(16, 4), QPointF(20, 8), QPointF(10, 18)});
        p.drawPolygon(pencil);
        // Separates the pencil's tip from its body.
        p.drawLine(QPointF(6, 14), QPointF(10, 18));
        break;
    }
    case HostIcon::Excluir:
        p.setPen(pen(red, 4));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case HostIcon::Procurar:
        p.setPen(pen(blue, 2.5));
        p.setBrush(QColor(225, 238, 252));
        p.drawEllipse(QRectF(4, 4, 11, 11));
        // The handle is drawn last, with a thicker pen, from the rim of the lens outwards.
        p.setPen(pen(ink, 4));
        p.drawLine(QPointF(15, 15), QPointF(20, 20));
        break;
    case HostIcon::Verificar: {
        p.setPen(pen(blue, 2.5));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc runs from 30 to 300 degrees and leaves a quarter open on the right; the triangle
        // below sits at its 30 degree end, near (18, 8.5).
        p.drawArc(QRectF(5, 5, 14, 14), 30 * 16, 270 * 16);
        p.setBrush(blue);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(15, 2), QPointF(21, 7), QPointF(14, 9)}));
        break;
    }
    case HostIcon::Confirmar:
        p.setPen(pen(green, 4));
        p.drawPolyline(QPolygonF({QPointF(4, 13), QPointF(10, 19), QPointF(20, 5)}));
        break;
    case HostIcon::Cancelar:
        p.setPen(pen(red, 3));
        p.drawEllipse(QRectF(4, 4, 16, 16));
        p.drawLine(QPointF(8, 8), QPointF(16, 16));
        break;
    case HostIcon::Imprimir:
        p.setPen(pen(ink, 1.5));
        p.setBrush(Qt::white);
        // Painted from back to front: the paper going in, the printer's body over its lower edge,
        // then the printed sheet over the body.
        p.drawRect(QRectF(7, 3, 10, 6));
        p.setBrush(QColor(170, 180, 195));
        p.drawRoundedRect(QRectF(3, 9, 18, 8), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 14, 10, 7));
        break;
    case HostIcon::Filtrar:
        p.setPen(pen(ink, 1.5));
        p.setBrush(QColor(120, 170, 230));
        p.drawPolygon(QPolygonF({QPointF(3, 4), QPointF(21, 4), QPointF(14, 12), QPointF(14, 20),
                                 QPointF(10, 18), QPointF(10, 12)}));
        break;
    case HostIcon::Salvar:
        p.setPen(pen(ink, 1.5));
        p.setBrush(blue);
        p.drawRoundedRect(QRectF(4, 4, 16, 16), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 4, 8, 6));
        p.drawRect(QRectF(7, 13, 10, 7));
        break;
    case HostIcon::Carregar:
        p.setPen(pen(ink, 1.5));
        p.setBrush(QColor(240, 200, 90));
        p.drawPolygon(QPolygonF({QPointF(3, 7), QPointF(9, 7), QPointF(11, 9), QPointF(21, 9),
                                 QPointF(21, 19), QPointF(3, 19)}));
        break;
    case HostIcon::Fechar:
        p.setPen(pen(ink, 1.5));
        p.setBrush(QColor(200, 160, 110));
        p.drawRect(QRectF(6, 3, 11, 18));
        p.setBrush(ink);
        p.drawEllipse(QRectF(13, 11, 2, 2));
        break;
    }
}

} // namespace

QIcon hostIcon(HostIcon which)
{
    // `which` is captured by value, so the callback doesn't depend on the parameter's lifetime.
    return commandIcon([which](QPainter &p) { draw(p, which); });
}

// Calls `paint` twice, once for each size, so the callback must draw the same thing each time and
// keep no state between runs.
QIcon commandIcon(const std::function<void(QPainter &)> &paint)
{
    QIcon icon;
    for (const int size : {24, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The factor is 1 for the small pixmap and 2 for the large one, where (12, 12) lands on
        // (24, 24).
        p.scale(size / 24.0, size / 24.0);
        paint(p);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Unlike `commandIcon` it neither scales nor turns on antialiasing; a callback that wants smooth
// edges must set the hint itself.
QIcon smallIcon(const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    draw(painter);
    painter.end();
    return QIcon(pixmap);
}

// The button belongs to `parent`, which deletes it; connecting its click is left to the caller.
QToolButton *makeCommandButton(QWidget *parent, const QString &name, const QString &text,
                               HostIcon icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(hostIcon(icon));
    // The icon holds no pixmap of 20 pixels, so a larger one is scaled down.
    button->setIconSize(QSize(20, 20));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    // A click leaves the focus where it is, so the control being edited doesn't lose it to the
    // button.
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumWidth(130);
    // The button grows in width with its layout, from 130 pixels up, and keeps its height.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace host
