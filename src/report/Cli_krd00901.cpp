/*
 * Gathers the criteria of the product-test report, checks them and hands them to the report's
 * query. The constructor builds the datasets, then the controls, then the event links; FormCreate
 * and the first FormActivate finish the set-up. Clicks and pickers leave their answers in stMarca
 * and stTeste, while dates and product codes stay in their fields. Each report command first runs
 * Vd_Impressao over this state and then the base class's command. The query's parameters are
 * filled from the same state in rpddPadraoBeforeGetQueryParams, and prepareDocument adds the
 * photos last.
 */
#include "report/Cli_krd00901.h"

#include "data/clientdataset.h"
#include "data/produtocampos.h"
#include "data/rdmtesteprod.h"
#include "host/base/abort.h"
#include "host/base/routines.h"
#include "host/base/showavi.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/datasource.h"
#include "host/pickers/btnpesquisa.h"
#include "host/pickers/pesquisa.h"
#include "host/report/reportdesigner.h"
#include "host/screens/screenparts.h"
#include "host/widgets/dateeditplus.h"
#include "host/widgets/focuscheck.h"
#include "host/widgets/maskedit.h"
#include "report/fotosrelatorio.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>

TfrmRelTesteProd::TfrmRelTesteProd(QWidget *parent, host::TNetConnection &net)
    : host::TfrmDadosGerRel(parent), m_net(net)
{
    setObjectName(QStringLiteral("frmRelTesteProd"));
    setWindowTitle(QStringLiteral("Teste de Produto"));
    setScreenCode(QStringLiteral("KRD00901"));
    setReportCode(QStringLiteral("KRD009"));
    setHelpContext(12500901);
    const std::pair<const char *, const char *> textos[] = {
        {"Arq_Rel_Err", "O arquivo contendo a definição do relatório de código '%s' não foi "
                        "encontrado no diretório '%s'."},
        {"NovoCaption", "Título do relatório"},
        {"NovoPrompt", "Informe o título do relatório:"},
        {"MARCA", "Marca"},
        {"MARCA_ni", "Marca deve ser informada."},
        {"DATAINI_ni", "Data do teste inicial deve ser informada."},
        {"DATAFIN_ni", "Data do teste final deve ser informada."},
        {"DATAINI>DATAFIN", "Data do teste inicial deve ser menor ou igual a data do teste final."},
        {"PRODINI_ni", "Produto inicial deve ser informado."},
        {"PRODFIN_ni", "Produto final deve ser informado."},
        {"PRODINI>PRODFIN", "Produto inicial deve ser menor ou igual ao produto final."},
        {"Tit_Teste", "Teste de Produto"},
        {"N_MarcCad", "Não há marca cadastrada."},
        {"N_TestCad", "Não há teste de produto cadastrado."},
        {"Teste_NInf", "Teste de produto deve ser informado."},
    };
    // The keys are the names that the checks and pickers below use for their messages, so a key
    // renamed here must be renamed there too.
    for (const auto &[chave, texto] : textos)
        msgPadrao.add(QString::fromUtf8(chave), QString::fromUtf8(texto));
    // The order matters: criaControles passes dtsProduto to the product buttons, and ligaEventos
    // dereferences both the controls and qryProduto.
    criaConsultas();
    criaControles();
    ligaEventos();
}

TfrmRelTesteProd::~TfrmRelTesteProd() = default;

void TfrmRelTesteProd::ligaEventos()
{
    // The handler is captured by value because the click comes long after this helper's parameter
    // is gone. With the screen as receiver, Qt drops the connection when the screen is destroyed.
    const auto aoClicar = [this](QAbstractButton *button, void (TfrmRelTesteProd::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { host::guarded([this, handler] { (this->*handler)(); }); });
    };
    aoClicar(rbtTodas, &TfrmRelTesteProd::rbtTodasClick);
    aoClicar(rbtLista, &TfrmRelTesteProd::rbtListaClick);
    aoClicar(sbtMarca, &TfrmRelTesteProd::sbtMarcaClick);
    aoClicar(rbtAllTeste, &TfrmRelTesteProd::rbtAllTesteClick);
    aoClicar(rbtLTeste, &TfrmRelTesteProd::rbtLTesteClick);
    aoClicar(sbtTeste, &TfrmRelTesteProd::sbtTesteClick);
    // F9 on the list choice leads to the same picker as the button beside it.
    host::aoF9(rbtLista, [this] { sbtMarcaClick(); });
    host::aoF9(rbtLTeste, [this] { sbtTesteClick(); });

    // An edited code no longer matches the name shown, so the name is cleared at once;
    // Vd_ExitProduto looks it up again when the field is left.
    connect(medInicial, &host::MaskEdit::valueChanged, edtPInicial, &QLineEdit::clear);
    connect(medFinal, &host::MaskEdit::valueChanged, edtPFinal, &QLineEdit::clear);
    host::onExit(medInicial, [this] { Vd_ExitProduto(medInicial); });
    host::onExit(medFinal, [this] { Vd_ExitProduto(medFinal); });
    btpPInicial->OnAfterPesq = [this] { btpPInicialAfterPesq(); };
    btpPFinal->OnAfterPesq = [this] { btpPFinalAfterPesq(); };
    // One hook serves both product fields, as they share qryProduto.
    qryProduto->BeforeOpen = [this](host::DataSet &) { IBQuery2BeforeOpen(); };

    rpddPadrao->BeforeGetQueryParams = [this](host::ReportParams &params, bool &handled) {
        rpddPadraoBeforeGetQueryParams(params, handled);
    };
}

