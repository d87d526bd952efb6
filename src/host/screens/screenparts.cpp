#include "host/screens/screenparts.h"

#include "host/widgets/dateeditplus.h"
#include "host/widgets/hosticons.h"

#include <QStyle>
#include <QStyleOptionFrame>

namespace host {

QLineEdit *caixaInformativa(QWidget *parent, const char *name, int width)
{
    auto *box = named(new QLineEdit(parent), name);
    box->setEnabled(false);
    box->setFocusPolicy(Qt::NoFocus);
    if (width > 0)
        box->setFixedWidth(width);
    return box;
}

int larguraData(const QWidget *edit)
{
    // The text, the line edit's own margins and frame, and the trailing button of the calendar.
    QStyleOptionFrame option;
    option.initFrom(edit);
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const int button = edit->style()->pixelMetric(QStyle::PM_SmallIconSize, &option, edit);
    return edit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 2 * frame +
           button + 20;
}

TDateEditPlus *campoData(QWidget *parent, const char *name)
{
    auto *edit = named(new TDateEditPlus(parent), name);
    edit->setMinimumWidth(larguraData(edit));
    return edit;
}

void destacaObrigatorio(QWidget *campo)
{
    QPalette palette = campo->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 210));
    campo->setPalette(palette);
}

QToolButton *botaoLista(QWidget *parent, const char *name)
{
    auto *button = named(new QToolButton(parent), name);
    button->setToolTip(QStringLiteral("Pesquisar"));
    button->setIcon(hostIcon(HostIcon::Procurar));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setEnabled(false);
    return button;
}

TBtnPesquisa *botaoPesquisa(QWidget *parent, const char *name, QWidget *campo, const QString &title,
                            DataSource *source, const QString &emptyError)
{
    auto *button = named(new TBtnPesquisa(parent), name);
    button->setToolTip(QStringLiteral("Pesquisar"));
    button->setAssociate(campo);
    button->Title = title;
    button->setDataSource(source);
    button->EmptyError = emptyError;
    return button;
}

} // namespace host
