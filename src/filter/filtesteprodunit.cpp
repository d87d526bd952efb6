#include "filter/filtesteprodunit.h"

#include "filter/Cli_krd00902.h"
#include "host/base/prompter.h"
#include "maintenance/Cli_krd00900.h"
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
            auto dialog = std::make_unique<TfrmFilTesteProd>(Cli_krd00900::frmTesteProd);
            dialog->initialize();
            frmFilTesteProd = dialog.release();
        }
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    host::prompter().runModal(frmFilTesteProd);
}

} // namespace Cli_krd00902