// ---- lifetime

void TfrmRelTesteProd::FormCreate()
{
    host::TfrmDadosGerRel::FormCreate();
    boPrimeiraVez = true;
    stMarca = QStringLiteral(" ");
    stTeste = QStringLiteral(" ");
}

void TfrmRelTesteProd::showEvent(QShowEvent *event)
{
    // Beside the commands a narrow display has no room for the dates in one row; the group would
    // scroll sideways.
    if (!event->spontaneous() && screen() &&
        sizeHint().width() > screen()->availableSize().width()) {
        // Done before the base class shows the dialog, so that it already appears at the narrower
        // width. Spontaneous events, such as a restore from the task bar, are left out because
        // they come from the window system and not from a call to show.
        host::faixaEmDuasLinhas(m_paresData);
        // The group's taller size reaches the dialog only through its scrolling frame.
        grbDadosRel->layout()->activate();
        // Walks from the group's parent up to, but not including, the dialog, so that each level
        // drops its cached size; the dialog's own layout is then recalculated.
        for (QWidget *w = grbDadosRel->parentWidget(); w && w != this; w = w->parentWidget())
            w->updateGeometry();
        layout()->activate();
    }
    host::TfrmDadosGerRel::showEvent(event);
}

void TfrmRelTesteProd::FormActivate()
{
    host::TfrmDadosGerRel::FormActivate();
    update();
    // Activation happens again whenever the window regains focus; what follows must run once, or
    // it would set the masks again over codes being typed.
    if (!boPrimeiraVez)
        return;
    // Shows the weekday of the dates the fields hold at the first activation.
    for (auto [campo, dia] : {std::pair{depDInicial, edtDInicial}, std::pair{depDFinal, edtDFinal}})
        dia->setText(campo->NomeSemana());
    // The two code fields and the query's CDARVPROD share one mask, so typed and picked codes have
    // the same format.
    const QString picture = host::DBPict(0);
    medInicial->setEditMask(picture);
    medFinal->setEditMask(picture);
    qryProduto->fieldByName(u"CDARVPROD").setEditMask(picture);
    boPrimeiraVez = false;
}

// ---- brands and tests

void TfrmRelTesteProd::rbtTodasClick()
{
    // Forgets the brands chosen before: going back to the list choice means picking them again.
    stMarca = QStringLiteral(" ");
    sbtMarca->setEnabled(rbtLista->isChecked());
}

void TfrmRelTesteProd::rbtListaClick()
{
    // stMarca is left alone here, so a click on the list choice when it is already active keeps
    // the brands picked.
    sbtMarca->setEnabled(rbtLista->isChecked());
}

void TfrmRelTesteProd::sbtMarcaClick()
{
    // Fresh brands on every use.
    qryMarca->close();
    qryMarca->open();
    if (qryMarca->isEmpty())
        host::MensErro(msgPadrao.Msg(QStringLiteral("N_MarcCad")));
    // stMarca goes along as the variable that holds the picker's answer; Vd_Marca and the query
    // parameters read it later.
    host::PesquisaLista(dtsMarca, QStringLiteral("CDMARCA"), msgPadrao.Msg(QStringLiteral("MARCA")),
                        false, stMarca);
}

void TfrmRelTesteProd::rbtAllTesteClick()
{
    // As with the brands, choosing all tests discards the earlier pick.
    stTeste = QStringLiteral(" ");
    sbtTeste->setEnabled(rbtLTeste->isChecked());
}

