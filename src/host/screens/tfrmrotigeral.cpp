/*
 * Turns the dialog base into a routine dialog with an extra button that rejects it.
 */
#include "host/screens/tfrmrotigeral.h"

#include <QToolButton>

namespace host {

// grbDadosRel is only another name for the group the base has already built.
TfrmRotiGeral::TfrmRotiGeral(QWidget *parent)
    : TfrmDialogoBase(QStringLiteral("grbDadosRel"), CloseAction::Free, parent),
      grbDadosRel(group())
{
    setObjectName(QStringLiteral("frmRotiGeral"));
    sbtFechar = addPanelButton(QStringLiteral("sbtFechar"), tr("&Fechar"), HostIcon::Fechar);
    connect(sbtFechar, &QToolButton::clicked, this, &QDialog::reject);
}

void TfrmRotiGeral::FormClose(CloseAction &action)
{
    action = CloseAction::Free;
}

} // namespace host
