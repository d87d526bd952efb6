/*
 * Gathers and checks the criteria that select product tests, then loads the matching tests from
 * the server into the list given by m_destino. The criteria live in three places: the controls,
 * the texts stNumero and stMarca, and Filtro, which outlasts a cancelled showing. Activation
 * copies Filtro to the other two through Dados_Filtro(false); a confirmation copies them back once
 * every check and the reload question have passed. Radio handlers also run when code checks a
 * radio, and some of them rewrite those texts, so the texts have to be set after the radios.
 */
#include "filter/Cli_krd00902.h"

#include "data/clientdataset.h"
#include "data/produtocampos.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "filter/filtesteprodunit.h"
#include "filter/produtoargs.h"
#include "host/base/abort.h"
#include "host/base/routines.h"
#include "host/base/showavi.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/datasource.h"
#include "host/pickers/btnpesquisa.h"
#include "host/pickers/pesquisa.h"
#include "host/screens/focoemfalha.h"
#include "host/screens/screenparts.h"
#include "host/widgets/dateeditplus.h"
#include "host/widgets/focuscheck.h"
#include "host/widgets/maskedit.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <utility>

TfrmFilTesteProd::TfrmFilTesteProd(QWidget *parent, DestinoFiltro destino)
    : host::TfrmFiltroPadrao(parent), m_destino(std::move(destino))
{
    setObjectName(QStringLiteral("frmFilTesteProd"));
    setWindowTitle(QStringLiteral("Filtro para Teste de Produto"));
    setScreenCode(QStringLiteral("KRD00902"));
    setHelpContext(12500902);
    msgPadrao = host::TMessages{
        {QStringLiteral("DtIni_emp"), QStringLiteral("Data de teste inicial deve ser informada.")},
        {QStringLiteral("DtFim_emp"), QStringLiteral("Data de teste final  deve ser informada.")},
        {QStringLiteral("DtMenor"),
         QStringLiteral("Data de teste inicial  deve ser menor ou igual a data de teste final.")},
        {QStringLiteral("Marca_emp"), QStringLiteral("Marca deve ser informada.")},
        {QStringLiteral("Numero_emp"), QStringLiteral("Número deve ser informado.")},
        {QStringLiteral("ProdIni_emp"), QStringLiteral("Produto inicial deve ser informado.")},
        {QStringLiteral("ProdIni_menor"),
         QStringLiteral("Produto inicial deve ser menor ou igual ao produto final.")},
        {QStringLiteral("ProdFim_emp"), QStringLiteral("Produto final deve ser informado.")},
        {QStringLiteral("Marca"), QStringLiteral("Marca")},
        {QStringLiteral("N_h_Marca"), QStringLiteral("Não há marca cadastrada.")},
        {QStringLiteral("Numero"), QStringLiteral("Número")},
        {QStringLiteral("N_h_nr"), QStringLiteral("Não há teste de produto cadastrado.")},
    };
    // The order matters: criaControles hands dtsProduto, made by criaConsultas, to the product
    // pickers, and ligaEventos connects widgets that must exist by then.
    criaConsultas();
    criaControles();
    ligaEventos();
}

TfrmFilTesteProd::~TfrmFilTesteProd() = default;

