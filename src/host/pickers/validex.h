#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

namespace host {

class DataSource;

enum class ValidExOption
{
    None = 0,
    // Only a code of the last level of its tree passes (a product, not a group of products).
    LastLevelOnly = 1,
};
Q_DECLARE_FLAGS(ValidExOptions, ValidExOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(ValidExOptions)

// Checks that the code is a row of the data source, opening the dataset when it is closed. The
// code field is the dataset's field that carries the code picture of pictureKind as its edit mask
// (DBPict), or its first field; codes compare in the picture's stored form, so "1.01.001" and
// "101001" are the same code under "9.99.999;1;_" (a negative kind compares plain texts, blanks
// trimmed). Found, the dataset stands on the row and code becomes the row's stored code.
//
// Not found: with report set, the message extraText (or "Código não cadastrado.") through
// MensErro, which aborts; without it the answer is false and nothing is shown.
bool ValidEx(DataSource *source, int pictureKind, QString &code, ValidExOptions options,
             const QString &extraText, bool report);

// Refuses, through MensErro ("Produto bloqueado para a filial 001."), a product barred at the
// branch: listed in PRODBLOQ for the branch while the branch's parameter IDBLPRCOMEST is "S".
// code is the product's CDARVPROD as stored. Reads the shared database (dtmDBGeral).
void Validacao_Produto(const QString &branch, const QString &code, const QString &idBlPrComEst);

// The product of a CDARVPROD, as stored, from PRODUTO: 0 its name (NMPRODUTO), 1 its level in the
// tree (CDNVPRODUTO), 2 its internal key (CDPRODUTO). An unknown code is refused through MensErro
// ("Produto não cadastrado.").
QStringList Dados_Produto(const QString &code);

// Whether PRODUTO has a product (of the picture's last level) of a CDARVPROD, as typed or as
// stored, without a stock code (CDPRODESTO).
bool ProdutoSemEstoque(const QString &code);

} // namespace host
