#pragma once

#include "host/screens/closeaction.h"
#include "host/screens/tfrmpadrao.h"
#include "maintenance/partepaginas.h"

#include <QPixmap>
#include <QString>
#include <QStyle>
#include <Qt>
#include <functional>
#include <memory>

class PaginaFotos;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QRect;
class QScrollArea;
class ParteAcompanhamento;
class ParteAnalises;
class ParteCriterios;
class ParteDadosTeste;
class ParteDatas;
class ParteDisponibilidade;
class ParteExclusao;
class ParteFornecedor;
class ParteFotos;
class ParteLista;
class ParteNotas;
class ParteProduto;
class ParteRendimento;
class ParteSobreProduto;

namespace data {
class ClientDataSet;
class ListStream;
} // namespace data
namespace host {
class DataSet;
class DataSource;
class Field;
class TBtnPesquisa;
class TColumn;
class TDBCheckBox;
class TDBDateEditPlus;
class TDBEdit;
class TDBGrid;
class TDBRadioGroup;
class TDBRichEdit;
class TADOIBQuery;
class TFormatPanel;
class TNetConnection;
class TNumberEdit;
class TADOIBQuery;
class TPageControl;
} // namespace host

// The product-test maintenance screen (KRD00900), an MDI child of the host's main window. It owns
// the test list cdsTesteProd (filled by the filter dialog through frmTesteProd), the server
// connections every screen of the module calls through, and its parts, each a small object in a
// file parte<job> that builds its controls, wires them and holds its state: the list page's
// pictures and loading commands (partelista), the pages added to the base's two (partepaginas),
// "Dados do Teste" (partedadosteste) with the product and brand (parteproduto), the supplier
// (partefornecedor), the dates and time (partedatas) and the yield (parterendimento); "Sobre o
// Produto" (partesobreproduto), the notes (partenotas), the criteria lists (partecriterios), the
// photos (partefotos), deletion (parteexclusao), yield availability (partedisponibilidade), the
// follow-up commands (parteacompanhamento) and the analyses over many tests (parteanalises).
// The screen's own units are named by what they do: the pages (paginas, with the control builders
// of formulario), the list page (paginalista, with the columns of colunaslista and the pictures of
// figuras), menus and toolbar (menus), enabling, page change and the loads of detail data
// (estado, with the rules of regrascomandos), commands (comandos) and keys (teclado), the record's
// checks before a post (validacoes) and its save (gravacao), what the detail records share
// (detalhes, with the criteria rules of criterios and gradescriterio and the notes' save of
// notas), the history (historicoteste, historicobusca, restauranota) and the list's export
// columns (exportacaoteste). Its handlers keep their components' names and hand over to the parts.
class TfrmTesteProd : public host::TfrmPadrao
{
    Q_OBJECT

public:
    explicit TfrmTesteProd(QWidget *parent = nullptr);
    ~TfrmTesteProd() override;

    // Maximized on a display exactly 480 pixels high; on any other the screen opens maximized
    // and keeps the state the clerk gives it (NoState: left as it is, but not minimized).
    static Qt::WindowState windowStateFor(int displayHeight);
    // Applies that rule to the screen's window (its MDI child frame, or itself).
    void applyWindowState();
    // Shows the screen's window and brings it to the front.
    void bringToFront();

    // ---- state and enabling
    void Controla_Botoes(host::DataSource *ds);
    // True when the current test was copied from another one (read-only here).
    bool testeCopiado() const;

    // Before the list is loaded again (the filter's confirmation): with test changes the server
    // has not taken, asks whether to drop them; a No aborts, keeping the list and the changes.
    void confirmaRecarga();

    // ---- yield availability

    // ---- observation and cost-benefit notes

    // ---- history of the current test (historicoteste)
    // Histórico of a test by its number: in the list or not, deleted too.
    void abreHistorico(const QString &nrTeste);

    // Yield availability (partedisponibilidade): its menu items, button and pop-up.
    ParteDisponibilidade &disponibilidade() const { return *m_disponibilidade; }
    // The follow-up commands (parteacompanhamento): export, history, expiring approvals.
    ParteAcompanhamento &acompanhamento() const { return *m_acompanhamento; }
    // The two notes' controls (partenotas).
    ParteNotas &anotacoes() const { return *m_notas; }
    // The dates and the time of a test (partedatas).
    ParteDatas &datas() const { return *m_datas; }
    // The yield entry (parterendimento).
    ParteRendimento &rendimento() const { return *m_rendimento; }
    // The product and the brand (parteproduto), the supplier (partefornecedor).
    ParteProduto &produto() const { return *m_produto; }
    ParteFornecedor &fornecedor() const { return *m_fornecedor; }
    // The criteria lists: dish types and reference brands (partecriterios).
    ParteCriterios &criterios() const { return *m_criterios; }
    // The pages "Dados do Teste" (partedadosteste) and "Sobre o Produto" (partesobreproduto).
    ParteDadosTeste &dadosTeste() const { return *m_dadosTeste; }
    ParteSobreProduto &sobreProduto() const { return *m_sobreProduto; }
    // The photos (partefotos) and the analyses over many tests (parteanalises).
    ParteFotos &fotos() const { return *m_fotos; }
    ParteAnalises &analises() const { return *m_analises; }
    // The list page: its pictures and its loading commands (partelista).
    ParteLista &lista() const { return *m_lista; }
    // The pages added to the base's two, with their menu items (partepaginas).
    PartePaginas &paginas() { return m_paginas; }