void TfrmFilTesteProd::ligaEventos()
{
    const auto aoMarcar = [this](QRadioButton *radio, void (TfrmFilTesteProd::*handler)()) {
        // The toggled signal fires for the radio being cleared as well, hence the test on checked.
        // Unlike clicked, it also fires on setChecked from code, so Dados_Filtro sets off these
        // handlers too; a radio that was already checked emits nothing.
        connect(radio, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked)
                host::guarded([this, handler] { (this->*handler)(); });
        });
    };
    aoMarcar(rbtTNumeros, &TfrmFilTesteProd::rbtTNumerosClick);
    aoMarcar(rbtLNumeros, &TfrmFilTesteProd::rbtLNumerosClick);
    aoMarcar(rbtTMarcas, &TfrmFilTesteProd::rbtTMarcasClick);
    aoMarcar(rbtLMarcas, &TfrmFilTesteProd::rbtLMarcasClick);
    connect(sbtLNumero, &QToolButton::clicked, this,
            [this] { host::guarded([this] { sbtLNumeroClick(); }); });
    connect(sbtLMarca, &QToolButton::clicked, this,
            [this] { host::guarded([this] { sbtLMarcaClick(); }); });
    host::aoF9(rbtLNumeros, [this] { sbtLNumeroClick(); });
    host::aoF9(rbtLMarcas, [this] { sbtLMarcaClick(); });

    // Besides following its date (faixaDatas), the weekday box is renewed by any change of the
    // text: emptied unless the text is a date.
    for (auto [campo, dia] : {std::pair{depDtIni, edtDtIni}, std::pair{depDtFim, edtDtFim}})
        connect(campo, &host::MaskEdit::valueChanged, dia,
                [campo, dia] { dia->setText(campo->NomeSemana()); });

    // A changed code drops the name beside it, so an old name is not left next to a new code.
    // Whoever sets both must therefore write the code first and the name after it. Leaving the
    // field runs the check that works on the name again.
    connect(medCdProdIni, &host::MaskEdit::valueChanged, edtNmProdIni, &QLineEdit::clear);
    connect(medCdProdFim, &host::MaskEdit::valueChanged, edtNmProdFim, &QLineEdit::clear);
    host::onExit(medCdProdIni, [this] { Vd_ProdIni(false); });
    host::onExit(medCdProdFim, [this] { Vd_ProdFim(false); });
    btnProdIni->OnAfterPesq = [this] { btnProdIniAfterPesq(); };
    btnProdFin->OnAfterPesq = [this] { btnProdFinAfterPesq(); };
}

// ---- lifetime

void TfrmFilTesteProd::FormCreate()
{
    host::TfrmFiltroPadrao::FormCreate();
    Filtro.Marca.stLista = QStringLiteral("T");
    Filtro.Numero.stLista = QStringLiteral("T");
    Filtro.boAprovados = true;
    const QString picture = host::DBPict(0);
    // The code boxes and the query field get the same mask, so a product code has one format in
    // both. Vd_Produto relies on the box's mask to tell an empty code from a typed one.
    medCdProdIni->setEditMask(picture);
    medCdProdFim->setEditMask(picture);
    qryProduto->fieldByName(u"CDARVPROD").setEditMask(picture);
}

void TfrmFilTesteProd::FormActivate()
{
    update();
    // Throws away edits left from a showing that was not confirmed, by returning to the last
    // criteria in Filtro.
    Dados_Filtro(false);
}

void TfrmFilTesteProd::FormClose(host::CloseAction &action)
{
    Cli_krd00902::boIdCriado = false;
    // The maintenance screen always gets an open test list, empty when none was filtered.
    if (!m_destino.cdsTeste.isActive())
        m_destino.cdsTeste.createDataSet();
    // Hiding keeps the object, and with it Filtro and the control values, for the next showing or
    // for a confirmation run while hidden.
    action = host::CloseAction::Hide;
}

void TfrmFilTesteProd::Dados_Filtro(bool salvar)
{
    if (salvar) {
        Filtro.Numero.boLista = rbtLNumeros->isChecked();
        Filtro.Numero.stLista = stNumero;
        Filtro.Marca.boLista = rbtLMarcas->isChecked();
        Filtro.Marca.stLista = stMarca;
        Filtro.boAprovados = rbtAprov->isChecked();
        Filtro.boNaoAprovados = rbtNAprov->isChecked();
        Filtro.boAmbos = rbtAAprov->isChecked();
        Filtro.dtIni = depDtIni->GetDate();
        Filtro.dtFim = depDtFim->GetDate();
        Filtro.Produto.stProdIni = medCdProdIni->text();
        Filtro.Produto.stProdFim = medCdProdFim->text();
    } else {
        // A radio can only be checked: checking one clears its neighbours (and runs its click).
        (Filtro.Numero.boLista ? rbtLNumeros : rbtTNumeros)->setChecked(true);
        // Has to come after the radio above: if that setChecked changes the state, its handler
        // sets stNumero to "T" or clears it, and a kept list of numbers would be lost. The brand
        // pair below follows the same order.
        stNumero = Filtro.Numero.stLista;
        (Filtro.Marca.boLista ? rbtLMarcas : rbtTMarcas)->setChecked(true);
        stMarca = Filtro.Marca.stLista;
        if (Filtro.boAprovados)
            rbtAprov->setChecked(true);
        if (Filtro.boNaoAprovados)
            rbtNAprov->setChecked(true);
        if (Filtro.boAmbos)
            rbtAAprov->setChecked(true);
        medCdProdIni->setText(Filtro.Produto.stProdIni);
        medCdProdFim->setText(Filtro.Produto.stProdFim);
        depDtIni->SetDate(0);
        depDtIni->SetDate(Filtro.dtIni);
        depDtFim->SetDate(0);
        depDtFim->SetDate(Filtro.dtFim);
    }
    update();
}

