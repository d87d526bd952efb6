#pragma once

// Small builders for the controls that the module's dialogs repeat: named widgets, disabled name
// boxes, the marked-list search button and the search button of a field.

#include "host/pickers/btnpesquisa.h"

#include <QLineEdit>
#include <QString>
#include <QToolButton>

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

} // namespace host
