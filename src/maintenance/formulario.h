#pragma once

// Builders of the maintenance screen's data-bound controls, so that every page sizes, binds and
// colours them alike.

#include <QStringList>

class QScrollArea;
class QWidget;

namespace host {
class DataSource;
class TDBDateEditPlus;
class TDBEdit;
class TBtnPesquisa;
class TDBRadioGroup;
class TNumberEdit;
} // namespace host

namespace formulario {

// A code domain: the captions shown and the code value behind each.
struct Dominio
{
    QStringList captions;
    QStringList values;
};
extern const Dominio SimNao;
extern const Dominio AceitavelInaceitavel;
extern const Dominio BoaRuim;
extern const Dominio AprovadoReprovado;

// An edit bound to the field, wide enough for chars characters.
host::TDBEdit *edicao(QWidget *parent, const char *name, host::DataSource *source,
                      const char *field, int chars);
// A name shown beside a code: bound, disabled and greyed, taking the free width.
host::TDBEdit *nome(QWidget *parent, const char *name, host::DataSource *source, const char *field);
host::TDBDateEditPlus *data(QWidget *parent, const char *name, host::DataSource *source,
                            const char *field);
// An unbound number edit with two decimals, wide enough for chars characters.
host::TNumberEdit *numero(QWidget *parent, const char *name, int chars);
host::TDBRadioGroup *opcoes(QWidget *parent, const char *name, const QString &title,
                            host::DataSource *source, const char *field, const Dominio &dominio,
                            int columns = 1);
// The search button beside a code, its list titled titulo.
host::TBtnPesquisa *pesquisa(QWidget *parent, const char *name, QWidget *campo,
                             const QString &titulo);
// A page's content in a scroll area, so that a small window scrolls instead of clipping.
QScrollArea *rolagem(QWidget *page);
// The colour of the fields that must be filled.
void destaca(QWidget *campo);

} // namespace formulario
