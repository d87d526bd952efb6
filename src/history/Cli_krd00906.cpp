/*
 * Shows the history of one test on two pages: its changes in a grid, and the versions of its
 * notes. The constructor prepares dataset, controls and text functions; mostra must then store the
 * test and the caller's functions before FormCreate does the first load. A load reads the changes,
 * works out the kind of yield behind each line, marks a deleted test in the title and reads the
 * notes. Restoring a note goes through the caller's function and ends in another load, so both
 * pages are read again.
 */
#include "history/Cli_krd00906.h"

#include "data/clientdataset.h"
#include "data/followupdatasets.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "history/historicotextos.h"
#include "history/versoesnota.h"
#include "host/base/abort.h"
#include "host/base/showavi.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/pagecontrol.h"

#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

// net is kept as a reference and used by every load, so it must outlive the dialog.
TfrmHistTeste::TfrmHistTeste(QWidget *parent, host::TNetConnection &net)
    : host::TfrmRotiGeral(parent), cdsHistTeste(new data::ClientDataSet(this)),
      dtsHistTeste(new host::DataSource(this)), m_net(net)
{
    setObjectName(QStringLiteral("frmHistTeste"));
    setWindowTitle(QStringLiteral("Histórico"));
    setScreenCode(QStringLiteral("KRD00906"));
    setHelpContext(12500906);
    data::declareHistTeste(*cdsHistTeste);
    dtsHistTeste->setObjectName(QStringLiteral("dtsHistTeste"));
    dtsHistTeste->setDataSet(cdsHistTeste);
    criaControles();
    ligaTextos();
}

TfrmHistTeste::~TfrmHistTeste() = default;

void TfrmHistTeste::criaControles()
{
    sbtConfirma->setText(QStringLiteral("&Atualizar"));
    lblTeste = new QLabel(grbDadosRel);
    lblTeste->setObjectName(QStringLiteral("lblTeste"));
    QFont negrito = lblTeste->font();
    negrito.setBold(true);
    lblTeste->setFont(negrito);
    pgcHistorico = new host::TPageControl(grbDadosRel);
    pgcHistorico->setObjectName(QStringLiteral("pgcHistorico"));
    tshAlteracoes = new QWidget(pgcHistorico);
    tshAlteracoes->setObjectName(QStringLiteral("tshAlteracoes"));
    dbgHistTeste = new host::TDBGrid(tshAlteracoes);
    dbgHistTeste->setObjectName(QStringLiteral("dbgHistTeste"));
    dbgHistTeste->setReadOnly(true);
    dbgHistTeste->setRowSelect(true);
    dbgHistTeste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgHistTeste->setDataSource(dtsHistTeste);
    for (const char *field : {"DTHISTORICO", "NMUSUARIO", "IDOPERACAO", "NMCAMPO", "DSVALORANT",
                              "DSVALORNOV", "NMMETODO"})
        dbgHistTeste->addColumn(QString::fromLatin1(field));
    auto *alteracoes = new QVBoxLayout(tshAlteracoes);
    alteracoes->setContentsMargins(2, 2, 2, 2);
    alteracoes->addWidget(dbgHistTeste);
    pgcHistorico->addTab(tshAlteracoes, QStringLiteral("A&lterações"));
    tshNotas = new TVersoesNota(pgcHistorico);
    pgcHistorico->addTab(tshNotas, QStringLiteral("&Notas"));
    auto *layout = new QVBoxLayout(grbDadosRel);
    layout->addWidget(lblTeste);
    layout->addWidget(pgcHistorico, 1);
    // Wide enough for every column of the list (the dialog opens at its size hint, within the
    // display; the grid scrolls in a small one).
    dbgHistTeste->setWidthFromColumns(true);
    // With 500 available the height is 452; from 528 up it stays at 480.
    const int altura = screen() ? screen()->availableGeometry().height() : 768;
    resize(width(), qMin(480, altura - 48));
}

