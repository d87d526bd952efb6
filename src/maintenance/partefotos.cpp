/*
 * Adds the photo page to the screen and exports the photos of the listed tests to a folder. The
 * page is filled by mostra(), which passes it the current test's number and does nothing while
 * another page is active. The export collects the test numbers first and then hands them over in
 * one call.
 */
#include "maintenance/partefotos.h"

#include "data/clientdataset.h"
#include "host/base/abort.h"
#include "host/base/prompter.h"
#include "host/dataset/field.h"
#include "host/widgets/pagecontrol.h"
#include "maintenance/Cli_krd00900.h"
#include "photos/exportafotos.h"
#include "photos/paginafotos.h"

#include <QAction>
#include <QDir>
#include <QMenu>

ParteFotos::ParteFotos(TfrmTesteProd &tela) : t(tela) {}

void ParteFotos::cria()
{
    tshFotos = new PaginaFotos(t.pgcPadrao, *t.netTesteProd);
    // The position is counted from "Observação", so that page must already be there: at index 3,
    // this one gets 4.
    t.pgcPadrao->insertTab(t.pgcPadrao->indexOf(t.paginas().tshObservacao) + 1, tshFotos,
                           QStringLiteral("Fotos"));
    mnuFotos = new QAction(QStringLiteral("&Fotos"), &t);
    mnuFotos->setObjectName(QStringLiteral("mnuFotos"));
    mnuFotos->setCheckable(true);
    // The criteria submenu must exist by now, as its action marks the place of the new item.
    t.mnuOperacao->insertAction(t.paginas().mnuCriterio->menuAction(), mnuFotos);
    connect(mnuFotos, &QAction::triggered, this,
            [this] { host::guarded([this] { mnuFotosClick(); }); });
}

void ParteFotos::criaExportar()
{
    mnuExportarFotos =
        t.addMenuItem(t.mnuManutencao, QStringLiteral("mnuExportarFotos"),
                      QStringLiteral("Exportar Fo&tos"), [this] { mnuExportarFotosClick(); });
}

void ParteFotos::mnuExportarFotosClick()
{
    if (!t.cdsTesteProd->isActive() || t.cdsTesteProd->isEmpty())
        return;
    const QString pasta = host::prompter().folderName(QStringLiteral("Exportar Fotos"));
    if (pasta.isEmpty())
        return;
    // The rows read in place: the current test stays current.
    QStringList testes;
    for (int i = 0; i < t.cdsTesteProd->displayCount(); ++i) {
        // A filled NRTESPRDORIG marks a copy, which is skipped: four rows with one copy give three
        // numbers.
        t.cdsTesteProd->atDisplayRow(i, [&] {
            if (t.cdsTesteProd->fieldByName(u"NRTESPRDORIG").asString().isEmpty())
                testes << t.cdsTesteProd->fieldByName(u"NRTESTEPROD").asString();
        });
    }
    const int gravadas = exportaFotos(*t.netTesteProd, testes, pasta);
    // The path is filled in last, so a "%1" inside a folder's name is not taken for a placeholder.
    host::prompter().information(QStringLiteral("%1 fotos gravadas em %2.")
                                     .arg(gravadas)
                                     .arg(QDir::toNativeSeparators(pasta)));
}

void ParteFotos::mnuFotosClick()
{
    // The page is made active first, because mostra() ignores a call while another page is shown.
    t.pgcPadrao->setActivePage(tshFotos);
    // The base's step, as a click on the tab runs it.
    static_cast<host::TfrmPadrao &>(t).pgcPadraoChange();
}

void ParteFotos::mostra()
{
    if (t.pgcPadrao->activePage() != tshFotos)
        return;
    // A test being edited still counts as a row; only one being inserted, or no row at all, gives
    // the page a null number.
    const bool linha = t.cdsTesteProd->isActive() && !t.cdsTesteProd->isEmpty() &&
                       t.cdsTesteProd->state() != host::DataSetState::Insert;
    tshFotos->mostra(linha ? t.cdsTesteProd->fieldByName(u"NRTESTEPROD").asString() : QString(),
                     t.testeCopiado());
}
