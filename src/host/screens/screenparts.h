#pragma once

// Small builders for the controls that the module's dialogs repeat: named widgets, disabled name
// boxes, the marked-list search button and the product search button.

#include "host/pickers/btnpesquisa.h"
#include "host/widgets/maskedit.h"

#include <QLineEdit>
#include <QString>
#include <QToolButton>

namespace host {

class DataSource;

// Gives the widget its component name, so screens and tests find it by that name.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A disabled box beside a field that shows a name (a product's, a weekday); width 0 leaves it free.
QLineEdit *caixaInformativa(QWidget *parent, const char *name, int width);
// The flat "Pesquisar" button beside a "Lista" radio; disabled until the radio is chosen.
QToolButton *botaoLista(QWidget *parent, const char *name);
// The product search of a code field: title "Produto", by key, the code users type (CDARVPROD).
TBtnPesquisa *botaoProduto(QWidget *parent, const char *name, MaskEdit *campo, DataSource *source);

} // namespace host
