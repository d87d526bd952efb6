#pragma once

// The screen's own pictures, drawn in code: the three 16 x 16 list pictures on an olive
// background that the list draws transparent, and the icons of the screen's toolbar buttons.

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace figuras {

// The background of the list pictures, left out when they are drawn.
inline const QColor Oliva{128, 128, 0};

// A yellow hand with white highlights, a black outline and a cyan cuff, thumb up or down.
QPixmap polegar(bool paraCima);
// A green check mark with a dark blue shadow.
QPixmap confirmacao();

QIcon iconeCadAuto();
QIcon iconeRendimento();

} // namespace figuras
