/*
 * Creates the screen's controls already named, bound and sized, and holds the code domains that
 * give stored letters their captions. Each builder makes its control a child of the given parent,
 * which therefore owns it, and leaves placing it in a layout to the caller. Widths come from the
 * control's own font through largura, so they are measured after the control exists.
 */
#include "maintenance/formulario.h"

#include "host/pickers/btnpesquisa.h"
#include "host/screens/screenparts.h"
#include "host/widgets/dbdateeditplus.h"
#include "host/widgets/dbedit.h"
#include "host/widgets/dbradiogroup.h"
#include "host/widgets/hosticons.h"
#include "host/widgets/numberedit.h"

#include <QFontMetrics>
#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace formulario {

// Captions and values pair up by position, so both lists need the same length and order: N is at
// index 1 and reads "Não". The export looks captions up by that same index.
const Dominio SimNao{{QStringLiteral("Sim"), QStringLiteral("Não")},
                     {QStringLiteral("S"), QStringLiteral("N")}};
const Dominio AceitavelInaceitavel{{QStringLiteral("Aceitável"), QStringLiteral("Inaceitável")},
                                   {QStringLiteral("A"), QStringLiteral("I")}};
const Dominio BoaRuim{{QStringLiteral("Boa"), QStringLiteral("Ruim")},
                      {QStringLiteral("B"), QStringLiteral("R")}};
// A letter means something only within its domain: A is "Aprovado" here but "Aceitável" above, and
// R is "Reprovado" here but "Ruim" in BoaRuim.
const Dominio AprovadoReprovado{{QStringLiteral("Aprovado"), QStringLiteral("Reprovado")},
                                {QStringLiteral("A"), QStringLiteral("R")}};

namespace {

// With an average character of 7 pixels, 10 characters give 7 * 10 + 16 = 86. The width is
// measured once, so a later font change does not resize the control.
int largura(const QWidget *w, int chars)
{
    // Room for the frame and the cursor besides the characters.
    return QFontMetrics(w->font()).averageCharWidth() * chars + 16;
}

} // namespace

host::TDBEdit *edicao(QWidget *parent, const char *name, host::DataSource *source,
                      const char *field, int chars)
{
    auto *edit = host::named(new host::TDBEdit(parent), name);
    edit->setDataSource(source);
    edit->setDataField(QLatin1String(field));
    // Equal minimum and maximum keep the layout from stretching or squeezing the edit.
    edit->setMinimumWidth(largura(edit, chars));
    edit->setMaximumWidth(largura(edit, chars));
    return edit;
}

host::TDBEdit *nome(QWidget *parent, const char *name, host::DataSource *source, const char *field)
{
    auto *edit = host::named(new host::TDBEdit(parent), name);
    edit->setDataSource(source);
    edit->setDataField(QLatin1String(field));
    edit->setEnabled(false);
    edit->setFocusPolicy(Qt::NoFocus);
    // Unlike in edicao, no maximum is set, so the layout can widen the edit but not shrink it
    // below room for 8 characters.
    edit->setMinimumWidth(largura(edit, 8));
    return edit;
}

host::TDBDateEditPlus *data(QWidget *parent, const char *name, host::DataSource *source,
                            const char *field)
{
    auto *edit = host::named(new host::TDBDateEditPlus(parent), name);
    edit->setDataSource(source);
    edit->setDataField(QLatin1String(field));
    // Ten characters plus 24 pixels beyond the usual margin: at 7 pixels a character, 86 + 24 =
    // 110.
    edit->setFixedWidth(largura(edit, 10) + 24);
    return edit;
}

host::TNumberEdit *numero(QWidget *parent, const char *name, int chars)
{
    // No source or field is set here, so whoever uses the edit has to carry the value to and from
    // the dataset.
    auto *edit = host::named(new host::TNumberEdit(parent), name);
    edit->setDecimals(2);
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(largura(edit, chars));
    return edit;
}

host::TDBRadioGroup *opcoes(QWidget *parent, const char *name, const QString &title,
                            host::DataSource *source, const char *field, const Dominio &dominio,
                            int columns)
{
    // The captions go before the values; both are string lists, so swapping them would still
    // compile and would store captions as codes.
    auto *group =
        host::named(new host::TDBRadioGroup(title, dominio.captions, dominio.values, parent), name);
    group->setColumns(columns);
    group->setDataSource(source);
    group->setDataField(QLatin1String(field));
    return group;
}

void destaca(QWidget *campo)
{
    QPalette palette = campo->palette();
    // Without a colour group, setColor changes the active, inactive and disabled states alike, so
    // a disabled field keeps the colour too.
    palette.setColor(QPalette::Base, QColor(255, 255, 210));
    campo->setPalette(palette);
}

QScrollArea *rolagem(QWidget *page)
{
    auto *area = new QScrollArea(page);
    // The content grows with the area and scrolls only once the area is smaller than the content's
    // minimum size.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // The page receives its layout here, so it must not have one yet: Qt refuses a second. The
    // area is returned empty, for the caller to set its content.
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return area;
}

host::TBtnPesquisa *pesquisa(QWidget *parent, const char *name, QWidget *campo,
                             const QString &titulo)
{
    // Only the look, the associated control and the title are set; no handler is attached here.
    auto *button = host::named(new host::TBtnPesquisa(parent), name);
    button->setToolTip(QStringLiteral("Pesquisar"));
    button->setIcon(host::hostIcon(host::HostIcon::Procurar));
    button->setAutoRaise(true);
    button->setAssociate(campo);
    button->Title = titulo;
    return button;
}

} // namespace formulario
