/*
 * Runs two parallel lists and directs the work to the one whose sub-page is shown. The constructor
 * makes datasets and sources, cria() builds the grids on them and ends with liga(), which hooks up
 * the events. Loading remembers the test number for each list, so returning to the same test costs
 * no server call. The handlers pass state changes and checks to the criterios routines, while a
 * turned sub-page ends in pgcRendimentoChange, which moves check marks, focus and buttons
 * together.
 */
#include "maintenance/partecriterios.h"

#include "data/clientdataset.h"
#include "data/detaildatasets.h"
#include "data/lookupqueries.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "host/base/abort.h"
#include "host/base/showavi.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/screens/screenparts.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/focuscheck.h"
#include "host/widgets/pagecontrol.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/criterios.h"
#include "maintenance/partenotas.h"

#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <QVBoxLayout>

using host::named;

ParteCriterios::ParteCriterios(TfrmTesteProd &tela) : t(tela)
{
    // Owned by the screen, where whoever looks for them by name finds them.
    cdsTipoPrato = new data::ClientDataSet(&t);
    cdsMarcTest = new data::ClientDataSet(&t);
    // The fields are declared here because liga() looks up CDTIPOPRAT and CDMARCA by name without
    // waiting for a load.
    data::declareTipoPrato(*cdsTipoPrato);
    data::declareMarcTest(*cdsMarcTest);
    cdsTipoPrato->setObjectName(QStringLiteral("cdsTipoPrato"));
    cdsMarcTest->setObjectName(QStringLiteral("cdsMarcTest"));
    dtsTipoPrat = new host::DataSource(cdsTipoPrato, &t);
    dtsMarcRef = new host::DataSource(cdsMarcTest, &t);
    dtsTipoPrat->setObjectName(QStringLiteral("dtsTipoPrat"));
    dtsMarcRef->setObjectName(QStringLiteral("dtsMarcRef"));
    qryPesqTipoPrat = new host::TADOIBQuery(&t);
    data::declareQryPesqTipoPrat(*qryPesqTipoPrat);
    dtsPesqTipoPrat = new host::DataSource(qryPesqTipoPrat, &t);
    dtsPesqTipoPrat->setObjectName(QStringLiteral("dtsPesqTipoPrat"));
}

host::TPageControl *ParteCriterios::cria(QWidget *conteudo)
{
    pgcRendimento = named(new host::TPageControl(conteudo), "pgcRendimento");
    // The sub-pages are turned with the mouse or the menu; Tab goes from grid to note.
    pgcRendimento->setFocusPolicy(Qt::NoFocus);
    // The tab bar is a widget with a focus policy of its own, so setting the page control's alone
    // would leave it in the tab order.
    pgcRendimento->tabBar()->setFocusPolicy(Qt::NoFocus);
    tshTipoPrat = named(new QWidget(pgcRendimento), "tshTipoPrat");
    tshMarcRef = named(new QWidget(pgcRendimento), "tshMarcRef");
    pgcRendimento->addTab(tshTipoPrat, QStringLiteral("Tipo de Prato"));
    pgcRendimento->addTab(tshMarcRef, QStringLiteral("Marca de Referência"));
    // The second element is the address of the grid member, which lets the loop store each new
    // grid in dbgTipoPrato or dbgMarca.
    const std::tuple<QWidget *, host::TDBGrid **, const char *, host::DataSource *> grades[] = {
        {tshTipoPrat, &dbgTipoPrato, "dbgTipoPrato", dtsTipoPrat},
        {tshMarcRef, &dbgMarca, "dbgMarca", dtsMarcRef},
    };
    for (const auto &[page, grid, name, source] : grades) {
        *grid = named(new host::TDBGrid(page), name);
        (*grid)->setDataSource(source);
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(*grid);
    }
    // Must follow the loop: it attaches handlers to both grids and to the page control.
    liga();
    return pgcRendimento;
}

