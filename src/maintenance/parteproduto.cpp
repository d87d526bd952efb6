/*
 * Links the product and brand codes of a test to their lookups and fills the fields that follow
 * from them. A changed code clears its name and closes two cached datasets; leaving the entry
 * checks the code and writes the name again, and a search button writes code and name together.
 * Leaving the whole group of a new test loads those caches for the pair, derives the approval flag
 * and its date, and reports a pair that already has a test. The constructor makes the datasets
 * before cria() builds the controls, because liga(), called at its end, wires the buttons to them.
 */
#include "maintenance/parteproduto.h"

#include "data/clientdataset.h"
#include "data/detaildatasets.h"
#include "data/lookupqueries.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "host/base/abort.h"
#include "host/base/hostconfig.h"
#include "host/base/routines.h"
#include "host/base/showavi.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/pickers/btnpesquisa.h"
#include "host/pickers/validex.h"
#include "host/screens/screenparts.h"
#include "host/widgets/dbedit.h"
#include "host/widgets/focuscheck.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/formulario.h"
#include "maintenance/partedadosteste.h"
#include "maintenance/partedatas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

using host::DataSetState;
using host::named;

// Makes the lookups, the two cached datasets and the messages, but no controls: those wait for
// cria(). The messages go into the screen's own list under keys that the checks below look up with
// Msg().
ParteProduto::ParteProduto(TfrmTesteProd &tela) : t(tela)
{
    // Owned by the screen, where whoever looks for them by name finds them.
    qryProduto = new host::TADOIBQuery(&t);
    qryMarca = new host::TADOIBQuery(&t);
    dtsProduto = new host::DataSource(qryProduto, &t);
    dtsMarca = new host::DataSource(qryMarca, &t);
    cdsPznMarProd = new data::ClientDataSet(&t);
    cdsPesqTesteProd = new data::ClientDataSet(&t);
    data::declarePznMarProd(*cdsPznMarProd);
    data::declarePesqTesteProd(*cdsPesqTesteProd);
    cdsPznMarProd->setObjectName(QStringLiteral("cdsPznMarProd"));
    cdsPesqTesteProd->setObjectName(QStringLiteral("cdsPesqTesteProd"));
    data::declareQryProduto(*qryProduto);
    data::declareQryMarca(*qryMarca);
    dtsProduto->setObjectName(QStringLiteral("dtsProduto"));
    dtsMarca->setObjectName(QStringLiteral("dtsMarca"));
    // Hooked to the query itself, so the level parameter is filled on every open, whether the
    // search button opens it or something else working through dtsProduto.
    qryProduto->BeforeOpen = [this](host::DataSet &) { qryProdutoBeforeOpen(); };

    host::TMessages &m = t.msgPadrao;
    m.add(QStringLiteral("PROD_CAD"), QStringLiteral("Produto e marca já cadastrados."));
    m.add(QStringLiteral("CDPRODUTO_ni"), QStringLiteral("Produto deve ser informado."));
    m.add(QStringLiteral("CDPRODUTO_est"),
          QStringLiteral("Produto sem código de estoque: só um produto com estoque pode "
                         "ser testado."));
    m.add(QStringLiteral("CDMARCA_ni"), QStringLiteral("Marca deve ser informada."));
    m.add(QStringLiteral("CDMARCA_nc"), QStringLiteral("Marca não cadastrada."));
}

