// Entering what was tested on the page "Dados do Teste": the lookups of product, brand and
// supplier, their search buttons, the steps when a code changes, the supplier list's display,
// and the qualification and duplicate refusal when the product group of a new test is left.

#include "data/clientdataset.h"
#include "data/detaildatasets.h"
#include "data/lookupqueries.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "host/base/abort.h"
#include "host/base/routines.h"
#include "host/base/showavi.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/pickers/btnpesquisa.h"
#include "host/widgets/dbedit.h"
#include "host/widgets/focuscheck.h"
#include "host/widgets/numberedit.h"
#include "maintenance/Cli_krd00900.h"

#include <QGroupBox>

using host::DataSetState;

// Creates the datasets, lookup queries, data sources and message texts of the entry page. It has
// to run before ligaEntrada, which hangs handlers and search buttons on these objects.
void TfrmTesteProd::criaEntrada()
{
    cdsPznMarProd = new data::ClientDataSet(this);
    cdsPesqTesteProd = new data::ClientDataSet(this);
    data::declarePznMarProd(*cdsPznMarProd);
    data::declarePesqTesteProd(*cdsPesqTesteProd);
    cdsPznMarProd->setObjectName(QStringLiteral("cdsPznMarProd"));
    cdsPesqTesteProd->setObjectName(QStringLiteral("cdsPesqTesteProd"));

    qryProduto = new host::TADOIBQuery(this);
    qryMarca = new host::TADOIBQuery(this);
    qryFornecedorTodos = new host::TADOIBQuery(this);
    qryFornecedorUm = new host::TADOIBQuery(this);
    data::declareQryProduto(*qryProduto);
    data::declareQryMarca(*qryMarca);
    data::declareQryFornecedorTodos(*qryFornecedorTodos);
    data::declareQryFornecedorUm(*qryFornecedorUm);
    // The table holds the addresses of the member pointers, because the data sources do not exist
    // yet and the loop below assigns them. qryFornecedorUm gets no data source here.
    const std::tuple<host::DataSource **, host::TADOIBQuery *, const char *> fontes[] = {
        {&dtsProduto, qryProduto, "dtsProduto"},
        {&dtsMarca, qryMarca, "dtsMarca"},
        {&dtsFornecedorTodos, qryFornecedorTodos, "dtsFornecedorTodos"},
    };
    for (const auto &[fonte, consulta, nome] : fontes) {
        *fonte = new host::DataSource(this);
        (*fonte)->setObjectName(QLatin1String(nome));
        (*fonte)->setDataSet(consulta);
    }

    msgPadrao.add(QStringLiteral("PROD_CAD"), QStringLiteral("Produto e marca já cadastrados."));
    msgPadrao.add(QStringLiteral("CDPRODUTO_ni"), QStringLiteral("Produto deve ser informado."));
    msgPadrao.add(QStringLiteral("CDPRODUTO_est"),
                  QStringLiteral("Produto sem código de estoque: só um produto com estoque pode "
                                 "ser testado."));
    msgPadrao.add(QStringLiteral("CDMARCA_ni"), QStringLiteral("Marca deve ser informada."));
    msgPadrao.add(QStringLiteral("CDMARCA_nc"), QStringLiteral("Marca não cadastrada."));
    msgPadrao.add(QStringLiteral("DATA_ni"), QStringLiteral("Data deve ser informada."));
    msgPadrao.add(QStringLiteral("DATA_inv"), QStringLiteral("não é uma data válida."));
    msgPadrao.add(QStringLiteral("VALIDADE_ni"),
                  QStringLiteral("Data de validade deve ser informada."));
    msgPadrao.add(QStringLiteral("VALIDADE_inv"), QStringLiteral("não é uma data válida."));
    msgPadrao.add(QStringLiteral("Forne_Cad"), QStringLiteral("Fornecedor deve estar cadastrado."));
    // The next four are display texts rather than messages: qryFornecedorTodosIDTPIJURFORNGetText
    // looks them up to show a supplier's type in words.
    msgPadrao.add(QStringLiteral("FISICA"), QStringLiteral("Física"));
    msgPadrao.add(QStringLiteral("JURIDIC"), QStringLiteral("Jurídica"));
    msgPadrao.add(QStringLiteral("OUTROS"), QStringLiteral("Outros"));
    msgPadrao.add(QStringLiteral("INSC_JURIDICA"), QStringLiteral("Insc. Jurídica"));
    msgPadrao.add(QStringLiteral("TESTE_ALTERADO"),
                  QStringLiteral("O teste foi alterado ou excluído por outro usuário desde que foi "
                                 "lido, e não foi gravado.\nSuas alterações continuam na tela. "
                                 "Use Verificar para recarregar o teste gravado (as alterações "
                                 "não gravadas serão descartadas)."));
    msgPadrao.add(QStringLiteral("ALTER_PEND"),
                  QStringLiteral("Há alterações de testes que ainda não foram gravadas no "
                                 "servidor.\nRecarregar os testes e descartar essas alterações?"));
    msgPadrao.add(QStringLiteral("FECHA_PEND"),
                  QStringLiteral("Há alterações de testes que ainda não foram gravadas no "
                                 "servidor.\nFechar a tela e descartar essas alterações?"));
}

