#pragma once

#include <QPointer>

class QString;
class QWidget;
class TfrmTesteProd;

namespace data {
class ClientDataSet;
class ListStream;
} // namespace data
namespace host {
class TNetConnection;
}

// Module-level state and entry of the unit Cli_krd00900 (the product-test maintenance screen),
// exported under these unit-qualified names.
namespace Cli_krd00900 {

// The one maintenance screen, or none (cleared by itself when the screen is released).
extern QPointer<TfrmTesteProd> frmTesteProd;
// True from the creation of the maintenance screen until its close handler runs.
extern bool boIdCriado;

// Opens the maintenance screen: the first call (and the first after a close) creates it and runs
// the filter dialog over it; every call applies the window-state rule, shows the screen and
// brings it to the front.
void CriaTesteProd();

// What the module's dialogs use of the maintenance screen: the screen as their parent (none when it
// is not open), its connection netTesteProd and its test list cdsTesteProd (an error when the
// screen is not open).
QWidget *telaTesteProd();
host::TNetConnection &netTesteProd();
data::ClientDataSet &cdsTesteProd();
// The test list as it arrives (data/liststream.h): what reads the whole list waits for its end.
data::ListStream &listaTestes();
// Makes the test current in the maintenance screen's list; false when the list does not hold it.
bool MostraTesteProd(const QString &nrTeste);
// Opens Histórico of the test by its number, as the maintenance screen shows it: in the list or
// not, deleted too.
void HistoricoTeste(const QString &nrTeste);
// Before the test list is replaced: with test changes the server has not taken, asks whether to
// drop them; a No aborts (host::Abort), leaving the list and its changes as they are.
void confirmaRecarga();

} // namespace Cli_krd00900