// ---- number and brand groups

void TfrmFilTesteProd::rbtTNumerosClick()
{
    sbtLNumero->setEnabled(false);
    stNumero = QStringLiteral("T");
}

void TfrmFilTesteProd::rbtLNumerosClick()
{
    sbtLNumero->setEnabled(true);
    // A list is picked afresh after switching to this choice. Until then the text is empty, and
    // Vd_Lista refuses the confirmation.
    stNumero.clear();
}

void TfrmFilTesteProd::rbtTMarcasClick()
{
    sbtLMarca->setEnabled(false);
    stMarca = QStringLiteral("T");
}

void TfrmFilTesteProd::rbtLMarcasClick()
{
    sbtLMarca->setEnabled(true);
}

void TfrmFilTesteProd::sbtLMarcaClick()
{
    // Read once: the brands of the first use serve for the life of the dialog.
    if (!qryMarca->isActive())
        qryMarca->open();
    // The third argument carries two texts split by a bar, the caption and the message for an
    // empty table: "Marca|Não há marca cadastrada." The choice comes back in stMarca.
    host::PesquisaLista(dtsMarca, QStringLiteral("CDMARCA"),
                        msgPadrao.Msg(QStringLiteral("Marca")) + u'|' +
                            msgPadrao.Msg(QStringLiteral("N_h_Marca")),
                        false, stMarca);
}

void TfrmFilTesteProd::sbtLNumeroClick()
{
    // The busy animation lives as long as the call's result, up to the end of the load.
    cdsNumero->loadPacket(data::GetNumero(m_destino.net, host::AviLoading).packet());
    host::PesquisaLista(dtsNumero, QStringLiteral("NRTESTEPROD"),
                        msgPadrao.Msg(QStringLiteral("Numero")) + u'|' +
                            msgPadrao.Msg(QStringLiteral("N_h_nr")),
                        false, stNumero);
}

// ---- products

void TfrmFilTesteProd::btnProdIniAfterPesq()
{
    // Both product pickers work on the same qryProduto, so its current record belongs to whichever
    // was used last. Each handler copies that record into its own pair of boxes.
    data::produtoEscolhido(*qryProduto, medCdProdIni, edtNmProdIni);
}

void TfrmFilTesteProd::btnProdFinAfterPesq()
{
    data::produtoEscolhido(*qryProduto, medCdProdFim, edtNmProdFim);
}

// With confirmando false this runs when the field is left, and the range is not compared because
// the other end may still be untyped. The order of the two codes is checked only on confirmation.
void TfrmFilTesteProd::Vd_ProdIni(bool confirmando)
{
    Vd_Produto(medCdProdIni, edtNmProdIni, QStringLiteral("ProdIni_emp"), medCdProdFim,
               confirmando);
    if (confirmando && data::faixaInvertida(medCdProdIni, medCdProdFim))
        falha(medCdProdIni, QStringLiteral("ProdIni_menor"));
}

// Has no range check of its own, since sbtConfirmaClick calls Vd_ProdIni(true) first and that one
// compares both ends.
void TfrmFilTesteProd::Vd_ProdFim(bool confirmando)
{
    Vd_Produto(medCdProdFim, edtNmProdFim, QStringLiteral("ProdFim_emp"), medCdProdIni,
               confirmando);
}

void TfrmFilTesteProd::Vd_Produto(host::MaskEdit *campo, QLineEdit *nome, const QString &chaveVazio,
                                  const host::MaskEdit *outro, bool confirmando)
{
    stCdProduto = campo->text();
    // An empty code is accepted when the field is left, and on confirmation if the other end is
    // empty too, which means no product limit. With only the final code typed, confirming fails on
    // the initial one with ProdIni_emp.
    if (host::EmptyString(stCdProduto, campo->mask())) {
        if (confirmando && !host::EmptyString(outro->text(), outro->mask()))
            falha(campo, chaveVazio);
        return;
    }
    // On confirmation only a code still being typed is checked: one that lost the focus was
    // checked then.
    if (confirmando && !campo->hasFocus())
        return;
    data::checaProduto(campo, nome, dtsProduto);
}

