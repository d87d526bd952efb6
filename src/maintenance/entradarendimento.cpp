// The yield entries of the data page as a test becomes current: the percentage or the dilution
// from the stored figure, which of the two may be typed, and the loss box.

#include "data/clientdataset.h"
#include "host/dataset/field.h"
#include "host/widgets/numberedit.h"
#include "maintenance/Cli_krd00900.h"

#include <QCheckBox>
#include <QLabel>

using host::DataSetState;

void TfrmTesteProd::mostraRendimento()
{
    const double valor = cdsTesteProd->fieldByName(u"VRRENDATUTES").asFloat();
    if (cdsTesteProd->fieldByName(u"IDTIPREN").asString() == u"P") {
        nedDiluido->SetNumber(0);
        nedPorcen->SetNumber(valor == 0 ? 0 : qAbs((valor - 1) * 100));
    } else {
        nedPorcen->SetNumber(0);
        nedDiluido->SetNumber(valor);
    }
    habilitaRendimento();
}

void TfrmTesteProd::habilitaRendimento()
{
    // A percentage and a dilution exclude each other.
    const bool semPorcen = nedPorcen->GetNumber() == 0;
    const bool semDiluido = nedDiluido->GetNumber() == 0;
    lblDiluido->setEnabled(semPorcen);
    nedDiluido->setEnabled(semPorcen);
    lblPorcen->setEnabled(semDiluido);
    nedPorcen->setEnabled(semDiluido);
    chbPerda->setEnabled(!semPorcen);
}

// The loss box shows the stored record's loss. Setting it counts as a click, which starts an
// edit; that edit is the refresh's own and is cancelled at once. While the user is editing or
// inserting, the box holds what the user chose and is left alone, so turning the page never
// drops an edit in progress.
void TfrmTesteProd::marcaPerda()
{
    if (cdsTesteProd->state() != DataSetState::Browse)
        return;
    chbPerda->setChecked(cdsTesteProd->fieldByName(u"VRRENDATUTES").asFloat() < 1);
    if (cdsTesteProd->state() == DataSetState::Edit)
        cdsTesteProd->cancel();
}

void TfrmTesteProd::chbPerdaClick()
{
    if (cdsTesteProd->isActive() && !cdsTesteProd->isEmpty() && !cdsTesteProd->isEditing())
        cdsTesteProd->edit();
}
