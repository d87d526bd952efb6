#pragma once

#include <QColor>
#include <QIcon>

namespace host {

// The pictures of the formatting toolbar's tools, drawn here so the toolbar needs no image files
// and looks the same with or without an icon theme.
enum class FormatIcon
{
    Cut,
    Copy,
    Paste,
    Undo,
    Bold,
    Italic,
    Underline,
    AlignLeft,
    AlignCenter,
    AlignRight,
    Numbering,
};

// The theme's icon for the tool where the desktop has one, otherwise a drawn one.
QIcon formatPanelIcon(FormatIcon icon, const QColor &ink);
// The colours tool: a letter over a bar of the colour in use.
QIcon colorToolIcon(const QColor &ink, const QColor &color);

} // namespace host
