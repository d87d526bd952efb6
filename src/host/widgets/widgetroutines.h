#pragma once

#include <QColor>
#include <QString>

class QPainter;
class QPixmap;
class QRect;
class QWidget;

namespace host {

class TDBGrid;

// The index of the grid column that shows the field (names compare without regard to case);
// -1 when no column does.
int IndiceCol(const TDBGrid *grid, const QString &fieldName);

// Draws the picture into a grid cell, centred, with every pixel of the transparent colour left
// out (the cell's background shows through). A null picture draws nothing.
void InsereImagem(QPainter *painter, const QRect &rect, const QPixmap &picture,
                  const QColor &transparent);
// The same, for a cell of the grid (its handlers' painter is the one to pass).
void InsereImagem(TDBGrid *grid, QPainter *painter, const QRect &rect, const QPixmap &picture,
                  const QColor &transparent);

// Writes the open cell editors of every grid on the screen into their fields, so that a post
// that follows finds them in the dataset. Throws what a field throws (that editor stays open).
void RefreshGrid(QWidget *screen);

// Enables or disables every control inside the widget (the widget itself is left as it is).
void SetChildEnabled(QWidget *widget, bool enabled);

} // namespace host
