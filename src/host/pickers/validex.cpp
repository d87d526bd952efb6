/*
 * Checks a typed code against the rows of a dataset and looks products up in PRODUTO and PRODBLOQ
 * by their CDARVPROD. ValidEx brings the code to the stored form of its picture, checks its depth
 * when asked, then searches the rows by that text and, failing that, by bringing each row's own
 * code to the same form. The product functions run one query each on a local TADOIBQuery, and only
 * ProdutoSemEstoque also tries the masked form. Refusals with a message leave through MensErro, so
 * the lines after such a call count on it not returning.
 */
#include "host/pickers/validex.h"

#include "host/base/abort.h"
#include "host/base/codepicture.h"
#include "host/base/routines.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/dataset.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"

namespace host {

namespace {

// The stored form of a code under a picture: what typing it through the mask would store.
QString storedForm(const EditMask &mask, const QString &code)
{
    const QString trimmed = code.trimmed();
    if (mask.isEmpty())
        return trimmed;
    // The text is laid over a blank content from position 0, so a short code leaves its last
    // places blank.
    QString content = mask.blankContent();
    mask.fill(content, 0, trimmed);
    return mask.storedText(content);
}

// Levels a stored code fills: one more than the literals before its last filled place.
int levelsOf(const EditMask &mask, const QString &code)
{
    QString content = mask.blankContent();
    mask.fill(content, 0, code);
    // Stays -1 when no place is filled, which gives level 0.
    int last = -1;
    for (int pos = 0; pos < mask.size(); ++pos) {
        if (mask.isPlace(pos) && content.at(pos) != u' ')
            last = pos;
    }
    if (last < 0)
        return 0;
    // Under 9.99.999 the code "1.01" has its last filled place at 3 with one literal before it, so
    // 2 levels; "1.01.001" ends at 7 with two literals before it, so 3.
    int levels = 1;
    for (int pos = 0; pos < last; ++pos) {
        // Literals side by side count as one separator: only the first of a run adds a level.
        if (!mask.isPlace(pos) && (pos == 0 || mask.isPlace(pos - 1)))
            ++levels;
    }
    return levels;
}

// Picks the first field whose edit mask equals the picture's definition exactly. An empty
// definition skips the search, or it would match a field without a mask; the fallback is field 0,
// and a dataset without fields throws.
Field *codeField(const DataSet &dataSet, const QString &pictureSpec)
{
    if (!pictureSpec.isEmpty()) {
        for (int i = 0; i < dataSet.fieldCount(); ++i) {
            if (dataSet.field(i)->editMask() == pictureSpec)
                return dataSet.field(i);
        }
    }
    if (dataSet.fieldCount() == 0)
        throw Error(QStringLiteral("A validação do código não tem campos para comparar."));
    return dataSet.field(0);
}

} // namespace

bool ValidEx(DataSource *source, int pictureKind, QString &code, ValidExOptions options,
             const QString &extraText, bool report)
{
    DataSet *d = source ? source->dataSet() : nullptr;
    if (!d)
        throw Error(QStringLiteral("A validação do código não tem conjunto de dados."));
    if (!d->isActive())
        d->open();
    // Pending changes are posted before the search moves the cursor, and this happens even when
    // the code is refused afterwards.
    if (d->isEditing())
        d->post();
    const CodePicture picture = pictureKind >= 0 ? DBPictObj(pictureKind) : CodePicture();
    const EditMask &mask = picture.mask();
    const Field *field = codeField(*d, picture.definition());
    const QString wanted = storedForm(mask, code);

    // The false answer is reached only without report, since MensErro aborts.
    auto refuse = [&](const QString &text) {
        if (report)
            MensErro(text);
        return false;
    };
    const QString notFound =
        extraText.isEmpty() ? QStringLiteral("Código não cadastrado.") : extraText;
    if (wanted.isEmpty())
        return refuse(notFound);
    // Compares the depth of the code with the picture's number of levels: with three levels,
    // "1.01" is refused. This refusal has its own text; extraText replaces only the not-found one.
    if (options.testFlag(ValidExOption::LastLevelOnly) && !mask.isEmpty() &&
        levelsOf(mask, wanted) < picture.GetTtNiveis())
        return refuse(QStringLiteral("O código deve ser do último nível."));

    bool found = d->locate(field->fieldName(), wanted);
    if (!found) {
        // Stored in another form than the picture's (with or without the literals).
        for (int row = 0; row < d->recordCount() && !found; ++row) {
            if (d->atDisplayRow(row, [&] { return storedForm(mask, field->asString()); }) ==
                wanted) {
                // Rows are scanned from 0 but record numbers start at 1.
                d->setRecNo(row + 1);
                found = true;
            }
        }
    }
    if (!found)
        return refuse(notFound);
    // The caller's code changes only on success; a refusal leaves it as typed.
    code = field->asString();
    return true;
}

void Validacao_Produto(const QString &branch, const QString &code, const QString &idBlPrComEst)
{
    // Any flag but "S" (in either case, blanks trimmed) ends the check before the database is
    // read.
    if (idBlPrComEst.trimmed().compare(u"S", Qt::CaseInsensitive) != 0)
        return;
    TADOIBQuery query;
    query.setObjectName(QStringLiteral("qryProdutoBloqueado"));
    query.setSql(QStringLiteral(
        "SELECT B.CDPRODUTO FROM PRODBLOQ B JOIN PRODUTO P ON P.CDPRODUTO = B.CDPRODUTO "
        "WHERE B.CDFILIAL = :P_CDFILIAL AND P.CDARVPROD = :P_CDARVPROD"));
    query.ParamByName(QStringLiteral("P_CDFILIAL")).setAsString(branch.trimmed());
    query.ParamByName(QStringLiteral("P_CDARVPROD")).setAsString(code.trimmed());
    query.open();
    // PRODBLOQ lists products by CDPRODUTO, so the join translates the CDARVPROD; one row is
    // enough to refuse.
    if (!query.isEmpty())
        MensErro(QStringLiteral("Produto bloqueado para a filial %1.").arg(branch.trimmed()));
}

QStringList Dados_Produto(const QString &code)
{
    TADOIBQuery query;
    query.setObjectName(QStringLiteral("qryDadosProduto"));
    query.setSql(QStringLiteral(
        "SELECT NMPRODUTO, CDNVPRODUTO, CDPRODUTO FROM PRODUTO WHERE CDARVPROD = :P_CDARVPROD"));
    query.ParamByName(QStringLiteral("P_CDARVPROD")).setAsString(code.trimmed());
    query.open();
    // MensErro must leave here, because the fields below are read from the current row.
    if (query.isEmpty())
        MensErro(QStringLiteral("Produto não cadastrado."));
    return {query.fieldByName(u"NMPRODUTO").asString(),
            query.fieldByName(u"CDNVPRODUTO").asString(),
            query.fieldByName(u"CDPRODUTO").asString()};
}

bool ProdutoSemEstoque(const QString &code)
{
    TADOIBQuery query;
    query.setObjectName(QStringLiteral("qryProdutoSemEstoque"));
    // A product is of the tree's last level; its groups have no stock code either.
    query.setSql(QStringLiteral("SELECT CDPRODUTO FROM PRODUTO WHERE CDPRODESTO IS NULL AND "
                                "CDARVPROD = :P_CDARVPROD AND CDNVPRODUTO = :P_CDNVPRODUTO"));
    const CodePicture picture = DBPictObj(0);
    // Tries the typed text first, then its form under the picture; the first one with a row
    // answers true. The query is closed before each round so that the new values take effect on
    // opening.
    for (const QString &form : {code.trimmed(), storedForm(picture.mask(), code)}) {
        query.close();
        query.ParamByName(QStringLiteral("P_CDARVPROD")).setAsString(form);
        query.ParamByName(QStringLiteral("P_CDNVPRODUTO"))
            .setAsString(QString::number(picture.GetTtNiveis()));
        query.open();
        if (!query.isEmpty())
            return true;
    }
    return false;
}

} // namespace host
