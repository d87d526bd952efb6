/*
 * Converts between the yield stored in a test, one factor with a type, and the two entries the
 * user sees. mostra() splits the factor into a percentage with its loss box or a dilution, and
 * noRegistro() joins them again. In between, key and click handlers put the record into edit and
 * filter what is typed, while each change of a figure runs habilita(), which keeps the entries
 * exclusive. The entries are not bound to the dataset, so typed figures reach the record only
 * through noRegistro().
 */
#include "maintenance/parterendimento.h"

#include "data/clientdataset.h"
#include "host/base/abort.h"
#include "host/base/routines.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/screens/screenparts.h"
#include "host/widgets/dbedit.h"
#include "host/widgets/numberedit.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/formulario.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

using host::named;

ParteRendimento::ParteRendimento(TfrmTesteProd &tela) : t(tela) {}

QGroupBox *ParteRendimento::cria()
{
    // Made without a parent; the page that lays it out takes it over.
    grbRendPerda =
        named(new QGroupBox(QStringLiteral("Rendimento----------------------Rendimento/Perdas")),
              "grbRendPerda");
    QFont negrito = grbRendPerda->font();
    negrito.setBold(true);
    grbRendPerda->setFont(negrito);
    lblPorcen = named(new QLabel(QStringLiteral("(%)"), grbRendPerda), "lblPorcen");
    nedPorcen = formulario::numero(grbRendPerda, "nedPorcen", 9);
    chbPerda = named(new QCheckBox(QStringLiteral("Perda"), grbRendPerda), "chbPerda");
    chbPerda->setEnabled(false);
    auto *linha = new QFrame(grbRendPerda);
    linha->setFrameShape(QFrame::VLine);
    linha->setFrameShadow(QFrame::Sunken);
    lblDiluido = named(new QLabel(QStringLiteral("1:"), grbRendPerda), "lblDiluido");
    nedDiluido = formulario::numero(grbRendPerda, "nedDiluido", 6);
    dbeRenda = formulario::edicao(grbRendPerda, "dbeRenda", t.dtsPadrao, "DSRENDATUAL", 20);
    // Only the caption is bold.
    QFont normal = negrito;
    normal.setBold(false);
    // Children inherit the group's bold font, so each gets the normal one explicitly. This must
    // come after the last control is created: one added later would stay bold.
    for (QWidget *w : grbRendPerda->findChildren<QWidget *>())
        w->setFont(normal);

    auto *layout = new QHBoxLayout(grbRendPerda);
    layout->addWidget(lblPorcen);
    layout->addWidget(nedPorcen);
    layout->addWidget(chbPerda);
    layout->addWidget(linha);
    layout->addWidget(lblDiluido);
    layout->addWidget(nedDiluido);
    layout->addWidget(dbeRenda);
    layout->addStretch(1);
    liga();
    return grbRendPerda;
}

void ParteRendimento::liga()
{
    // toggled also fires when code sets the box, which is why mostra() blocks the signal.
    connect(chbPerda, &QCheckBox::toggled, this,
            [this] { host::guarded([this] { chbPerdaClick(); }); });
    for (host::TNumberEdit *edit : {nedPorcen, nedDiluido})
        connect(edit, &host::TNumberEdit::changed, this, [this] { habilita(); });
    nedPorcen->OnKeyPress = [this](QChar &key) { nedPorcenKeyPress(key); };
    nedDiluido->OnKeyPress = [this](QChar &key) { nedDiluidoKeyPress(key); };
    // The key-down hooks also cover keys that type no character, such as Delete, so that a
    // deletion starts the edit too.
    nedPorcen->OnKeyDown = [this](int &, Qt::KeyboardModifiers) { nedPorcenKeyDown(); };
    nedDiluido->OnKeyDown = [this](int &, Qt::KeyboardModifiers) { nedDiluidoKeyDown(); };
}

void ParteRendimento::nedPorcenKeyPress(QChar &key)
{
    tecla(nedPorcen, key);
}

void ParteRendimento::nedDiluidoKeyPress(QChar &key)
{
    tecla(nedDiluido, key);
}

