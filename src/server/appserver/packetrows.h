#pragma once

#include "server/appserver/answerroom.h"
#include "wire/fieldtype.h"
#include "wire/packetwriter.h"

#include <QByteArray>
#include <QSqlQuery>
#include <QVariant>

namespace server {

class PgStatement;
class SqliteStatement;

// Rows of a query as packet rows: the query's columns in the packet's field order.
class PacketRows
{
public:
    // The current row of the query. Empty texts go out as they are stored; dates as day counts.
    static void add(const QSqlQuery &query, wire::PacketWriter &writer);
    // The current row of a statement read through the engine's own interface, likewise.
    static void add(const SqliteStatement &row, wire::PacketWriter &writer);
    static void add(const PgStatement &row, wire::PacketWriter &writer);
    // One value as read from the database, into the next place of the packet.
    static void addValue(wire::PacketWriter &writer, wire::FieldType type, const QVariant &value);
    // Every row of a query that has run, as a whole packet, within room when one is given.
    static QByteArray all(QSqlQuery &query, const wire::FieldList &fields,
                          AnswerRoom *room = nullptr);
};

} // namespace server
