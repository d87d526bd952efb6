#pragma once

#include "host/report/reportdefinition.h"
#include "host/report/reportdocument.h"
#include "host/report/reportparams.h"
#include "host/screens/tfrmdialogobase.h"

class QComboBox;
class QPagedPaintDevice;

namespace host {

class ReportDesigner;

// The report parameter base (see TfrmDialogoBase): the group grbDadosRel that holds the screen's
// criteria; the list of the report's layouts cbbReportNames (the definitions of the report code,
// see ReportFolder); in the button panel the commands Imprimir (sbtPrint), Visualizar
// (sbtPreview), Salvar como (sbtSalvarComo, a PDF file under a title asked for), Editar relatório
// (sbtReportEdit) and Fechar; the report code under the screen code. A closed report screen is
// released.
//
// Every command reads the chosen definition (a missing one is refused with Arq_Rel_Err of the
// screen's message table: report code, folder), asks the screen for the values of its query's
// parameters through rpddPadrao's BeforeGetQueryParams, and, but for the edit, runs the query on
// dtmDBGeral and paints the report. Dialogs (print, preview, title, file, designer) run through
// the prompter. A screen intercepts a command by overriding its handler and calling the base's.
class TfrmDadosGerRel : public TfrmDialogoBase
{
    Q_OBJECT

public:
    explicit TfrmDadosGerRel(QWidget *parent = nullptr);
    ~TfrmDadosGerRel() override;

    QString reportCode() const { return m_reportCode; }
    void setReportCode(const QString &code);

    void FormCreate() override;
    void FormActivate() override;
    void FormClose(CloseAction &action) override;

    // Enter previews the report: the confirmation that prints nothing.
    QToolButton *defaultCommand() const override { return sbtPreview; }

    virtual void sbtPrintClick();
    virtual void sbtPreviewClick();
    virtual void sbtSalvarComoClick();
    virtual void sbtReportEditClick();

    // Fills cbbReportNames with the definitions of the report code, keeping the choice.
    void refreshReportNames();
    // The definition file of the chosen layout; refuses with Arq_Rel_Err when there is none.
    QString reportFile();
    // The chosen definition, read and checked.
    ReportDefinition loadDefinition(const QString &fileName);
    // The parameters of the definition's query on dtmDBGeral, with its defaults and the values the
    // screen gives through BeforeGetQueryParams.
    ReportParams queryParams(const ReportDefinition &definition);
    // Runs the definition's query with the parameters and lays out its rows.
    virtual ReportDocument prepareDocument(const ReportDefinition &definition,
                                           const ReportParams &params);
    // Writes the document as a PDF file; gives its page count. Refuses (MensErro) when the file
    // cannot be written.
    int writePdf(const ReportDocument &document, const QString &fileName);

    QComboBox *cbbReportNames;
    QGroupBox *grbDadosRel;
    QToolButton *sbtPrint;
    QToolButton *sbtPreview;
    QToolButton *sbtSalvarComo;
    QToolButton *sbtReportEdit;
    QToolButton *sbtFechar;
    QLabel *lblRelatorio;
    ReportDesigner *rpddPadrao;

private:
    // The chosen report prepared for painting: definition, parameters, rows.
    ReportDocument prepareChosen();
    static void paint(const ReportDocument &document, QPagedPaintDevice &device);

    QString m_reportCode;
};

} // namespace host
