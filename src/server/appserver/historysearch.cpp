/*
 * Builds one SELECT over the test history from the filters that are filled, and packs its rows
 * into the answer. Conditions and values are appended in step, because placeholders are bound by
 * position. The period is checked before the transaction begins, so a malformed one is refused
 * without a query.
 */
#include "server/appserver/historysearch.h"

#include "server/appserver/packetrows.h"
#include "server/storage/transaction.h"
#include "wire/followupfields.h"
#include "wire/wireerror.h"

#include <QDateTime>

namespace server {

namespace {

// Positions of the call's arguments, which also index Columns; the two must stay in step.
enum Argument
{
    User,
    From,
    To,
    Table,
    Field,
    Operation,
};

// The period's ends have no entry because run() handles them apart; their indexes must stay out of
// its loop over the equality filters.
const char *const Columns[] = {"NMUSUARIO", nullptr, nullptr, "NMTABELA", "NMCAMPO", "IDOPERACAO"};

// Parsing only tests the text, which is returned as the client wrote it. An empty text passes and
// means no bound.
QString instant(const Arguments &args, int index)
{
    const QString text = args.text(index);
    if (!text.isEmpty() && !QDateTime::fromString(text, Qt::ISODateWithMs).isValid())
        throw wire::WireError(wire::errc::BadArgs,
                              QStringLiteral("Argumentos inválidos para GetPesqHist: o período "
                                             "deve ser dado em datas e horas ISO."));
    return text;
}

// SQLite does not know FETCH FIRST, hence its own form.
QString limit(const SqlDialect &dialect, int rows)
{
    if (dialect.kind() == SqlDialect::Kind::Sqlite)
        return QStringLiteral(" LIMIT %1").arg(rows);
    return QStringLiteral(" FETCH FIRST %1 ROWS ONLY").arg(rows);
}

} // namespace

QByteArray HistorySearch::run(CallContext &context, const Arguments &args)
{
    QStringList conditions;
    QVariantList values;
    for (int index : {User, Table, Field, Operation}) {
        if (!args.text(index).isEmpty()) {
            conditions.append(QLatin1StringView(Columns[index]) + QStringLiteral(" = ?"));
            values.append(args.text(index));
        }
    }
    if (const QString from = instant(args, From); !from.isEmpty()) {
        conditions.append(QStringLiteral("DTHISTORICO >= ?"));
        values.append(from);
    }
    if (const QString to = instant(args, To); !to.isEmpty()) {
        conditions.append(QStringLiteral("DTHISTORICO < ?"));
        values.append(to);
    }
    Database &db = context.db;
    // NRHISTTESTE orders lines of the same instant, so which ones the row limit cuts off does not
    // vary between calls.
    const QString sql =
        QStringLiteral("SELECT NRTESTEPROD, DTHISTORICO, NMUSUARIO, NMMETODO, IDOPERACAO, "
                       "NMTABELA, NMCAMPO, DSVALORANT, DSVALORNOV FROM HISTTESTPROD%1 "
                       "ORDER BY DTHISTORICO DESC, NRHISTTESTE DESC%2")
            .arg(conditions.isEmpty()
                     ? QString()
                     : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")),
                 limit(db.dialect(), wire::MaxLinhasPesqHist + 1));
    Transaction transaction(db.connection(), Transaction::Mode::Read);
    QByteArray packet;
    {
        // The block ends the query before the transaction commits.
        QSqlQuery query = db.run(sql, values);
        packet = PacketRows::all(query, wire::pesqHistFields(), context.room);
    }
    transaction.commit();
    return packet;
}

} // namespace server
