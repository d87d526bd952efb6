#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace host {

class DataSet;

// The search dialog of Procura: choose a column, type a text, Procurar moves the dataset to the
// first record whose column begins with it (without regard to case). A text no record begins
// with is told and the dialog stays open for another try.
class LocateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LocateDialog(DataSet *dataSet, QWidget *parent = nullptr);

    QComboBox *columnBox() const { return m_column; }
    QLineEdit *textEdit() const { return m_text; }
    QPushButton *findButton() const { return m_find; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void find();

    DataSet *m_dataSet;
    QComboBox *m_column;
    QLineEdit *m_text;
    QPushButton *m_find;
    QPushButton *m_cancel;
};

} // namespace host
