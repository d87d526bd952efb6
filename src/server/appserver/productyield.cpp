/*
 * Reads the tests of one product in a single query inside a read transaction and encodes the rows
 * as a packet. The SELECT is written by hand, so its column order has to stay in step with
 * wire::rendProdutoFields.
 */
#include "server/appserver/productyield.h"

#include "server/appserver/packetrows.h"
#include "server/storage/transaction.h"
#include "wire/analisefields.h"

namespace server {

QByteArray ProductYield::run(CallContext &context, const QString &product)
{
    Database &db = context.db;
    Transaction transaction(db.connection(), Transaction::Mode::Read);
    QByteArray packet;
    {
        // The inner block destroys the query before the commit, so no statement is still open on
        // the transaction.
        QSqlQuery query = db.run(
            QStringLiteral("SELECT T.NRTESTEPROD, T.DTTESTE, T.CDMARCA, M.NMMARCA, T.IDTIPREN, "
                           "T.VRRENDATUTES, T.IDMARCAPRTES FROM TESTEPROD T "
                           "LEFT JOIN MARCA M ON M.CDMARCA = T.CDMARCA WHERE T.CDPRODUTO = ? "
                           "ORDER BY COALESCE(M.NMMARCA, ''), T.CDMARCA, T.DTTESTE, "
                           "T.NRTESTEPROD"),
            {product});
        packet = PacketRows::all(query, wire::rendProdutoFields(), context.room);
    }
    transaction.commit();
    return packet;
}

} // namespace server
