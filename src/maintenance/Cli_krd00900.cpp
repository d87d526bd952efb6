/*
 * Builds and runs the product test screen, whose work is divided among parts that each receive the
 * screen itself. The constructor creates datasets, parts, pages and menus and wires the events
 * last, without opening a connection. FormCreate then connects to both servers and loads the
 * parameters, FormActivate sets the window state and, the first time, the edit masks, and
 * FormClose disconnects. The two connections stay open between creation and closing, unless
 * something else closes them.
 */
#include "maintenance/Cli_krd00900.h"

#include "data/clientdataset.h"
#include "data/detaildatasets.h"
#include "data/liststream.h"
#include "data/rdmqualidfornec.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "data/testeprod.h"
#include "data/testeprodfailover.h"
#include "filter/filtesteprodunit.h"
#include "host/base/abort.h"
#include "host/base/hostconfig.h"
#include "host/base/routines.h"
#include "host/base/showavi.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/net/netconnection.h"
#include "host/widgets/dbnavigator.h"
#include "host/widgets/dbtext.h"
#include "host/widgets/pagecontrol.h"
#include "maintenance/parteacompanhamento.h"
#include "maintenance/parteanalises.h"
#include "maintenance/partecriterios.h"
#include "maintenance/partedadosteste.h"
#include "maintenance/partedatas.h"
#include "maintenance/partedisponibilidade.h"
#include "maintenance/parteexclusao.h"
#include "maintenance/partefornecedor.h"
#include "maintenance/partefotos.h"
#include "maintenance/partelista.h"
#include "maintenance/partenotas.h"
#include "maintenance/parteproduto.h"
#include "maintenance/parterendimento.h"
#include "maintenance/partesobreproduto.h"
#include "maintenance/testeprodunit.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

