#pragma once

#include "wire/databaseurl.h"

#include <QString>

namespace data {

// The SQL of one lookup query on the shared database, per database kind. The InterBase text is
// the query as the module has always run it on InterBase, kept verbatim; Firebird runs it as
// written (it needs the database objects PARAM and NVLSTR of db/firebird/schema.sql). The SQLite
// and PostgreSQL texts do the same with COALESCE, so that a null parameter selects every row.
// The PostgreSQL texts name their columns in capitals, as the other kinds report them (PostgreSQL
// folds unquoted names to lower case). All parameters are text parameters.
struct LookupSql
{
    const char *name;
    const char *interBase;
    const char *sqlite;
    const char *postgreSql;

    // The text for a database kind; Firebird takes the InterBase text.
    QString text(wire::DatabaseUrl::Kind kind) const;
};

namespace lookup {

// Maintenance screen (TfrmTesteProd).

// Stocked products; P_CDPRODUTO a product's internal code, null for every stocked product.
// Columns CDARVPROD, CDPRODUTO, CDNVPRODUTO, NMPRODUTO, ordered by CDARVPROD.
extern const LookupSql qryProduto;
// Brands; P_TCDMARCA "T" selects every brand, otherwise only P_CDMARCA. Columns CDMARCA, NMMARCA.
extern const LookupSql qryMarca;
// Every supplier, ordered by registration type and number.
extern const LookupSql qryFornecedorTodos;
// One supplier by P_NRINSJURFORN and P_IDTPIJURFORN.
extern const LookupSql qryFornecedorUm;
// Dish types; P_CDTIPOPRAT a code, null for every dish type. Columns CDTIPOPRAT, NMTIPOPRAT.
extern const LookupSql qryPesqTipoPrat;
// A brand's qualification for a product, by P_CDMARCA and P_CDPRODUTO (declared, never opened).
extern const LookupSql qryPznMarProd;

// Filter dialog (TfrmFilTesteProd) and report parameter screen (TfrmRelTesteProd).

// Their qryMarca: every brand, ordered by code. Columns CDMARCA, NMMARCA.
extern const LookupSql qryMarcaLista;
// Their qryProduto: every product of the tree, stocked or not, ordered by CDARVPROD. Columns
// CDPRODUTO, CDARVPROD, NMPRODUTO, CDNVPRODUTO.
extern const LookupSql qryProdutoLista;

// Automatic registration dialog (TfrmCadAutoTesteProd).

// Every product of the tree, ordered by CDARVPROD. Columns CDARVPROD, CDPRODUTO, NMPRODUTO,
// CDNVPRODUTO.
extern const LookupSql qryProdutoTodos;

} // namespace lookup

} // namespace data