// The date's label and its row come from ParteDatas but are children of this group, so a focus
// moving between the codes and the date stays inside it and does not count as leaving the group.
QGroupBox *ParteProduto::cria()
{
    ParteDatas &datas = t.datas();
    grbProduto = named(new QGroupBox, "grbProduto");
    lblProduto = named(new QLabel(QStringLiteral("Produto"), grbProduto), "lblProduto");
    QLabel *lblData = datas.criaRotuloData(grbProduto);
    lblMarca = named(new QLabel(QStringLiteral("Marca"), grbProduto), "lblMarca");
    dbeCdProd = formulario::edicao(grbProduto, "dbeCdProd", t.dtsPadrao, "CDARVPROD", 14);
    btpProduto =
        formulario::pesquisa(grbProduto, "btpProduto", dbeCdProd, QStringLiteral("Produto"));
    dbeNmProd = formulario::nome(grbProduto, "dbeNmProd", t.dtsPadrao, "NMPRODUTO");
    // Created between the product's controls and the brand's, since Qt's default tab order follows
    // creation: Tab goes from product to date to brand, as the rows show them.
    QHBoxLayout *data = datas.criaData(grbProduto);
    dbeCdMarca = formulario::edicao(grbProduto, "dbeCdMarca", t.dtsPadrao, "CDMARCA", 7);
    btpMarca = formulario::pesquisa(grbProduto, "btpMarca", dbeCdMarca, QStringLiteral("Marca"));
    dbeNmMarca = formulario::nome(grbProduto, "dbeNmMarca", t.dtsPadrao, "NMMARCA");
    for (QWidget *campo : std::initializer_list<QWidget *>{dbeCdProd, dbeCdMarca})
        formulario::destaca(campo);

    auto *grid = new QGridLayout(grbProduto);
    grid->addWidget(lblProduto, 0, 0);
    grid->addWidget(dbeCdProd, 0, 1);
    grid->addWidget(btpProduto, 0, 2);
    grid->addWidget(dbeNmProd, 0, 3);
    grid->addWidget(lblData, 1, 0);
    // The date's row spans columns 1 to 3, so its width does not stretch the narrow code and
    // button columns; the spare width goes to the names in column 3.
    grid->addLayout(data, 1, 1, 1, 3);
    grid->addWidget(lblMarca, 2, 0);
    grid->addWidget(dbeCdMarca, 2, 1);
    grid->addWidget(btpMarca, 2, 2);
    grid->addWidget(dbeNmMarca, 2, 3);
    grid->setColumnStretch(3, 1);
    // Last, because it connects the edits and sets up the buttons created above.
    liga();
    return grbProduto;
}

void ParteProduto::liga()
{
    // Wraps a member function as a slot that runs inside host::guarded. The pointer to the member
    // is captured by value, as the slot runs long after liga() has returned.
    const auto guardado = [this](void (ParteProduto::*handler)()) {
        return [this, handler] { host::guarded([this, handler] { (this->*handler)(); }); };
    };
    connect(dbeCdProd, &host::MaskEdit::valueChanged, this,
            guardado(&ParteProduto::dbeCdProdChange));
    connect(dbeCdMarca, &host::MaskEdit::valueChanged, this,
            guardado(&ParteProduto::dbeCdMarcaChange));
    // With false an empty code passes, so the user can leave the entry without filling it.
    host::onExit(dbeCdProd, [this] { Vd_Produto(false); });
    host::onExit(dbeCdMarca, [this] { Vd_Marca(false); });
    host::onExit(grbProduto, [this] { grbProdutoExit(); });

    // The button works on the same query as Vd_Produto, so each use sets the parameters it needs
    // and reopens the query instead of relying on the last result.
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
}

void ParteProduto::habilita(bool inserindo)
{
    // The two name edits are not in the list; their enabled state is left as it is.
    for (QWidget *w : std::initializer_list<QWidget *>{lblProduto, lblMarca, dbeCdProd, dbeCdMarca,
                                                       btpProduto, btpMarca})
        w->setEnabled(inserindo);
}

void ParteProduto::defineMascaras()
{
    // The same mask on the test's field and on the lookup's, so the code reads alike in both.
    t.cdsTesteProd->fieldByName(u"CDARVPROD").setEditMask(host::DBPict(0));
    qryProduto->fieldByName(u"CDARVPROD").setEditMask(host::DBPict(0));
}

// ---- changes of the codes

void ParteProduto::dbeCdProdChange()
{
    // The name belonged to the former code. Outside an edit the value changes because another
    // record is shown, and that record's name must stay.
    if (t.cdsTesteProd->isEditing())
        t.cdsTesteProd->fieldByName(u"NMPRODUTO").clear();
    // Closed even when nothing is being edited: grbProdutoExit takes an open dataset as loaded for
    // the current pair and would otherwise judge the new product by the former one's rows.
    cdsPznMarProd->close();
    cdsPesqTesteProd->close();
}

