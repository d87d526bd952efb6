#pragma once

#include "host/dataset/columnstore.h"
#include "wire/fieldtype.h"
#include "wire/packetsink.h"

#include <QList>
#include <QString>
#include <vector>

namespace data {

// Writes a data packet straight into fresh columns as wire::readPacket walks it. With declared
// fields, packet columns map to them by name: a declared field the packet lacks is null, a packet
// column nobody declared is skipped, and a column whose type does not fit its field refuses the
// packet. Without declared fields the packet's own fields are taken.
class PacketLoader : public wire::PacketSink
{
public:
    PacketLoader(const wire::FieldList &declared, const QString &dataSetName);
    // Appends to rows of the declared fields' types instead of fresh columns.
    PacketLoader(const wire::FieldList &declared, const QString &dataSetName,
                 host::ColumnStore &into);

    // The fields of the rows: the declared ones, or the packet's.
    const wire::FieldList &fields() const { return m_fields; }
    host::ColumnStore takeRows() { return std::move(m_own); }

    void begin(const wire::FieldList &fields) override;
    void beginRow() override {}
    void null(int column) override;
    void utf8(int column, QByteArrayView text) override;
    void number(int column, double value) override;
    void integer(int column, qint64 value) override;
    void boolean(int column, bool value) override;
    void bytes(int column, QByteArrayView value) override;
    void endRow() override;

private:
    bool m_declared;
    QString m_dataSetName;
    wire::FieldList m_fields;
    std::vector<int> m_target; // per packet column: column of the rows, or -1
    QList<int> m_missing;      // columns of the rows the packet does not carry
    host::ColumnStore m_own;
    host::ColumnStore &m_rows; // m_own, or the rows given
    bool m_fresh = true;       // begin() makes the columns anew
};

} // namespace data
