/*
 * Shows a dataset's rows with a check mark each and lets the user mark them by mouse, keyboard or
 * search. The marks live in MarkedListModel; the window turns clicks, keys and buttons into calls
 * on it and refreshes the count label on its marksChanged signal. Typing in the search box only
 * moves the current row, and Enter there marks it. Closing the dialog writes nothing to the
 * dataset, so the caller reads the marks from model() after an accepted result.
 */
#include "host/pickers/markedlistdialog.h"

#include "host/pickers/listkeysfromsearch.h"
#include "host/pickers/markedlistmodel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace host {

MarkedListDialog::MarkedListDialog(DataSet *dataSet, const QString &keyField, const QString &title,
                                   QWidget *parent)
    : QDialog(parent), m_model(new MarkedListModel(dataSet, keyField, this))
{
    setWindowTitle(title);
    setObjectName(QStringLiteral("frmPesquisaLista"));
    resize(520, 420);

    m_view = new QTableView(this);
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->setColumnWidth(0, 28);
    // The filter sees the list's keys before the view does, which lets eventFilter take over the
    // space bar.
    m_view->installEventFilter(this);
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // The mark column is left out because the view handles its check box itself, through
        // setData; toggling here as well would add another flip.
        if (index.column() != 0)
            m_model->toggle(index.row());
    });

    auto *searchLabel = new QLabel(tr("&Procurar:"), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("edtProcurar"));
    m_search->installEventFilter(this);
    new ListKeysFromSearch(m_search, m_view);
    searchLabel->setBuddy(m_search);
    // textEdited fires for the user's typing only, so the clear() after Enter starts no search and
    // leaves the current row where it is.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int row = m_model->find(text);
        // With no match (-1) the current row stays, and eventFilter then refuses to mark it on
        // Enter.
        if (row >= 0) {
            // Column 1 is there for every row, since the model shows at least the key field beside
            // the mark.
            m_view->setCurrentIndex(m_model->index(row, 1));
            m_view->scrollTo(m_model->index(row, 1));
        }
    });
    m_count = new QLabel(this);
    connect(m_model, &MarkedListModel::marksChanged, this, &MarkedListDialog::showCount);

    m_confirm = new QPushButton(tr("&Confirmar"), this);
    m_cancel = new QPushButton(tr("C&ancelar"), this);
    m_markAll = new QPushButton(tr("&Marcar todos"), this);
    m_unmarkAll = new QPushButton(tr("&Desmarcar todos"), this);
    m_confirm->setDefault(true);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_markAll, &QPushButton::clicked, this, [this] { m_model->markAll(true); });
    connect(m_unmarkAll, &QPushButton::clicked, this, [this] { m_model->markAll(false); });

    auto *layout = new QGridLayout(this);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    layout->addLayout(searchRow, 0, 0);
    layout->addWidget(m_view, 1, 0);
    layout->addWidget(m_count, 2, 0);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_cancel);
    buttons->addSpacing(12);
    buttons->addWidget(m_markAll);
    buttons->addWidget(m_unmarkAll);
    buttons->addStretch();
    layout->addLayout(buttons, 0, 1, 3, 1);

    // The search box, then the list, then the commands.
    setTabOrder(m_search, m_view);
    setTabOrder(m_view, m_confirm);
    setTabOrder(m_confirm, m_cancel);
    setTabOrder(m_cancel, m_markAll);
    setTabOrder(m_markAll, m_unmarkAll);

    // A current row from the start gives the space bar something to act on; an empty list has
    // none.
    if (m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(0, 1));
    // No mark has changed yet, so the signal has not filled the label; this call writes the first
    // count.
    showCount();
}

void MarkedListDialog::showCount()
{
    m_count->setText(
        tr("%1 de %2 marcado(s)").arg(m_model->markedCount()).arg(m_model->rowCount()));
}

// Handles key presses of the list and the search box ahead of the widgets themselves. Returning
// true ends the key there; other events go on to QDialog.
bool MarkedListDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const QModelIndex current = m_view->currentIndex();
    if (watched == m_view && key == Qt::Key_Space) {
        if (current.isValid())
            m_model->toggle(current.row());
        // The key is consumed even without a current row. If it went on to the view with the mark
        // cell current, the view would toggle the same mark a second time.
        return true;
    }
    // Enter in the search box marks the row it found instead of confirming the picker.
    if (watched == m_search && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // The search runs again and must give the current row. An empty text, a text without a
        // match or a current row changed since the search therefore marks nothing.
        if (current.isValid() && m_model->find(m_search->text()) == current.row()) {
            // Sets the mark rather than toggling it, so finding an already marked item again does
            // not unmark it.
            m_model->setMarked(current.row(), true);
            // Ready for the next item's text.
            m_search->clear();
        }
        // Consumed even when nothing was marked; otherwise Enter would reach the default button
        // and close the picker.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace host
