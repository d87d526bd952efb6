// The yield entries of the data page: the percentage or the dilution from the stored figure as a
// test becomes current, which of the two may be typed, the loss box, the keys they take, and the
// figure written back into the record when the test is saved.

#include "data/clientdataset.h"
#include "host/base/routines.h"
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

// ---- typing the yield

void TfrmTesteProd::editaPorTecla()
{
    if (cdsTesteProd->isActive() && !cdsTesteProd->isEmpty() && !cdsTesteProd->isEditing())
        cdsTesteProd->edit();
}

void TfrmTesteProd::teclaRendimento(host::TNumberEdit *edit, int digitos, int decimais, QChar &key)
{
    // A copied test takes no yield.
    if (testeCopiado()) {
        key = QChar();
        return;
    }
    editaPorTecla();
    if (key == u'-' || key == u'+' || key == u'e' || key == u'E') {
        key = QChar();
        return;
    }
    const int inicio = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int tamanho = edit->hasSelectedText() ? int(edit->selectedText().size()) : 0;
    if (!host::MaxNumber(edit->text(), digitos, decimais, QString(key), inicio, tamanho))
        key = QChar();
}

void TfrmTesteProd::nedPorcenKeyPress(QChar &key)
{
    teclaRendimento(nedPorcen, 5, 2, key);
}

void TfrmTesteProd::nedDiluidoKeyPress(QChar &key)
{
    teclaRendimento(nedDiluido, 2, 2, key);
}

void TfrmTesteProd::nedPorcenKeyDown(int &, Qt::KeyboardModifiers)
{
    if (!testeCopiado())
        editaPorTecla();
}

void TfrmTesteProd::nedDiluidoKeyDown(int &, Qt::KeyboardModifiers)
{
    if (!testeCopiado())
        editaPorTecla();
}

// ---- the yield into the record, as the test is saved

void TfrmTesteProd::rendimentoNoRegistro()
{
    host::Field &valor = cdsTesteProd->fieldByName(u"VRRENDATUTES");
    host::Field &tipo = cdsTesteProd->fieldByName(u"IDTIPREN");
    const double porcentagem = nedPorcen->GetNumber();
    const double diluicao = nedDiluido->GetNumber();
    if (porcentagem != 0) {
        tipo.setAsString(QStringLiteral("P"));
        valor.setAsFloat(chbPerda->isChecked() ? 1 - porcentagem / 100 : porcentagem / 100 + 1);
    } else if (diluicao != 0) {
        valor.setAsFloat(diluicao);
        tipo.setAsString(QStringLiteral("D"));
    } else {
        valor.setAsFloat(diluicao);
    }
}
