/*
 * Runs the dialog that copies a model test onto a range of products. Construction builds the
 * datasets, the controls and then the event links; FormCreate adds the product mask. Each search
 * button refreshes its dataset before the search, and the chosen record is written back to the
 * fields afterwards. Leaving a field runs its check leniently, and confirming runs the same checks
 * strictly before calling the server with the field texts. The code after each falha counts on it
 * not returning, so a failed check stops everything that follows.
 */
#include "autoreg/Cli_krd00904.h"

#include "autoreg/cadautoargs.h"
#include "data/clientdataset.h"
#include "data/produtocampos.h"
#include "data/rdmtesteprod.h"
#include "host/base/abort.h"
#include "host/base/prompter.h"
#include "host/base/routines.h"
#include "host/base/showavi.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/datasource.h"
#include "host/net/checkresultserv.h"
#include "host/pickers/btnpesquisa.h"
#include "host/screens/focoemfalha.h"
#include "host/widgets/focuscheck.h"
#include "host/widgets/maskedit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <utility>

TfrmCadAutoTesteProd::TfrmCadAutoTesteProd(QWidget *parent, host::TNetConnection &net,
                                           std::function<void()> recarregaLista)
    : host::TfrmRotiGeral(parent), m_net(net), m_recarregaLista(std::move(recarregaLista))
{
    setObjectName(QStringLiteral("frmCadAutoTesteProd"));
    setWindowTitle(QStringLiteral("Cadastramento Automático"));
    setScreenCode(QStringLiteral("KRD00904"));
    setHelpContext(12500904);
    msgPadrao = host::TMessages{
        {QStringLiteral("NrTeste_Inf"), QStringLiteral("Número do teste deve ser informado.")},
        {QStringLiteral("NrTeste_Cad"),
         QStringLiteral("Teste de produto não cadastrado ou possui teste de origem.")},
        {QStringLiteral("PRODINI_ni"), QStringLiteral("Produto inicial deve ser informado.")},
        {QStringLiteral("PRODFIN_ni"), QStringLiteral("Produto final deve ser informado.")},
        {QStringLiteral("PRODINI>PRODFIN"),
         QStringLiteral("Produto inicial deve ser menor ou igual a produto final.")},
        {QStringLiteral("Cad_Auto"),
         QStringLiteral("O cadastramento automático foi realizado com sucesso.")},
        {QStringLiteral("Cad_Auto_Qtd"), QStringLiteral("Testes criados: %1.")},
        {QStringLiteral("Cad_Auto_Nenhum"),
         QStringLiteral("Nenhum teste foi criado: não há, na faixa de produtos informada, produto "
                        "em estoque sem teste da marca do teste modelo.")},
    };
    // The order matters: criaControles hands dtsNrTeste and dtsProdutoTodos to the search buttons,
    // so the datasets must exist first, and ligaEventos dereferences the controls and buttons.
    criaConsultas();
    criaControles();
    ligaEventos();
}

TfrmCadAutoTesteProd::~TfrmCadAutoTesteProd() = default;

void TfrmCadAutoTesteProd::ligaEventos()
{
    // A name belongs to the code it was found for. Clearing it on a change of code keeps the old
    // product's name from standing beside a new code.
    connect(medCdProdIni, &host::MaskEdit::valueChanged, edtNmProdIni, &QLineEdit::clear);
    connect(medCdProdFim, &host::MaskEdit::valueChanged, edtNmProdFim, &QLineEdit::clear);
    // The exit checks pass false so that the user can leave a field empty and fill it later;
    // sbtConfirmaClick repeats them with true.
    host::onExit(medNrTeste, [this] { Vd_NrTeste(false); });
    host::onExit(medCdProdIni, [this] { Vd_Produto(medCdProdIni, false); });
    host::onExit(medCdProdFim, [this] { Vd_Produto(medCdProdFim, false); });
    btnPesqNrTeste->OnBeforePesq = [this] { btnPesqNrTesteBeforePesq(); };
    btnPesqNrTeste->OnAfterPesq = [this] { btnPesqNrTesteAfterPesq(); };
    btnPesqProdIni->OnBeforePesq = [this] { btnPesqProdutoBeforePesq(); };
    btnPesqProdIni->OnAfterPesq = [this] { btnPesqProdIniAfterPesq(); };
    btnPesqProdFin->OnBeforePesq = [this] { btnPesqProdutoBeforePesq(); };
    btnPesqProdFin->OnAfterPesq = [this] { btnPesqProdFinAfterPesq(); };
}

// ---- lifetime

void TfrmCadAutoTesteProd::FormCreate()
{
    host::TfrmRotiGeral::FormCreate();
    // One mask serves the dataset's code field and both edits, so a product code has the same form
    // in the search list and in the fields.
    const QString picture = host::DBPict(0);
    qryProdutoTodos->fieldByName(u"CDARVPROD").setEditMask(picture);
    medCdProdIni->setEditMask(picture);
    medCdProdFim->setEditMask(picture);
}

