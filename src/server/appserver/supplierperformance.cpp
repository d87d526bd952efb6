/*
 * Answers a report on suppliers with one row for each supplier that has tests in the period. run()
 * checks the arguments, reads the grouped counts in a read transaction, sorts the rows in memory
 * and writes the packet. sql() and values() belong together: the markers of the one are filled by
 * position from the other. The enum ties the statement's columns to the packet's fields.
 */
#include "server/appserver/supplierperformance.h"

#include "server/appserver/packetrows.h"
#include "server/storage/transaction.h"
#include "wire/analisefields.h"
#include "wire/datetime.h"
#include "wire/followupfields.h"
#include "wire/packetwriter.h"
#include "wire/wireerror.h"

#include <algorithm>
#include <cmath>

namespace server {

namespace {

// The columns of the statement up to the approvals (the rate is worked out here).
enum Column
{
    // The order is that of the outer select list. Supplier to Laboratory also index the packet's
    // fields; after them the packet has the approval rate, so Expiring and LastTest sit one place
    // further there.
    Supplier = 0,
    Name,
    Tests,
    Approved,
    Refused,
    Sensory,
    Practicality,
    Laboratory,
    Expiring,
    LastTest,
};

int warningDays(const Arguments &args)
{
    if (!args.present(2))
        return wire::PrazoAvisoPadrao;
    const double days = args.days(2);
    // The floor comparison refuses fractions: 30.5 differs from 30. Both 0 and the maximum are
    // accepted, and 0 counts only approvals that expire today.
    if (days != std::floor(days) || days < 0 || days > wire::MaxPrazoVencimento)
        throw wire::WireError(
            wire::errc::BadArgs,
            QStringLiteral("Argumentos inválidos para GetDesempFornec: o prazo de aviso deve ser "
                           "um número inteiro de dias entre 0 e %1.")
                .arg(wire::MaxPrazoVencimento));
    return int(days);
}

} // namespace

QString SupplierPerformance::sql()
{
    // Each condition becomes a count taken in the same pass over the period's tests. A comparison
    // with NULL is not true, so such a test falls to ELSE and adds 0.
    const auto count = [](const QString &condition) {
        return QStringLiteral("SUM(CASE WHEN %1 THEN 1 ELSE 0 END)").arg(condition);
    };
    // Counted first, the names joined to the few groups after.
    return QStringLiteral("SELECT A.CDFORNECED, F.NMRAZSOCFORN, A.NRTESTES, A.NRAPROVADOS, "
                          "A.NRREPROVADOS, A.NRREPSENSOR, A.NRREPPRATIC, A.NRREPLABOR, "
                          "A.NRAVENCER, A.DTULTTESTE FROM ("
                          "SELECT T.CDFORNECED, COUNT(*) AS NRTESTES, %1 AS NRAPROVADOS, "
                          "%2 AS NRREPROVADOS, %3 AS NRREPSENSOR, %4 AS NRREPPRATIC, "
                          "%5 AS NRREPLABOR, %6 AS NRAVENCER, MAX(T.DTTESTE) AS DTULTTESTE "
                          "FROM TESTEPROD T WHERE T.DTTESTE >= ? AND T.DTTESTE <= ? "
                          "GROUP BY T.CDFORNECED) A "
                          "LEFT JOIN FORNECEDOR F ON F.CDFORNECED = A.CDFORNECED")
        .arg(count(QStringLiteral("T.IDMARCAPRTES = 'S'")),
             count(QStringLiteral("T.IDMARCAPRTES = 'N'")),
             count(QStringLiteral("(T.IDASPVISUAL = 'I' OR T.IDASPODOR = 'I' OR "
                                  "T.IDASPCOR = 'I' OR T.IDASPSABOR = 'I' OR T.IDASPTEXT = 'I')")),
             count(QStringLiteral("(T.IDPRATEMB = 'R' OR T.IDPRATMANIP = 'R')")),
             count(QStringLiteral("T.IDTESTBROM = 'R'")),
             count(QStringLiteral("(T.IDMARCAPRTES = 'S' AND T.DTVALAPRTEST >= ? AND "
                                  "T.DTVALAPRTEST <= ?)")));
}

// With a warning of 30 days the four values are today, today + 30, first and last, all bounds
// inclusive.
QVariantList SupplierPerformance::values(const SqlDialect &dialect, double first, double last,
                                         const QDate &today, int warningDays)
{
    // The expiring ones' bounds come first: their markers stand in the select list.
    return {dialect.date(wire::toDays(today)),
            dialect.date(wire::toDays(today.addDays(warningDays))), dialect.date(first),
            dialect.date(last)};
}

QByteArray SupplierPerformance::run(CallContext &context, const Arguments &args)
{
    const double first = args.days(0);
    const double last = args.days(1);
    const int warning = warningDays(args);
    Database &db = context.db;
    Transaction transaction(db.connection(), Transaction::Mode::Read);
    const wire::FieldList fields = wire::desempFornecFields();
    // Few suppliers: their rows are sorted here, by name (no supplier first), then key.
    struct Row
    {
        QString sortKey;
        QList<QVariant> values;
    };
    QList<Row> rows;
    {
        // The block ends the query before the commit below.
        QSqlQuery query =
            db.run(sql(), values(db.dialect(), first, last, QDate::currentDate(), warning));
        while (db.next(query)) {
            Row row;
            for (int column = Supplier; column <= LastTest; ++column)
                row.values.append(query.value(column));
            const QString supplier = row.values[Supplier].toString();
            // An empty key sorts before any key that starts with 1, which puts the row without a
            // supplier first. The separator sorts below the space, so "Ana" comes before "Ana
            // Lima", and equal names fall back on the supplier's key.
            row.sortKey = supplier.isEmpty()
                              ? QString()
                              : u'1' + row.values[Name].toString() + u'\x1f' + supplier;
            rows.append(row);
        }
    }
    transaction.commit();
    std::sort(rows.begin(), rows.end(),
              [](const Row &a, const Row &b) { return a.sortKey < b.sortKey; });
    wire::PacketWriter writer(fields);
    for (const Row &row : rows) {
        for (int column = Supplier; column <= Laboratory; ++column)
            PacketRows::addValue(writer, fields[column].type, row.values[column]);
        // The rate goes in between Laboratory and Expiring, in percent: 3 approved of 4 tests give
        // 75.0. From here on the types are written out, because column no longer matches the
        // field's index.
        const qint64 tests = row.values[Tests].toLongLong();
        writer.addFloat(tests ? 100.0 * double(row.values[Approved].toLongLong()) / double(tests)
                              : 0.0);
        PacketRows::addValue(writer, wire::FieldType::Integer, row.values[Expiring]);
        PacketRows::addValue(writer, wire::FieldType::Date, row.values[LastTest]);
        writer.endRow();
    }
    return writer.finish();
}

} // namespace server
