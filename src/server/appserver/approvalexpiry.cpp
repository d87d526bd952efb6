/*
 * Lists the approved tests whose validity falls in a window of days around today. Both periods are
 * checked before the transaction opens; then one statement is run and its rows are copied into a
 * packet, each with the days left added. The same days for ended approvals must go to the
 * statement and to its values, since they decide whether the window has a lower end.
 */
#include "server/appserver/approvalexpiry.h"

#include "server/appserver/packetrows.h"
#include "server/storage/sqlvalue.h"
#include "server/storage/transaction.h"
#include "wire/datetime.h"
#include "wire/followupfields.h"
#include "wire/packetwriter.h"
#include "wire/wireerror.h"

#include <cmath>

namespace server {

namespace {

// Columns in the packet's order but the last, the days left, counted here from the date. Names
// that are missing sort first on every kind (each puts nulls elsewhere).
constexpr int DateColumn = 4;

// A NaN is refused too, as it differs from its own floor; 7.0 passes as 7, while 7.5 does not.
int period(const Arguments &args)
{
    const double days = args.days(0);
    if (days != std::floor(days) || days < 0 || days > wire::MaxPrazoVencimento)
        throw wire::WireError(
            wire::errc::BadArgs,
            QStringLiteral("Argumentos inválidos para GetAprovVenc: o prazo deve ser um número "
                           "inteiro de dias entre 0 e %1.")
                .arg(wire::MaxPrazoVencimento));
    return int(days);
}

int expiredPeriod(const Arguments &args)
{
    // Asked before reading: an absent argument would read as 0, a valid period that lists no ended
    // approval.
    if (!args.present(1))
        return ApprovalExpiry::DefaultExpired;
    const double days = args.days(1);
    if (days == ApprovalExpiry::AllExpired)
        return ApprovalExpiry::AllExpired;
    if (days != std::floor(days) || days < 0 || days > wire::MaxPrazoVencimento)
        throw wire::WireError(
            wire::errc::BadArgs,
            QStringLiteral("Argumentos inválidos para GetAprovVenc: o período das vencidas deve "
                           "ser um número inteiro de dias entre 0 e %1, ou -1 para todas.")
                .arg(wire::MaxPrazoVencimento));
    return int(days);
}

} // namespace

// AllExpired drops the second date bound, leaving two placeholders instead of three. The LEFT JOIN
// keeps tests without a supplier.
QString ApprovalExpiry::sql(int expired)
{
    return QStringLiteral(
               "SELECT T.NRTESTEPROD, F.NMRAZSOCFORN, M.NMMARCA, P.NMPRODUTO, T.DTVALAPRTEST "
               "FROM TESTEPROD T "
               "JOIN PRODUTO P ON P.CDPRODUTO = T.CDPRODUTO "
               "JOIN MARCA M ON M.CDMARCA = T.CDMARCA "
               "LEFT JOIN FORNECEDOR F ON F.CDFORNECED = T.CDFORNECED "
               "WHERE T.IDMARCAPRTES = ? AND T.DTVALAPRTEST <= ? %1"
               "ORDER BY COALESCE(F.NMRAZSOCFORN, ''), COALESCE(M.NMMARCA, ''), "
               "COALESCE(P.NMPRODUTO, ''), T.NRTESTEPROD")
        .arg(expired == AllExpired ? QString() : QStringLiteral("AND T.DTVALAPRTEST >= ? "));
}

// In the order of the placeholders of sql() for the same expired. Both ends are included: on 10
// March, period 10 and expired 5 bind 20 March and 5 March.
QVariantList ApprovalExpiry::values(const SqlDialect &dialect, const QDate &today, int period,
                                    int expired)
{
    QVariantList values{QStringLiteral("S"), dialect.date(wire::toDays(today.addDays(period)))};
    if (expired != AllExpired)
        values.append(dialect.date(wire::toDays(today.addDays(-expired))));
    return values;
}

QByteArray ApprovalExpiry::run(CallContext &context, const Arguments &args)
{
    const int days = period(args);
    const int expired = expiredPeriod(args);
    // Read once, so that the window and the days left agree even if midnight passes during the
    // call.
    const QDate today = QDate::currentDate();
    const double todayDays = wire::toDays(today);
    Database &db = context.db;
    Transaction transaction(db.connection(), Transaction::Mode::Read);
    const wire::FieldList fields = wire::aprovVencFields();
    wire::PacketWriter writer(fields);
    {
        QSqlQuery query = db.run(sql(expired), values(db.dialect(), today, days, expired));
        while (query.next()) {
            for (int column = 0; column <= DateColumn; ++column)
                PacketRows::addValue(writer, fields[column].type, query.value(column));
            const QDate validity = dateFrom(query.value(DateColumn));
            // Negative once ended: on 10 March, a validity of 5 March gives -5. The date is not
            // null here, as a null fails the statement's comparison.
            writer.addInteger(qint64(wire::toDays(validity)) - qint64(todayDays));
            writer.endRow();
        }
    }
    transaction.commit();
    return writer.finish();
}

} // namespace server
