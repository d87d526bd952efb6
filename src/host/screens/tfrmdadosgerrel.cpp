/*
 * Runs the report dialog: it lists the definition files of a report code and prints, previews,
 * saves as PDF or edits the chosen one. The first three share one path, prepareChosen: find the
 * file, read the definition, collect the parameters, run the query and stamp the codes and time on
 * the document, all before the print, preview or title dialog opens. The same document then goes
 * to ReportRenderer for whichever device was picked. Failures leave through MensErro, which the
 * code after it counts on not to return, into the guarded wrapper round these handlers.
 */
#include "host/screens/tfrmdadosgerrel.h"

#include "host/base/abort.h"
#include "host/base/prompter.h"
#include "host/base/showavi.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/dbgeral.h"
#include "host/report/reportdesigner.h"
#include "host/report/reportfolder.h"
#include "host/report/reportquery.h"
#include "host/report/reportrenderer.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>

namespace host {

TfrmDadosGerRel::TfrmDadosGerRel(QWidget *parent)
    : TfrmDialogoBase(QStringLiteral("grbDadosRel"), CloseAction::Free, parent),
      grbDadosRel(group())
{
    setObjectName(QStringLiteral("frmDadosGerRel"));
    // The report commands take the place of a confirmation.
    sbtConfirma->hide();
    sbtPrint = addPanelButton(QStringLiteral("sbtPrint"), tr("&Imprimir"), HostIcon::Imprimir);
    sbtPreview =
        addPanelButton(QStringLiteral("sbtPreview"), tr("&Visualizar"), HostIcon::Procurar);
    sbtSalvarComo =
        addPanelButton(QStringLiteral("sbtSalvarComo"), tr("&Salvar como"), HostIcon::Salvar);
    sbtReportEdit =
        addPanelButton(QStringLiteral("sbtReportEdit"), tr("&Editar relatório"), HostIcon::Alterar);
    addPanelSpacing(12);
    sbtFechar = addPanelButton(QStringLiteral("sbtFechar"), tr("&Fechar"), HostIcon::Fechar);

    lblRelatorio = new QLabel(this);
    lblRelatorio->setObjectName(QStringLiteral("lblRelatorio"));
    lblRelatorio->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    lblRelatorio->setEnabled(false);
    buttonPanel()->addWidget(lblRelatorio);

    cbbReportNames = new QComboBox(this);
    cbbReportNames->setObjectName(QStringLiteral("cbbReportNames"));
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(cbbReportNames, 1, 0);

    rpddPadrao = new ReportDesigner(this);
    rpddPadrao->setObjectName(QStringLiteral("rpddPadrao"));

    // The two %s are filled by reportFile in this order: report code, then folder.
    msgPadrao.add(QStringLiteral("Arq_Rel_Err"),
                  QStringLiteral("O arquivo contendo a definição do relatório de código '%s' não "
                                 "foi encontrado no diretório '%s'."));
    msgPadrao.add(QStringLiteral("NovoCaption"), QStringLiteral("Título do relatório"));
    msgPadrao.add(QStringLiteral("NovoPrompt"), QStringLiteral("Informe o título do relatório:"));

    // Ties a button to a member handler through guarded, so that an exception from a command does
    // not leave through Qt's signal call.
    const auto command = [this](QToolButton *button, void (TfrmDadosGerRel::*handler)()) {
        connect(button, &QToolButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    command(sbtPrint, &TfrmDadosGerRel::sbtPrintClick);
    command(sbtPreview, &TfrmDadosGerRel::sbtPreviewClick);
    command(sbtSalvarComo, &TfrmDadosGerRel::sbtSalvarComoClick);
    command(sbtReportEdit, &TfrmDadosGerRel::sbtReportEditClick);
    connect(sbtFechar, &QToolButton::clicked, this, &QDialog::reject);
}

TfrmDadosGerRel::~TfrmDadosGerRel() = default;

// Changes the code and its label only; the files listed stay those of the earlier code until
// refreshReportNames runs again.
void TfrmDadosGerRel::setReportCode(const QString &code)
{
    m_reportCode = code;
    lblRelatorio->setText(code);
}

void TfrmDadosGerRel::FormCreate()
{
    refreshReportNames();
}

void TfrmDadosGerRel::FormActivate()
{
    refreshReportNames();
}

void TfrmDadosGerRel::FormClose(CloseAction &action)
{
    action = CloseAction::Free;
}

void TfrmDadosGerRel::refreshReportNames()
{
    // The choice is remembered by file path, as clear drops it and a title may change or occur
    // twice.
    const QString chosen = cbbReportNames->currentData().toString();
    cbbReportNames->clear();
    for (const QString &file : ReportFolder::definitionFiles(m_reportCode)) {
        ReportDefinition definition;
        QFile in(file);
        // A definition that does not read is still listed, so choosing it reports why.
        const bool ok = in.open(QIODevice::ReadOnly) && definition.parse(in.readAll(), nullptr);
        const QString title = ok && !definition.title.isEmpty()
                                  ? definition.title
                                  : QFileInfo(file).completeBaseName();
        cbbReportNames->addItem(title, file);
    }
    const int index = cbbReportNames->findData(chosen);
    // A file that is gone gives -1 and the first entry is taken. On an empty list no entry is
    // current, so reportFile then gets an empty path.
    cbbReportNames->setCurrentIndex(index >= 0 ? index : 0);
}

QString TfrmDadosGerRel::reportFile()
{
    if (cbbReportNames->count() == 0)
        refreshReportNames();
    const QString file = cbbReportNames->currentData().toString();
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        // The table's text takes its values the way the host writes them: %s, in order.
        QString text = msgPadrao.Msg(QStringLiteral("Arq_Rel_Err"));
        // One %s at a time, since replacing them all at once would put the code in both places. A
        // text with fewer marks simply takes fewer values.
        for (const QString &value : {m_reportCode, ReportFolder::mainFolder()}) {
            const qsizetype at = text.indexOf(QStringLiteral("%s"));
            if (at >= 0)
                text.replace(at, 2, value);
        }
        MensErro(text);
    }
    return file;
}

ReportDefinition TfrmDadosGerRel::loadDefinition(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        MensErro(QStringLiteral("Não foi possível ler a definição do relatório '%1': %2.")
                     .arg(fileName, file.errorString()));
    ReportDefinition definition;
    QString error;
    if (!definition.parse(file.readAll(), &error))
        MensErro(QStringLiteral("%1\n(%2)").arg(error, fileName));
    return definition;
}

// Starts from the definition's parameters with their defaults; rpddPadrao then works on the same
// object, so values it sets reach the query.
ReportParams TfrmDadosGerRel::queryParams(const ReportDefinition &definition)
{
    ReportParams params = ReportQuery(definition).params();
    rpddPadrao->getQueryParams(params);
    return params;
}

ReportDocument TfrmDadosGerRel::prepareDocument(const ReportDefinition &definition,
                                                const ReportParams &params)
{
    ReportDocument document = ReportQuery(definition).run(params);
    document.screenCode = screenCode();
    document.reportCode = m_reportCode;
    // Taken once per document, so all its pages, and each repaint of a preview, show the same
    // time.
    document.printedAt = QDateTime::currentDateTime();
    return document;
}

ReportDocument TfrmDadosGerRel::prepareChosen()
{
    const ReportDefinition definition = loadDefinition(reportFile());
    return prepareDocument(definition, queryParams(definition));
}

void TfrmDadosGerRel::paint(const ReportDocument &document, QPagedPaintDevice &device)
{
    ReportRenderer(document).render(device);
}

int TfrmDadosGerRel::writePdf(const ReportDocument &document, const QString &fileName)
{
    QFile file(fileName);
    // The file is opened here and not by the writer, so the system's reason can be shown. An
    // existing file is emptied at this point.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        MensErro(QStringLiteral("Não foi possível gravar o arquivo '%1': %2.")
                     .arg(fileName, file.errorString()));
    int pages = 0;
    {
        // The page setup comes before render, which measures the device: A4 upright less 12 mm on
        // each side is 186 mm wide, about 2197 units at 300 per inch.
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
        writer.setResolution(300);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("KRD %1").arg(document.reportCode));
        pages = ReportRenderer(document).render(writer);
    }
    // The inner block has ended the writer by now, so it has no more to write. close flushes what
    // is buffered, so the error is read only after it.
    file.close();
    if (file.error() != QFileDevice::NoError)
        MensErro(QStringLiteral("Não foi possível gravar o arquivo '%1': %2.")
                     .arg(fileName, file.errorString()));
    return pages;
}