void TfrmRelTesteProd::rbtLTesteClick()
{
    sbtTeste->setEnabled(rbtLTeste->isChecked());
}

void TfrmRelTesteProd::sbtTesteClick()
{
    // The busy animation lives as long as the call's result, up to the end of the load.
    cdsTeste->loadPacket(data::GetTeste(m_net, host::AviLoading).packet());
    if (cdsTeste->isEmpty())
        host::MensErro(msgPadrao.Msg(QStringLiteral("N_TestCad")));
    host::PesquisaLista(dtsTeste, QStringLiteral("NRTESTEPROD"),
                        msgPadrao.Msg(QStringLiteral("Tit_Teste")), false, stTeste);
}

// ---- products

QLineEdit *TfrmRelTesteProd::caixaNome(const host::MaskEdit *campo) const
{
    // Any field other than medInicial gets the final name box, so callers must pass one of the two
    // product fields.
    return campo == medInicial ? edtPInicial : edtPFinal;
}

void TfrmRelTesteProd::btpPInicialAfterPesq()
{
    // The shared query does not tell which field asked, so each handler names its own code and
    // name boxes.
    data::produtoEscolhido(*qryProduto, medInicial, edtPInicial);
}

void TfrmRelTesteProd::btpPFinalAfterPesq()
{
    data::produtoEscolhido(*qryProduto, medFinal, edtPFinal);
}

void TfrmRelTesteProd::IBQuery2BeforeOpen()
{
    // The level count comes from picture 0, the same one that gives the code fields their mask. It
    // is set before each open, and only when the query has the parameter.
    if (host::ExistParam(qryProduto->GetIBParams(), QStringLiteral("P_CDNVPRODUTO")))
        qryProduto->ParamByName(QStringLiteral("P_CDNVPRODUTO"))
            .setAsString(QString::number(host::DBPictObj(0).GetTtNiveis()));
}

void TfrmRelTesteProd::Vd_ExitProduto(host::MaskEdit *campo)
{
    // An empty field is no error on leaving; whether it must be filled is decided in Vd_Produto.
    if (!host::EmptyString(campo->text(), campo->mask()))
        data::checaProduto(campo, caixaNome(campo), dtsProduto);
}

// ---- checks

void TfrmRelTesteProd::Vd_Marca()
{
    if (rbtLista->isChecked() && host::EmptyString(stMarca))
        falha(rbtLista, QStringLiteral("MARCA_ni"));
}

void TfrmRelTesteProd::Vd_DataInicial()
{
    if (depDInicial->isEmpty())
        falha(depDInicial, QStringLiteral("DATAINI_ni"));
}

void TfrmRelTesteProd::Vd_DataFinal()
{
    // With both dates empty, only the initial one is reported, by Vd_DataInicial.
    if (!depDInicial->isEmpty() && depDFinal->isEmpty())
        falha(depDFinal, QStringLiteral("DATAFIN_ni"));
}

void TfrmRelTesteProd::Vd_Teste()
{
    if (rbtLTeste->isChecked() && host::EmptyString(stTeste))
        falha(rbtLTeste, QStringLiteral("Teste_NInf"));
}

void TfrmRelTesteProd::Vd_DInicial_DFinal()
{
    // Equal dates pass, so a single day is a valid period. Vd_Impressao calls this only with both
    // dates filled.
    if (depDFinal->GetDate() < depDInicial->GetDate())
        falha(depDInicial, QStringLiteral("DATAINI>DATAFIN"));
}

// An empty code is reported only when required, and is never looked up. A filled one is checked
// first by itself and then against the other end; an inverted range is reported at medInicial
// whichever field was passed.
void TfrmRelTesteProd::Vd_Produto(host::MaskEdit *campo, bool required)
{
    if (host::EmptyString(campo->text(), campo->mask())) {
        if (required)
            falha(campo, campo == medInicial ? QStringLiteral("PRODINI_ni")
                                             : QStringLiteral("PRODFIN_ni"));
        return;
    }
    Vd_ExitProduto(campo);
    if (data::faixaInvertida(medInicial, medFinal))
        falha(medInicial, QStringLiteral("PRODINI>PRODFIN"));
}