void TfrmHistTeste::ligaTextos()
{
    data::ClientDataSet &d = *cdsHistTeste;
    d.fieldByName(u"DTHISTORICO").OnGetText = [](host::Field &field, bool) {
        return historico::horaLocal(field.asString());
    };
    d.fieldByName(u"IDOPERACAO").OnGetText = [](host::Field &field, bool) {
        return historico::operacao(field.asString());
    };
    d.fieldByName(u"NMMETODO").OnGetText = [](host::Field &field, bool) {
        return historico::chamada(field.asString());
    };
    d.fieldByName(u"NMCAMPO").OnGetText = [this, &d](host::Field &field, bool) {
        const QString tabela = d.fieldByName(u"NMTABELA").asString();
        return m_apresentacao.rotulo ? m_apresentacao.rotulo(tabela, field.asString())
                                     : field.asString();
    };
    // The old value is shown with the kind of yield before the change and the new one with the
    // kind after it, so a switch from P to D shows each side in its own terms.
    for (const bool novo : {false, true}) {
        d.fieldByName(novo ? u"DSVALORNOV" : u"DSVALORANT").OnGetText =
            [this, &d, novo](host::Field &field, bool) {
                if (field.asString().isEmpty() || !m_apresentacao.valor)
                    return field.asString();
                // recNo counts from 1 and m_tipos from 0, so the first line takes entry 0. value()
                // gives a default entry for a position outside the list. Lines and kinds are
                // matched by position alone, so the dataset must keep the order it was loaded in.
                const historico::TipoRendimento tipo = m_tipos.value(d.recNo() - 1);
                return m_apresentacao.valor(d.fieldByName(u"NMTABELA").asString(),
                                            d.fieldByName(u"NMCAMPO").asString(), field.asString(),
                                            novo ? tipo.depois : tipo.antes);
            };
    }
}

void TfrmHistTeste::mostra(const QString &nrTeste, const QString &titulo,
                           const Cli_krd00906::Apresentacao &apresentacao)
{
    m_nrTeste = nrTeste;
    m_apresentacao = apresentacao;
    m_titulo = titulo;
    lblTeste->setText(titulo);
    // Set only when the caller can restore, so restaura below is not reached with an empty
    // function.
    if (apresentacao.restaura)
        tshNotas->setRestauracao(
            [this](const QString &tabela, const QByteArray &texto) { restaura(tabela, texto); });
    setWindowTitle(QStringLiteral("Histórico - %1").arg(nrTeste));
}

void TfrmHistTeste::FormCreate()
{
    host::TfrmRotiGeral::FormCreate();
    sbtConfirmaClick();
}

void TfrmHistTeste::sbtConfirmaClick()
{
    data::loadInto(*cdsHistTeste, data::GetHistTeste(m_net, host::AviLoading, m_nrTeste));
    // All lines belong to the one test, so the function ignores its argument and answers for
    // m_nrTeste; without a caller's function the kind is empty.
    m_tipos = historico::tiposRendimento(*cdsHistTeste, [this](const QString &) {
        return m_apresentacao.tipoRendimento ? m_apresentacao.tipoRendimento(m_nrTeste) : QString();
    });
    // Built from m_titulo rather than from the label's text, so repeated loads don't add the mark
    // twice.
    lblTeste->setText(excluido() ? QStringLiteral("%1 (excluído)").arg(m_titulo) : m_titulo);
    data::loadInto(*tshNotas->cdsHistNota, data::GetHistNota(m_net, host::AviLoading, m_nrTeste));
    tshNotas->mostra();
    // The value texts depend on m_tipos, which is filled after the dataset, so the cells are drawn
    // again.
    dbgHistTeste->viewport()->update();
    dbgHistTeste->setFocus();
}

// Looks at the current record, so it relies on the cursor standing on the first line, where the
// newest change is.
bool TfrmHistTeste::excluido()
{
    // The newest line says what the test is now: only the two calls that delete tests write a
    // removal down under the test's save or deletion.
    data::ClientDataSet &d = *cdsHistTeste;
    const QString metodo = d.fieldByName(u"NMMETODO").asString();
    return !d.isEmpty() && d.fieldByName(u"IDOPERACAO").asString() == u"E" &&
           (metodo == u"DeletaTesteProd" || metodo == u"GravaTesteProd");
}

void TfrmHistTeste::restaura(const QString &tabela, const QByteArray &texto)
{
    m_apresentacao.restaura(m_nrTeste, tabela, texto);
    // The restore is a save of its own: it is listed at once.
    sbtConfirmaClick();
    // The load gives the focus to the grid of the changes page, so the notes page is brought back.
    pgcHistorico->setActivePage(tshNotas);
}
