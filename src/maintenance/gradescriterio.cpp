// The criteria grids: columns, look and keys, the state of a list locking the rest of the
// screen, the sub-pages and their menu items.

#include "data/clientdataset.h"
#include "host/base/abort.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/focuscheck.h"
#include "host/widgets/pagecontrol.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/criterios.h"
#include "maintenance/detalhes.h"
#include "maintenance/formulario.h"
#include "maintenance/partecriterios.h"
#include "maintenance/partenotas.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>

using host::DataSetState;

namespace criterios {

namespace {

// Keys a protected cell still takes: Tab, carriage return and the codes 37 to 40.
bool passaNaCelulaProtegida(QChar c)
{
    const char16_t code = c.unicode();
    return code == 9 || code == 13 || (code >= 37 && code <= 40);
}

void aparencia(const Lista &lista)
{
    host::TDBGrid &g = *lista.grade;
    // The code cell leaves room for its search button while a row is inserted; both columns
    // stay in view in a small window, where the page scrolls instead.
    const QString titulo = QStringLiteral("Código");
    const QFontMetrics medida = g.fontMetrics();
    const int digito = medida.horizontalAdvance(QLatin1Char('0'));
    const int codigo =
        qMax(medida.horizontalAdvance(titulo) + 12, digito * lista.codigo().displayWidth() + 8) +
        g.verticalHeader()->defaultSectionSize();
    const int nome = digito * lista.nome().displayWidth() + 8;
    g.addColumn(QLatin1String(lista.campoCodigo), titulo, codigo);
    g.addColumn(QLatin1String(lista.campoNome), QStringLiteral("Nome"), nome).setReadOnly(true);
    g.setMinimumWidth(codigo + nome + g.verticalScrollBar()->sizeHint().width() +
                      2 * g.frameWidth());
    g.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    formulario::destaca(&g);
    // The selected row shows also while another control has the focus.
    QPalette palette = g.palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    g.setPalette(palette);
}

} // namespace

void ligaGrade(TfrmTesteProd &t, bool marcas)
{
    const Lista lista = de(t, marcas);
    aparencia(lista);
    host::TDBGrid &g = *lista.grade;
    g.OnColExit = [&t, marcas] {
        const Lista l = de(t, marcas);
        if (l.cds->isEditing() && l.grade->selectedIndex() == l.colunaCodigo())
            verifica(t, l, l.obrigatorioNaSaida);
    };
    g.OnEditButtonClick = [&t, marcas] { busca(t, de(t, marcas)); };
    // Rows go only through Excluir, which asks first; F9 in the code cell searches, as the
    // cell's button does.
    g.OnKeyDown = [&t, marcas](int &key, Qt::KeyboardModifiers modifiers) {
        if (key == Qt::Key_Delete && (modifiers & Qt::ControlModifier))
            key = 0;
        const Lista l = de(t, marcas);
        if (key == Qt::Key_F9 && l.cds->isEditing() &&
            l.grade->selectedIndex() == l.colunaCodigo()) {
            key = 0;
            busca(t, l);
        }
    };
    g.OnKeyPress = [&g, d = lista.cds](QChar &key) {
        const host::Field *f = g.selectedField();
        if (f && f->hasProtectionMark() && d->state() != DataSetState::Insert &&
            !passaNaCelulaProtegida(key))
            key = QChar();
    };
}

void mudouEstado(TfrmTesteProd &t, const Lista &lista)
{
    const bool editando = lista.cds->isEditing();
    detalhes::travaPaginas(editando,
                           {
                               {t.pgcPadrao, t.tshFolhaDados, t.mnuFolhaDados},
                               {t.pgcPadrao, t.tshFormulario, t.mnuFormulario},
                               {t.pgcPadrao, t.paginas().tshProduto, t.paginas().mnuProduto},
                               {t.pgcPadrao, t.paginas().tshObservacao, t.paginas().mnuObservacao},
                               {t.criterios().pgcRendimento, lista.outraPagina, lista.outroMenu},
                               {nullptr, t.anotacoes().grpCustoBen, nullptr},
                           });
    if (const int coluna = lista.colunaCodigo(); coluna >= 0)
        lista.grade->column(coluna).setButtonStyle(editando ? host::ColumnButtonStyle::Ellipsis
                                                            : host::ColumnButtonStyle::Auto);
    t.Controla_Botoes(lista.dts);
}

} // namespace criterios
