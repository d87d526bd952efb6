#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace server {

// The demo data set: small, deterministic, and showing every feature of the module.
//
// - A product tree of three levels for the product-code picture "9.99.999;1;_" (codes kept with
//   their literals: group "1", subgroup "1.01", product "1.01.001"); groups and subgroups have no
//   stock code, products mostly do, a few do not (they never appear in the stocked-product lookup).
// - Ten brands, suppliers of the four registration types (F CPF, J CNPJ, I CEI, O other) with
//   valid check digits, eight dish types.
// - Qualifications of brands for products with and without a validity date, the brands
//   registered for products, the parameters of branch "001" (IDBLPRCOMEST "S") and two products
//   barred at that branch.
// - Nine tests, numbered from the test counter: approved and not, yields as gain, loss, dilution
//   and none, each registration type as supplier and one test without supplier, observation and
//   cost-benefit notes in RTF, dish types and reference brands, and three tests copied from the
//   first by automatic registration (NRTESPRDORIG set, details copied).
class DemoData
{
public:
    enum class State
    {
        Empty,  // no products, brands or tests: the demo may be loaded
        Loaded, // the demo set is there already
        Other,  // other data is there: the demo is not loaded over it
    };

    static State state(QSqlDatabase &db);
    // Creates the schema if need be and loads the set in one transaction, its dates moved by the
    // days from madeOn() to today; false when the set was there already. Throws
    // wire::DatabaseError, also when the database holds other data.
    static bool load(QSqlDatabase &db, const QDate &today = madeOn());
    // The day the set's dates describe: on it, some approvals have expired, some expire within
    // 30 days and most are valid.
    static QDate madeOn() { return QDate(2025, 12, 10); }

    // Codes the demo promises (for the tests and the documentation).
    static QString branch() { return QStringLiteral("001"); }
    static QString picture() { return QStringLiteral("9.99.999;1;_"); }
};

} // namespace server