// Dates are validated first because the later checks read their values. The focused product field
// comes next, as an optional one, before the required criteria; both product fields are then
// checked in full at the end.
void TfrmRelTesteProd::Vd_Impressao(bool required)
{
    depDInicial->CheckValidDate();
    depDFinal->CheckValidDate();
    // The command buttons take no focus: a code still being typed was not checked on leaving.
    if (medInicial->hasFocus())
        Vd_Produto(medInicial, false);
    else if (medFinal->hasFocus())
        Vd_Produto(medFinal, false);
    if (required) {
        Vd_Marca();
        Vd_DataInicial();
        Vd_DataFinal();
        Vd_Teste();
    }
    // Without the required checks a date may still be missing, and then there is nothing to
    // compare.
    if (!depDInicial->isEmpty() && !depDFinal->isEmpty())
        Vd_DInicial_DFinal();
    Vd_Produto(medInicial, required);
    Vd_Produto(medFinal, required);
}

void TfrmRelTesteProd::sbtPrintClick()
{
    Vd_Impressao(true);
    host::TfrmDadosGerRel::sbtPrintClick();
}

void TfrmRelTesteProd::sbtPreviewClick()
{
    Vd_Impressao(true);
    host::TfrmDadosGerRel::sbtPreviewClick();
}

void TfrmRelTesteProd::sbtSalvarComoClick()
{
    Vd_Impressao(true);
    host::TfrmDadosGerRel::sbtSalvarComoClick();
}

void TfrmRelTesteProd::sbtReportEditClick()
{
    // The layout can be edited with criteria missing, but whatever has been filled in is still
    // checked.
    Vd_Impressao(false);
    host::TfrmDadosGerRel::sbtReportEditClick();
}

host::ReportDocument TfrmRelTesteProd::prepareDocument(const host::ReportDefinition &definition,
                                                       const host::ReportParams &params)
{
    // The base class must produce the lines first, as the photos are inserted between them. An
    // unticked box avoids the server call for each test.
    host::ReportDocument document = host::TfrmDadosGerRel::prepareDocument(definition, params);
    if (chkFotos->isChecked())
        incluiFotosRelatorio(document, m_net);
    return document;
}

// ---- report parameters

void TfrmRelTesteProd::rpddPadraoBeforeGetQueryParams(host::ReportParams &params, bool &handled)
{
    Q_UNUSED(handled)
    const QStringList nomes = params.names();
    // The query belongs to the report layout and may lack some of these parameters, so each one is
    // set only if present.
    const auto existe = [&nomes](const char *nome) {
        return host::ExistParam(nomes, QString::fromLatin1(nome));
    };
    // With the list choice active but no brand picked, which report editing allows, P_CDTODAS and
    // P_CDMARCA both keep the values they had.
    const bool listaMarcas = rbtLista->isChecked() && !host::EmptyString(stMarca);
    if (existe("P_CDTODAS")) {
        if (rbtTodas->isChecked())
            params.setAsString(QStringLiteral("P_CDTODAS"), QStringLiteral("T"));
        else if (listaMarcas)
            params.setAsString(QStringLiteral("P_CDTODAS"), QString());
    }
    if (existe("P_CDMARCA")) {
        if (rbtTodas->isChecked())
            params.setAsString(QStringLiteral("P_CDMARCA"), QString());
        else if (listaMarcas)
            params.setAsString(QStringLiteral("P_CDMARCA"), stMarca);
    }
    if (existe("P_CDPRODINI"))
        params.setAsString(QStringLiteral("P_CDPRODINI"), medInicial->text());
    // The ten Zs make the final code include everything below it: 0102 becomes 0102ZZZZZZZZZZ, and
    // in a plain character comparison 010299 still falls within the range. The initial code needs
    // no padding, since 0102 already sorts before 010299.
    if (existe("P_CDPRODFIN"))
        params.setAsString(QStringLiteral("P_CDPRODFIN"),
                           medFinal->text() + host::Replicate(QStringLiteral("Z"), 10));
    if (existe("P_DATAINI"))
        params.setAsDateTime(QStringLiteral("P_DATAINI"), depDInicial->GetDate());
    if (existe("P_DATAFIN"))
        params.setAsDateTime(QStringLiteral("P_DATAFIN"), depDFinal->GetDate());
    const bool todosTestes = rbtAllTeste->isChecked();
    // The two test parameters work as a pair: all tests give T and a space, a list gives a space
    // and stTeste.
    if (existe("P_TNRTESTEPROD"))
        params.setAsString(QStringLiteral("P_TNRTESTEPROD"),
                           todosTestes ? QStringLiteral("T") : QStringLiteral(" "));
    if (existe("P_NRTESTEPROD"))
        params.setAsString(QStringLiteral("P_NRTESTEPROD"),
                           todosTestes ? QStringLiteral(" ") : stTeste);
}