// The datasets, connections and list stream take the screen as their QObject parent, which deletes
// them; the parts are held by unique_ptr. Each part is handed a screen still under construction,
// so whatever its constructor reads there must have been created above it. Keep that in mind
// before moving a line.
TfrmTesteProd::TfrmTesteProd(QWidget *parent)
    : host::TfrmPadrao(parent), cdsTesteProd(new data::ClientDataSet(this)),
      cdsParamPzn(new data::ClientDataSet(this)), netTesteProd(new host::TNetConnection(this)),
      lstTesteProd(new data::ListStream(this)), netQualidFornec(new host::TNetConnection(this))
{
    setObjectName(QStringLiteral("frmTesteProd"));
    setWindowTitle(QStringLiteral("Teste de Produto"));
    setScreenCode(QStringLiteral("KRD00900"));
    setHelpContext(12500900);
    msgPadrao = host::TMessages{
        {QStringLiteral("Sim"), QStringLiteral("Sim")},
        {QStringLiteral("Não"), QStringLiteral("Não")},
        {QStringLiteral("Excl"), QStringLiteral("Confirma exclusão?")},
        {QStringLiteral("Excl_Child"),
         QStringLiteral("Todos os testes originados deste serão excluídos.\r\nConfirma exclusão?")},
        {QStringLiteral("EXCLUI_PZN"),
         QStringLiteral("Deseja excluir a qualificação para este produto?")},
        {QStringLiteral("EXCLUI_MARCA"),
         QStringLiteral("Deseja excluir a marca cadastrada para este produto'?")},
        {QStringLiteral("Conf_DispRend"),
         QStringLiteral("Tem certeza que deseja disponibilizar o rendimento para ser utilizado "
                        "no cálculo do preço econômico para testes filtrados?")},
        {QStringLiteral("Conf_NDispRend"),
         QStringLiteral("Tem certeza que não deseja disponibilizar o rendimento para ser "
                        "utilizado no cálculo do preço econômico para testes filtrados?")},
    };

    // Comes before the parts, so that dtsPadrao already has its dataset when they are built.
    criaDatasets();
    m_notas = std::make_unique<ParteNotas>(*this);
    m_produto = std::make_unique<ParteProduto>(*this);
    m_fornecedor = std::make_unique<ParteFornecedor>(*this);
    m_criterios = std::make_unique<ParteCriterios>(*this);
    netTesteProd->setObjectName(QStringLiteral("netTesteProd"));
    netTesteProd->setServerName(data::RdmTesteProd);
    netQualidFornec->setObjectName(QStringLiteral("netQualidFornec"));
    lstTesteProd->setObjectName(QStringLiteral("lstTesteProd"));
    netQualidFornec->setServerName(data::RdmQualidFornec);
    // The address is the host's, read just before each connection opens.
    for (host::TNetConnection *net : {netTesteProd, netQualidFornec})
        net->setBeforeConnect([](host::TNetConnection &n) { n.useConfiguredServer(); });
    // With several servers configured, a server that goes away hands its calls to the next.
    netTesteProd->setFailover(data::testeProdFailover());
    // This connection gets a failover object made just for it, while netTesteProd uses the one
    // testeProdFailover hands out.
    netQualidFornec->setFailover(std::make_shared<host::ServerFailover>());

    // The tabs are found by their page and not by a fixed number, so the captions stay right if
    // the page order changes. The menu items are renamed to match.
    pgcPadrao->setTabText(pgcPadrao->indexOf(tshFolhaDados), QStringLiteral("Teste"));
    pgcPadrao->setTabText(pgcPadrao->indexOf(tshFormulario), QStringLiteral("Dados do Teste"));
    mnuFolhaDados->setText(QStringLiteral("&Teste"));
    mnuFormulario->setText(QStringLiteral("&Dados do Teste"));
    // The navigator bar names the current test and carries no hints.
    dbtNome->setDataField(QStringLiteral("TESTERAZ"));
    dbnPadrao->setShowHints(false);

    m_datas = std::make_unique<ParteDatas>(*this);
    m_rendimento = std::make_unique<ParteRendimento>(*this);
    m_dadosTeste = std::make_unique<ParteDadosTeste>(*this);
    m_dadosTeste->cria();
    m_sobreProduto = std::make_unique<ParteSobreProduto>(*this);
    criaPaginaProduto();
    criaPaginaObservacao();
    criaPaginaCriterio();
    m_disponibilidade = std::make_unique<ParteDisponibilidade>(*this);
    m_lista = std::make_unique<ParteLista>(*this);
    m_exclusao = std::make_unique<ParteExclusao>(*this);
    m_acompanhamento = std::make_unique<ParteAcompanhamento>(*this);
    criaMenus();
    m_fotos = std::make_unique<ParteFotos>(*this);
    m_fotos->cria();
    criaFiguras();
    criaListaTestes();
    m_acompanhamento->cria();
    criaHistoricoBusca();
    // Beside the list's export, its photos'.
    m_fotos->criaExportar();
    m_analises = std::make_unique<ParteAnalises>(*this);
    m_analises->cria();
    // Wired last, when all the parts created above exist, so a handler that reaches for one of
    // them does not meet a null pointer.
    ligaEventos();
    ligaRegistro();
    resize(1000, 600);
}

// The body runs before the members are destroyed, so m_notas and m_criterios can still be followed
// here. A new detail source whose OnStateChange touches the screen belongs in this list too.
TfrmTesteProd::~TfrmTesteProd()
{
    // No state change of a detail dataset reaches the screen while it is being destroyed.
    for (host::DataSource *ds : {m_notas->dtsObservacao, m_criterios->dtsTipoPrat,
                                 m_criterios->dtsMarcRef, m_notas->dtsCustoBen})
        ds->OnStateChange = nullptr;
}

void TfrmTesteProd::criaDatasets()
{
    // The fields are declared before the dataset is attached and without opening it.
    // defineMascaras relies on this, as it sets a field's mask even when the dataset is closed.
    data::declareTesteProd(*cdsTesteProd);
    data::declareParamPzn(*cdsParamPzn);
    dtsPadrao->setDataSet(cdsTesteProd);
    cdsTesteProd->setObjectName(QStringLiteral("cdsTesteProd"));
    cdsParamPzn->setObjectName(QStringLiteral("cdsParamPzn"));
}

