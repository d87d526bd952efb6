#include "host/screens/screenparts.h"

#include "host/widgets/hosticons.h"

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

TBtnPesquisa *botaoProduto(QWidget *parent, const char *name, MaskEdit *campo, DataSource *source)
{
    auto *button = named(new TBtnPesquisa(parent), name);
    button->setToolTip(QStringLiteral("Pesquisar"));
    button->setAssociate(campo);
    button->Title = QStringLiteral("Produto");
    button->setDataSource(source);
    button->FieldNivel = QStringLiteral("CDNVPRODUTO");
    button->FieldCodigo = QStringLiteral("CDARVPROD");
    button->FieldNome = QStringLiteral("NMPRODUTO");
    button->PesqChave = true;
    button->EmptyError = QStringLiteral("Não há produto cadastrado.");
    return button;
}

} // namespace host
