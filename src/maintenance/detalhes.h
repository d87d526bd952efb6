#pragma once

// What the detail records of a test (the notes and the criteria lists) share: the guard of a
// copied test, the test number each row carries, and the pages locked while one is edited.

#include <initializer_list>

class QAction;
class QWidget;
class TfrmTesteProd;

namespace host {
class DataSet;
class TPageControl;
} // namespace host

namespace detalhes {

// A copied test is read-only: its detail records take no new or changed row (silent abort).
void recusaSeCopiado(const TfrmTesteProd &t);
// The row being posted belongs to the current test.
void copiaNumero(const TfrmTesteProd &t, host::DataSet &detalhe);

// A page of a page control and its menu item, or a group (no page control, no menu item).
struct Trava
{
    host::TPageControl *paginas;
    QWidget *pagina;
    QAction *menu;
};
// While a detail record is edited the user finishes it before going elsewhere: the pages are
// disabled, each menu item following its page.
void travaPaginas(bool editando, std::initializer_list<Trava> travas);

} // namespace detalhes
