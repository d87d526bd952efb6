/*
 * Supplies the toolbar's pictures, preferring the desktop theme and falling back to small vector
 * drawings. `formatPanelIcon` looks up a theme name and hands `QIcon::fromTheme` a drawn fallback,
 * while `colorToolIcon` is always drawn because it must show the current colour. The drawings go
 * through `drawn`, which sets up a transparent pixmap and a scaled painter, so the drawing code
 * works in a 16 by 16 grid whatever the real pixel size.
 */
#include "host/widgets/formatpanelicons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace host {

namespace {

constexpr int kSize = 16; // the drawing's own units
constexpr int kScale = 2; // drawn at twice the size, for sharp icons on dense screens

// Runs the callback before returning, so the lambdas below may capture their arguments by
// reference.
QIcon drawn(const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(kSize * kScale, kSize * kScale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The point (8, 8) of a drawing lands on pixel (16, 16) of the 32 by 32 pixmap.
    painter.scale(kScale, kScale);
    draw(painter);
    // The painter must let go of the pixmap before the icon takes it.
    painter.end();
    return QIcon(pixmap);
}

void letter(QPainter &p, const QColor &ink, const QString &text, bool bold, bool italic,
            bool underline)
{
    QFont font(QStringLiteral("Serif"));
    font.setPixelSize(13);
    font.setBold(bold);
    font.setItalic(italic);
    p.setFont(font);
    p.setPen(ink);
    // The box ends at 13 units, which leaves room for the underline at 14.
    p.drawText(QRectF(0, -1, kSize, kSize - 2), Qt::AlignCenter, text);
    if (underline)
        p.fillRect(QRectF(4, 14, 8, 1.2), ink);
}

// Four lines of text, placed by the alignment.
void lines(QPainter &p, const QColor &ink, Qt::Alignment align)
{
    // The uneven widths make the alignment visible. The line of width 8 starts at 2 when
    // left-aligned, at 4 when centred and at 6 when right-aligned.
    const qreal widths[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const qreal w = widths[i];
        qreal x = 2;
        if (align & Qt::AlignHCenter)
            x = (kSize - w) / 2;
        else if (align & Qt::AlignRight)
            x = kSize - 2 - w;
        // The lines start at 3, 6, 9 and 12 units from the top.
        p.fillRect(QRectF(x, 3 + i * 3, w, 1.5), ink);
    }
}

// A null name means that the tool has no picture here, and `formatPanelIcon` then stops before
// drawing. A new tool with a picture needs a case both here and in `drawnIcon`.
const char *themeName(TFormatPanel::Tool tool)
{
    switch (tool) {
    case TFormatPanel::Cut:
        return "edit-cut";
    case TFormatPanel::Copy:
        return "edit-copy";
    case TFormatPanel::Paste:
        return "edit-paste";
    case TFormatPanel::Undo:
        return "edit-undo";
    case TFormatPanel::Bold:
        return "format-text-bold";
    case TFormatPanel::Italic:
        return "format-text-italic";
    case TFormatPanel::Underline:
        return "format-text-underline";
    case TFormatPanel::AlignLeft:
        return "format-justify-left";
    case TFormatPanel::AlignCenter:
        return "format-justify-center";
    case TFormatPanel::AlignRight:
        return "format-justify-right";
    case TFormatPanel::Numbering:
        return "format-list-unordered";
    case TFormatPanel::Font:
    case TFormatPanel::Size:
    case TFormatPanel::Colors:
        break;
    }
    return nullptr;
}

QIcon drawnIcon(TFormatPanel::Tool tool, const QColor &ink)
{
    const QPen pen(ink, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (tool) {
    case TFormatPanel::Cut:
        return drawn([&](QPainter &p) {
            p.setPen(pen);
            p.drawLine(QPointF(5, 10), QPointF(11, 2));
            p.drawLine(QPointF(11, 10), QPointF(5, 2));
            p.drawEllipse(QPointF(4.5, 12), 2, 2);
            p.drawEllipse(QPointF(11.5, 12), 2, 2);
        });
    case TFormatPanel::Copy:
        return drawn([&](QPainter &p) {
            p.setPen(pen);
            // The white fill lets the second sheet cover the corner of the first, so the order of
            // the two rectangles matters.
            p.setBrush(Qt::white);
            p.drawRect(QRectF(2, 2, 8, 9));
            p.drawRect(QRectF(6, 5, 8, 9));
        });
    case TFormatPanel::Paste:
        return drawn([&](QPainter &p) {
            p.setPen(pen);
            p.setBrush(QColor(0xd8, 0xb0, 0x70));
            p.drawRect(QRectF(3, 3, 10, 11.5));
            // The white brush stays set for the clip, which is painted over the top edge of the
            // board.
            p.setBrush(Qt::white);
            p.drawRect(QRectF(5.5, 1.5, 5, 3));
            p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
            p.drawLine(QPointF(5.5, 11), QPointF(10.5, 11));
        });
    case TFormatPanel::Undo:
        return drawn([&](QPainter &p) {
            p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath arc;
            arc.moveTo(5, 6);
            arc.cubicTo(QPointF(11, 6), QPointF(14, 8), QPointF(12, 13));
            p.drawPath(arc);
            // The arrow head points left with its tip at (2, 6); its base at 6.5 covers the start
            // of the arc at 5, so the two join without a gap.
            QPainterPath head;
            head.moveTo(2, 6);
            head.lineTo(6.5, 2.5);
            head.lineTo(6.5, 9.5);
            head.closeSubpath();
            p.fillPath(head, ink);
        });
    case TFormatPanel::Bold:
        return drawn([&](QPainter &p) { letter(p, ink, QStringLiteral("N"), true, false, false); });
    case TFormatPanel::Italic:
        return drawn([&](QPainter &p) { letter(p, ink, QStringLiteral("I"), false, true, false); });
    case TFormatPanel::Underline:
        return drawn([&](QPainter &p) { letter(p, ink, QStringLiteral("S"), false, false, true); });
    case TFormatPanel::AlignLeft:
        return drawn([&](QPainter &p) { lines(p, ink, Qt::AlignLeft); });
    case TFormatPanel::AlignCenter:
        return drawn([&](QPainter &p) { lines(p, ink, Qt::AlignHCenter); });
    case TFormatPanel::AlignRight:
        return drawn([&](QPainter &p) { lines(p, ink, Qt::AlignRight); });
    case TFormatPanel::Numbering:
        return drawn([&](QPainter &p) {
            for (int i = 0; i < 3; ++i) {
                // The rows are centred at 3.5, 8 and 12.5; the bar starts 0.75 higher because it
                // is 1.5 thick, which lines it up with its bullet.
                const qreal y = 3.5 + i * 4.5;
                p.setPen(Qt::NoPen);
                p.setBrush(ink);
                p.drawEllipse(QPointF(3, y), 1.4, 1.4);
                p.fillRect(QRectF(6, y - 0.75, 8, 1.5), ink);
            }
        });
    case TFormatPanel::Font:
    case TFormatPanel::Size:
    case TFormatPanel::Colors:
        break;
    }
    return QIcon();
}

} // namespace

QIcon formatPanelIcon(TFormatPanel::Tool tool, const QColor &ink)
{
    const char *name = themeName(tool);
    if (!name)
        return QIcon();
    // The fallback is an ordinary argument, so it is drawn on each call, even when the theme has
    // the icon. `ink` affects only the drawn one.
    return QIcon::fromTheme(QString::fromLatin1(name), drawnIcon(tool, ink));
}

QIcon colorToolIcon(const QColor &ink, const QColor &color)
{
    return drawn([&](QPainter &p) {
        QFont font(QStringLiteral("Sans"));
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QRectF(0, 0, kSize, 12), Qt::AlignCenter, QStringLiteral("A"));
        p.fillRect(QRectF(2, 12.5, 12, 3), color);
        // The thin outline comes after the bar and keeps a colour close to the background
        // recognisable.
        p.setPen(QPen(ink, 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2, 12.5, 12, 3));
    });
}

} // namespace host
