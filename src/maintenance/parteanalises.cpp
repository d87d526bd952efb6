/*
 * Opens the two analysis screens from the list's menu. The yield chart is given the product code,
 * product name and test number of the current record, so it depends on the state of the list; the
 * suppliers' screen takes nothing from it and opens regardless.
 */
#include "maintenance/parteanalises.h"

#include "data/clientdataset.h"
#include "host/base/abort.h"
#include "host/dataset/field.h"
#include "host/widgets/hosticons.h"
#include "maintenance/Cli_krd00900.h"
#include "performance/desempfornecunit.h"
#include "yieldchart/grafrendunit.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace {

// A rising line over two axes: a measure over time.
QIcon iconeGrafRend()
{
    return host::commandIcon([](QPainter &p) {
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        p.drawLine(QPointF(3, 3), QPointF(3, 21));
        p.drawLine(QPointF(3, 21), QPointF(21, 21));
        p.setPen(QPen(QColor(30, 120, 200), 2));
        // Screen y grows downwards, so going from 17 to 6 draws as a rise; the step from 12 to 14
        // is the one dip.
        const QPointF pontos[] = {{5, 17}, {9, 12}, {13, 14}, {19, 6}};
        // The 4 is the length of pontos and must change with it.
        p.drawPolyline(pontos, 4);
        p.setBrush(QColor(30, 150, 60));
        // Without a pen the dots are filled circles with no blue outline.
        p.setPen(Qt::NoPen);
        for (const QPointF &ponto : pontos)
            p.drawEllipse(ponto, 1.8, 1.8);
    });
}

} // namespace

ParteAnalises::ParteAnalises(TfrmTesteProd &tela) : t(tela) {}

void ParteAnalises::cria()
{
    t.mnuManutencao->addSeparator();
    mnuGrafRend = t.addMenuItem(
        t.mnuManutencao, QStringLiteral("mnuGrafRend"), QStringLiteral("&Gráfico de Rendimento"),
        [this] { mnuGrafRendClick(); }, QKeySequence(Qt::CTRL | Qt::Key_G));
    mnuDesempFornec = t.addMenuItem(t.mnuManutencao, QStringLiteral("mnuDesempFornec"),
                                    QStringLiteral("Desempenho dos &Fornecedores"),
                                    [this] { mnuDesempFornecClick(); });
    sbtGrafRend = t.addToolButton(QStringLiteral("sbtGrafRend"),
                                  QStringLiteral("Gráfico de Rendimento"), iconeGrafRend());
    connect(sbtGrafRend, &QToolButton::clicked, this,
            [this] { host::guarded([this] { mnuGrafRendClick(); }); });
}

void ParteAnalises::mnuGrafRendClick()
{
    // A closed or empty list has no product to chart, and during an edit the fields may hold
    // values not yet saved; in these cases the command is ignored.
    if (!t.cdsTesteProd->isActive() || t.cdsTesteProd->isEmpty() || t.cdsTesteProd->isEditing())
        return;
    Cli_krd00908::CriaGrafRend(t.cdsTesteProd->fieldByName(u"CDPRODUTO").asString(),
                               t.cdsTesteProd->fieldByName(u"NMPRODUTO").asString(),
                               t.cdsTesteProd->fieldByName(u"NRTESTEPROD").asString());
}

void ParteAnalises::mnuDesempFornecClick()
{
    Cli_krd00909::CriaDesempFornec();
}
