/*
 * Writes and reads HISTNOTATESTE, which keeps the text of a note before and after each change. One
 * way of writing takes both texts from the caller; the other lets the database copy them from a
 * SELECT, for many tests at once. Both start from the same header values and follow the order of
 * Columns, so a change to that list must be carried through both statements. Reading turns a
 * test's entries into one packet.
 */
#include "server/appserver/noteversions.h"

#include "server/appserver/packetrows.h"
#include "server/appserver/testhistory.h"
#include "server/storage/transaction.h"
#include "wire/followupfields.h"

namespace server {

namespace {

// The first four columns are filled by the header, which must therefore bring exactly four values
// in this order.
const QString Columns = QStringLiteral("DTHISTORICO, NMUSUARIO, NMMETODO, IDOPERACAO, NRTESTEPROD, "
                                       "NMTABELA, DSNOTAANT, DSNOTANOV");

// A note that is not a byte array, such as the null of an insert or a removal, is handed to the
// dialect as a null QByteArray.
QVariant bound(CallContext &context, const QCborValue &note)
{
    return context.db.dialect().blob(note.isByteArray() ? note.toByteArray() : QByteArray());
}

} // namespace

void NoteVersions::record(CallContext &context, const QVariantList &header, const QString &test,
                          const QString &table, const QCborValue &before, const QCborValue &after)
{
    QVariantList values = header;
    values << test << table << bound(context, before) << bound(context, after);
    context.db.run(QStringLiteral("INSERT INTO HISTNOTATESTE (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(Columns),
                   values);
}

// The given select must yield columns named NRTESTEPROD, DSNOTAANT and DSNOTANOV, as the outer
// statement reads them by name.
void NoteVersions::recordSelect(CallContext &context, const QVariantList &header,
                                const QString &table, const QString &select,
                                const QVariantList &values)
{
    // Values are bound by position, in the order their marks appear in the text: the header's,
    // then the table name, then those of the inner select.
    QVariantList bound = header;
    bound << table;
    bound.append(values);
    // The cast gives the table name's mark a type, which some databases, Firebird among them,
    // cannot work out for a bare mark in a select list.
    context.db.run(QStringLiteral("INSERT INTO HISTNOTATESTE (%1) "
                                  "SELECT %2, S.NRTESTEPROD, CAST(? AS VARCHAR(20)), S.DSNOTAANT, "
                                  "S.DSNOTANOV FROM (%3) S")
                       .arg(Columns, TestHistory::headerSelect(), select),
                   bound);
}

QByteArray NoteVersions::read(CallContext &context, const QString &test)
{
    Database &db = context.db;
    Transaction transaction(db.connection(), Transaction::Mode::Read);
    QByteArray packet;
    {
        // The inner block destroys the query before the commit, so no open result set is left when
        // the transaction ends. Rows come with the highest NRHISTNOTA first.
        QSqlQuery query = db.run(QStringLiteral("SELECT DTHISTORICO, NMUSUARIO, NMMETODO, "
                                                "IDOPERACAO, NMTABELA, DSNOTAANT, DSNOTANOV "
                                                "FROM HISTNOTATESTE WHERE NRTESTEPROD = ? "
                                                "ORDER BY NRHISTNOTA DESC"),
                                 {test});
        // The packet is built within the call's room, so a long history counts against its limit.
        packet = PacketRows::all(query, wire::histNotaFields(), context.room);
    }
    transaction.commit();
    return packet;
}

} // namespace server