// Connects the events of the test record, the lookups, the entries and the search buttons. The
// queries' fields must already be declared, since the OnGetText handlers are set on the fields
// themselves.
void TfrmTesteProd::ligaEntrada()
{
    cdsTesteProd->AfterInsert = [this](host::DataSet &) { cdsTesteProdAfterInsert(); };
    cdsTesteProd->BeforePost = [this](host::DataSet &) { cdsTesteProdBeforePost(); };
    cdsTesteProd->fieldByName(u"HRTEMPOELAB").OnSetText =
        [this](host::Field &f, const QString &text) { cdsTesteProdHRTEMPOELABSetText(f, text); };
    qryProduto->BeforeOpen = [this](host::DataSet &) { qryProdutoBeforeOpen(); };
    qryFornecedorTodos->fieldByName(u"IDTPIJURFORN").OnGetText = [this](host::Field &f, bool d) {
        return qryFornecedorTodosIDTPIJURFORNGetText(f, d);
    };
    qryFornecedorTodos->fieldByName(u"NRINSJURFORN").OnGetText = [this](host::Field &f, bool d) {
        return qryFornecedorTodosNRINSJURFORNGetText(f, d);
    };

    // Turns a member function into a slot that runs inside host::guarded, since Qt does not
    // support exceptions leaving a slot. The handler is captured by value because the returned
    // lambda outlives this one's call.
    const auto guardado = [this](void (TfrmTesteProd::*handler)()) {
        return [this, handler] { host::guarded([this, handler] { (this->*handler)(); }); };
    };
    connect(dbeCdProd, &host::MaskEdit::valueChanged, this,
            guardado(&TfrmTesteProd::dbeCdProdChange));
    connect(dbeCdMarca, &host::MaskEdit::valueChanged, this,
            guardado(&TfrmTesteProd::dbeCdMarcaChange));
    connect(dbeNrInsc, &host::MaskEdit::valueChanged, this,
            guardado(&TfrmTesteProd::dbeNrInscChange));
    host::onExit(dbeCdProd, [this] { Vd_Produto(false); });
    host::onExit(dbeCdMarca, [this] { Vd_Marca(false); });
    // A number refused once keeps the focus on later attempts to leave without the message
    // again: the user was told, and the next key changes it.
    host::onExit(dbeNrInsc, [this] {
        // In Qt a null QString compares equal to an empty one. Without the isNull test an empty
        // number would be stopped silently even though nothing had been refused before.
        if (!m_inscricaoRecusada.isNull() && dbeNrInsc->text() == m_inscricaoRecusada)
            host::SilentAbort();
        try {
            Vd_Fornecedor();
        } catch (...) {
            // Whatever Vd_Fornecedor throws counts as a refusal of this text. It is thrown on
            // after being noted, so the caller still learns that the exit failed.
            m_inscricaoRecusada = dbeNrInsc->text();
            throw;
        }
        // An accepted number wipes the memory, so a text refused earlier gets the full check,
        // message included, when it is typed again.
        m_inscricaoRecusada = QString();
    });
    host::onEnter(dbeNrInsc, [this] { dbeNrInscEnter(); });
    host::onExit(grbProduto, [this] { grbProdutoExit(); });

    // Each search runs in two halves: OnBeforePesq reopens the query so the list is fresh, and
    // OnAfterPesq copies the chosen row into the test.
    btpProduto->setDataSource(dtsProduto);
    btpProduto->FieldCodigo = QStringLiteral("CDARVPROD");
    btpProduto->FieldNome = QStringLiteral("NMPRODUTO");
    btpProduto->EmptyError = QStringLiteral("Não há produto cadastrado.");
    btpProduto->PesqChave = true;
    btpProduto->OnBeforePesq = [this] { btpProdutoBeforePesq(); };
    btpProduto->OnAfterPesq = [this] { btpProdutoAfterPesq(); };
    btpMarca->setDataSource(dtsMarca);
    btpMarca->FieldCodigo = QStringLiteral("CDMARCA");
    btpMarca->FieldNome = QStringLiteral("NMMARCA");
    btpMarca->EmptyError = QStringLiteral("Não há marca cadastrada.");
    btpMarca->PesqChave = true;
    btpMarca->OnBeforePesq = [this] { btpMarcaBeforePesq(); };
    btpMarca->OnAfterPesq = [this] { btpMarcaAfterPesq(); };
    // The supplier list shows its three visible columns.
    btpFornecedor->setDataSource(dtsFornecedorTodos);
    btpFornecedor->EmptyError = QStringLiteral("Não há fornecedor cadastrado.");
    btpFornecedor->PesqChave = false;
    btpFornecedor->OnAfterPesq = [this] { btpFornecedorAfterPesq(); };
}

