#include "maintenance/Cli_krd00900.h"

#include "data/clientdataset.h"
#include "data/detaildatasets.h"
#include "data/rdmqualidfornec.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "data/testeprod.h"
#include "filter/filtesteprodunit.h"
#include "host/base/abort.h"
#include "host/base/hostconfig.h"
#include "host/base/routines.h"
#include "host/base/showavi.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/net/netconnection.h"
#include "host/widgets/dbnavigator.h"
#include "host/widgets/dbtext.h"
#include "host/widgets/pagecontrol.h"
#include "maintenance/listatestes.h"
#include "maintenance/testeprodunit.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

TfrmTesteProd::TfrmTesteProd(QWidget *parent)
    : host::TfrmPadrao(parent), cdsTesteProd(new data::ClientDataSet(this)),
      cdsParamPzn(new data::ClientDataSet(this)), netTesteProd(new host::TNetConnection(this)),
      netQualidFornec(new host::TNetConnection(this))
{
    setObjectName(QStringLiteral("frmTesteProd"));
    setWindowTitle(QStringLiteral("Teste de Produto"));
    setScreenCode(QStringLiteral("KRD00900"));
    setHelpContext(12500900);
    msgPadrao.add(QStringLiteral("Sim"), QStringLiteral("Sim"));
    msgPadrao.add(QStringLiteral("Não"), QStringLiteral("Não"));

    data::declareTesteProd(*cdsTesteProd);
    data::declareParamPzn(*cdsParamPzn);
    dtsPadrao->setDataSet(cdsTesteProd);

    netTesteProd->setObjectName(QStringLiteral("netTesteProd"));
    netTesteProd->setServerName(data::RdmTesteProd);
    netQualidFornec->setObjectName(QStringLiteral("netQualidFornec"));
    netQualidFornec->setServerName(data::RdmQualidFornec);
    // The address is the host's, read just before each connection opens.
    for (host::TNetConnection *net : {netTesteProd, netQualidFornec})
        net->setBeforeConnect([](host::TNetConnection &n) { n.useConfiguredServer(); });

    pgcPadrao->setTabText(pgcPadrao->indexOf(tshFolhaDados), QStringLiteral("Teste"));
    pgcPadrao->setTabText(pgcPadrao->indexOf(tshFormulario), QStringLiteral("Dados do Teste"));
    mnuFolhaDados->setText(QStringLiteral("&Teste"));
    mnuFormulario->setText(QStringLiteral("&Dados do Teste"));
    // The navigator bar names the current test and carries no hints.
    dbtNome->setDataField(QStringLiteral("TESTERAZ"));
    dbnPadrao->setShowHints(false);
    criaListaTestes();
    resize(960, 560);
}

TfrmTesteProd::~TfrmTesteProd() = default;

Qt::WindowState TfrmTesteProd::windowStateFor(int displayHeight)
{
    return displayHeight == 480 ? Qt::WindowMaximized : Qt::WindowNoState;
}

void TfrmTesteProd::applyWindowState()
{
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!frame)
        frame = this;
    const QScreen *display = frame->screen();
    const int height = display ? display->geometry().height() : 0;
    if (windowStateFor(height) == Qt::WindowMaximized)
        frame->setWindowState(frame->windowState() | Qt::WindowMaximized);
    else
        frame->setWindowState(frame->windowState() &
                              ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

void TfrmTesteProd::bringToFront()
{
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (frame) {
        frame->show();
        if (frame->mdiArea())
            frame->mdiArea()->setActiveSubWindow(frame);
        frame->raise();
    } else {
        show();
        raise();
        activateWindow();
    }
}

void TfrmTesteProd::criaListaTestes()
{
    montaListaTestes(*dbgPadrao);
    cdsTesteProd->fieldByName(u"IDDISPREND").OnGetText = [this](host::Field &field, bool display) {
        return cdsTesteProdIDDISPRENDGetText(field, display);
    };
}

QString TfrmTesteProd::cdsTesteProdIDDISPRENDGetText(host::Field &field, bool)
{
    if (cdsTesteProd->isEmpty())
        return QString();
    return msgPadrao.Msg(field.asString() == u"S" ? QStringLiteral("Sim") : QStringLiteral("Não"));
}

void TfrmTesteProd::FormCreate()
{
    host::TfrmPadrao::FormCreate();
    boPrimeiraAtivacao = true;
    const host::BusyGuard busy(host::AviCreating);
    conecta(*netQualidFornec);
    conecta(*netTesteProd);
    data::loadInto(*cdsParamPzn,
                   data::GetParamPZN(*netQualidFornec, host::AviCreating, host::FiliProc()));
}

void TfrmTesteProd::conecta(host::TNetConnection &net)
{
    try {
        net.setConnected(true);
    } catch (const host::Error &e) {
        throw host::Error(e.message() +
                          QStringLiteral("\nVerifique se o servidor de aplicação está em execução "
                                         "e a seção [server] da configuração (WebURL, WebPort, "
                                         "tokenFile)."));
    }
}

void TfrmTesteProd::FormActivate()
{
    host::TfrmPadrao::FormActivate();
    update();
    applyWindowState();
    if (boPrimeiraAtivacao) {
        defineMascaras();
        boPrimeiraAtivacao = false;
    }
}

void TfrmTesteProd::defineMascaras()
{
    const bool hasRow = cdsTesteProd->isActive() && !cdsTesteProd->isEmpty();
    const QString tipo = hasRow ? cdsTesteProd->fieldByName(u"IDTPIJURFORN").asString() : QString();
    cdsTesteProd->fieldByName(u"NRINSJURFORN").setEditMask(host::PictPess(tipo));
    cdsTesteProd->fieldByName(u"CDARVPROD").setEditMask(host::DBPict(0));
}

void TfrmTesteProd::FormClose(host::CloseAction &action)
{
    Cli_krd00900::boIdCriado = false;
    Cli_krd00902::LiberaFilTesteProd();
    if (netQualidFornec->connected())
        netQualidFornec->setConnected(false);
    if (netTesteProd->connected())
        netTesteProd->setConnected(false);
    host::TfrmPadrao::FormClose(action);
}
