#include "maintenance/listatestes.h"

#include "host/widgets/dbgrid.h"

#include <QFontMetrics>

namespace {

struct Coluna
{
    const char *field;
    int width; // pixels; 0: the field's display width
};

const Coluna kColunas[] = {
    {"NRTESTEPROD", 0},   {"DTTESTE", 0},       {"NMMARCA", 86},   {"NMPRODUTO", 271},
    {"IDMARCAPRTES", 22}, {"NRTESPRDORIG", 83}, {"IDDISPREND", 0},
};

// The widths above fit a font whose average character is 5 pixels wide; they grow with the
// grid's font, so that a whole test number still fits its "Nº Origem" cell.
constexpr double kMediaOriginal = 5.0;

} // namespace

int larguraColuna(const QFont &font, int width)
{
    const double media = QFontMetrics(font).averageCharWidth();
    return width <= 0 ? 0 : qRound(width * qMax(1.0, media / kMediaOriginal));
}

void montaListaTestes(host::TDBGrid &grid)
{
    for (const Coluna &c : kColunas)
        grid.addColumn(QString::fromLatin1(c.field), QString(),
                       larguraColuna(grid.font(), c.width));
}
