// The criteria lists' rules: the code check, the rows' guards, the save of a posted row and the
// deletion on the server, and Confirmar on the criteria page.

#include "maintenance/criterios.h"

#include "data/clientdataset.h"
#include "data/lookupqueries.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "host/base/abort.h"
#include "host/base/routines.h"
#include "host/base/showavi.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/net/checkresultserv.h"
#include "host/pickers/pesquisa.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/widgetroutines.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/detalhes.h"
#include "maintenance/notas.h"
#include "maintenance/partecriterios.h"
#include "maintenance/partenotas.h"
#include "maintenance/parteproduto.h"

#include <QCoreApplication>
#include <memory>
#include <optional>

namespace criterios {

host::Field &Lista::codigo() const
{
    return cds->fieldByName(QLatin1String(campoCodigo));
}

host::Field &Lista::nome() const
{
    return cds->fieldByName(QLatin1String(campoNome));
}

int Lista::colunaCodigo() const
{
    return host::IndiceCol(grade, QLatin1String(campoCodigo));
}

Lista tipoPrato(const TfrmTesteProd &t)
{
    return {.cds = t.criterios().cdsTipoPrato,
            .dts = t.criterios().dtsTipoPrat,
            .grade = t.criterios().dbgTipoPrato,
            .outraPagina = t.criterios().tshMarcRef,
            .outroMenu = t.criterios().mnuMarcaRef,
            .campoCodigo = "CDTIPOPRAT",
            .largura = 2,
            .campoNome = "NMTIPOPRAT",
            .consulta = t.criterios().qryPesqTipoPrat,
            .dtsConsulta = t.criterios().dtsPesqTipoPrat,
            .chave = "TipoPrato",
            .obrigatorioNaSaida = false,
            .marcas = false};
}

Lista marcaRef(const TfrmTesteProd &t)
{
    return {.cds = t.criterios().cdsMarcTest,
            .dts = t.criterios().dtsMarcRef,
            .grade = t.criterios().dbgMarca,
            .outraPagina = t.criterios().tshTipoPrat,
            .outroMenu = t.criterios().mnuTipoPrato,
            .campoCodigo = "CDMARCA",
            .largura = 5,
            .campoNome = "NMMARCA",
            .consulta = t.produto().qryMarca,
            .dtsConsulta = t.produto().dtsMarca,
            .chave = "MarcaRef",
            .obrigatorioNaSaida = true,
            .marcas = true};
}

Lista de(const TfrmTesteProd &t, bool marcas)
{
    return marcas ? marcaRef(t) : tipoPrato(t);
}

Lista daSubPagina(const TfrmTesteProd &t)
{
    return de(t, t.criterios().cdsCriterio() == t.criterios().cdsMarcTest);
}

namespace {

QString texto(const TfrmTesteProd &t, const Lista &lista, const char *sufixo = "")
{
    return t.msgPadrao.Msg(QLatin1String(lista.chave) + QLatin1String(sufixo));
}

QString nrTeste(const TfrmTesteProd &t)
{
    return t.cdsTesteProd->fieldByName(u"NRTESTEPROD").asString();
}

// The lookup of one code, or of every row (a null code) for the search.
void abreConsulta(const Lista &lista, const std::optional<QString> &codigo)
{
    host::TADOIBQuery &q = *lista.consulta;
    q.close();
    if (lista.marcas) {
        q.ParamByName(QStringLiteral("P_CDMARCA")).setAsString(codigo.value_or(QString()));
        q.ParamByName(QStringLiteral("P_TCDMARCA"))
            .setAsString(codigo ? QString() : QStringLiteral("T"));
    } else if (codigo) {
        q.ParamByName(QStringLiteral("P_CDTIPOPRAT")).setAsString(*codigo);
    } else {
        q.ParamByName(QStringLiteral("P_CDTIPOPRAT")).clear();
    }
    q.open();
}

// The server's word on whether the test already has the code.
bool jaNoTeste(const TfrmTesteProd &t, const Lista &lista, const QString &codigo)
{
    host::TNetConnection &net = *t.netTesteProd;
    if (lista.marcas)
        return host::CheckResultServ(
                   data::GetPesqMarcTestPr(net, host::AviWorking, nrTeste(t), codigo), true,
                   host::ResultPlain)
                   .toText() == u"ERRO";
    return host::CheckResultServ(data::GetTpPratTeste(net, host::AviWorking, nrTeste(t), codigo),
                                 true, host::ResultPlain)
               .toInteger() == 2;
}

// The code cell of the row, so that the user corrects the code there. While the grid is moving
// to another row (a post on leaving the row) the grid puts itself back on the row by itself.
void focaCodigo(const Lista &lista)
{
    host::TDBGrid &g = *lista.grade;
    const int coluna = lista.colunaCodigo();
    if (coluna >= 0 && g.selectedIndex() != coluna && g.currentIndex().isValid() &&
        g.currentIndex().row() == lista.cds->currentDisplayRow())
        g.setSelectedIndex(coluna);
    g.setFocus(Qt::OtherFocusReason);
}

void grava(TfrmTesteProd &t, const Lista &lista)
{
    data::saveChanges(*lista.cds, [&](const QCborValue &delta) {
        return lista.marcas ? data::GravaMarcTest(*t.netTesteProd, host::AviWorking, delta)
                            : data::GravaTipoPrat(*t.netTesteProd, host::AviWorking, delta);
    });
}

void exclui(TfrmTesteProd &t, const Lista &lista)
{
    QCoreApplication::processEvents();
    const QString nr = lista.cds->fieldByName(u"NRTESTEPROD").asString();
    const QString codigo = lista.codigo().asString();
    host::TNetConnection &net = *t.netTesteProd;
    host::CheckResultServ(lista.marcas ? data::DeletaMarcTest(net, host::AviWorking, nr, codigo)
                                       : data::DeletaTipoPrato(net, host::AviWorking, nr, codigo),
                          true, host::ResultPlain);
}

void ligaLista(TfrmTesteProd &t, bool marcas)
{
    data::ClientDataSet &d = *de(t, marcas).cds;
    // A row is never changed: the user deletes it and adds another.
    d.BeforeEdit = [](host::DataSet &) { host::SilentAbort(); };
    d.BeforeInsert = [&t](host::DataSet &) { detalhes::recusaSeCopiado(t); };
    d.AfterInsert = [&t, marcas](host::DataSet &) {
        const Lista lista = de(t, marcas);
        focaCodigo(lista);
        lista.grade->setEditorMode(true);
    };
    d.BeforePost = [&t, marcas](host::DataSet &dataSet) {
        verifica(t, de(t, marcas), true);
        detalhes::copiaNumero(t, dataSet);
    };
    // Every posted row goes to the server, also one posted by leaving it in the grid.
    d.AfterPost = [&t, marcas](host::DataSet &) { grava(t, de(t, marcas)); };
    // The server has removed the row already; when nothing else was pending the removal is
    // not sent again with the next save, where it could take a row added since by someone else.
    auto semPendencias = std::make_shared<bool>(false);
    d.BeforeDelete = [&t, marcas, semPendencias](host::DataSet &) {
        const Lista lista = de(t, marcas);
        *semPendencias = lista.cds->changeCount() == 0;
        exclui(t, lista);
    };
    d.AfterDelete = [&d, semPendencias](host::DataSet &) {
        if (*semPendencias)
            d.mergeChangeLog();
    };
}

} // namespace

void verifica(TfrmTesteProd &t, const Lista &lista, bool obrigatorio)
{
    host::Field &codigo = lista.codigo();
    const QString digitado = codigo.asString();
    const bool vazio = host::EmptyString(digitado);
    // Always normalised, which also clears the name until the lookup gives it again.
    codigo.setAsString(host::Ajusta(digitado, lista.largura));
    try {
        if (vazio) {
            if (obrigatorio)
                host::MensErro(texto(t, lista, "_N_Inf"));
            return;
        }
        const QString normalizado = codigo.asString();
        abreConsulta(lista, normalizado);
        if (lista.consulta->isEmpty())
            host::MensErro(texto(t, lista, "_N_Cad"));
        lista.nome().setAsString(
            lista.consulta->fieldByName(QLatin1String(lista.campoNome)).asString());
        if (jaNoTeste(t, lista, normalizado))
            host::MensErro(texto(t, lista, "_Ja_Cad"));
    } catch (...) {
        focaCodigo(lista);
        throw;
    }
}

void busca(TfrmTesteProd &t, const Lista &lista)
{
    if (lista.grade->selectedIndex() != lista.colunaCodigo())
        return;
    abreConsulta(lista, std::nullopt);
    if (!host::Pesquisar(lista.dtsConsulta,
                         texto(t, lista) + QLatin1Char('|') + texto(t, lista, "_Vazio"), false,
                         true))
        return;
    const QString codigo = lista.consulta->fieldByName(QLatin1String(lista.campoCodigo)).asString();
    const QString nome = lista.consulta->fieldByName(QLatin1String(lista.campoNome)).asString();
    // What was typed in the cell gives way to the pick.
    lista.grade->commitEdit();
    lista.codigo().setAsString(codigo);
    lista.nome().setAsString(nome);
}

void liga(TfrmTesteProd &t)
{
    const std::pair<const char *, const char *> mensagens[] = {
        {"TipoPrato", "Tipo de prato"},
        {"TipoPrato_N_Cad", "Tipo de prato não cadastrado."},
        {"TipoPrato_Vazio", "Não há tipo de prato cadastrado."},
        {"TipoPrato_N_Inf", "Tipo de prato deve ser informado."},
        {"TipoPrato_Ja_Cad", "Tipo de prato já cadastrado."},
        {"MarcaRef", "Marca de referência"},
        {"MarcaRef_N_Cad", "Marca de referência não cadastrada."},
        {"MarcaRef_Vazio", "Nâo há marca de referência cadastrada."},
        {"MarcaRef_N_Inf", "Marca de referência deve ser informada."},
        {"MarcaRef_Ja_Cad", "Marca de referência já cadastrada."},
    };
    for (const auto &[chave, mensagem] : mensagens)
        t.msgPadrao.add(QLatin1String(chave), QString::fromUtf8(mensagem));
    for (bool marcas : {false, true}) {
        ligaLista(t, marcas);
        ligaGrade(t, marcas);
    }
}

void confirma(TfrmTesteProd &t)
{
    host::RefreshGrid(&t);
    // The post saves the row (AfterPost).
    if (data::ClientDataSet *d = daSubPagina(t).cds; d->isEditing())
        d->post();
    host::RefreshGrid(&t);
    if (t.anotacoes().cdsCustoBen->isEditing())
        notas::grava(t, notas::Nota::CustoBen);
}

} // namespace criterios