void ParteProduto::dbeCdMarcaChange()
{
    if (t.cdsTesteProd->isEditing())
        t.cdsTesteProd->fieldByName(u"NMMARCA").clear();
    // Both caches depend on the pair, so the brand closes them just as the product does.
    cdsPznMarProd->close();
    cdsPesqTesteProd->close();
}

// ---- search buttons

void ParteProduto::btpProdutoBeforePesq()
{
    // Closed first so that the open below runs the query again with the parameter cleared, not
    // with the product of an earlier use.
    qryProduto->close();
    qryProduto->ParamByName(QStringLiteral("P_CDPRODUTO")).clear();
    qryProduto->open();
}

void ParteProduto::btpProdutoAfterPesq()
{
    // When the record cannot go into edit the choice is dropped and the test stays as it was.
    if (!t.dtsPadrao->edit())
        return;
    // The code first: its change clears the name, written after it.
    for (const char *campo : {"CDARVPROD", "CDPRODUTO", "NMPRODUTO"})
        t.cdsTesteProd->fieldByName(campo).setAsString(qryProduto->fieldByName(campo).asString());
}

void ParteProduto::btpMarcaBeforePesq()
{
    // Vd_Marca uses this query too, with other parameters, so the search sets its own and reopens.
    qryMarca->close();
    qryMarca->ParamByName(QStringLiteral("P_TCDMARCA")).setAsString(QStringLiteral("T"));
    qryMarca->open();
}

void ParteProduto::btpMarcaAfterPesq()
{
    if (!t.dtsPadrao->edit())
        return;
    // Code before name here as well: the change of CDMARCA clears NMMARCA, so the reverse order
    // would lose the name.
    for (const char *campo : {"CDMARCA", "NMMARCA"})
        t.cdsTesteProd->fieldByName(campo).setAsString(qryMarca->fieldByName(campo).asString());
}

void ParteProduto::qryProdutoBeforeOpen()
{
    // The parameter is looked for first because the query's text may lack it; when present it gets
    // the number of levels as text.
    const QString nivel = QStringLiteral("P_CDNVPRODUTO");
    if (host::ExistParam(qryProduto->GetIBParams(), nivel))
        qryProduto->ParamByName(nivel).setAsString(
            QString::number(host::DBPictObj(0).GetTtNiveis()));
}

// ---- the checks of the codes

void ParteProduto::Vd_Produto(bool obrigatorio)
{
    // Does nothing unless the record is being edited. A code that passes brings the product's name
    // and its CDPRODUTO, which grbProdutoExit uses to look up the pair.
    data::ClientDataSet &d = *t.cdsTesteProd;
    QString codigo = d.fieldByName(u"CDARVPROD").asString();
    const bool vazio = host::EmptyString(codigo);
    if (!d.isEditing())
        return;
    t.dadosTeste().checaCampo(dbeCdProd, [&] {
        if (vazio && obrigatorio)
            host::MensErro(t.msgPadrao.Msg(QStringLiteral("CDPRODUTO_ni")));
        if (vazio)
            return;
        // A test is of a stocked product, never of a group of products: a product without a
        // stock code is told as such, not as unknown.
        if (!host::ValidEx(dtsProduto, 0, codigo, host::ValidExOption::LastLevelOnly, QString(),
                           false)) {
            if (host::ProdutoSemEstoque(codigo))
                host::MensErro(t.msgPadrao.Msg(QStringLiteral("CDPRODUTO_est")));
            host::ValidEx(dtsProduto, 0, codigo, host::ValidExOption::LastLevelOnly, QString(),
                          true);
        }
        // The parameter is optional: with the dataset closed or the field absent, the validation
        // gets an empty string instead of reading through a null pointer.
        const host::Field *bloqueio =
            t.cdsParamPzn->isActive() ? t.cdsParamPzn->FindField(u"IDBLPRCOMEST") : nullptr;
        host::Validacao_Produto(host::FiliProc(), codigo,
                                bloqueio ? bloqueio->asString() : QString());
        // Position 0 holds the name and position 2 the CDPRODUTO. QStringList::value() gives an
        // empty string for a missing position, so a short list empties the fields instead of
        // failing.
        const QStringList dados = host::Dados_Produto(codigo);
        d.fieldByName(u"NMPRODUTO").setAsString(dados.value(0));
        d.fieldByName(u"CDPRODUTO").setAsString(dados.value(2));
    });
}