void TfrmCadAutoTesteProd::FormActivate()
{
    update();
}

// ---- searches

void TfrmCadAutoTesteProd::carregaNrTeste()
{
    // The busy animation lives as long as the call's result, up to the end of the load.
    cdsNrTeste->loadPacket(data::GetNrTeste(m_net, host::AviLoading).packet());
}

void TfrmCadAutoTesteProd::btnPesqNrTesteBeforePesq()
{
    // Every search asks again, so a model registered since the last load shows up.
    carregaNrTeste();
}

void TfrmCadAutoTesteProd::btnPesqNrTesteAfterPesq()
{
    // Takes the number from the record on which the search left cdsNrTeste.
    medNrTeste->setText(cdsNrTeste->fieldByName(u"NRTESTEPROD").asString());
}

void TfrmCadAutoTesteProd::btnPesqProdutoBeforePesq()
{
    // Closing first makes open run the query again, so the search works on current products. Both
    // product buttons share this handler and the one query.
    qryProdutoTodos->close();
    qryProdutoTodos->open();
}

void TfrmCadAutoTesteProd::btnPesqProdIniAfterPesq()
{
    data::produtoEscolhido(*qryProdutoTodos, medCdProdIni, edtNmProdIni);
}

void TfrmCadAutoTesteProd::btnPesqProdFinAfterPesq()
{
    data::produtoEscolhido(*qryProdutoTodos, medCdProdFim, edtNmProdFim);
}

// ---- checks

void TfrmCadAutoTesteProd::Vd_NrTeste(bool obrigatorio)
{
    // The adjusted number goes back into the field, so the text checked here is also the text that
    // sbtConfirmaClick sends.
    medNrTeste->setText(host::Ajusta(medNrTeste->text(), 10));
    const QString nrTeste = medNrTeste->text();
    // An empty number is settled before the list is needed, so passing through the empty field
    // causes no server call.
    if (host::EmptyString(nrTeste)) {
        if (obrigatorio)
            falha(medNrTeste, QStringLiteral("NrTeste_Inf"));
        return;
    }
    // Loaded once for the checks; only a search loads the list again.
    if (!cdsNrTeste->isActive())
        host::focoNaFalha(medNrTeste, [this] { carregaNrTeste(); });
    // The list holds only tests that may serve as the model. A number that exists but may not be a
    // model is therefore refused just like an unknown one, and the message covers both cases.
    if (!cdsNrTeste->locate(QStringLiteral("NRTESTEPROD"), nrTeste))
        falha(medNrTeste, QStringLiteral("NrTeste_Cad"));
}

void TfrmCadAutoTesteProd::Vd_Produto(host::MaskEdit *campo, bool obrigatorio)
{
    // The field is recognised by its pointer: anything other than medCdProdIni is treated as the
    // last product, with that field's name box and message.
    const bool inicial = campo == medCdProdIni;
    if (host::EmptyString(campo->text(), campo->mask())) {
        if (obrigatorio)
            falha(campo, inicial ? QStringLiteral("PRODINI_ni") : QStringLiteral("PRODFIN_ni"));
        return;
    }
    data::checaProduto(campo, inicial ? edtNmProdIni : edtNmProdFim, dtsProdutoTodos);
    // This runs after a check of either field, so on leaving the first one the last may still be
    // empty. An inverted range puts the focus on the first product, even when the last one was
    // just typed.
    if (data::faixaInvertida(medCdProdIni, medCdProdFim))
        falha(medCdProdIni, QStringLiteral("PRODINI>PRODFIN"));
}

// ---- confirmation

void TfrmCadAutoTesteProd::sbtConfirmaClick()
{
    // All three checks run again because the exit checks accept empty fields. They follow the
    // screen's order, so the first problem from the top is the one reported, before anything is
    // sent.
    Vd_NrTeste(true);
    Vd_Produto(medCdProdIni, true);
    Vd_Produto(medCdProdFim, true);

    // The result, and the busy animation it holds, go at the end of the statement: the
    // animation is off before the message, and on every way out.
    const qint64 criados =
        host::CheckResultServ(
            data::CadAuto(m_net, host::AviWorking, medNrTeste->text(), medCdProdIni->text(),
                          produtoFinalArg(medCdProdFim->text()), chkAtuRend->isChecked()),
            true, host::ResultPlain)
            .toInteger();
    // Nothing copied (no eligible product in the range, or a run made twice) is no success: the
    // dialog stays open for another range, and the list has nothing new to show.
    if (criados == 0)
        falha(medCdProdIni, QStringLiteral("Cad_Auto_Nenhum"));
    host::prompter().information(msgPadrao.Msg(QStringLiteral("Cad_Auto")) + u' ' +
                                 msgPadrao.Msg(QStringLiteral("Cad_Auto_Qtd")).arg(criados));

    // The reload's failure keeps this dialog open (the registration made stands).
    m_recarregaLista();
    accept();
}
