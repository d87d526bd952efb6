#include "maintenance/parterendimento.h"

#include "data/clientdataset.h"
#include "host/base/abort.h"
#include "host/base/routines.h"
#include "host/dataset/field.h"
#include "host/widgets/numberedit.h"
#include "maintenance/Cli_krd00900.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>

ParteRendimento::ParteRendimento(TfrmTesteProd &tela) : t(tela)
{
    connect(t.chbPerda, &QCheckBox::toggled, this,
            [this] { host::guarded([this] { t.chbPerdaClick(); }); });
    for (host::TNumberEdit *edit : {t.nedPorcen, t.nedDiluido})
        connect(edit, &host::TNumberEdit::changed, this, [this] { habilita(); });
}

// Setting the box here is no click of the user's. A copied test takes no yield, not even a
// deletion.
void ParteRendimento::mostra()
{
    data::ClientDataSet &d = *t.cdsTesteProd;
    const bool registro = d.isActive() && !d.isEmpty();
    const host::Field *campo = registro ? &d.fieldByName(u"VRRENDATUTES") : nullptr;
    const double valor = campo ? campo->asFloat() : 0;
    if (registro && d.fieldByName(u"IDTIPREN").asString() == u"P") {
        t.nedDiluido->SetNumber(0);
        t.nedPorcen->SetNumber(valor == 0 ? 0 : qAbs((valor - 1) * 100));
    } else {
        t.nedPorcen->SetNumber(0);
        t.nedDiluido->SetNumber(valor);
    }
    {
        const QSignalBlocker quieto(t.chbPerda);
        t.chbPerda->setChecked(campo && !campo->isNull() && valor < 1);
    }
    const bool copiado = t.testeCopiado();
    t.nedPorcen->setReadOnly(copiado);
    t.nedDiluido->setReadOnly(copiado);
    habilita();
}

void ParteRendimento::habilita()
{
    // A percentage and a dilution exclude each other.
    const bool semPorcen = t.nedPorcen->GetNumber() == 0;
    const bool semDiluido = t.nedDiluido->GetNumber() == 0;
    t.lblDiluido->setEnabled(semPorcen);
    t.nedDiluido->setEnabled(semPorcen);
    t.lblPorcen->setEnabled(semDiluido);
    t.nedPorcen->setEnabled(semDiluido);
    t.chbPerda->setEnabled(!semPorcen);
}

void ParteRendimento::perdaClicada()
{
    editaPorTecla();
}

void ParteRendimento::editaPorTecla()
{
    data::ClientDataSet &d = *t.cdsTesteProd;
    if (d.isActive() && !d.isEmpty() && !d.isEditing())
        d.edit();
}

void ParteRendimento::tecla(host::TNumberEdit *edit, QChar &key)
{
    // A copied test takes no yield.
    if (t.testeCopiado()) {
        key = QChar();
        return;
    }
    editaPorTecla();
    if (key == u'-' || key == u'+' || key == u'e' || key == u'E') {
        key = QChar();
        return;
    }
    // The percentage takes five digits, the dilution two; both two decimals.
    const int digitos = edit == t.nedPorcen ? 5 : 2;
    const int inicio = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int tamanho = edit->hasSelectedText() ? int(edit->selectedText().size()) : 0;
    if (!host::MaxNumber(edit->text(), digitos, 2, QString(key), inicio, tamanho))
        key = QChar();
}

void ParteRendimento::teclaBaixa()
{
    if (!t.testeCopiado())
        editaPorTecla();
}

void ParteRendimento::noRegistro()
{
    host::Field &valor = t.cdsTesteProd->fieldByName(u"VRRENDATUTES");
    host::Field &tipo = t.cdsTesteProd->fieldByName(u"IDTIPREN");
    const double porcentagem = t.nedPorcen->GetNumber();
    const double diluicao = t.nedDiluido->GetNumber();
    if (porcentagem != 0) {
        tipo.setAsString(QStringLiteral("P"));
        valor.setAsFloat(t.chbPerda->isChecked() ? 1 - porcentagem / 100 : porcentagem / 100 + 1);
    } else if (diluicao != 0) {
        valor.setAsFloat(diluicao);
        tipo.setAsString(QStringLiteral("D"));
    } else {
        valor.setAsFloat(diluicao);
    }
}
