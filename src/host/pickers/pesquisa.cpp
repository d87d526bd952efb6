/*
 * Entry points that run the pickers over a dataset and turn the dialog's outcome into a bool. Each
 * settles the dataset first, posting a pending edit, then builds its dialog on the stack and runs
 * it through the prompter. Pesquisar and Procura leave their answer as the dataset's current row.
 * PesquisaLista gives its answer as a list of keys and also stores the marks in the dataset.
 */
#include "host/pickers/pesquisa.h"

#include "host/base/abort.h"
#include "host/base/mainwindow.h"
#include "host/base/prompter.h"
#include "host/dataset/dataset.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/pickers/locatedialog.h"
#include "host/pickers/markedlistdialog.h"
#include "host/pickers/markedlistmodel.h"
#include "host/pickers/searchdialog.h"

#include <QSet>

namespace host {

namespace {

struct Title
{
    QString caption;
    QString emptyMessage;
};

// Cuts at the first bar only, so a later "|" stays in the message. Without a bar the message is
// empty and the callers use their general one.
Title splitTitle(const QString &title)
{
    const qsizetype bar = title.indexOf(u'|');
    if (bar < 0)
        return {title, {}};
    return {title.left(bar), title.mid(bar + 1)};
}

DataSet *openDataSet(DataSource *source)
{
    DataSet *d = source ? source->dataSet() : nullptr;
    if (!d)
        throw Error(QStringLiteral("A pesquisa não tem conjunto de dados para mostrar."));
    if (!d->isActive())
        d->open();
    // A pending edit is posted before the picker starts to move between rows.
    if (d->isEditing())
        d->post();
    return d;
}

// Takes the list with or without quotes and blanks: "'00001', 00017" gives 00001 and 00017. Empty
// parts, as from a trailing comma, are skipped.
QSet<QString> keysOf(const QString &list)
{
    QSet<QString> keys;
    const QString trimmed = list.trimmed();
    if (trimmed.isEmpty() || trimmed == u"T")
        return keys;
    for (QString key : trimmed.split(u',')) {
        key.remove(u'\'').remove(u'"');
        key = key.trimmed();
        if (!key.isEmpty())
            keys.insert(key);
    }
    return keys;
}

// Copies the model's marks to the dataset and returns to the row it stood on. Does nothing where
// the mark field is missing or cannot be written.
void writeMarks(DataSet *d, const MarkedListModel &model)
{
    Field *mark = d->FindField(u"IDMARCADO");
    if (!mark || mark->isReadOnly() || !d->canModify())
        return;
    const int recNo = d->recNo();
    d->disableControls();
    try {
        for (int row = 0; row < model.rowCount(); ++row) {
            const QString wanted = model.isMarked(row) ? QStringLiteral("S") : QStringLiteral("N");
            // Records that already hold the right value are not edited, so only changed marks cost
            // a post.
            if (d->atDisplayRow(row, [&] { return mark->asString(); }) == wanted)
                continue;
            // Display rows count from 0 and record numbers from 1.
            d->setRecNo(row + 1);
            d->edit();
            mark->setAsString(wanted);
            d->post();
        }
        if (recNo > 0)
            d->setRecNo(recNo);
    } catch (...) {
        // Drops the edit that failed and enables the controls again before passing the error on.
        // Rows posted before it keep their new marks.
        d->cancel();
        d->enableControls();
        throw;
    }
    d->enableControls();
}

} // namespace

bool Pesquisar(DataSource *source, const QString &title, bool byKey, bool reportEmpty)
{
    const Title parts = splitTitle(title);
    DataSet *d = openDataSet(source);
    if (d->isEmpty()) {
        if (reportEmpty)
            showError(parts.emptyMessage.isEmpty()
                          ? QStringLiteral("Não há registros para pesquisar.")
                          : parts.emptyMessage);
        return false;
    }
    SearchDialog dialog(source, parts.caption, dialogParent());
    if (!byKey && d->fieldCount() > 1) {
        // The name: the second visible field.
        int seen = 0;
        for (int i = 0; i < d->fieldCount(); ++i) {
            // Only visible fields raise the counter: with a visible code, a hidden field and a
            // visible name, the name is chosen. With fewer than two visible fields the dialog
            // keeps its first column.
            if (d->field(i)->isVisible() && ++seen == 2) {
                dialog.setSearchField(d->field(i)->fieldName());
                break;
            }
        }
    }
    return prompter().runModal(&dialog) == QDialog::Accepted;
}

bool Procura(DataSet *dataSet)
{
    // A closed dataset answers false here and is not opened, unlike in the other two pickers.
    if (!dataSet || !dataSet->isActive())
        return false;
    if (dataSet->isEditing())
        dataSet->post();
    LocateDialog dialog(dataSet, dialogParent());
    return prompter().runModal(&dialog) == QDialog::Accepted;
}

bool PesquisaLista(DataSource *source, const QString &keyField, const QString &title, bool markAll,
                   QString &list)
{
    const Title parts = splitTitle(title);
    DataSet *d = openDataSet(source);
    if (d->isEmpty()) {
        showError(parts.emptyMessage.isEmpty() ? QStringLiteral("Não há registros para escolher.")
                                               : parts.emptyMessage);
        return false;
    }
    MarkedListDialog dialog(d, keyField, parts.caption, dialogParent());
    // markAll takes precedence; the incoming list is then not read.
    if (markAll)
        dialog.model()->markAll(true);
    else
        dialog.model()->markKeys(keysOf(list));
    if (prompter().runModal(&dialog) != QDialog::Accepted)
        return false;
    // The caller's list is assigned only after writeMarks has succeeded, so an error while writing
    // leaves it as it came.
    const QString answer = dialog.model()->markedKeys().join(u',');
    writeMarks(d, *dialog.model());
    list = answer;
    return true;
}

} // namespace host