void ParteCriterios::liga()
{
    criterios::liga(t);
    // The handlers are assigned, not connected, so assigning another one to the same event later
    // would replace this one.
    cdsTipoPrato->fieldByName(u"CDTIPOPRAT").OnChange = [this](host::Field &) {
        cdsTipoPratoCDTIPOPRATChange();
    };
    cdsMarcTest->fieldByName(u"CDMARCA").OnChange = [this](host::Field &) {
        cdsMarcTestCDMARCAChange();
    };
    dtsTipoPrat->OnStateChange = [this](host::DataSource &) { dtsTipoPratStateChange(); };
    dtsMarcRef->OnStateChange = [this](host::DataSource &) { dtsMarcRefStateChange(); };
    host::onEnter(dbgTipoPrato, [this] { dbgTipoPratoEnter(); });
    host::onEnter(dbgMarca, [this] { dbgMarcaEnter(); });
    // The user turning a sub-page; the menu items run the sub-page change themselves.
    connect(pgcRendimento, &host::TPageControl::pageChanged, this,
            [this] { host::guarded([this] { pgcRendimentoChange(); }); });
}

void ParteCriterios::criaMenus(QMenu *menu)
{
    mnuTipoPrato = t.addMenuItem(menu, QStringLiteral("mnuTipoPrato"),
                                 QStringLiteral("&Tipo de Prato"), [this] { mnuTipoPratoClick(); });
    mnuMarcaRef =
        t.addMenuItem(menu, QStringLiteral("mnuMarcaRef"), QStringLiteral("&Marca de Referência"),
                      [this] { mnuMarcaRefClick(); });
    for (QAction *item : {mnuTipoPrato, mnuMarcaRef})
        item->setCheckable(true);
    // Matches the sub-page added first; from then on marcaSubPagina keeps both marks in step.
    mnuTipoPrato->setChecked(true);
}

// Calling this for test 10 twice reads both lists once; a call for test 11 then reads both again.
// A list that has been closed is read again even for the same number.
void ParteCriterios::carrega(const QString &nrTeste)
{
    // Both server calls have the same signature, so a row pairs a list with its remembered number
    // and its call, and one loop serves both.
    const std::tuple<data::ClientDataSet *, QString *,
                     host::CallResult (*)(host::TNetConnection &, int, const QString &)>
        cargas[] = {
            {cdsMarcTest, &stMarcTestDe, &data::GetMarcTest},
            {cdsTipoPrato, &stTipoPratoDe, &data::GetTipoPrato},
        };
    for (const auto &[dataSet, carregadoDe, metodo] : cargas) {
        if (dataSet->isActive() && *carregadoDe == nrTeste)
            continue;
        // The number is recorded only after the load returns; if the load throws, the old number
        // stays and the next call for this test tries again.
        data::loadInto(*dataSet, metodo(*t.netTesteProd, host::AviLoading, nrTeste));
        *carregadoDe = nrTeste;
    }
}

// Reads without asking whether the list is already loaded, and leaves the other list and its
// remembered number untouched. Recording the number here lets a following carrega for the same
// test skip this list.
void ParteCriterios::recarrega(const QString &nrTeste)
{
    if (cdsCriterio() == cdsMarcTest) {
        data::loadInto(*cdsMarcTest, data::GetMarcTest(*t.netTesteProd, host::AviLoading, nrTeste));
        stMarcTestDe = nrTeste;
    } else {
        data::loadInto(*cdsTipoPrato,
                       data::GetTipoPrato(*t.netTesteProd, host::AviLoading, nrTeste));
        stTipoPratoDe = nrTeste;
    }
}

bool ParteCriterios::paginaCriterio() const
{
    return t.pgcPadrao->activePage() == t.paginas().tshRendimento;
}

data::ClientDataSet *ParteCriterios::cdsCriterio() const
{
    // Whatever is not tshMarcRef counts as the dish types. dtsCriterio and gradeCriterio use the
    // same test and must keep doing so, or buttons and focus would act on different lists.
    return pgcRendimento->activePage() == tshMarcRef ? cdsMarcTest : cdsTipoPrato;
}

