/*
 * Shows the recorded changes of one test in a read-only grid, turning stored codes and values into
 * display texts as the cells are read. The constructor declares the dataset's fields, builds the
 * controls and hangs the text functions on the fields. mostra then stores the test number and the
 * caller's display functions, which must be in place before FormCreate does the first load. The
 * refresh button runs the same load again, over the maintenance screen's connection.
 */
#include "historico/Cli_krd00906.h"

#include "data/clientdataset.h"
#include "data/followupdatasets.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "host/base/abort.h"
#include "host/base/showavi.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/widgets/dbgrid.h"
#include "maintenance/testeprodunit.h"

#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

TfrmHistTeste::TfrmHistTeste(QWidget *parent)
    : host::TfrmRotiGeral(parent), cdsHistTeste(new data::ClientDataSet(this)),
      dtsHistTeste(new host::DataSource(this))
{
    setObjectName(QStringLiteral("frmHistTeste"));
    setWindowTitle(QStringLiteral("Histórico"));
    setScreenCode(QStringLiteral("KRD00906"));
    setHelpContext(12500906);
    // The fields must be declared before ligaTextos looks them up by name.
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
    dbgHistTeste = new host::TDBGrid(grbDadosRel);
    dbgHistTeste->setObjectName(QStringLiteral("dbgHistTeste"));
    dbgHistTeste->setReadOnly(true);
    dbgHistTeste->setRowSelect(true);
    dbgHistTeste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgHistTeste->setDataSource(dtsHistTeste);
    for (const char *field : {"DTHISTORICO", "NMUSUARIO", "IDOPERACAO", "NMCAMPO", "DSVALORANT",
                              "DSVALORNOV", "NMMETODO"})
        dbgHistTeste->addColumn(QString::fromLatin1(field));
    auto *layout = new QVBoxLayout(grbDadosRel);
    layout->addWidget(lblTeste);
    layout->addWidget(dbgHistTeste, 1);
    // Wide enough for every column of the list (the dialog opens at its size hint, within the
    // display; the grid scrolls in a small one).
    dbgHistTeste->setWidthFromColumns(true);
    // Without a screen 768 is assumed. The height is 440 or the available height less 48,
    // whichever is smaller: 480 available gives 432.
    const int altura = screen() ? screen()->availableGeometry().height() : 768;
    resize(width(), qMin(440, altura - 48));
}

void TfrmHistTeste::ligaTextos()
{
    data::ClientDataSet &d = *cdsHistTeste;
    // Milliseconds are dropped, so 14:03:07.250 shows as 14:03:07; a text that does not parse is
    // shown as stored.
    d.fieldByName(u"DTHISTORICO").OnGetText = [](host::Field &field, bool) {
        const QDateTime quando = QDateTime::fromString(field.asString(), Qt::ISODateWithMs);
        return quando.isValid() ? quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                                : field.asString();
    };
    d.fieldByName(u"IDOPERACAO").OnGetText = [](host::Field &field, bool) {
        // A code other than these three is shown unchanged.
        const QString codigo = field.asString();
        return codigo == u"I"   ? QStringLiteral("Inclusão")
               : codigo == u"A" ? QStringLiteral("Alteração")
               : codigo == u"E" ? QStringLiteral("Exclusão")
                                : codigo;
    };
    // The label depends on the table too, read from the same current record. m_apresentacao is
    // consulted at display time because mostra fills it only after these functions are set.
    d.fieldByName(u"NMCAMPO").OnGetText = [this, &d](host::Field &field, bool) {
        const QString tabela = d.fieldByName(u"NMTABELA").asString();
        return m_apresentacao.rotulo ? m_apresentacao.rotulo(tabela, field.asString())
                                     : field.asString();
    };
    for (const char16_t *name : {u"DSVALORANT", u"DSVALORNOV"}) {
        d.fieldByName(name).OnGetText = [this, &d](host::Field &field, bool) {
            // An empty value stays empty and does not reach the caller's function.
            if (field.asString().isEmpty() || !m_apresentacao.valor)
                return field.asString();
            return m_apresentacao.valor(d.fieldByName(u"NMTABELA").asString(),
                                        d.fieldByName(u"NMCAMPO").asString(), field.asString());
        };
    }
}

void TfrmHistTeste::mostra(const QString &nrTeste, const QString &titulo,
                           const Cli_krd00906::Apresentacao &apresentacao)
{
    m_nrTeste = nrTeste;
    m_apresentacao = apresentacao;
    lblTeste->setText(titulo);
    setWindowTitle(QStringLiteral("Histórico - %1").arg(nrTeste));
}

void TfrmHistTeste::FormCreate()
{
    host::TfrmRotiGeral::FormCreate();
    // Loads at once with m_nrTeste, so mostra must have run before.
    sbtConfirmaClick();
}

void TfrmHistTeste::sbtConfirmaClick()
{
    data::loadInto(*cdsHistTeste,
                   data::GetHistTeste(Cli_krd00900::netTesteProd(), host::AviLoading, m_nrTeste));
    dbgHistTeste->setFocus();
}
