/*
 * Prepares the lookup queries: each declare function gives the caller's query an object name, its
 * SQL per database kind and, in all but one case, its text fields with their headings. The SQL
 * comes from the constants of lookupsql.h by way of setTexts and applySql. Queries that return the
 * same columns share one field helper, so a change to a helper reaches each screen that uses it.
 * No query is opened here and no parameter gets a value.
 */
#include "data/lookupqueries.h"

#include "data/lookupsql.h"
#include "host/dataset/adoibquery.h"

namespace data {

namespace {

using wire::FieldType;

void setTexts(host::TADOIBQuery &query, const LookupSql &sql, const char *name)
{
    query.setObjectName(QString::fromLatin1(name));
    applySql(query, sql);
}

// Returns the new field by reference, so the callers can chain heading, width and visibility onto
// it. Codes are declared as String too, which keeps leading zeros.
host::Field &text(host::TADOIBQuery &query, const char *name, int size)
{
    return query.addField({QString::fromLatin1(name), FieldType::String, size});
}

void declareSupplierFields(host::TADOIBQuery &query)
{
    text(query, "CDFORNECED", 21).setVisible(false);
    text(query, "IDTPIJURFORN", 1).setDisplayLabel(QStringLiteral("Tipo de Inscrição"));
    text(query, "NRINSJURFORN", 20).setDisplayLabel(QStringLiteral("Nº de Inscrição"));
    text(query, "NMRAZSOCFORN", 40).setDisplayLabel(QStringLiteral("Razão Social"));
}

// CDARVPROD and CDPRODUTO share the heading "Código", but only the first is shown.
// larguraCdProduto changes the display width of CDPRODUTO alone; its declared size stays 10.
void declareProductFields(host::TADOIBQuery &query, int larguraCdProduto)
{
    text(query, "CDARVPROD", 20).setDisplayLabel(QStringLiteral("Código"));
    text(query, "NMPRODUTO", 50).setDisplayLabel(QStringLiteral("Nome"));
    text(query, "CDNVPRODUTO", 1).setVisible(false);
    text(query, "CDPRODUTO", 10)
        .setDisplayLabel(QStringLiteral("Código"))
        .setDisplayWidth(larguraCdProduto)
        .setVisible(false);
}

// tamanhoNome is the declared size of the field, unlike larguraCdProduto above, which is only a
// display width.
void declareBrandFields(host::TADOIBQuery &query, int tamanhoNome)
{
    text(query, "CDMARCA", 5).setDisplayLabel(QStringLiteral("Código"));
    text(query, "NMMARCA", tamanhoNome).setDisplayLabel(QStringLiteral("Nome"));
}

} // namespace

void applySql(host::TADOIBQuery &query, const LookupSql &sql)
{
    // This text is the default for any kind without one of its own. A database kind added later
    // would therefore run the InterBase text until it joins the loop below.
    query.setSql(sql.text(wire::DatabaseUrl::Kind::Firebird));
    for (const auto kind : {wire::DatabaseUrl::Kind::Sqlite, wire::DatabaseUrl::Kind::PostgreSql})
        query.setSql(kind, sql.text(kind));
}

void declareQryProduto(host::TADOIBQuery &query)
{
    setTexts(query, lookup::qryProduto, "qryProduto");
    declareProductFields(query, 15);
}

void declareQryMarca(host::TADOIBQuery &query)
{
    setTexts(query, lookup::qryMarca, "qryMarca");
    declareBrandFields(query, 20);
}

// The object name is "qryMarca", the same as in declareQryMarca, although the SQL differs; a
// lookup by object name cannot tell the two apart.
void declareQryMarcaLista(host::TADOIBQuery &query, int tamanhoNome)
{
    setTexts(query, lookup::qryMarcaLista, "qryMarca");
    declareBrandFields(query, tamanhoNome);
}

void declareQryProdutoLista(host::TADOIBQuery &query, int larguraCdProduto)
{
    setTexts(query, lookup::qryProdutoLista, "qryProduto");
    declareProductFields(query, larguraCdProduto);
}

void declareQryProdutoTodos(host::TADOIBQuery &query)
{
    setTexts(query, lookup::qryProdutoTodos, "qryProdutoTodos");
    declareProductFields(query, 15);
}

void declareQryFornecedorTodos(host::TADOIBQuery &query)
{
    setTexts(query, lookup::qryFornecedorTodos, "qryFornecedorTodos");
    declareSupplierFields(query);
}

void declareQryFornecedorUm(host::TADOIBQuery &query)
{
    setTexts(query, lookup::qryFornecedorUm, "qryFornecedorUm");
    declareSupplierFields(query);
}

void declareQryPesqTipoPrat(host::TADOIBQuery &query)
{
    setTexts(query, lookup::qryPesqTipoPrat, "qryPesqTipoPrat");
    text(query, "CDTIPOPRAT", 2).setDisplayLabel(QStringLiteral("Código"));
    text(query, "NMTIPOPRAT", 15).setDisplayLabel(QStringLiteral("Nome")).setDisplayWidth(25);
}

void declareQryPznMarProd(host::TADOIBQuery &query)
{
    setTexts(query, lookup::qryPznMarProd, "qryPznMarProd");
}

} // namespace data
