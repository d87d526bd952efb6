#pragma once

namespace host {
class TADOIBQuery;
}

namespace data {

struct LookupSql;

// Gives the query the texts of sql: the InterBase text as the default (Firebird runs it as
// written), and the SQLite and PostgreSQL texts for those kinds.
void applySql(host::TADOIBQuery &query, const LookupSql &sql);

// The lookup queries of the maintenance screen on the shared database, each named after its
// component: its SQL texts (data/lookupsql.h; the InterBase text is the default, the SQLite and
// PostgreSQL texts run on those kinds) and its declared fields. The product-code mask of
// CDARVPROD depends on the host's picture and is set by the screen.
void declareQryProduto(host::TADOIBQuery &query);
void declareQryMarca(host::TADOIBQuery &query);
void declareQryFornecedorTodos(host::TADOIBQuery &query);
void declareQryFornecedorUm(host::TADOIBQuery &query);
void declareQryPesqTipoPrat(host::TADOIBQuery &query);
// Declared by the screen but never opened; its fields are those of the result.
void declareQryPznMarProd(host::TADOIBQuery &query);

// The reference queries of the dialogs, with the same fields as the maintenance screen's: the
// brands (qryMarca of the filter and the report; the report shows longer names) and the products
// of the tree, stocked or not (qryProduto of the filter and the report, qryProdutoTodos of
// automatic registration), whose hidden CDPRODUTO is given a display width of its own.
void declareQryMarcaLista(host::TADOIBQuery &query, int tamanhoNome);
void declareQryProdutoLista(host::TADOIBQuery &query, int larguraCdProduto);
void declareQryProdutoTodos(host::TADOIBQuery &query);

} // namespace data
