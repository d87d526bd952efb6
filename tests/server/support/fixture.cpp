/*
 * Fills and empties the database that the server suites work on, through the server's own storage
 * classes. load() writes the fixed rows in one write transaction and then sets the test counter to
 * match them, while clear() deletes the rows of every schema table. Rows that others refer to go
 * in first and come out last, so new tables must respect that order in both directions.
 * addStockedProducts() adds bulk products on top with a single SQL statement whose text depends on
 * the database kind.
 */
#include "fixture.h"

#include "server/storage/bulkinsert.h"
#include "server/storage/schema.h"
#include "server/storage/sqlexec.h"
#include "server/storage/sqlvalue.h"
#include "server/storage/testcounter.h"
#include "server/storage/transaction.h"
#include "wire/databaseurl.h"
#include "wire/datetime.h"

#include <QStringList>
#include <QVariantList>

namespace {

using Kind = wire::DatabaseUrl::Kind;

// A null pointer becomes a null that still has the string type, which is different from an empty
// string. This lets the tables below write nullptr for a missing value.
QVariant text(const char *value)
{
    return value ? QVariant(QString::fromUtf8(value)) : QVariant(QMetaType::fromType<QString>());
}

// Values are matched to columns by position, so each row must follow the order of the column list.
// flush() has to come after the last add().
void insert(QSqlDatabase &db, const QString &table, const QStringList &columns,
            const QList<QVariantList> &rows)
{
    server::BulkInsert bulk(db, table, columns);
    for (const QVariantList &row : rows)
        bulk.add(row);
    bulk.flush();
}

// One line of the test table in load(). The approval, supplier and origin go through text(), so
// nullptr there gives a null; a default QDate means a test without a date.
struct TestRow
{
    const char *number;
    const char *product;
    const char *brand;
    QDate date;
    const char *approval;
    const char *supplier;
    const char *origin;
};

} // namespace

double Fixture::days(const QDate &date)
{
    return wire::toDays(date);
}

void Fixture::load(QSqlDatabase &db)
{
    // Dates are handed to the storage layer in a form that depends on the database kind, so every
    // date below goes through dateValue() with it.
    const Kind kind = wire::kindOf(db);
    server::Transaction transaction(db, server::Transaction::Mode::Write);
    const QStringList productColumns{"CDPRODUTO", "CDARVPROD", "CDNVPRODUTO", "NMPRODUTO",
                                     "CDPRODESTO"};
    // A null CDPRODESTO marks a product that is not stocked: the two groups and P3.
    QList<QVariantList> products = {
        {"G1", "1", "1", "Grãos", text(nullptr)},
        {"G101", "1.01", "2", "Cereais", text(nullptr)},
        {"P1", "1.01.001", "3", "Arroz", "E1"},
        {"P2", "1.01.002", "3", "Feijão", "E2"},
        {"P3", "1.01.003", "3", "Lentilha", text(nullptr)},
        {"P4", "1.02.001", "3", "Macarrão", "E4"},
        {"P5", "10.01.001", "3", "Sal", "E5"},
        {"P6", "2.01.001", "3", "Óleo", "E6"},
        {"P7", "a.01.001", "3", "Vinagre", "E7"},
    };
    // The number is padded to two digits, so i = 7 gives product R07, code 3.01.007 and stock code
    // ER07, and i = 20 gives 3.01.020. The padding keeps text order equal to number order.
    for (int i = 1; i <= 20; ++i) {
        const QString n = QString::number(i).rightJustified(2, u'0');
        products.append({QStringLiteral("R") + n, QStringLiteral("3.01.0") + n, "3",
                         QStringLiteral("Produto R") + n, QStringLiteral("ER") + n});
    }
    insert(db, "PRODUTO", productColumns, products);
    insert(db, "MARCA", {"CDMARCA", "NMMARCA"},
           {{"00001", "Alfa"}, {"00002", "Beta"}, {"00003", "Gama"}, {"00004", "Delta"}});
    insert(db, "FORNECEDOR", {"CDFORNECED", "IDTPIJURFORN", "NRINSJURFORN", "NMRAZSOCFORN"},
           {{"F1", "J", "11222333000181", "Fornecedor Um Ltda"},
            {"F2", "F", "12345678909", "Fulano de Tal"}});
    insert(db, "TIPOPRAT", {"CDTIPOPRAT", "NMTIPOPRAT"},
           {{"01", "Sopa"}, {"02", "Salada"}, {"03", "Grelhado"}});
    insert(db, "PARAMPZN", {"CDFILIAL", "IDBLPRCOMEST"}, {{"001", "S"}, {"002", "N"}});
    insert(db, "PZNMARPROD", {"CDMARCA", "CDPRODUTO", "IDAPRMARPRO", "DTVALAPROVA"},
           {{"00001", "P1", "S", server::dateValue(day(2025, 6, 30), kind)},
            {"00002", "P1", "N", server::dateValue(QDate(), kind)},
            {"00001", "P2", "S", server::dateValue(QDate(), kind)}});
    insert(db, "MARCPROD", {"CDPRODUTO", "CDMARCA"},
           {{"P1", "00001"}, {"P1", "00002"}, {"P2", "00001"}});

    // Test 7 names test 1 as its origin and therefore stands after it. Tests 1, 5 and 7 share a
    // date, so sorting by date alone leaves them tied.
    const TestRow tests[] = {
        {"0000000001", "P1", "00001", day(2024, 1, 10), "S", "F1", nullptr},
        {"0000000002", "P2", "00001", day(2024, 2, 15), "N", "F2", nullptr},
        {"0000000003", "P4", "00002", day(2024, 3, 20), "S", nullptr, nullptr},
        {"0000000004", "P6", "00003", QDate(), "S", nullptr, nullptr},
        {"0000000005", "P5", "00001", day(2024, 1, 10), "N", nullptr, nullptr},
        {"0000000006", "P7", "00002", day(2024, 5, 1), "S", nullptr, nullptr},
        {"0000000007", "P4", "00001", day(2024, 1, 10), "S", nullptr, "0000000001"},
    };
    QList<QVariantList> rows;
    for (const TestRow &test : tests) {
        // The order follows the column list of the insert below. Values written out here, such as
        // the yield 0.85, are the same for every test.
        rows.append({test.number, test.product, test.brand, server::dateValue(test.date, kind),
                     text(test.approval), text(test.supplier), "Maria",
                     server::dateValue(day(2024, 12, 31), kind), 0.85, "P", "Fábrica", "A", "N",
                     text(test.origin), "S"});
    }
    insert(db, "TESTEPROD",
           {"NRTESTEPROD", "CDPRODUTO", "CDMARCA", "DTTESTE", "IDMARCAPRTES", "CDFORNECED",
            "NMRESPTESTE", "DTVALAPRTEST", "VRRENDATUTES", "IDTIPREN", "NMFABROPCTES",
            "IDASPVISUAL", "IDDISPREND", "NRTESPRDORIG", "IDLEGIVIGE"},
           rows);
    // The accented letters are RTF hexadecimal escapes, which keeps the stored bytes plain ASCII.
    insert(db, "OBSTESTPROD", {"NRTESTEPROD", "DSOBSTEST"},
           {{"0000000001", server::blobValue(QByteArray("{\\rtf1 observa\\'e7\\'e3o}"))}});
    insert(db, "CUSBENTEST", {"NRTESTEPROD", "DSCUSBENTEST"},
           {{"0000000001", server::blobValue(QByteArray("{\\rtf1 custo}"))}});
    insert(db, "TPPRATTEST", {"NRTESTEPROD", "CDTIPOPRAT"},
           {{"0000000001", "01"}, {"0000000001", "02"}, {"0000000007", "01"}});
    insert(db, "MARCTESTPR", {"NRTESTEPROD", "CDMARCA"},
           {{"0000000001", "00002"}, {"0000000001", "00003"}});
    transaction.commit();
    // The 7 is the highest test number inserted above and must be raised along with it, or the
    // counter would stand behind a number already in use.
    server::TestCounter::advanceTo(db, 7);
}