host::DataSource *ParteCriterios::dtsCriterio() const
{
    return pgcRendimento->activePage() == tshMarcRef ? dtsMarcRef : dtsTipoPrat;
}

host::TDBGrid *ParteCriterios::gradeCriterio() const
{
    return pgcRendimento->activePage() == tshMarcRef ? dbgMarca : dbgTipoPrato;
}

void ParteCriterios::Vd_TipoPrato(bool obrigatorio)
{
    // The description of the list is passed along, so one routine checks both kinds of code.
    criterios::verifica(t, criterios::tipoPrato(t), obrigatorio);
}

void ParteCriterios::Vd_MarcaRef(bool obrigatorio)
{
    criterios::verifica(t, criterios::marcaRef(t), obrigatorio);
}

void ParteCriterios::cdsTipoPratoCDTIPOPRATChange()
{
    // The name belongs to the old code: after a change from 5 to 7, the name of 5 must not stay
    // beside 7.
    cdsTipoPrato->fieldByName(u"NMTIPOPRAT").clear();
}

void ParteCriterios::cdsMarcTestCDMARCAChange()
{
    cdsMarcTest->fieldByName(u"NMMARCA").clear();
}

void ParteCriterios::dtsTipoPratStateChange()
{
    criterios::mudouEstado(t, criterios::tipoPrato(t));
}

void ParteCriterios::dtsMarcRefStateChange()
{
    criterios::mudouEstado(t, criterios::marcaRef(t));
}

void ParteCriterios::dbgTipoPratoEnter()
{
    // The buttons follow the focus: entering a grid points them at that grid's source.
    t.Controla_Botoes(dtsTipoPrat);
}

void ParteCriterios::dbgMarcaEnter()
{
    t.Controla_Botoes(dtsMarcRef);
}

void ParteCriterios::mnuTipoPratoClick()
{
    mostraSubPagina(tshTipoPrat);
}

void ParteCriterios::mnuMarcaRefClick()
{
    mostraSubPagina(tshMarcRef);
}

void ParteCriterios::marcaSubPagina()
{
    // A checkable item flips its own mark when clicked, so both marks are set again from the page
    // really shown.
    mnuTipoPrato->setChecked(pgcRendimento->activePage() == tshTipoPrat);
    mnuMarcaRef->setChecked(pgcRendimento->activePage() == tshMarcRef);
}

void ParteCriterios::mostraSubPagina(QWidget *subPagina)
{
    // The item's own check mark stays with the sub-page shown while the command is ignored.
    marcaSubPagina();
    // While one of the three lists of the criteria page is being edited the command is ignored, so
    // the open row is not left behind.
    for (const data::ClientDataSet *d : {t.anotacoes().cdsCustoBen, cdsMarcTest, cdsTipoPrato}) {
        if (d->isEditing())
            return;
    }
    if (!t.pgcPadrao->isPageEnabled(t.paginas().tshRendimento))
        return;
    // The main page comes first, because pgcRendimentoChange sets focus and buttons only when the
    // criteria page is shown.
    t.pgcPadrao->setActivePage(t.paginas().tshRendimento);
    // The base's step, as a click on the tab runs it.
    static_cast<host::TfrmPadrao &>(t).pgcPadraoChange();
    pgcRendimento->setActivePage(subPagina);
    // Also needed when subPagina was already the active one, since focus and buttons still have to
    // move to its grid.
    pgcRendimentoChange();
}

void ParteCriterios::pgcRendimentoChange()
{
    marcaSubPagina();
    // On another page, focus and buttons belong to that page, so only the check marks are updated.
    if (!paginaCriterio())
        return;
    gradeCriterio()->setFocus(Qt::OtherFocusReason);
    // Called outright because a grid that already has the focus gets no enter event to set the
    // buttons.
    t.Controla_Botoes(dtsCriterio());
}
