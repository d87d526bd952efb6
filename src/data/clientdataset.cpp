/*
 * Keeps rows in memory, filled from CBOR packets, and records edits so that they can be sent back
 * as a delta. Loading goes through openWith, while later parts are appended to the rows already
 * held. The row hooks feed m_log with row numbers, and changes turns its entries into old and new
 * values. Call mergeChangeLog only once the delta is no longer needed, as it empties the log.
 */
#include "data/clientdataset.h"

#include "data/packetloader.h"
#include "wire/packetreader.h"

namespace data {

ClientDataSet::ClientDataSet(QObject *parent) : host::DataSet(parent) {}

void ClientDataSet::loadPacket(QByteArrayView cbor)
{
    openWith([&] {
        // Fields declared beforehand are kept, and content.fields stays empty. Fields that came
        // from an earlier packet do not count as declared, so the new packet's fields replace
        // them.
        const bool declared = fieldCount() > 0 && !fieldsFromContent();
        PacketLoader loader(declared ? dataFieldSpecs() : wire::FieldList(), displayName());
        wire::readPacket(cbor, loader);
        Content content{loader.takeRows(), std::nullopt};
        if (!declared)
            content.fields = loader.fields();
        return content;
    });
}

void ClientDataSet::appendPart(QByteArrayView cbor, const wire::FieldList &partFields)
{
    appendRows([&](host::ColumnStore &rows) {
        PacketLoader loader(dataFieldSpecs(), displayName(), rows);
        wire::readPacketRows(cbor, partFields, loader);
    });
}

void ClientDataSet::createDataSet()
{
    openWith([this] { return emptyContent(); });
}

ClientDataSet::Content ClientDataSet::loadContent()
{
    // There is no source to fetch from here: rows come through loadPacket or createDataSet, so a
    // request for content is an error.
    fail(tr("O conjunto de dados %1 não tem pacote de dados.").arg(displayName()));
}

void ClientDataSet::rowInserted(quint32 row)
{
    if (m_logChanges)
        m_log.inserted(row);
}

void ClientDataSet::rowUpdated(quint32 oldRow, quint32 newRow)
{
    if (!m_logChanges)
        return;
    m_log.updated(oldRow, newRow);
    const ChangeLog::Entry *entry = m_log.entryOf(newRow);
    // An update that restores the original values is dropped: a value changed from 10 to 12 and
    // back to 10 sends nothing. An insert has no original row to compare and always stays.
    if (entry && entry->op == wire::Change::Op::Update && rows().sameRow(entry->oldRow, newRow))
        m_log.forgetUpdate(newRow);
}

void ClientDataSet::rowDeleted(quint32 row)
{
    if (m_logChanges)
        m_log.deleted(row);
}

void ClientDataSet::rowsReplaced()
{
    // The logged row numbers refer to the replaced rows and would point at the wrong records.
    m_log.clear();
}

void ClientDataSet::mergeChangeLog()
{
    // The log goes first because its entries refer to rows that compaction discards. With 100
    // records, 25 unused rows trigger the rewrite and 24 do not.
    m_log.clear();
    // Old versions of changed rows are garbage now; rewrite once they weigh.
    if (unusedRows() > 0 && quint64(unusedRows()) * 4 >= quint64(recordCount()))
        compactRows();
}

QCborArray ClientDataSet::rowValues(quint32 row) const
{
    const host::ColumnStore &store = rows();
    QCborArray values;
    for (int column = 0; column < store.columnCount(); ++column) {
        // A null still takes its place in the array, since values are matched to fields by
        // position.
        if (store.isNull(column, row)) {
            values.append(QCborValue(nullptr));
            continue;
        }
        switch (store.type(column)) {
        case wire::FieldType::String:
            values.append(QString::fromUtf8(store.bytesAt(column, row)));
            break;
        case wire::FieldType::Blob:
            values.append(store.bytesAt(column, row).toByteArray());
            break;
        case wire::FieldType::Date:
        case wire::FieldType::Float:
            values.append(store.numberAt(column, row));
            break;
        case wire::FieldType::Integer:
            values.append(store.integerAt(column, row));
            break;
        case wire::FieldType::Boolean:
            values.append(store.booleanAt(column, row));
            break;
        }
    }
    return values;
}

wire::ChangePacket ClientDataSet::changes() const
{
    wire::ChangePacket packet;
    packet.fields = dataFieldSpecs();
    m_log.forEach([&](const ChangeLog::Entry &entry) {
        wire::Change change;
        change.op = entry.op;
        // The operation decides, not the row numbers: a delete that began as an update still
        // carries a newRow.
        if (entry.op != wire::Change::Op::Insert)
            change.oldValues = rowValues(entry.oldRow);
        if (entry.op != wire::Change::Op::Delete)
            change.newValues = rowValues(entry.newRow);
        packet.changes.append(std::move(change));
    });
    return packet;
}

QByteArray ClientDataSet::delta() const
{
    return wire::encodeChangePacket(changes());
}

} // namespace data
