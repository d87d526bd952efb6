/*
 * Builds the small named controls and rows that dialogs share, each made as a child of the widget
 * passed in, which then owns it. The builders that fill a group box also install its layout, so
 * they need a group that has none yet. Only the weekday boxes and F9 get their behaviour here;
 * what a list button or a radio does is left to the caller.
 */
#include "host/screens/screenparts.h"

#include "host/base/abort.h"
#include "host/widgets/dateeditplus.h"
#include "host/widgets/hosticons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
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
    // For a text 70 wide, a frame of 1 and an icon of 16 this gives 70 + 2 + 16 + 20 = 108. The
    // font and style are the widget's own, so the width follows them.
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
    // Sets the background for every colour group, so the colour is the same when the field is
    // disabled; the rest of its palette stays.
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

FaixaDatas faixaDatas(QGroupBox *group, const char *inicial, const char *diaInicial,
                      const char *final, const char *diaFinal)
{
    FaixaDatas datas{campoData(group, inicial), caixaInformativa(group, diaInicial, 0),
                     campoData(group, final), caixaInformativa(group, diaFinal, 0),
                     new QBoxLayout(QBoxLayout::LeftToRight)};
    auto *row = new QHBoxLayout(group);
    row->addLayout(datas.pares);
    row->addStretch(1);
    datas.pares->setSpacing(12);
    const int dia =
        datas.diaInicial->fontMetrics().horizontalAdvance(QStringLiteral("Segunda")) + 16;
    for (auto [label, campo, caixa] :
         {std::tuple{QStringLiteral("Inicial"), datas.inicial, datas.diaInicial},
          std::tuple{QStringLiteral("Final"), datas.final, datas.diaFinal}}) {
        // Fixed, so the row does not shift as the weekday changes.
        caixa->setFixedWidth(dia);
        // Named copies: clang 14 cannot capture a structured binding.
        TDateEditPlus *data = campo;
        QLineEdit *dias = caixa;
        // The box is the context object, so the connection ends with it. No text is set here
        // before the first dateChanged.
        QObject::connect(data, &TDateEditPlus::dateChanged, dias,
                         [data, dias] { dias->setText(data->NomeSemana()); });
        auto *par = new QHBoxLayout;
        par->addWidget(new QLabel(label, group));
        par->addWidget(campo);
        par->addWidget(caixa);
        datas.pares->addLayout(par);
    }
    return datas;
}

// Works only on the pares that faixaDatas made: an item that is no layout, or whose first item is
// no widget, would give a null pointer here.
void faixaEmDuasLinhas(QBoxLayout *pares)
{
    pares->setDirection(QBoxLayout::TopToBottom);
    // Minus one drops the 12 set for side by side and goes back to the inherited spacing.
    pares->setSpacing(-1);
    // Both labels as wide as the wider, so the dates stand one above the other.
    QList<QWidget *> labels;
    for (int i = 0; i < pares->count(); ++i)
        labels.append(pares->itemAt(i)->layout()->itemAt(0)->widget());
    int width = 0;
    for (const QWidget *label : labels)
        width = std::max(width, label->sizeHint().width());
    for (QWidget *label : labels)
        label->setMinimumWidth(width);
}

EscolhaLista escolhaLista(QGroupBox *group, const char *todos, const QString &textoTodos,
                          const char *lista, const char *botao)
{
    EscolhaLista escolha{named(new QRadioButton(textoTodos, group), todos),
                         named(new QRadioButton(QStringLiteral("Lista"), group), lista),
                         botaoLista(group, botao)};
    // Radios with the same parent exclude each other, so choosing lista clears this one.
    escolha.todos->setChecked(true);
    auto *row = new QHBoxLayout(group);
    row->addWidget(escolha.todos);
    row->addWidget(escolha.lista);
    row->addWidget(escolha.botao);
    row->addStretch(1);
    return escolha;
}

namespace {

// Watches a widget's events ahead of the widget itself. It is the widget's child, so it goes when
// the widget does and nothing else has to keep or delete it.
class F9Key : public QObject
{
public:
    F9Key(QWidget *widget, std::function<void()> handler)
        : QObject(widget), m_handler(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent *>(event)->key() != Qt::Key_F9)
            return false;
        // An exception must not pass through Qt's event loop, so the handler runs guarded;
        // returning true keeps the key from the widget.
        guarded(m_handler);
        return true;
    }

private:
    std::function<void()> m_handler;
};

} // namespace

void aoF9(QWidget *widget, std::function<void()> handler)
{
    new F9Key(widget, std::move(handler));
}

void linhaFaixa(QGridLayout *grid, int row, const QString &label, QWidget *campo, QWidget *botao,
                QWidget *nome)
{
    auto *text = new QLabel(label, campo->parentWidget());
    // An & in the label becomes a shortcut that moves the focus to campo.
    text->setBuddy(campo);
    grid->addWidget(text, row, 0);
    grid->addWidget(campo, row, 1);
    grid->addWidget(botao, row, 2);
    grid->addWidget(nome, row, 3);
    grid->setColumnStretch(3, 1);
}

} // namespace host
