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
#include <QSignalBlocker>

using host::DataSetState;

// The entries and the loss box show the record's yield, whatever they held before; setting the
// box here is no click of the user's. A copied test takes no yield, not even a deletion.
void TfrmTesteProd::mostraRendimento()
{
    const bool registro = cdsTesteProd->isActive() && !cdsTesteProd->isEmpty();
    const host::Field *campo = registro ? &cdsTesteProd->fieldByName(u"VRRENDATUTES") : nullptr;
    const double valor = campo ? campo->asFloat() : 0;
    if (registro && cdsTesteProd->fieldByName(u"IDTIPREN").asString() == u"P") {
        nedDiluido->SetNumber(0);
        nedPorcen->SetNumber(valor == 0 ? 0 : qAbs((valor - 1) * 100));
    } else {
        nedPorcen->SetNumber(0);
        nedDiluido->SetNumber(valor);
    }
    {
        const QSignalBlocker quieto(chbPerda);
        chbPerda->setChecked(campo && !campo->isNull() && valor < 1);
    }
    const bool copiado = testeCopiado();
    nedPorcen->setReadOnly(copiado);
    nedDiluido->setReadOnly(copiado);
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
