#pragma once

#include "history/apresentacao.h"
#include "history/tiposrendimento.h"
#include "host/screens/tfrmrotigeral.h"

class QComboBox;
class QLineEdit;

namespace data {
class ClientDataSet;
}
namespace host {
class DataSource;
class TDBGrid;
class TDateEditPlus;
class TNetConnection;
} // namespace host

// "Pesquisa no Histórico" (KRD00907): the history lines of every test (GetPesqHist over the
// connection given) by user, period (local dates, both days included), field and
// operation, newest first, written as the history of a test shows them; Exportar writes the lines
// as shown to a spreadsheet, as the test list exports. A new instance on every use, released by
// its base after closing.
class TfrmPesqHist : public host::TfrmRotiGeral
{
    Q_OBJECT

public:
    TfrmPesqHist(QWidget *parent, host::TNetConnection &net);
    ~TfrmPesqHist() override;

    // How fields and values are shown, and the fields offered (table and field); before
    // initialize().
    void mostra(const Cli_krd00906::Apresentacao &apresentacao,
                const QList<std::pair<QString, QString>> &campos);
    // Runs the search.
    void sbtConfirmaClick() override;
    void sbtExportarClick();

    QLineEdit *edtUsuario;
    host::TDateEditPlus *depInicio;
    host::TDateEditPlus *depFim;
    QComboBox *cmbCampo;
    QComboBox *cmbOperacao;
    QLabel *lblResultado;
    host::TDBGrid *dbgPesqHist;
    QToolButton *sbtExportar;
    data::ClientDataSet *cdsPesqHist;
    host::DataSource *dtsPesqHist;

private:
    void criaControles();
    void ligaTextos();

    host::TNetConnection &m_net;
    Cli_krd00906::Apresentacao m_apresentacao;
    QList<historico::TipoRendimento> m_tipos;
};
