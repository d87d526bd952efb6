#include "maintenance/teclado.h"

#include "host/widgets/dbgrid.h"
#include "host/widgets/pagecontrol.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/partecriterios.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace teclado {

namespace {

bool dentro(const QWidget *foco, const QWidget *area)
{
    return foco && area && (foco == area || area->isAncestorOf(foco));
}

// A field of a form page that Enter leaves for the next one: an entry, or a choice (a push or
// search button takes Enter as its click).
bool campoDoFormulario(TfrmTesteProd &tela, QWidget *foco)
{
    if (!dentro(foco, tela.tshFormulario) && !dentro(foco, tela.paginas().tshProduto))
        return false;
    if (qobject_cast<QLineEdit *>(foco) || qobject_cast<QAbstractSpinBox *>(foco) ||
        qobject_cast<QComboBox *>(foco))
        return true;
    const auto *botao = qobject_cast<QAbstractButton *>(foco);
    return botao && botao->isCheckable() && !qobject_cast<QToolButton *>(foco);
}

// The base's commands, run as its toolbar runs them.
host::TfrmPadrao &comandos(TfrmTesteProd &tela)
{
    return tela;
}

void viraPagina(host::TPageControl &paginas, int passo)
{
    const int total = paginas.count();
    for (int i = 1; i < total; ++i) {
        const int indice = ((paginas.currentIndex() + passo * i) % total + total) % total;
        if (paginas.isTabEnabled(indice) && paginas.isTabVisible(indice)) {
            // As a click on its tab: the page change runs.
            paginas.setCurrentIndex(indice);
            return;
        }
    }
}

} // namespace

void trata(TfrmTesteProd &tela, int &key, Qt::KeyboardModifiers shift)
{
    QWidget *foco = QApplication::focusWidget();
    const Qt::KeyboardModifiers mods = shift & ~Qt::KeypadModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && mods == Qt::ControlModifier) {
        if (dentro(foco, tela.criterios().dbgTipoPrato) ||
            dentro(foco, tela.criterios().dbgMarca) || !tela.sbtConfirmar->isEnabled())
            return;
        key = 0;
        comandos(tela).sbtConfirmarClick();
    } else if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
        if (!tela.sbtCancelar->isEnabled())
            return;
        key = 0;
        comandos(tela).sbtCancelarClick();
    } else if (enter && mods == Qt::NoModifier) {
        if (!campoDoFormulario(tela, foco))
            return;
        key = 0;
        // As Tab: the field's exit check runs and keeps the focus when it refuses.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(foco, &tab);
    } else if ((key == Qt::Key_Tab && mods == Qt::ControlModifier) ||
               (key == Qt::Key_Backtab && mods == (Qt::ControlModifier | Qt::ShiftModifier))) {
        const int passo = key == Qt::Key_Tab ? 1 : -1;
        key = 0;
        viraPagina(*tela.pgcPadrao, passo);
    }
}

} // namespace teclado