void ParteProduto::Vd_Marca(bool obrigatorio)
{
    host::Field &marca = t.cdsTesteProd->fieldByName(u"CDMARCA");
    const bool vazio = host::EmptyString(marca.asString());
    if (!t.cdsTesteProd->isEditing())
        return;
    t.dadosTeste().checaCampo(dbeCdMarca, [&] {
        if (vazio && obrigatorio)
            host::MensErro(t.msgPadrao.Msg(QStringLiteral("CDMARCA_ni")));
        if (vazio)
            return;
        // Looked up in the form Ajusta gives it. It is written back only when different, because a
        // change of the code clears the name and closes the caches; the name is therefore written
        // last, after the lookup.
        const QString ajustada = host::Ajusta(marca.asString(), 5);
        if (ajustada != marca.asString())
            marca.setAsString(ajustada);
        qryMarca->close();
        qryMarca->ParamByName(QStringLiteral("P_TCDMARCA")).setAsString(QString());
        qryMarca->ParamByName(QStringLiteral("P_CDMARCA")).setAsString(ajustada);
        qryMarca->open();
        if (qryMarca->isEmpty())
            host::MensErro(t.msgPadrao.Msg(QStringLiteral("CDMARCA_nc")));
        t.cdsTesteProd->fieldByName(u"NMMARCA")
            .setAsString(qryMarca->fieldByName(u"NMMARCA").asString());
    });
}

// ---- leaving the product group of a new test

void ParteProduto::grbProdutoExit()
{
    // Only a record being inserted is handled; leaving the group on an existing test changes
    // nothing.
    data::ClientDataSet &d = *t.cdsTesteProd;
    if (d.state() != DataSetState::Insert)
        return;
    // The pair is looked up by CDPRODUTO, not by the CDARVPROD the user types, so it relies on
    // Vd_Produto or the search having filled it. The brand is adjusted as in Vd_Marca, so both use
    // the same form.
    const QString produto = d.fieldByName(u"CDPRODUTO").asString();
    const QString marca = host::Ajusta(d.fieldByName(u"CDMARCA").asString(), 5);
    // Leaving the group again with the same codes reuses the loaded rows and makes no new remote
    // call.
    if (!cdsPznMarProd->isActive())
        data::loadInto(*cdsPznMarProd,
                       data::GetPznMarProd(*t.netTesteProd, host::AviWorking, produto, marca));
    // Without a row the flag is empty and the date 0, which gives today's date and "S". A row with
    // flag "N" and no date keeps "N" and gets today; a row with a date but no flag keeps the date
    // and leaves the flag empty.
    const bool qualificado = !cdsPznMarProd->isEmpty();
    const QString aprovado =
        qualificado ? cdsPznMarProd->fieldByName(u"IDAPRMARPRO").asString() : QString();
    const double validade =
        qualificado ? cdsPznMarProd->fieldByName(u"DTVALAPROVA").asDateTime() : 0;
    d.fieldByName(u"IDMARCAPRTES").setAsString(aprovado);
    if (validade != 0)
        d.fieldByName(u"DTVALAPRTEST").setAsDateTime(validade);
    else
        d.fieldByName(u"DTVALAPRTEST").setAsDate(QDate::currentDate());
    // Must follow the first write of the flag, which it replaces when neither a flag nor a date
    // was found.
    if (host::EmptyString(aprovado) && validade == 0)
        d.fieldByName(u"IDMARCAPRTES").setAsString(QStringLiteral("S"));

    if (!cdsPesqTesteProd->isActive())
        data::loadInto(*cdsPesqTesteProd,
                       data::GetPesqTesteProd(*t.netTesteProd, host::AviWorking, produto, marca));
    if (!cdsPesqTesteProd->isEmpty()) {
        // Called before the message, so the focus is dealt with even if MensErro does not return
        // here.
        host::focusRefused(dbeCdProd);
        host::MensErro(t.msgPadrao.Msg(QStringLiteral("PROD_CAD")));
    }
}
