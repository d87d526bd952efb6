#pragma once

class QFont;

namespace host {
class TDBGrid;
}

// The list page's grid: the columns of cdsTesteProd in the order and widths the list shows them;
// the titles are the fields' display labels.
void montaListaTestes(host::TDBGrid &grid);

// A column width of the list, in pixels of a font whose average character is 5 pixels wide, for
// the font in use (never narrower); 0 stays 0 (the field's display width).
int larguraColuna(const QFont &font, int width);
