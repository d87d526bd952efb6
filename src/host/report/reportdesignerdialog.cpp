/*
 * Builds and runs the editor for the text of one report definition, beside a read-only table of
 * its query parameters. The constructor only lays out the widgets and fills the table; load must
 * then bring the file into the editor before the dialog is run. Saving goes from the editor
 * through ReportDefinition::parse to the file, and the dialog is accepted only once the file is
 * written.
 */
#include "host/report/reportdesignerdialog.h"

#include "host/base/abort.h"
#include "host/base/prompter.h"
#include "host/report/reportdefinition.h"

#include <QDate>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace host {

namespace {

// Writes texts in quotes so that an empty text, shown as "", differs from a null, shown as (nulo).
// Dates go without quotes, as 05/03/2024.
QString shownValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("(nulo)");
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return QLatin1Char('"') + value.toString() + QLatin1Char('"');
}

} // namespace

ReportDesignerDialog::ReportDesignerDialog(const QString &fileName, const QString &reportCode,
                                           const ReportParams &params, QWidget *parent)
    : QDialog(parent), m_fileName(fileName)
{
    setObjectName(QStringLiteral("rpddPadrao"));
    setWindowTitle(QStringLiteral("Editar relatório %1").arg(reportCode));

    memDefinicao = new QPlainTextEdit(this);
    memDefinicao->setObjectName(QStringLiteral("memDefinicao"));
    memDefinicao->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memDefinicao->setLineWrapMode(QPlainTextEdit::NoWrap);

    // The row count is set here because setItem needs the row to exist. The values are those given
    // at opening; editing the SQL text does not refresh the table.
    tblParametros = new QTableWidget(int(params.params().size()), 2, this);
    tblParametros->setObjectName(QStringLiteral("tblParametros"));
    tblParametros->setHorizontalHeaderLabels(
        {QStringLiteral("Parâmetro"), QStringLiteral("Valor")});
    tblParametros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblParametros->verticalHeader()->hide();
    tblParametros->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < params.params().size(); ++row) {
        const ReportParams::Param &param = params.params()[row];
        // The table takes ownership of its items.
        tblParametros->setItem(row, 0, new QTableWidgetItem(param.name));
        tblParametros->setItem(row, 1, new QTableWidgetItem(shownValue(param.value)));
    }

    auto *splitter = new QSplitter(this);
    splitter->addWidget(memDefinicao);
    splitter->addWidget(tblParametros);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    // save leaves through MensErro when it refuses, so the click runs it inside guarded.
    connect(btnSalvar, &QPushButton::clicked, this, [this] { guarded([this] { save(); }); });
    // Closing rejects the dialog without asking about unsaved text.
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    // The file name takes the spare width, which keeps the buttons at the right.
    buttons->addWidget(new QLabel(fileName, this), 1);
    buttons->addWidget(btnSalvar);
    buttons->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(900, 600);
}

// Must succeed before the dialog is shown, or the editor would be empty and a failed read could
// not be told from an empty file.
bool ReportDesignerDialog::load()
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        prompter().error(QStringLiteral("Não foi possível ler a definição do relatório '%1': %2.")
                             .arg(m_fileName, file.errorString()));
        return false;
    }
    memDefinicao->setPlainText(QString::fromUtf8(file.readAll()));
    return true;
}

void ReportDesignerDialog::save()
{
    const QByteArray text = memDefinicao->toPlainText().toUtf8();
    // Parsed only as a check and then dropped: the file receives the text as typed, with its
    // spacing and key order, not a rewritten form.
    ReportDefinition definition;
    QString error;
    if (!definition.parse(text, &error))
        MensErro(error);
    QSaveFile file(m_fileName);
    // QSaveFile writes to a temporary file and replaces the definition at commit, so a failed or
    // short write leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        MensErro(QStringLiteral("Não foi possível gravar a definição do relatório '%1': %2.")
                     .arg(m_fileName, file.errorString()));
    // Reached only after the commit; it is what makes ReportDesigner::edit answer true.
    accept();
}

} // namespace host