// ---- changes of the codes

void TfrmTesteProd::dbeCdProdChange()
{
    // The name belongs to the former code, so it goes as soon as the code changes. Outside an edit
    // the record is left as it is.
    if (cdsTesteProd->isEditing())
        cdsTesteProd->fieldByName(u"NMPRODUTO").clear();
    // Closing both datasets marks their answers as out of date: grbProdutoExit asks the server
    // again only for a dataset that is not active.
    cdsPznMarProd->close();
    cdsPesqTesteProd->close();
}

// The two server answers are for a product and brand together, so a new brand invalidates them
// just as a new product does.
void TfrmTesteProd::dbeCdMarcaChange()
{
    if (cdsTesteProd->isEditing())
        cdsTesteProd->fieldByName(u"NMMARCA").clear();
    cdsPznMarProd->close();
    cdsPesqTesteProd->close();
}

// Product and brand answers stay open here, since they do not depend on the supplier.
void TfrmTesteProd::dbeNrInscChange()
{
    if (cdsTesteProd->isEditing())
        cdsTesteProd->fieldByName(u"NMRAZSOCFORN").clear();
}

// The number is typed without the mask's literals.
void TfrmTesteProd::dbeNrInscEnter()
{
    // Outside an edit the number keeps its mask and stays formatted.
    if (!cdsTesteProd->isEditing())
        return;
    host::Field &numero = cdsTesteProd->fieldByName(u"NRINSJURFORN");
    numero.setEditMask(QString());
    const QString aparado = numero.asString().trimmed();
    // Written back only when trimming changed something: a needless write could count as a change
    // of the number, and dbeNrInscChange would then clear the supplier's name.
    if (aparado != numero.asString())
        numero.setAsString(aparado);
    dbeNrInsc->selectAll();
}

// ---- search buttons

void TfrmTesteProd::btpProdutoBeforePesq()
{
    // The query is closed first so that open runs it again with the new parameter value. The
    // cleared P_CDPRODUTO removes any code an earlier lookup left there, and open also triggers
    // qryProdutoBeforeOpen, which fills in P_CDNVPRODUTO.
    qryProduto->close();
    qryProduto->ParamByName(QStringLiteral("P_CDPRODUTO")).clear();
    qryProduto->open();
}

void TfrmTesteProd::btpProdutoAfterPesq()
{
    // If the test cannot go into edit, the chosen row is dropped and the record stays unchanged.
    if (!dtsPadrao->edit())
        return;
    // The code first: its change clears the name, written after it.
    for (const char *campo : {"CDARVPROD", "CDPRODUTO", "NMPRODUTO"})
        cdsTesteProd->fieldByName(campo).setAsString(qryProduto->fieldByName(campo).asString());
}

void TfrmTesteProd::btpMarcaBeforePesq()
{
    qryMarca->close();
    qryMarca->ParamByName(QStringLiteral("P_TCDMARCA")).setAsString(QStringLiteral("T"));
    qryMarca->open();
}

void TfrmTesteProd::btpMarcaAfterPesq()
{
    if (!dtsPadrao->edit())
        return;
    // The order matters here too: the change of CDMARCA runs dbeCdMarcaChange, which clears
    // NMMARCA, so the name has to be written second.
    for (const char *campo : {"CDMARCA", "NMMARCA"})
        cdsTesteProd->fieldByName(campo).setAsString(qryMarca->fieldByName(campo).asString());
}

void TfrmTesteProd::btpFornecedorAfterPesq()
{
    if (!dtsPadrao->edit())
        return;
    copiaFornecedor(*qryFornecedorTodos);
}

// The supplier of a lookup's row into the test: key, number, its mask, type and name, the name
// last since the number's change clears it.
void TfrmTesteProd::copiaFornecedor(const host::DataSet &origem)
{
    // origem must stand on the wanted row and carry all five fields read here. asString gives the
    // stored letter of the type, such as J, and not the text that OnGetText shows for it.
    const QString tipo = origem.fieldByName(u"IDTPIJURFORN").asString();
    cdsTesteProd->fieldByName(u"CDFORNECED")
        .setAsString(origem.fieldByName(u"CDFORNECED").asString());
    host::Field &numero = cdsTesteProd->fieldByName(u"NRINSJURFORN");
    // The mask is set before the number so that the number appears in the format of its own type.
    // Otherwise it would meet the mask of the previous supplier, or the empty one left by
    // dbeNrInscEnter.
    numero.setEditMask(host::PictPess(tipo));
    numero.setAsString(origem.fieldByName(u"NRINSJURFORN").asString());
    cdsTesteProd->fieldByName(u"IDTPIJURFORN").setAsString(tipo);
    cdsTesteProd->fieldByName(u"NMRAZSOCFORN")
        .setAsString(origem.fieldByName(u"NMRAZSOCFORN").asString());
}

