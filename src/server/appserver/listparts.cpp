/*
 * Splits a long list into parts: sendPart() sends the rows gathered so far and starts a new
 * writer, and finish() sends what remains or answers a short list whole.
 */
#include "server/appserver/listparts.h"

#include <QCborValue>

namespace server {

ListParts::ListParts(const wire::FieldList &fields, AnswerStream *stream,
                     std::function<qint64()> total, AnswerRoom *room)
    : m_fields(fields), m_stream(stream), m_room(room), m_total(std::move(total)),
      m_writer(std::make_unique<wire::PacketWriter>(fields))
{}

void ListParts::sendPart()
{
    // The total is asked for once, with the second part; other parts carry -1.
    const qint64 total = m_parts == 1 && m_total ? m_total() : -1;
    m_rows += m_writer->rowCount();
    QByteArray packet = m_writer->finish();
    m_writer =
        std::make_unique<wire::PacketWriter>(m_fields, wire::PacketWriter::Heading::RowsOnly);
    m_stream->send(std::move(packet), total);
    ++m_parts;
}

QByteArray ListParts::finish()
{
    // A list that ends within its first part is answered whole.
    if (!m_stream || m_parts == 0)
        return m_writer->finish();
    if (m_writer->rowCount() > 0)
        sendPart();
    // After parts of 500 and 120 rows, the answer is just the number 620.
    return QCborValue(m_rows).toCbor();
}

} // namespace server
