#include "maintenance/colunaslista.h"

#include "host/widgets/dbgrid.h"
#include "host/widgets/dbgridcolumn.h"

#include <QEvent>
#include <QFontMetrics>
#include <algorithm>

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
// The product's name gives up width down to this, so that a narrow window (640 pixels) still
// shows the columns after it.
constexpr int kNomeMinimo = 120;

// Fits the product's name column to the room the other columns leave, never wider than the
// width it was made with.
class NomeCabe : public QObject
{
public:
    NomeCabe(host::TDBGrid &grid, int coluna, int largura)
        : QObject(&grid), m_grid(grid), m_coluna(coluna), m_largura(largura)
    {
        grid.viewport()->installEventFilter(this);
        connect(grid.model(), &QAbstractItemModel::modelReset, this, [this] {
            QMetaObject::invokeMethod(
                this, [this] { ajusta(); }, Qt::QueuedConnection);
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            ajusta();
        return QObject::eventFilter(watched, event);
    }

private:
    void ajusta()
    {
        int outras = 0;
        for (int i = 0; i < m_grid.columnCount(); ++i) {
            if (i != m_coluna)
                outras += m_grid.columnWidth(i);
        }
        const int livre = m_grid.viewport()->width() - outras;
        m_grid.setColumnWidth(m_coluna,
                              std::clamp(livre, std::min(kNomeMinimo, m_largura), m_largura));
    }

    host::TDBGrid &m_grid;
    int m_coluna;
    int m_largura;
};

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
    for (int i = 0; i < grid.columnCount(); ++i) {
        if (grid.column(i).fieldName() == u"NMPRODUTO")
            new NomeCabe(grid, i, grid.column(i).width());
    }
}