// ---- supplier list and product list

QString TfrmTesteProd::qryFornecedorTodosIDTPIJURFORNGetText(host::Field &field, bool)
{
    // The stored letter leads to a message key and the key to the text: J gives JURIDIC, shown as
    // "Jurídica". An empty or unlisted letter gives an empty text without any lookup.
    const QString tipo = field.asString();
    const QString chave = tipo == u"F"   ? QStringLiteral("FISICA")
                          : tipo == u"J" ? QStringLiteral("JURIDIC")
                          : tipo == u"O" ? QStringLiteral("OUTROS")
                          : tipo == u"I" ? QStringLiteral("INSC_JURIDICA")
                                         : QString();
    return chave.isEmpty() ? QString() : msgPadrao.Msg(chave);
}

QString TfrmTesteProd::qryFornecedorTodosNRINSJURFORNGetText(host::Field &field, bool)
{
    // The type comes from the same row as the number, so each supplier in the list is formatted
    // with the mask of its own type.
    const QString tipo = field.dataSet()->fieldByName(u"IDTPIJURFORN").asString();
    return host::EditMask(host::PictPess(tipo)).formatText(field.asString());
}

void TfrmTesteProd::qryProdutoBeforeOpen()
{
    const QString nivel = QStringLiteral("P_CDNVPRODUTO");
    // The parameter is filled only if the query has it, with the number of levels passed as text.
    if (host::ExistParam(qryProduto->GetIBParams(), nivel))
        qryProduto->ParamByName(nivel).setAsString(
            QString::number(host::DBPictObj(0).GetTtNiveis()));
}

// ---- leaving the product group of a new test

void TfrmTesteProd::grbProdutoExit()
{
    // Only a new test is qualified here. For an existing one, product and brand are fixed, and
    // leaving the group must not overwrite its stored approval and date.
    if (cdsTesteProd->state() != DataSetState::Insert)
        return;
    const QString produto = cdsTesteProd->fieldByName(u"CDPRODUTO").asString();
    const QString marca = host::Ajusta(cdsTesteProd->fieldByName(u"CDMARCA").asString(), 5);
    // A dataset that is still open holds the answer for this same product and brand, because a
    // change of either code closes it. Leaving the group again without a change therefore costs no
    // server call.
    if (!cdsPznMarProd->isActive())
        data::loadInto(*cdsPznMarProd,
                       data::GetPznMarProd(*netTesteProd, host::AviWorking, produto, marca));
    const bool qualificado = !cdsPznMarProd->isEmpty();
    const QString aprovado =
        qualificado ? cdsPznMarProd->fieldByName(u"IDAPRMARPRO").asString() : QString();
    // Zero stands for "no date" from here on, and is also the value used when no qualification row
    // was found.
    const double validade =
        qualificado ? cdsPznMarProd->fieldByName(u"DTVALAPROVA").asDateTime() : 0;
    cdsTesteProd->fieldByName(u"IDMARCAPRTES").setAsString(aprovado);
    // Without a date from the qualification the test gets today's date, so DTVALAPRTEST is filled
    // in either way.
    if (validade != 0)
        cdsTesteProd->fieldByName(u"DTVALAPRTEST").setAsDateTime(validade);
    else
        cdsTesteProd->fieldByName(u"DTVALAPRTEST").setAsDate(QDate::currentDate());
    // The default S applies only when both approval and date are missing. With no row found,
    // IDMARCAPRTES is first written empty and then becomes S; a row with a date but no approval
    // keeps it empty.
    if (host::EmptyString(aprovado) && validade == 0)
        cdsTesteProd->fieldByName(u"IDMARCAPRTES").setAsString(QStringLiteral("S"));

    if (!cdsPesqTesteProd->isActive())
        data::loadInto(*cdsPesqTesteProd,
                       data::GetPesqTesteProd(*netTesteProd, host::AviWorking, produto, marca));
    // Any row found means this product and brand are already registered. The dataset stays open
    // after the refusal, so leaving the group again with the same codes refuses again without
    // another call, and the fields written above are not undone.
    if (!cdsPesqTesteProd->isEmpty()) {
        host::focusRefused(dbeCdProd);
        host::MensErro(msgPadrao.Msg(QStringLiteral("PROD_CAD")));
    }
}