void TfrmDadosGerRel::sbtPrintClick()
{
    const ReportDocument document = prepareChosen();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.title);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("Imprimir %1").arg(document.title));
    if (prompter().runModal(&dialog) != QDialog::Accepted)
        return;
    // render sets the orientation from the document, so it overrides the one picked in the dialog.
    paint(document, printer);
}

void TfrmDadosGerRel::sbtPreviewClick()
{
    const ReportDocument document = prepareChosen();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.title);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("Visualizar %1").arg(document.title));
    // Comes again whenever the preview needs redrawing, such as after a change of page setup; the
    // query is not run again. The captured reference holds because dialog, declared later, is
    // destroyed before document.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [&document](QPrinter *target) { guarded([&] { paint(document, *target); }); });
    prompter().runModal(&dialog);
}

void TfrmDadosGerRel::sbtSalvarComoClick()
{
    // Not const: the new title goes into this copy, and so into the PDF, while the definition file
    // keeps its own.
    ReportDocument document = prepareChosen();
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("dlgNovoTitulo"));
    ask.setWindowTitle(msgPadrao.Msg(QStringLiteral("NovoCaption")));
    ask.setLabelText(msgPadrao.Msg(QStringLiteral("NovoPrompt")));
    ask.setTextValue(document.title);
    if (prompter().runModal(&ask) != QDialog::Accepted)
        return;
    if (!ask.textValue().trimmed().isEmpty())
        document.title = ask.textValue().trimmed();

    QString fileName =
        prompter().saveFileName(tr("Salvar relatório como"), tr("Documento PDF (*.pdf)"));
    if (fileName.isEmpty())
        return;
    // A name typed as vendas becomes vendas.pdf; one that has a suffix is kept as it is.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".pdf");
    writePdf(document, fileName);
}

void TfrmDadosGerRel::sbtReportEditClick()
{
    const QString file = reportFile();
    // A definition that does not read opens all the same, so it can be put right.
    ReportDefinition definition;
    QFile in(file);
    const bool readable = in.open(QIODevice::ReadOnly) && definition.parse(in.readAll(), nullptr);
    // queryParams needs a parsed definition, so a file that failed to read goes on with no
    // parameters.
    const ReportParams params = readable ? queryParams(definition) : ReportParams();
    if (rpddPadrao->edit(this, file, m_reportCode, params))
        refreshReportNames();
}

} // namespace host
