#pragma once

#include "host/report/reportdocument.h"
#include "host/screens/tfrmrotigeral.h"
#include "wire/packet.h"

class QChart;
class QChartView;
class QKeyEvent;

namespace data {
class ClientDataSet;
}
namespace host {
class DataSource;
class TDBGrid;
class TDateEditPlus;
class TNetConnection;
class TNumberEdit;
} // namespace host

// "Desempenho dos Fornecedores" (KRD00909): for a period of test dates, per supplier, the tests,
// how many were approved and refused (by the sensory analysis, the practicality and the
// laboratory), the approval rate, the approvals ending within the warning period and the last
// test date, from the server (GetDesempFornec) over the connection given. A
// click on a column's heading sorts by it (again: the other way); a bar chart shows the approval
// rates; Imprimir previews the list as a report, Exportar writes it to a spreadsheet.
class TfrmDesempFornec : public host::TfrmRotiGeral
{
    Q_OBJECT

public:
    TfrmDesempFornec(QWidget *parent, host::TNetConnection &net);
    ~TfrmDesempFornec() override;

    void FormCreate() override;
    void sbtConfirmaClick() override;
    void sbtImprimirClick();
    void sbtExportarClick();
    // Sorts the list by the grid's column (descending when it is sorted by it already).
    void ordena(int coluna);

    host::ReportDocument documento() const;

    host::TDateEditPlus *depInicio;
    host::TDateEditPlus *depFim;
    host::TNumberEdit *nedAviso;
    host::TDBGrid *dbgDesempFornec;
    QChart *chtDesempFornec;
    QChartView *chvDesempFornec;
    QToolButton *sbtImprimir;
    QToolButton *sbtExportar;
    data::ClientDataSet *cdsDesempFornec;
    host::DataSource *dtsDesempFornec;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void criaControles();
    void mostra();
    void desenhaGrafico();

    host::TNetConnection &m_net;
    wire::Packet m_pacote;
    QString m_ordem;
    bool m_decrescente = false;
};
