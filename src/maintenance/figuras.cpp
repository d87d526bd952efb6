/*
 * Paints the screen's small pictures at run time. The list pictures start from an olive 16 x 16
 * image, are drawn with a QPainter and end as pixmaps; the toolbar icons instead hand a drawing
 * function to host::commandIcon, which supplies the painter.
 */
#include "maintenance/figuras.h"

#include "host/widgets/hosticons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace figuras {

namespace {

// Every pixel is either the picture's or exactly olive (no antialiasing), so that the
// transparent colour leaves no fringe.
QImage novaImagem()
{
    // This format has no alpha channel, so the background can be told from the picture only by its
    // exact colour.
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Oliva);
    return image;
}

} // namespace

// The hand, thumb up, one character a pixel: k black, y yellow, w white, c cyan, '.' olive.
const char *const kMao[16] = {
    "................", //
    "......kk........", //
    ".....kwyk.......", //
    ".....kwyk.......", //
    ".....kwyk.......", //
    "....kwyyk.......", //
    "kkkkkwyyykkkkk..", //
    "kcckwwwwwwyyyyk.", //
    "kcckyyyyyykkkkk.", //
    "kcckwyyyyyyyyyk.", //
    "kcckyyyyyykkkk..", //
    "kcckyyyyyyyyyk..", //
    "kcckyyyyyykkkk..", //
    "kcckyyyyyyyyk...", //
    "kkkkkkkkkkkkk...", //
    "................", //
};

QPixmap polegar(bool paraCima)
{
    QImage image = novaImagem();
    {
        // The inner block ends the painter before the image is mirrored or converted; an image
        // should not be used that way while a painter is still active on it.
        QPainter p(&image);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const char c = kMao[y][x];
                // Skipped points keep the olive fill.
                if (c == '.')
                    continue;
                // Any character other than k, w and c is painted yellow, so a mistyped letter in
                // the drawing shows up as yellow.
                p.setPen(c == 'k'   ? QColor(Qt::black)
                         : c == 'w' ? QColor(Qt::white)
                         : c == 'c' ? QColor(Qt::cyan)
                                    : QColor(Qt::yellow));
                p.drawPoint(x, y);
            }
        }
    }
    // Only top and bottom change places: row 1 becomes row 14, while the cuff stays on the left.
    if (!paraCima)
        image = image.mirrored(false, true);
    return QPixmap::fromImage(image);
}

QPixmap confirmacao()
{
    QImage image = novaImagem();
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        const QPolygon marca({QPoint(2, 8), QPoint(5, 11), QPoint(12, 3)});
        p.setPen(QPen(QColor(0, 0, 128), 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        // The shadow goes first, one pixel right and down, so (2, 8) becomes (3, 9); the green
        // line then covers all but its lower right edge.
        p.drawPolyline(marca.translated(1, 1));
        p.setPen(QPen(QColor(0, 160, 0), 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPolyline(marca);
    }
    return QPixmap::fromImage(image);
}

QIcon iconeCadAuto()
{
    // Two sheets, one copied from the other.
    return host::commandIcon([](QPainter &p) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(QColor(250, 250, 250));
        p.drawRect(QRectF(3.5, 2.5, 11, 14));
        p.setBrush(QColor(220, 235, 255));
        // Drawn second so that it covers a corner of the first sheet. The plus sign below is
        // centred on this sheet: 9.5 + 11 / 2 = 15 and 7.5 + 14 / 2 = 14.
        p.drawRect(QRectF(9.5, 7.5, 11, 14));
        p.setPen(QPen(QColor(0, 120, 0), 2));
        p.drawLine(QPointF(12, 14), QPointF(18, 14));
        p.drawLine(QPointF(15, 11), QPointF(15, 17));
    });
}

QIcon iconeRendimento()
{
    // A rising bar chart.
    return host::commandIcon([](QPainter &p) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.drawLine(QPointF(3, 20.5), QPointF(21, 20.5));
        const QColor cores[] = {QColor(200, 120, 0), QColor(230, 170, 0), QColor(0, 150, 0)};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(cores[i]);
            // Heights are 5, 10 and 15. Subtracting them from 20 puts the tops at 15, 10 and 5, so
            // the bars share one base just above the axis at 20.5.
            const double altura = 5 + 5 * i;
            p.drawRect(QRectF(4.5 + 6 * i, 20 - altura, 4, altura));
        }
    });
}

} // namespace figuras
