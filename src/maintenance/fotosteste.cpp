// The page "Fotos", after "Observação": the photos of the current test, shown when the page is
// or another test becomes current while it is.

#include "data/clientdataset.h"
#include "fotos/exportafotos.h"
#include "fotos/paginafotos.h"
#include "host/base/abort.h"
#include "host/base/prompter.h"
#include "host/dataset/field.h"
#include "host/widgets/pagecontrol.h"
#include "maintenance/Cli_krd00900.h"

#include <QAction>
#include <QDir>
#include <QMenu>

// Needs the tab control, the page "Observação" and both menus to exist already, because the new
// tab and menu item are placed relative to them.
void TfrmTesteProd::criaPaginaFotos()
{
    tshFotos = new PaginaFotos(pgcPadrao, *netTesteProd);
    pgcPadrao->insertTab(pgcPadrao->indexOf(tshObservacao) + 1, tshFotos, QStringLiteral("Fotos"));
    mnuFotos = new QAction(QStringLiteral("&Fotos"), this);
    mnuFotos->setObjectName(QStringLiteral("mnuFotos"));
    mnuFotos->setCheckable(true);
    mnuOperacao->insertAction(mnuCriterio->menuAction(), mnuFotos);
    connect(mnuFotos, &QAction::triggered, this,
            [this] { host::guarded([this] { mnuFotosClick(); }); });
}

void TfrmTesteProd::mnuExportarFotosClick()
{
    // The active check comes first, so a closed dataset is not asked for its rows.
    if (!cdsTesteProd->isActive() || cdsTesteProd->isEmpty())
        return;
    const QString pasta = host::prompter().folderName(QStringLiteral("Exportar Fotos"));
    // An empty folder name ends the export without a message.
    if (pasta.isEmpty())
        return;
    // The rows read in place: the current test stays current.
    QStringList testes;
    for (int i = 0; i < cdsTesteProd->displayCount(); ++i) {
        cdsTesteProd->atDisplayRow(i, [&] {
            // Only tests with an empty NRTESPRDORIG are collected; a row that names an original
            // test is passed over. If no row qualifies, the export still runs with an empty list.
            if (cdsTesteProd->fieldByName(u"NRTESPRDORIG").asString().isEmpty())
                testes << cdsTesteProd->fieldByName(u"NRTESTEPROD").asString();
        });
    }
    const int gravadas = exportaFotos(*netTesteProd, testes, pasta);
    host::prompter().information(QStringLiteral("%1 fotos gravadas em %2.")
                                     .arg(gravadas)
                                     .arg(QDir::toNativeSeparators(pasta)));
}

void TfrmTesteProd::mnuFotosClick()
{
    pgcPadrao->setActivePage(tshFotos);
    // Called after the page is set, so that the handler already finds the photos page active.
    pgcPadraoChange();
}

void TfrmTesteProd::mostraFotos()
{
    // Leaving early on other pages lets callers invoke this on any change of row without photos
    // being requested for a page nobody sees.
    if (pgcPadrao->activePage() != tshFotos)
        return;
    // A row still being inserted counts as no test, just like a closed or empty dataset.
    const bool linha = cdsTesteProd->isActive() && !cdsTesteProd->isEmpty() &&
                       cdsTesteProd->state() != host::DataSetState::Insert;
    // The page is called even without a test, with an empty number, so that it learns that the
    // earlier test is no longer current.
    tshFotos->mostra(linha ? cdsTesteProd->fieldByName(u"NRTESTEPROD").asString() : QString(),
                     testeCopiado());
}
