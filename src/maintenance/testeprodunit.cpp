#include "maintenance/testeprodunit.h"

#include "filter/filtesteprodunit.h"
#include "host/base/abort.h"
#include "host/base/mainwindow.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/parteacompanhamento.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

namespace Cli_krd00900 {

QPointer<TfrmTesteProd> frmTesteProd;
bool boIdCriado = false;

namespace {

// Creates the screen and puts it in the host's MDI area (without a host, it is a window of its
// own). What its creation raises (no server, no parameters) goes on to the caller with nothing
// left behind.
TfrmTesteProd *criaTela()
{
    auto screen = std::make_unique<TfrmTesteProd>();
    screen->initialize();
    if (QMdiArea *area = host::mdiArea()) {
        QMdiSubWindow *frame = area->addSubWindow(screen.get());
        frame->resize(screen->size());
        // It takes the host's whole area from the start; the clerk may restore it after.
        frame->showMaximized();
    } else {
        screen->show();
    }
    return screen.release();
}

} // namespace

void CriaTesteProd()
{
    if (!boIdCriado) {
        frmTesteProd = criaTela();
        boIdCriado = true;
        Cli_krd00902::CriaFilTesteProd();
    }
    frmTesteProd->applyWindowState();
    frmTesteProd->bringToFront();
}

QWidget *telaTesteProd()
{
    return frmTesteProd.data();
}

namespace {

TfrmTesteProd &telaAberta()
{
    if (!frmTesteProd)
        throw host::Error(QStringLiteral("A tela de Teste de Produto não está aberta."));
    return *frmTesteProd;
}

} // namespace

host::TNetConnection &netTesteProd()
{
    return *telaAberta().netTesteProd;
}

data::ClientDataSet &cdsTesteProd()
{
    return *telaAberta().cdsTesteProd;
}

data::ListStream &listaTestes()
{
    return *telaAberta().lstTesteProd;
}

bool MostraTesteProd(const QString &nrTeste)
{
    return telaAberta().acompanhamento().mostraTeste(nrTeste);
}

void HistoricoTeste(const QString &nrTeste)
{
    telaAberta().abreHistorico(nrTeste);
}

void confirmaRecarga()
{
    telaAberta().confirmaRecarga();
}

} // namespace Cli_krd00900
