// The analyses over many tests: the chart of the yield of the current test's product over time
// (Ctrl+G, with its toolbar button) and the screen of the suppliers' performance.

#include "data/clientdataset.h"
#include "desempenho/desempfornecunit.h"
#include "grafrend/grafrendunit.h"
#include "host/base/abort.h"
#include "host/dataset/field.h"
#include "host/widgets/hosticons.h"
#include "maintenance/Cli_krd00900.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace {

// A rising line over two axes: a measure over time.
QIcon iconeGrafRend()
{
    // The two grey strokes meet at (3, 21), the origin of the chart. Painter y grows downward, so
    // the blue line rises from y 17 to y 6, with a small dip at its third point (12 to 14).
    return host::commandIcon([](QPainter &p) {
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        p.drawLine(QPointF(3, 3), QPointF(3, 21));
        p.drawLine(QPointF(3, 21), QPointF(21, 21));
        p.setPen(QPen(QColor(30, 120, 200), 2));
        const QPointF pontos[] = {{5, 17}, {9, 12}, {13, 14}, {19, 6}};
        p.drawPolyline(pontos, 4);
        p.setBrush(QColor(30, 150, 60));
        p.setPen(Qt::NoPen);
        // Drawn after the line so that the dots cover its corners; with no pen their radius stays
        // at 1.8.
        for (const QPointF &ponto : pontos)
            p.drawEllipse(ponto, 1.8, 1.8);
    });
}

} // namespace

void TfrmTesteProd::criaAnalises()
{
    // Beside the list's export, its photos'.
    mnuExportarFotos =
        addMenuItem(mnuManutencao, QStringLiteral("mnuExportarFotos"),
                    QStringLiteral("Exportar Fo&tos"), [this] { mnuExportarFotosClick(); });
    mnuManutencao->addSeparator();
    // The shortcut belongs to the menu item; the toolbar button below runs the same handler, so
    // both ways in meet the same conditions.
    mnuGrafRend = addMenuItem(
        mnuManutencao, QStringLiteral("mnuGrafRend"), QStringLiteral("&Gráfico de Rendimento"),
        [this] { mnuGrafRendClick(); }, QKeySequence(Qt::CTRL | Qt::Key_G));
    mnuDesempFornec = addMenuItem(mnuManutencao, QStringLiteral("mnuDesempFornec"),
                                  QStringLiteral("Desempenho dos &Fornecedores"),
                                  [this] { mnuDesempFornecClick(); });
    sbtGrafRend = addToolButton(QStringLiteral("sbtGrafRend"),
                                QStringLiteral("Gráfico de Rendimento"), iconeGrafRend());
    // Qt does not support exceptions thrown through its signal delivery, so the handler runs
    // inside host::guarded.
    connect(sbtGrafRend, &QToolButton::clicked, this,
            [this] { host::guarded([this] { mnuGrafRendClick(); }); });
}

void TfrmTesteProd::mnuGrafRendClick()
{
    // The chart starts from the current row, so a closed or empty list gives nothing to draw.
    // During an edit or insert the row may hold a product that is not saved yet; the command then
    // does nothing, without a message.
    if (!cdsTesteProd->isActive() || cdsTesteProd->isEmpty() || cdsTesteProd->isEditing())
        return;
    Cli_krd00908::CriaGrafRend(cdsTesteProd->fieldByName(u"CDPRODUTO").asString(),
                               cdsTesteProd->fieldByName(u"NMPRODUTO").asString(),
                               cdsTesteProd->fieldByName(u"NRTESTEPROD").asString());
}

// Takes nothing from the current test, so unlike the chart it needs no open list and also runs
// during an edit.
void TfrmTesteProd::mnuDesempFornecClick()
{
    Cli_krd00909::CriaDesempFornec();
}
