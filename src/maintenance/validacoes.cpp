// A test's values on their way into the record: the defaults of a new test, the checks of
// product, brand, supplier and dates, and the checks before a post in their order.

#include "data/clientdataset.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "host/base/abort.h"
#include "host/base/hostconfig.h"
#include "host/base/routines.h"
#include "host/base/showavi.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/pickers/validex.h"
#include "host/widgets/dbdateeditplus.h"
#include "host/widgets/dbedit.h"
#include "host/widgets/focuscheck.h"
#include "host/widgets/pagecontrol.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/partedatas.h"
#include "maintenance/parterendimento.h"

#include <QApplication>
#include <array>

using host::DataSetState;

namespace {

// Refuses an empty date edit or one that holds no valid date (the text as typed, quoted).
void checaData(const host::TDBDateEditPlus &edit, const host::TMessages &mensagens,
               const QString &vazia, const QString &invalida)
{
    if (edit.isEmpty())
        host::MensErro(mensagens.Msg(vazia));
    if (!edit.IsDateValid())
        host::MensErro(QStringLiteral("'%1' %2").arg(edit.EditText(), mensagens.Msg(invalida)));
}

} // namespace

void TfrmTesteProd::cdsTesteProdAfterInsert()
{
    const QDate hoje = QDate::currentDate();
    cdsTesteProd->fieldByName(u"DTTESTE").setAsDate(hoje);
    cdsTesteProd->fieldByName(u"DTVALAPRTEST").setAsDate(hoje);
    const std::pair<const char *, const char *> valores[] = {
        {"IDTPIJURFORN", "J"}, {"IDEMBDATVAL", "S"}, {"IDMARCAPRTES", "S"}, {"IDASPVISUAL", "A"},
        {"IDASPCOR", "A"},     {"IDASPODOR", "A"},   {"IDASPSABOR", "A"},   {"IDASPTEXT", "A"},
        {"IDPRATEMB", "B"},    {"IDPRATMANIP", "B"}, {"IDTESTBROM", "A"},   {"IDLEGIVIGE", "S"},
    };
    for (const auto &[campo, valor] : valores)
        cdsTesteProd->fieldByName(campo).setAsString(QLatin1String(valor));
}

void TfrmTesteProd::checaCampo(QWidget *campo, const std::function<void()> &check)
{
    try {
        check();
    } catch (...) {
        pgcPadrao->setActivePage(tshFormulario);
        host::focusRefused(campo);
        throw;
    }
}

void TfrmTesteProd::Vd_Produto(bool obrigatorio)
{
    QString codigo = cdsTesteProd->fieldByName(u"CDARVPROD").asString();
    const bool vazio = host::EmptyString(codigo);
    if (!cdsTesteProd->isEditing())
        return;
    checaCampo(dbeCdProd, [&] {
        if (vazio && obrigatorio)
            host::MensErro(msgPadrao.Msg(QStringLiteral("CDPRODUTO_ni")));
        if (vazio)
            return;
        // A test is of a stocked product, never of a group of products: a product without a
        // stock code is told as such, not as unknown.
        if (!host::ValidEx(dtsProduto, 0, codigo, host::ValidExOption::LastLevelOnly, QString(),
                           false)) {
            if (host::ProdutoSemEstoque(codigo))
                host::MensErro(msgPadrao.Msg(QStringLiteral("CDPRODUTO_est")));
            host::ValidEx(dtsProduto, 0, codigo, host::ValidExOption::LastLevelOnly, QString(),
                          true);
        }
        const host::Field *bloqueio =
            cdsParamPzn->isActive() ? cdsParamPzn->FindField(u"IDBLPRCOMEST") : nullptr;
        host::Validacao_Produto(host::FiliProc(), codigo,
                                bloqueio ? bloqueio->asString() : QString());
        const QStringList dados = host::Dados_Produto(codigo);
        cdsTesteProd->fieldByName(u"NMPRODUTO").setAsString(dados.value(0));
        cdsTesteProd->fieldByName(u"CDPRODUTO").setAsString(dados.value(2));
    });
}

void TfrmTesteProd::Vd_Marca(bool obrigatorio)
{
    host::Field &marca = cdsTesteProd->fieldByName(u"CDMARCA");
    const bool vazio = host::EmptyString(marca.asString());
    if (!cdsTesteProd->isEditing())
        return;
    checaCampo(dbeCdMarca, [&] {
        if (vazio && obrigatorio)
            host::MensErro(msgPadrao.Msg(QStringLiteral("CDMARCA_ni")));
        if (vazio)
            return;
        const QString ajustada = host::Ajusta(marca.asString(), 5);
        if (ajustada != marca.asString())
            marca.setAsString(ajustada);
        qryMarca->close();
        qryMarca->ParamByName(QStringLiteral("P_TCDMARCA")).setAsString(QString());
        qryMarca->ParamByName(QStringLiteral("P_CDMARCA")).setAsString(ajustada);
        qryMarca->open();
        if (qryMarca->isEmpty())
            host::MensErro(msgPadrao.Msg(QStringLiteral("CDMARCA_nc")));
        cdsTesteProd->fieldByName(u"NMMARCA")
            .setAsString(qryMarca->fieldByName(u"NMMARCA").asString());
    });
}

