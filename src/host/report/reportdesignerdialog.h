#pragma once

#include "host/report/reportparams.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace host {

// The report designer dialog: the definition text of one report to edit, and beside it the
// parameters of its query with the values the screen gives. Saving checks the text is a valid
// definition before it replaces the file; an invalid text is reported and stays in the editor.
class ReportDesignerDialog : public QDialog
{
    Q_OBJECT

public:
    ReportDesignerDialog(const QString &fileName, const QString &reportCode,
                         const ReportParams &params, QWidget *parent = nullptr);

    // Reads the file into the editor; false, with the error shown, when it cannot.
    bool load();
    // Checks and writes the text, then accepts the dialog; refuses through MensErro.
    void save();

    QPlainTextEdit *memDefinicao;
    QTableWidget *tblParametros;
    QPushButton *btnSalvar;
    QPushButton *btnFechar;

private:
    QString m_fileName;
};

} // namespace host
