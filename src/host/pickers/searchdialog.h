#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace host {

class DataSet;
class DataSource;
class Field;
class TDBGrid;

// The pick-one-row dialog of Pesquisar and TBtnPesquisa: a list of the data source's rows, a
// search box that moves to the first row whose chosen column begins with the text typed (without
// regard to case), and Confirmar / Cancelar. Confirmed, the dataset stands on the chosen row;
// cancelled, it is put back on the row it stood on before.
class SearchDialog : public QDialog
{
    Q_OBJECT

public:
    SearchDialog(DataSource *source, const QString &title, QWidget *parent = nullptr);

    // Shows these columns (field name and title) instead of the visible fields.
    void addColumn(const QString &fieldName, const QString &title = QString());
    // The column the search box looks in; by default the first.
    void setSearchField(const QString &fieldName);
    // Indents the text of the name column by the level held in this field (a tree of codes).
    void setLevelField(const QString &levelField, const QString &nameField);

    TDBGrid *grid() const { return m_grid; }
    QLineEdit *searchEdit() const { return m_search; }
    QComboBox *searchColumn() const { return m_column; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }

    // Moves to the first row whose searched column begins with text; false when none does.
    bool searchFor(const QString &text);

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillColumnChoices();

    DataSource *m_source;
    TDBGrid *m_grid;
    QLineEdit *m_search;
    QComboBox *m_column;
    QPushButton *m_confirm;
    QPushButton *m_cancel;
    int m_startRecNo = 0;
    QString m_searchField;
};

// Moves the dataset to the first row (from the first) whose field begins with text, compared
// without regard to case; a text field is compared as stored, another by the text shown. A text
// of digits first looks for the same number, leading zeros aside ("8" finds 0000000008). False,
// with the dataset where it was, when no row does.
bool locatePrefix(DataSet *dataSet, const Field *field, const QString &text);

} // namespace host
