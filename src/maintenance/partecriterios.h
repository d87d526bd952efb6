#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QWidget;
class TfrmTesteProd;
namespace data {
class ClientDataSet;
}
namespace host {
class DataSource;
class TADOIBQuery;
class TDBGrid;
class TPageControl;
} // namespace host

// The criteria lists of "Critério de Análise": the dish types and the reference brands of a test,
// each a grid on a sub-page with its item of the menu "Critério de Análise". It builds and wires
// them, loads them once per test, and names the list of the sub-page shown. Their rules (checks,
// search, save, deletion) are the criteria routines' (criterios, gradescriterio).
class ParteCriterios : public QObject
{
public:
    explicit ParteCriterios(TfrmTesteProd &tela);

    // The sub-pages with their grids, wired, for the criteria page to lay out.
    host::TPageControl *cria(QWidget *conteudo);
    // The two items, in the criteria menu.
    void criaMenus(QMenu *menu);
    // The lists of the test, each read from the server unless already read for it; Verificar
    // reads the list of the sub-page shown again.
    void carrega(const QString &nrTeste);
    void recarrega(const QString &nrTeste);

    // The criteria page is shown.
    bool paginaCriterio() const;
    // The list, its source and its grid of the sub-page shown.
    data::ClientDataSet *cdsCriterio() const;
    host::DataSource *dtsCriterio() const;
    host::TDBGrid *gradeCriterio() const;

    // The code checks; with obrigatorio an empty code is refused.
    void Vd_TipoPrato(bool obrigatorio);
    void Vd_MarcaRef(bool obrigatorio);
    // The sub-page was turned, by the user or by a menu item.
    void pgcRendimentoChange();

    data::ClientDataSet *cdsTipoPrato = nullptr;
    data::ClientDataSet *cdsMarcTest = nullptr;
    host::DataSource *dtsTipoPrat = nullptr;
    host::DataSource *dtsMarcRef = nullptr;
    host::TPageControl *pgcRendimento = nullptr;
    QWidget *tshTipoPrat = nullptr;
    QWidget *tshMarcRef = nullptr;
    host::TDBGrid *dbgTipoPrato = nullptr;
    host::TDBGrid *dbgMarca = nullptr;
    QAction *mnuTipoPrato = nullptr;
    QAction *mnuMarcaRef = nullptr;
    // Lookup of the dish-type codes (the reference brands share the test's brand lookup).
    host::TADOIBQuery *qryPesqTipoPrat = nullptr;
    host::DataSource *dtsPesqTipoPrat = nullptr;

private:
    void liga();
    void cdsTipoPratoCDTIPOPRATChange();
    void cdsMarcTestCDMARCAChange();
    void dtsTipoPratStateChange();
    void dtsMarcRefStateChange();
    void dbgTipoPratoEnter();
    void dbgMarcaEnter();
    void mnuTipoPratoClick();
    void mnuMarcaRefClick();
    void mostraSubPagina(QWidget *subPagina);
    void marcaSubPagina();

    TfrmTesteProd &t;
    // The test each list was last loaded for: they are fetched once per test.
    QString stMarcTestDe;
    QString stTipoPratoDe;
};
