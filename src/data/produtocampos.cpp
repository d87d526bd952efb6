/*
 * Holds what the dialogs share around a product code field: building its search button, filling
 * code and name after a pick, checking a typed code and comparing the two ends of a range.
 */
#include "data/produtocampos.h"

#include "host/base/routines.h"
#include "host/dataset/dataset.h"
#include "host/pickers/btnpesquisa.h"
#include "host/pickers/validex.h"
#include "host/screens/focoemfalha.h"
#include "host/screens/screenparts.h"
#include "host/widgets/maskedit.h"

#include <QLineEdit>

namespace data {

host::TBtnPesquisa *botaoProduto(QWidget *parent, const char *name, host::MaskEdit *campo,
                                 host::DataSource *source)
{
    auto *button = host::botaoPesquisa(parent, name, campo, QStringLiteral("Produto"), source,
                                       QStringLiteral("Não há produto cadastrado."));
    button->FieldNivel = QStringLiteral("CDNVPRODUTO");
    button->FieldCodigo = QStringLiteral("CDARVPROD");
    button->FieldNome = QStringLiteral("NMPRODUTO");
    button->PesqChave = true;
    return button;
}

void produtoEscolhido(const host::DataSet &produtos, host::MaskEdit *campo, QLineEdit *nome)
{
    // The code goes in first: setting it empties the name box, so the other order would lose the
    // name.
    campo->setText(produtos.fieldByName(u"CDARVPROD").asString());
    nome->setText(produtos.fieldByName(u"NMPRODUTO").asString());
}

void checaProduto(host::MaskEdit *campo, QLineEdit *nome, host::DataSource *source)
{
    host::focoNaFalha(campo, [&] {
        QString codigo = campo->text();
        // codigo is a copy, so a change to it does not reach the field.
        host::ValidEx(source, 0, codigo, {}, QString(), true);
        nome->setText(host::Dados_Produto(codigo).value(0));
    });
}

bool faixaInvertida(const host::MaskEdit *inicial, const host::MaskEdit *final)
{
    // With either field empty the answer is false, as it is for equal codes. The comparison is
    // textual: "9" to "10" counts as inverted, because "9" sorts after "1".
    return !host::EmptyString(inicial->text(), inicial->mask()) &&
           !host::EmptyString(final->text(), final->mask()) &&
           QString::compare(inicial->text(), final->text()) > 0;
}

} // namespace data
