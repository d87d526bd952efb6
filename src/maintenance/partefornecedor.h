#pragma once

#include <QObject>
#include <QString>

class QLabel;
class TfrmTesteProd;
namespace host {
class DataSet;
class DataSource;
class Field;
class TADOIBQuery;
class TBtnPesquisa;
class TDBEdit;
} // namespace host

// The supplier of a test on "Dados do Teste" (a row of "Especificações Gerais"): its registration
// number typed through the mask of its kind of person, the search in the list of every supplier,
// the name, and the check that the number is a registered supplier's. It refreshes the number's
// mask from the record through mostra(), which the screen calls whenever the record changes.
class ParteFornecedor : public QObject
{
public:
    explicit ParteFornecedor(TfrmTesteProd &tela);

    // The row's controls, children of grupo, wired; the group lays them out.
    void cria(QWidget *grupo);
    // The number's mask from the record's kind of person, whatever the previous test's was.
    void mostra();
    // The check of the number; it takes the supplier's key and name into the test.
    void Vd_Fornecedor();

    QLabel *lblFornecedor = nullptr;
    host::TDBEdit *dbeNrInsc = nullptr;
    host::TBtnPesquisa *btpFornecedor = nullptr;
    host::TDBEdit *dbeRazSoc = nullptr;
    // Lookups of the suppliers on the shared database: every one, for the search, and one.
    host::TADOIBQuery *qryFornecedorTodos = nullptr;
    host::TADOIBQuery *qryFornecedorUm = nullptr;
    host::DataSource *dtsFornecedorTodos = nullptr;

private:
    void liga();
    void saida();
    void dbeNrInscEnter();
    void dbeNrInscChange();
    void btpFornecedorAfterPesq();
    QString qryFornecedorTodosIDTPIJURFORNGetText(host::Field &field, bool displayText);
    QString qryFornecedorTodosNRINSJURFORNGetText(host::Field &field, bool displayText);
    void copiaFornecedor(const host::DataSet &origem);

    TfrmTesteProd &t;
    // The number last refused on leaving its edit (null: none), told once.
    QString m_inscricaoRecusada;
};