void Fixture::clear(QSqlDatabase &db)
{
    server::Transaction transaction(db, server::Transaction::Mode::Write);
    // The schema lists parent tables before their children, so the list is reversed to delete
    // referring rows before the rows they refer to.
    QStringList tables = server::Schema::tables();
    std::reverse(tables.begin(), tables.end()); // children first
    for (const QString &table : tables)
        server::exec(db, QStringLiteral("DELETE FROM ") + table);
    transaction.commit();
}

// Six copies of a ten-row digit table are cross joined, giving each number from 0 to 999999 once,
// so count can reach at most 1000000. With count 3 the products are K000000, K000001 and K000002.
void Fixture::addStockedProducts(QSqlDatabase &db, const QString &prefix, int count)
{
    const Kind kind = wire::kindOf(db);
    // Firebird does not accept a SELECT without FROM; RDB$DATABASE is its system table with
    // exactly one row.
    const QString one = kind == Kind::Firebird ? QStringLiteral(" FROM RDB$DATABASE") : QString();
    QStringList digits;
    for (int d = 0; d <= 9; ++d)
        digits.append(QStringLiteral("SELECT %1 AS N%2").arg(d).arg(one));
    // SQLite gets the padding from substr, whose negative start counts from the end: 42 becomes
    // '00000042', and its last six characters are '000042'. The other kinds use LPAD, which needs
    // the number cast to text. The zeros in front allow for widths up to six.
    const auto pad = [kind](const QString &number, int width) {
        if (kind == Kind::Sqlite)
            return QStringLiteral("substr('000000' || (%1), -%2)").arg(number).arg(width);
        return QStringLiteral("LPAD(CAST(%1 AS VARCHAR(10)), %2, '0')").arg(number).arg(width);
    };
    // Each table alias supplies one decimal digit: E.N = 4 and F.N = 2 with the rest 0 give 42.
    const QString number = QStringLiteral("(A.N * 100000 + B.N * 10000 + C.N * 1000 + D.N * 100 + "
                                          "E.N * 10 + F.N)");
    // The cast gives the bound prefix a type, which a bare parameter in a select list lacks, and
    // limits it to ten characters.
    const QString sql =
        QStringLiteral(
            "INSERT INTO PRODUTO (CDPRODUTO, CDARVPROD, CDNVPRODUTO, NMPRODUTO, CDPRODESTO) "
            "WITH G AS (%1) "
            "SELECT 'K' || %2, CAST(? AS VARCHAR(10)) || %2, '3', 'Gerado ' || %2, 'K' || %2 "
            "FROM G A, G B, G C, G D, G E, G F WHERE %3 < ?")
            .arg(digits.join(QStringLiteral(" UNION ALL ")), pad(number, 6), number);
    server::Transaction transaction(db, server::Transaction::Mode::Write);
    // The values are bound in the order of the question marks: the prefix in the select list, then
    // the count in the WHERE.
    server::scalar(db, sql, {prefix, count});
    transaction.commit();
}
