/*
 * Keeps a single filter dialog alive between uses: creates it on demand, shows it modally, reruns
 * its confirmation while hidden and deletes it on release.
 */
#include "filter/filtesteprodunit.h"

#include "filter/Cli_krd00902.h"
#include "host/base/abort.h"
#include "host/base/prompter.h"
#include "maintenance/testeprodunit.h"

#include <QApplication>
#include <memory>

namespace Cli_krd00902 {

QPointer<TfrmFilTesteProd> frmFilTesteProd;
bool boIdCriado = false;

void CriaFilTesteProd()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        if (!frmFilTesteProd) {
            // A child of the maintenance screen, whose connection and test list it works on.
            auto dialog = std::make_unique<TfrmFilTesteProd>(
                Cli_krd00900::telaTesteProd(),
                DestinoFiltro{Cli_krd00900::netTesteProd(), Cli_krd00900::cdsTesteProd(),
                              Cli_krd00900::listaTestes(), &Cli_krd00900::confirmaRecarga});
            // If this throws, the unique_ptr deletes the half-built dialog and the pointer stays
            // null, so the next call starts over.
            dialog->initialize();
            frmFilTesteProd = dialog.release();
        }
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    // The wait cursor must go before runModal, or it would stay for as long as the dialog is open.
    QApplication::restoreOverrideCursor();
    host::prompter().runModal(frmFilTesteProd);
}

void ConfirmaFilTesteProd()
{
    if (!frmFilTesteProd)
        throw host::Error(QStringLiteral("O filtro de Teste de Produto não está aberto."));
    frmFilTesteProd->sbtConfirmaClick();
}

void LiberaFilTesteProd()
{
    delete frmFilTesteProd.data();
    frmFilTesteProd = nullptr;
}

} // namespace Cli_krd00902
