#pragma once

#include "host/report/reportdocument.h"
#include "host/screens/tfrmrotigeral.h"

#include <functional>

class QCheckBox;
class QKeyEvent;

namespace data {
class ClientDataSet;
}
namespace host {
class DataSource;
class TDBGrid;
class TNetConnection;
class TNumberEdit;
} // namespace host

// "Aprovações a Vencer" (KRD00905): the approved tests whose validity ends within a number of
// days or has ended, from the server (GetAprovVenc) over net, by supplier, brand and product with
// the days left. Choosing a row makes its test the current one of the maintenance screen's list
// (mostraTeste: false when the list does not hold it), Histórico opens its history
// (abreHistorico); Imprimir previews the list as a report, Exportar writes it
// to a spreadsheet. A new instance on every use, released by its base after closing.
class TfrmAprovVenc : public host::TfrmRotiGeral
{
    Q_OBJECT

public:
    TfrmAprovVenc(QWidget *parent, host::TNetConnection &net,
                  std::function<bool(const QString &)> mostraTeste,
                  std::function<void(const QString &)> abreHistorico);
    ~TfrmAprovVenc() override;

    void FormCreate() override;
    // Consults the server for the period typed.
    void sbtConfirmaClick() override;
    void sbtImprimirClick();
    // Writes the list to a spreadsheet file.
    void sbtExportarClick();
    // The chosen test's history (Histórico), whether or not the test list holds it.
    void sbtHistoricoClick();
    // Makes the chosen test the maintenance screen's current one and closes; refuses when the
    // list there does not hold it.
    void dbgAprovVencEscolha();

    // The list as the report prints it.
    host::ReportDocument documento() const;

    host::TNumberEdit *nedDias;
    // How long an ended approval stays listed, or every one.
    host::TNumberEdit *nedVencidas;
    QCheckBox *chkTodasVencidas;
    host::TDBGrid *dbgAprovVenc;
    QToolButton *sbtImprimir;
    QToolButton *sbtExportar;
    QToolButton *sbtHistorico;
    data::ClientDataSet *cdsAprovVenc;
    host::DataSource *dtsAprovVenc;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void criaControles();
    void larguraDosValores();

    host::TNetConnection &m_net;
    std::function<bool(const QString &)> m_mostraTeste;
    std::function<void(const QString &)> m_abreHistorico;
};
