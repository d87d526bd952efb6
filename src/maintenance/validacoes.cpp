// A test's values on their way into the record: the record's wiring and messages, the defaults
// of a new test, the checks of the dates, and the checks before a post in their order (those of
// product, brand and supplier are their parts').

#include "data/clientdataset.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "host/base/abort.h"
#include "host/base/routines.h"
#include "host/base/showavi.h"
#include "host/dataset/field.h"
#include "host/widgets/dbdateeditplus.h"
#include "host/widgets/dbedit.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/partedadosteste.h"
#include "maintenance/partedatas.h"
#include "maintenance/partefornecedor.h"
#include "maintenance/parteproduto.h"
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

void TfrmTesteProd::ligaRegistro()
{
    cdsTesteProd->AfterInsert = [this](host::DataSet &) { cdsTesteProdAfterInsert(); };
    cdsTesteProd->BeforePost = [this](host::DataSet &) { cdsTesteProdBeforePost(); };
    cdsTesteProd->fieldByName(u"HRTEMPOELAB").OnSetText =
        [this](host::Field &f, const QString &text) { cdsTesteProdHRTEMPOELABSetText(f, text); };
    msgPadrao.add(QStringLiteral("DATA_ni"), QStringLiteral("Data deve ser informada."));
    msgPadrao.add(QStringLiteral("DATA_inv"), QStringLiteral("não é uma data válida."));
    msgPadrao.add(QStringLiteral("VALIDADE_ni"),
                  QStringLiteral("Data de validade deve ser informada."));
    msgPadrao.add(QStringLiteral("VALIDADE_inv"), QStringLiteral("não é uma data válida."));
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

void TfrmTesteProd::Vd_Data()
{
    if (!cdsTesteProd->isEditing())
        return;
    m_dadosTeste->checaCampo(m_datas->dbdData, [this] {
        checaData(*m_datas->dbdData, msgPadrao, QStringLiteral("DATA_ni"),
                  QStringLiteral("DATA_inv"));
    });
}

void TfrmTesteProd::Vd_Validade()
{
    if (!cdsTesteProd->isEditing())
        return;
    m_dadosTeste->checaCampo(m_datas->dbdValidade, [this] {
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
        data::ClientDataSet &pesquisa = *m_produto->cdsPesqTesteProd;
        data::loadInto(pesquisa, data::GetPesqTesteProd(*netTesteProd, host::AviWorking,
                                                        codigos.first, codigos.second));
        if (!pesquisa.isEmpty())
            m_dadosTeste->checaCampo(m_produto->dbeCdProd, [this] {
                host::MensErro(msgPadrao.Msg(QStringLiteral("PROD_CAD")));
            });
    };
    const std::pair<QString, QString> conferido = par();
    if (novo)
        duplicado(conferido);
    m_fornecedor->Vd_Fornecedor();

    // The field with the focus is checked first, then the others in their usual order.
    QWidget *foco = QApplication::focusWidget();
    const std::array<std::pair<QWidget *, std::function<void()>>, 4> checks{{
        {m_produto->dbeCdProd, [this] { m_produto->Vd_Produto(true); }},
        {m_produto->dbeCdMarca, [this] { m_produto->Vd_Marca(true); }},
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
