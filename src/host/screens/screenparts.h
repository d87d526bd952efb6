#pragma once

// Small builders for the controls that the module's dialogs repeat: named widgets, disabled name
// boxes, the marked-list search button and the search button of a field.

#include "host/pickers/btnpesquisa.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <QToolButton>
#include <functional>

namespace host {

class DataSource;
class TDateEditPlus;

// Gives the widget its component name, so screens and tests find it by that name.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A disabled box beside a field that shows a name (a product's, a weekday); width 0 leaves it free.
QLineEdit *caixaInformativa(QWidget *parent, const char *name, int width);
// A date edit wide enough for "00/00/0000" and its calendar button, however the layout squeezes.
TDateEditPlus *campoData(QWidget *parent, const char *name);
// The width a date edit needs for that.
int larguraData(const QWidget *edit);
// Gives a field to be filled the highlight colour that sets it apart from the rest.
void destacaObrigatorio(QWidget *campo);
// The flat "Pesquisar" button beside a "Lista" radio; disabled until the radio is chosen.
QToolButton *botaoLista(QWidget *parent, const char *name);
// The search button of a field (hint "Pesquisar") over source, with its title and the message for
// an empty list.
TBtnPesquisa *botaoPesquisa(QWidget *parent, const char *name, QWidget *campo, const QString &title,
                            DataSource *source, const QString &emptyError);

// A date range across its group: "Inicial" date and its weekday box, "Final" date and its box.
// Each box shows the weekday of its date whenever the date changes.
struct FaixaDatas
{
    TDateEditPlus *inicial;
    QLineEdit *diaInicial;
    TDateEditPlus *final;
    QLineEdit *diaFinal;
    QBoxLayout *pares; // the two label-date-box rows, side by side
};
FaixaDatas faixaDatas(QGroupBox *group, const char *inicial, const char *diaInicial,
                      const char *final, const char *diaFinal);
// The range's "Final" row under its "Inicial" row, for a display too narrow for one row.
void faixaEmDuasLinhas(QBoxLayout *pares);

// An all-or-list choice in its group: the all-values radio, the "Lista" radio and its search
// button (botaoLista), in a row; the all-values radio starts checked.
struct EscolhaLista
{
    QRadioButton *todos;
    QRadioButton *lista;
    QToolButton *botao;
};
EscolhaLista escolhaLista(QGroupBox *group, const char *todos, const QString &textoTodos,
                          const char *lista, const char *botao);

// F9 pressed while the widget has the focus runs the handler (through host::guarded), as F9 on a
// "Lista" radio runs its search button's click.
void aoF9(QWidget *widget, std::function<void()> handler);

// One row of a code range in a grid: its label, the code field, the search button and the name
// box (which takes the room left).
void linhaFaixa(QGridLayout *grid, int row, const QString &label, QWidget *campo, QWidget *botao,
                QWidget *nome);

} // namespace host
