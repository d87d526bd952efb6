#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace host {

class DataSet;
class MarkedListModel;

// The window of PesquisaLista: the rows with a mark each (a click on the mark, a double click on
// the row or the space bar marks and unmarks), Marcar todos / Desmarcar todos, a search box
// that moves to the row found by key or name as the text is typed (Enter there marks that row
// and stays; Tab goes on to the list), and Confirmar / Cancelar.
class MarkedListDialog : public QDialog
{
    Q_OBJECT

public:
    MarkedListDialog(DataSet *dataSet, const QString &keyField, const QString &title,
                     QWidget *parent = nullptr);

    MarkedListModel *model() const { return m_model; }
    QTableView *view() const { return m_view; }
    QLineEdit *searchEdit() const { return m_search; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *markAllButton() const { return m_markAll; }
    QPushButton *unmarkAllButton() const { return m_unmarkAll; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCount();

    MarkedListModel *m_model;
    QTableView *m_view;
    QLineEdit *m_search;
    QLabel *m_count;
    QPushButton *m_confirm;
    QPushButton *m_cancel;
    QPushButton *m_markAll;
    QPushButton *m_unmarkAll;
};

} // namespace host