void ParteRendimento::nedPorcenKeyDown()
{
    teclaBaixa();
}

void ParteRendimento::nedDiluidoKeyDown()
{
    teclaBaixa();
}

// Setting the box here is no click of the user's. A copied test takes no yield, not even a
// deletion.
void ParteRendimento::mostra()
{
    // With no open dataset or no record, the entries show 0 and the box is unchecked.
    data::ClientDataSet &d = *t.cdsTesteProd;
    const bool registro = d.isActive() && !d.isEmpty();
    const host::Field *campo = registro ? &d.fieldByName(u"VRRENDATUTES") : nullptr;
    const double valor = campo ? campo->asFloat() : 0;
    if (registro && d.fieldByName(u"IDTIPREN").asString() == u"P") {
        nedDiluido->SetNumber(0);
        // The factor is 1 plus or minus the percentage: 1.25 shows 25 and 0.8 shows 20, with the
        // box telling the loss. A stored 0 means no figure was given and would otherwise show as
        // 100.
        nedPorcen->SetNumber(valor == 0 ? 0 : qAbs((valor - 1) * 100));
    } else {
        nedPorcen->SetNumber(0);
        nedDiluido->SetNumber(valor);
    }
    {
        // Unblocked, the change would reach editaPorTecla() and merely showing a record would put
        // it into edit. The block ends with these braces.
        const QSignalBlocker quieto(chbPerda);
        chbPerda->setChecked(campo && !campo->isNull() && valor < 1);
    }
    const bool copiado = t.testeCopiado();
    nedPorcen->setReadOnly(copiado);
    nedDiluido->setReadOnly(copiado);
    habilita();
}

void ParteRendimento::habilita()
{
    // A percentage and a dilution exclude each other.
    const bool semPorcen = nedPorcen->GetNumber() == 0;
    // Zero counts as not filled in. With 25 in the percentage the dilution is disabled and the
    // loss box enabled; with both at 0 both can be typed and the box is disabled. Two figures at
    // once would disable both entries, so mostra() zeroes the one not in use.
    const bool semDiluido = nedDiluido->GetNumber() == 0;
    lblDiluido->setEnabled(semPorcen);
    nedDiluido->setEnabled(semPorcen);
    lblPorcen->setEnabled(semDiluido);
    nedPorcen->setEnabled(semDiluido);
    chbPerda->setEnabled(!semPorcen);
}

void ParteRendimento::chbPerdaClick()
{
    editaPorTecla();
}

void ParteRendimento::editaPorTecla()
{
    data::ClientDataSet &d = *t.cdsTesteProd;
    // Without a record there is nothing to edit, and a record already in edit or insert is left in
    // that state.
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
    // Before the filters, so even a key refused below has put the record into edit.
    editaPorTecla();
    // A sign or an exponent could be part of a number, but a loss is told by the box, not by a
    // minus.
    if (key == u'-' || key == u'+' || key == u'e' || key == u'E') {
        key = QChar();
        return;
    }
    // The percentage takes five digits, the dilution two; both two decimals.
    const int digitos = edit == nedPorcen ? 5 : 2;
    // The typed key replaces the selection, so MaxNumber gets its start and length to judge the
    // text as it would become. Without a selection selectionStart() gives -1, hence the cursor's
    // position with length 0.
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
    const double porcentagem = nedPorcen->GetNumber();
    const double diluicao = nedDiluido->GetNumber();
    // The percentage is tested first and wins if both are filled in.
    if (porcentagem != 0) {
        tipo.setAsString(QStringLiteral("P"));
        // 20 with the box checked gives 1 - 0.2 = 0.8, without it 1.2; mostra() turns both back
        // into 20.
        valor.setAsFloat(chbPerda->isChecked() ? 1 - porcentagem / 100 : porcentagem / 100 + 1);
    } else if (diluicao != 0) {
        valor.setAsFloat(diluicao);
        tipo.setAsString(QStringLiteral("D"));
    } else {
        // Both entries are 0 here: the figure becomes 0 and the type keeps its former value.
        valor.setAsFloat(diluicao);
    }
}
