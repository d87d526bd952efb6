#pragma once

#include "history/apresentacao.h"
#include "history/tiposrendimento.h"
#include "host/screens/tfrmrotigeral.h"

namespace data {
class ClientDataSet;
}
namespace host {
class DataSource;
class TDBGrid;
class TNetConnection;
class TPageControl;
} // namespace host
class TVersoesNota;

// "Histórico" (KRD00906): every change the server wrote down for one test, newest first
// (GetHistTeste over the connection given): when (local time, with its offset),
// who, which call, what was done, the field by its display label, and the values before and after
// as the maintenance screen shows them; and on a second page every version of its notes
// (GetHistNota). Deleted tests have theirs too. A new instance on every use, released by its base
// after closing.
class TfrmHistTeste : public host::TfrmRotiGeral
{
    Q_OBJECT

public:
    TfrmHistTeste(QWidget *parent, host::TNetConnection &net);
    ~TfrmHistTeste() override;

    // The test and how its fields and values are shown; before initialize().
    void mostra(const QString &nrTeste, const QString &titulo,
                const Cli_krd00906::Apresentacao &apresentacao);
    void FormCreate() override;
    // Reads the history again.
    void sbtConfirmaClick() override;

    QLabel *lblTeste;
    host::TPageControl *pgcHistorico;
    QWidget *tshAlteracoes;
    TVersoesNota *tshNotas;
    host::TDBGrid *dbgHistTeste;
    data::ClientDataSet *cdsHistTeste;
    host::DataSource *dtsHistTeste;

private:
    void criaControles();
    void ligaTextos();
    void restaura(const QString &tabela, const QByteArray &texto);
    // The history ends in the test's deletion.
    bool excluido();

    host::TNetConnection &m_net;
    QString m_nrTeste;
    QString m_titulo;
    Cli_krd00906::Apresentacao m_apresentacao;
    // The kind of yield of each line's values, by position.
    QList<historico::TipoRendimento> m_tipos;
};
