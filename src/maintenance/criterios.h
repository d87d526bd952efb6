#pragma once

// The two criteria lists of the maintenance screen, dish types and reference brands: one set of
// rules, told apart by the values of a Lista.

#include <QString>

class QAction;
class QWidget;
class TfrmTesteProd;

namespace data {
class ClientDataSet;
}
namespace host {
class DataSource;
class Field;
class TADOIBQuery;
class TDBGrid;
} // namespace host

namespace criterios {

struct Lista
{
    data::ClientDataSet *cds;
    host::DataSource *dts;
    host::TDBGrid *grade;
    // The other list's sub-page and menu item: locked while this list is edited.
    QWidget *outraPagina;
    QAction *outroMenu;
    const char *campoCodigo;
    int largura;
    const char *campoNome;
    host::TADOIBQuery *consulta;
    host::DataSource *dtsConsulta;
    // Prefix of the message keys: TipoPrato, TipoPrato_N_Inf, TipoPrato_N_Cad, ...
    const char *chave;
    // An empty code is refused already on leaving the code column (brands), or only when the
    // row is posted (dish types).
    bool obrigatorioNaSaida;
    // Which list: the server calls differ.
    bool marcas;

    host::Field &codigo() const;
    host::Field &nome() const;
    // The grid column that shows the code.
    int colunaCodigo() const;
};

Lista tipoPrato(const TfrmTesteProd &t);
Lista marcaRef(const TfrmTesteProd &t);
// Built anew wherever used: the screen makes its parts one after another.
Lista de(const TfrmTesteProd &t, bool marcas);
// The list shown on the sub-page of the criteria page.
Lista daSubPagina(const TfrmTesteProd &t);

// The checks of Vd_TipoPrato and Vd_MarcaRef.
void verifica(TfrmTesteProd &t, const Lista &lista, bool obrigatorio);
// Messages, lookups, dataset and grid events of both lists.
void liga(TfrmTesteProd &t);
// The grid's columns, look and events (gradescriterio.cpp).
void ligaGrade(TfrmTesteProd &t, bool marcas);
// The search of the code cell's "..." button.
void busca(TfrmTesteProd &t, const Lista &lista);
// The state change of a list's data source.
void mudouEstado(TfrmTesteProd &t, const Lista &lista);
// Confirmar on the criteria page: the list of the sub-page shown, then the cost-benefit note.
void confirma(TfrmTesteProd &t);

} // namespace criterios