void TfrmTesteProd::Vd_Fornecedor()
{
    QString texto = dbeNrInsc->text();
    if (!cdsTesteProd->isEditing())
        return;
    host::Field &numero = cdsTesteProd->fieldByName(u"NRINSJURFORN");
    if (host::EmptyString(texto)) {
        // No number, no supplier: the key goes with the number, the type stays for the mask.
        cdsTesteProd->fieldByName(u"CDFORNECED").clear();
        cdsTesteProd->fieldByName(u"NMRAZSOCFORN").clear();
        if (numero.editMask().isEmpty())
            numero.setEditMask(
                host::PictPess(cdsTesteProd->fieldByName(u"IDTPIJURFORN").asString()));
        return;
    }
    const auto poeNoCampo = [&](const QString &normalizado) {
        if (normalizado != numero.asString())
            numero.setAsString(normalizado);
    };
    try {
        const QString tipo = host::Ajusta_Inscricao(texto);
        poeNoCampo(texto);
        const bool listado = qryFornecedorTodos->isActive() && !qryFornecedorTodos->isEmpty();
        const QString escolhido =
            listado ? qryFornecedorTodos->fieldByName(u"NRINSJURFORN").asString() : QString();
        if (dbeNrInsc->text() != escolhido) {
            qryFornecedorUm->close();
            qryFornecedorUm->ParamByName(QStringLiteral("P_NRINSJURFORN"))
                .setAsString(dbeNrInsc->text());
            qryFornecedorUm->ParamByName(QStringLiteral("P_IDTPIJURFORN")).setAsString(tipo);
            qryFornecedorUm->open();
            if (qryFornecedorUm->isEmpty())
                host::MensErro(msgPadrao.Msg(QStringLiteral("Forne_Cad")));
            copiaFornecedor(*qryFornecedorUm);
        } else {
            // Typed as the supplier last picked in the list: that supplier, key and name with
            // the number, whatever the test held before.
            copiaFornecedor(*qryFornecedorTodos);
        }
    } catch (...) {
        host::focusRefused(dbeNrInsc);
        QString outraVez = dbeNrInsc->text();
        host::Ajusta_Inscricao(outraVez);
        poeNoCampo(outraVez);
        throw;
    }
}

void TfrmTesteProd::Vd_Data()
{
    if (!cdsTesteProd->isEditing())
        return;
    checaCampo(m_datas->dbdData, [this] {
        checaData(*m_datas->dbdData, msgPadrao, QStringLiteral("DATA_ni"),
                  QStringLiteral("DATA_inv"));
    });
}

void TfrmTesteProd::Vd_Validade()
{
    if (!cdsTesteProd->isEditing())
        return;
    checaCampo(m_datas->dbdValidade, [this] {
        checaData(*m_datas->dbdValidade, msgPadrao, QStringLiteral("VALIDADE_ni"),
                  QStringLiteral("VALIDADE_inv"));
    });
}

void TfrmTesteProd::cdsTesteProdHRTEMPOELABSetText(host::Field &field, const QString &text)
{
    field.setAsString(host::EmptyString(text) ? QString() : host::TimeSetText(text));
}

void TfrmTesteProd::cdsTesteProdBeforePost()
{
    // The number the server gave a saved test is written as it is.
    if (m_gravandoNumero)
        return;
    const bool novo = cdsTesteProd->state() == DataSetState::Insert;
    const auto par = [this] {
        return std::pair(cdsTesteProd->fieldByName(u"CDPRODUTO").asString(),
                         host::Ajusta(cdsTesteProd->fieldByName(u"CDMARCA").asString(), 5));
    };
    const auto duplicado = [this](const std::pair<QString, QString> &codigos) {
        data::loadInto(*cdsPesqTesteProd, data::GetPesqTesteProd(*netTesteProd, host::AviWorking,
                                                                 codigos.first, codigos.second));
        if (!cdsPesqTesteProd->isEmpty())
            checaCampo(dbeCdProd,
                       [this] { host::MensErro(msgPadrao.Msg(QStringLiteral("PROD_CAD"))); });
    };
    const std::pair<QString, QString> conferido = par();
    if (novo)
        duplicado(conferido);
    Vd_Fornecedor();

    // The field with the focus is checked first, then the others in their usual order.
    QWidget *foco = QApplication::focusWidget();
    const std::array<std::pair<QWidget *, std::function<void()>>, 4> checks{{
        {dbeCdProd, [this] { Vd_Produto(true); }},
        {dbeCdMarca, [this] { Vd_Marca(true); }},
        {m_datas->dbdData, [this] { Vd_Data(); }},
        {m_datas->dbdValidade, [this] { Vd_Validade(); }},
    }};
    for (const auto &[campo, check] : checks) {
        if (campo == foco)
            check();
    }
    for (const auto &[campo, check] : checks) {
        if (campo != foco)
            check();
    }
    // The product check fills the product's key from the code typed: a pair other than the one
    // looked up is looked up again, so that a typed code never slips past the refusal.
    if (novo && par() != conferido)
        duplicado(par());
    m_rendimento->noRegistro();
}
