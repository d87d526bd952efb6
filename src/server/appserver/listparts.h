#pragma once

#include "server/appserver/answerroom.h"
#include "server/appserver/answerstream.h"
#include "wire/fieldtype.h"
#include "wire/packetwriter.h"

#include <QByteArray>
#include <functional>
#include <memory>

namespace server {

// The packet of a list answer, written a row at a time: whole when the call asked for it so,
// else in parts through the call's stream, a small first one so that the first screen of rows
// leaves at once, then parts of a bounded size. The rows' total is asked for once the first part
// is out, and goes with the next one.
class ListParts
{
public:
    static constexpr qsizetype FirstRows = 100;
    static constexpr qsizetype PartBytes = 128 * 1024;

    // stream null: the whole packet, within room when one is given.
    ListParts(const wire::FieldList &fields, AnswerStream *stream,
              std::function<qint64()> total = {}, AnswerRoom *room = nullptr);

    wire::PacketWriter &writer() { return *m_writer; }
    // After each row.
    void rowDone()
    {
        if (!m_stream) {
            if (m_room)
                m_room->check(m_writer->size());
        } else if (m_parts == 0 ? m_writer->rowCount() >= FirstRows
                                : m_writer->size() >= PartBytes) {
            sendPart();
        }
    }
    // The result of the call: the whole packet (also of a list that ended within its first
    // part), or the rows sent in all, after the last part went out.
    QByteArray finish();

private:
    void sendPart();

    wire::FieldList m_fields;
    AnswerStream *m_stream;
    AnswerRoom *m_room;
    std::function<qint64()> m_total;
    std::unique_ptr<wire::PacketWriter> m_writer;
    qint64 m_parts = 0;
    qint64 m_rows = 0;
};

} // namespace server
