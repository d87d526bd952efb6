#pragma once

#include "host/widgets/formatpanel.h"

#include <QColor>
#include <QIcon>

namespace host {

// The pictures of the formatting toolbar's tools, drawn here so the toolbar needs no image files
// and looks the same with or without an icon theme.
//
// The theme's icon for the tool where the desktop has one, otherwise a drawn one; a null icon for
// the tools that show no picture (the font and size boxes, the colours tool).
QIcon formatPanelIcon(TFormatPanel::Tool tool, const QColor &ink);
// The colours tool: a letter over a bar of the colour in use.
QIcon colorToolIcon(const QColor &ink, const QColor &color);

} // namespace host
