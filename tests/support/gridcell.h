#pragma once

// The pixels of a grid's cell as the grid drew it, for the suites that check the colours and the
// pictures of a list. Header only.

#include <QAbstractItemModel>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QTableView>

namespace testsupport {

// The colours (RGB, without alpha) of the cell's pixels, row by row; empty for a cell the model
// does not have.
inline QList<QRgb> cellPixels(const QTableView &grid, int row, int column)
{
    const QModelIndex index = grid.model()->index(row, column);
    if (!index.isValid())
        return {};
    const QImage image = grid.viewport()->grab(grid.visualRect(index)).toImage();
    QList<QRgb> pixels;
    pixels.reserve(qsizetype(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            pixels << (image.pixel(x, y) & 0xffffff);
    }
    return pixels;
}

} // namespace testsupport
