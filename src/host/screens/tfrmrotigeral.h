#pragma once

#include "host/screens/tfrmdialogobase.h"

namespace host {

// The routine dialog base (see TfrmDialogoBase): the group grbDadosRel that holds the screen's
// fields, and in the button panel, under sbtConfirma, Fechar. A closed routine dialog is released
// (FormClose's default action), once the event that closed it is over.
class TfrmRotiGeral : public TfrmDialogoBase
{
    Q_OBJECT

public:
    explicit TfrmRotiGeral(QWidget *parent = nullptr);

    void FormClose(CloseAction &action) override;

    QGroupBox *grbDadosRel;
    QToolButton *sbtFechar;
};

} // namespace host