// ---- confirmation

void TfrmFilTesteProd::checaData(host::TDateEditPlus *campo)
{
    host::focoNaFalha(campo, [campo] { campo->CheckValidDate(); });
}

// The dates go together: both empty passes as an open period, one alone is refused at the empty
// end. From 10 March to 5 March fails on the initial date, while the same day twice is allowed.
void TfrmFilTesteProd::Vd_Data()
{
    const bool iniVazia = depDtIni->isEmpty();
    const bool fimVazia = depDtFim->isEmpty();
    if (iniVazia && !fimVazia)
        falha(depDtIni, QStringLiteral("DtIni_emp"));
    if (fimVazia && !iniVazia)
        falha(depDtFim, QStringLiteral("DtFim_emp"));
    if (depDtFim->GetDate() < depDtIni->GetDate())
        falha(depDtIni, QStringLiteral("DtMenor"));
}

void TfrmFilTesteProd::Vd_Lista()
{
    // Neither text belongs to a control that could take the focus, hence the nullptr.
    if (rbtLMarcas->isChecked() && stMarca.isEmpty())
        falha(nullptr, QStringLiteral("Marca_emp"));
    if (rbtLNumeros->isChecked() && stNumero.isEmpty())
        falha(nullptr, QStringLiteral("Numero_emp"));
}

void TfrmFilTesteProd::sbtConfirmaClick()
{
    // Each date has to be valid by itself before Vd_Data compares the two. Nothing is stored or
    // loaded until all the checks have passed.
    checaData(depDtIni);
    checaData(depDtFim);
    Vd_Data();
    Vd_Lista();
    Vd_ProdIni(true);
    Vd_ProdFim(true);
    // The list is about to be replaced: never over unsaved test changes without a question, and
    // a No changes nothing, the criteria kept included.
    m_destino.confirmaRecarga();
    Dados_Filtro(true);

    const ProdutoArgs produtos = produtoArgs(medCdProdIni->text(), medCdProdFim->text());
    // The server is asked with "S" for approved, "N" for not approved and an empty text for both.
    const QString aprov = rbtAprov->isChecked()    ? QStringLiteral("S")
                          : rbtNAprov->isChecked() ? QStringLiteral("N")
                                                   : QString();
    // Vd_Data has already refused a single missing date, so here both are empty or both are
    // filled. Without dates the request uses the two constants of the open period in place of the
    // empty fields.
    const bool semDatas = depDtIni->isEmpty() && depDtFim->isEmpty();
    const double dtIni = semDatas ? DataAbertaIni : depDtIni->GetDate();
    const double dtFim = semDatas ? DataAbertaFim : depDtFim->GetDate();
    // The "T" has a meaning only inside the dialog; the request takes an empty text for all
    // brands. The numbers follow the same rule through a local copy, which leaves stNumero as it
    // was.
    if (rbtTMarcas->isChecked())
        stMarca.clear();
    const QString numeros = rbtTNumeros->isChecked() ? QString() : stNumero;

    data::GetTesteProd(m_destino.lista, m_destino.net, m_destino.cdsTeste, produtos.prodIni,
                       produtos.prodFim, stMarca, numeros, dtIni, dtFim, aprov);
    accept();
}

// ---- options

void TfrmFilTesteProd::btfSaveOpcClick()
{
    // No control holds these two lists, so they are added by hand, and before the base call so
    // that they are among the options when it runs.
    options().insert(QStringLiteral("stNumero"), stNumero);
    options().insert(QStringLiteral("stMarca"), stMarca);
    host::TfrmFiltroPadrao::btfSaveOpcClick();
}

void TfrmFilTesteProd::btfLoadOpcClick()
{
    // The base call goes first: any radio it changes runs its handler, which could overwrite the
    // lists that are read back afterwards.
    host::TfrmFiltroPadrao::btfLoadOpcClick();
    stNumero = options().value(QStringLiteral("stNumero"));
    stMarca = options().value(QStringLiteral("stMarca"));
}
