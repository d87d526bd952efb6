/*
 * Passes parameter requests to the screen's handler and runs the designer dialog for one
 * definition file.
 */
#include "host/report/reportdesigner.h"

#include "host/base/prompter.h"
#include "host/report/reportdesignerdialog.h"

namespace host {

void ReportDesigner::getQueryParams(ReportParams &params) const
{
    // Handed to the handler but not read afterwards.
    bool handled = false;
    if (BeforeGetQueryParams)
        BeforeGetQueryParams(params, handled);
}

bool ReportDesigner::edit(QWidget *parent, const QString &fileName, const QString &reportCode,
                          const ReportParams &params) const
{
    ReportDesignerDialog dialog(fileName, reportCode, params, parent);
    // A file that cannot be read ends here, before the dialog is shown.
    if (!dialog.load())
        return false;
    return prompter().runModal(&dialog) == QDialog::Accepted;
}

} // namespace host