    // Test data, reached by the module's dialogs through frmTesteProd.
    data::ClientDataSet *cdsTesteProd;
    data::ClientDataSet *cdsParamPzn;
    host::TNetConnection *netTesteProd;
    // The test list as it arrives in parts, into cdsTesteProd through netTesteProd.
    data::ListStream *lstTesteProd;

    // Pages added to the base's two.

    // "Observação" and "Critério de Análise".

    // Menus and toolbar.

protected:
    // The base's steps and commands, run by its wiring.
    void dtsPadraoStateChange() override;
    void pgcPadraoChange() override;
    void sbtConfirmarClick() override;
    void sbtCancelarClick() override;
    // ---- lifetime and keys
    void FormCreate() override;
    void FormActivate() override;
    void FormClose(host::CloseAction &action) override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    // ---- commands
    void sbtIncluirClick() override;
    void sbtAlterarClick() override;
    void sbtExcluirClick() override;
    void sbtProcurarClick() override;
    void sbtVerificarClick() override;
    void sbtImprimirClick() override;

private:
    // The module's connection to the suppliers' qualification.
    host::TNetConnection *netQualidFornec;
    // Handlers that the screen's own wiring runs.
    void mnuProdutoClick();
    void mnuObservacaoClick();
    void cdsTesteProdAfterScroll();
    void cdsTesteProdBeforeEdit();
    void sbtFiltrarClick();
    void sbtCadAutoClick();
    // ---- deletion of a test
    void cdsTesteProdBeforeDelete();
    // ---- list pictures
    void dbgPadraoDrawColumnCell(QPainter *painter, const QRect &rect, host::TColumn &column);
    // ---- entering and saving a test
    void cdsTesteProdAfterInsert();
    void cdsTesteProdBeforePost();
    void cdsTesteProdHRTEMPOELABSetText(host::Field &field, const QString &text);
    // The checks of the dates.
    void Vd_Data();
    void Vd_Validade();
    // A field of the history by its label here, and a value written down as this screen shows it.
    QString rotuloHistorico(const QString &tabela, const QString &campo) const;
    QString valorHistorico(const QString &tabela, const QString &campo, const QString &valor,
                           const QString &tipoRendimento) const;
    // An earlier text of a note put back as a new save of the note (restaurarnota); refused on a
    // copied test as typing is.
    void restauraNota(const QString &nrTeste, const QString &tabela, const QByteArray &texto);
    // The field under the list that opens the history of a test by its number, and the item of
    // the search across tests (historicobusca).
    void criaHistoricoBusca();
    void sbtHistNumeroClick();
    // Pesquisar no Histórico: lines of every test by user, period, field and operation.
    void mnuPesqHistoricoClick();

    void criaDatasets();
    void criaPaginaProduto();
    void criaPaginaObservacao();
    void criaPaginaCriterio();
    void criaMenus();
    void criaFiguras();
    void criaListaTestes();
    // The option group of the test record bound to the field, or none.
    host::TDBRadioGroup *grupoDoCampo(const QString &campo) const;
    void ligaEventos();

    static void conecta(host::TNetConnection &net);
    void defineMascaras();

    bool paginaPrincipal() const;
    void carregaCriterios();
    void carregaObservacao();
    // The entries that follow the current record without a field of their own.
    void mostraRegistro();
    void habilitaAlteracao();
    void desligaInclusaoCopiado();
    void gravaPagina();
    void ligaRegistro();
    void gravaTeste();
    void numeraTestes(const QString &numero);
    void recarregaTestes();
    void confirmaDescarte(const QString &chave);

    // Set at creation, cleared at the end of the first activation.
    bool boPrimeiraAtivacao = false;
    // The test the cost-benefit note was last loaded for: it is fetched once per test.
    QString stCustoBenDe;
    // While the number the server gave is written into a saved test: no check refuses it.
    bool m_gravandoNumero = false;

    std::unique_ptr<ParteRendimento> m_rendimento;
    std::unique_ptr<ParteDisponibilidade> m_disponibilidade;
    // The pictures of the list page (partelista).
    std::unique_ptr<ParteLista> m_lista;
    PartePaginas m_paginas;
    std::unique_ptr<ParteExclusao> m_exclusao;
    std::unique_ptr<ParteAcompanhamento> m_acompanhamento;
    std::unique_ptr<ParteNotas> m_notas;
    std::unique_ptr<ParteDatas> m_datas;
    std::unique_ptr<ParteProduto> m_produto;
    std::unique_ptr<ParteFornecedor> m_fornecedor;
    std::unique_ptr<ParteCriterios> m_criterios;
    std::unique_ptr<ParteDadosTeste> m_dadosTeste;
    std::unique_ptr<ParteSobreProduto> m_sobreProduto;
    std::unique_ptr<ParteFotos> m_fotos;
    std::unique_ptr<ParteAnalises> m_analises;
};