// Only a display exactly 480 high asks for a maximized window; 600 or 1080 gives no special state.
Qt::WindowState TfrmTesteProd::windowStateFor(int displayHeight)
{
    return displayHeight == 480 ? Qt::WindowMaximized : Qt::WindowNoState;
}

void TfrmTesteProd::applyWindowState()
{
    // Inside an MDI area the subwindow carries the window state, so the screen itself is used only
    // when it has no such frame.
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!frame)
        frame = this;
    const QScreen *display = frame->screen();
    // Without a display the height is 0, which is not 480, so nothing is maximized.
    const int height = display ? display->geometry().height() : 0;
    // Never left minimized: the screen is asked for to be seen.
    Qt::WindowStates state = frame->windowState() & ~Qt::WindowMinimized;
    // The state is only added, never taken away: a window the user maximized stays so on a larger
    // display.
    if (windowStateFor(height) == Qt::WindowMaximized)
        state |= Qt::WindowMaximized;
    frame->setWindowState(state);
}

void TfrmTesteProd::bringToFront()
{
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (frame) {
        frame->show();
        // The area is told to activate the frame, since raising a subwindow alone only changes the
        // stacking order. A separate window is activated directly instead.
        if (frame->mdiArea())
            frame->mdiArea()->setActiveSubWindow(frame);
        frame->raise();
    } else {
        show();
        raise();
        activateWindow();
    }
}

void TfrmTesteProd::FormCreate()
{
    host::TfrmPadrao::FormCreate();
    boPrimeiraAtivacao = true;
    // Lives until the function returns, and is also released when a connection or the load throws.
    const host::BusyGuard busy(host::AviCreating);
    // Connected before the parameters are loaded, because GetParamPZN calls through it. If either
    // connection fails, the exception leaves here and cdsParamPzn is not loaded.
    conecta(*netQualidFornec);
    conecta(*netTesteProd);
    data::loadInto(*cdsParamPzn,
                   data::GetParamPZN(*netQualidFornec, host::AviCreating, host::FiliProc()));
}

// Opens the connection and, on a host::Error, throws a new one with the original message followed
// by a hint on what to check. Other exception types pass through unchanged.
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
    // Runs at every activation, so a minimized screen is restored each time it is asked for.
    applyWindowState();
    if (boPrimeiraAtivacao) {
        defineMascaras();
        // Cleared only after the masks are set: if defineMascaras throws, the next activation
        // tries again.
        boPrimeiraAtivacao = false;
    }
}

void TfrmTesteProd::defineMascaras()
{
    // The mask for NRINSJURFORN depends on the type in the current row. With the dataset closed or
    // empty there is no row to read, so PictPess gets an empty type.
    const bool hasRow = cdsTesteProd->isActive() && !cdsTesteProd->isEmpty();
    const QString tipo = hasRow ? cdsTesteProd->fieldByName(u"IDTPIJURFORN").asString() : QString();
    cdsTesteProd->fieldByName(u"NRINSJURFORN").setEditMask(host::PictPess(tipo));
    m_produto->defineMascaras();
}

void TfrmTesteProd::FormClose(host::CloseAction &action)
{
    // Comes first, so that if it throws, the flag, the filter and both connections are still as
    // they were and the screen can go on working.
    confirmaDescarte(QStringLiteral("FECHA_PEND"));
    Cli_krd00900::boIdCriado = false;
    Cli_krd00902::LiberaFilTesteProd();
    if (netQualidFornec->connected())
        netQualidFornec->setConnected(false);
    if (netTesteProd->connected())
        netTesteProd->setConnected(false);
    // The base class closes last, with both connections already down, so nothing it runs can count
    // on them being open.
    host::TfrmPadrao::FormClose(action);
}
