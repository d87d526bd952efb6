/*
 * Translates between the wire types and the short forms the suites compare or send. Rows are
 * arrays without names, so each helper finds a value's position through the field list, which must
 * be the one the row was built with.
 */
#include "packets.h"

namespace packets {

wire::Packet of(const wire::Reply &reply)
{
    if (!reply.ok)
        return {};
    return wire::decodePacket(reply.result);
}

// An unknown field gives one empty string per row, so the list is still as long as the packet.
QStringList column(const wire::Packet &packet, const QString &field)
{
    const qsizetype index = wire::fieldIndex(packet.fields, field);
    QStringList values;
    for (const QCborArray &row : packet.rows)
        values.append(index < 0 ? QString() : row.at(index).toString());
    return values;
}

// The row must exist and the field must be in the packet; neither is checked.
QCborValue value(const wire::Packet &packet, int row, const QString &field)
{
    return packet.rows.at(row).at(wire::fieldIndex(packet.fields, field));
}

QCborArray rowOf(const wire::Packet &packet, const QString &number)
{
    const qsizetype index = wire::fieldIndex(packet.fields, QStringLiteral("NRTESTEPROD"));
    for (const QCborArray &row : packet.rows) {
        if (row.at(index).toString() == number)
            return row;
    }
    return {};
}

QCborArray row(const wire::FieldList &fields, const QHash<QString, QCborValue> &values)
{
    QCborArray result;
    for (const wire::FieldSpec &field : fields)
        result.append(values.value(field.name, QCborValue(nullptr)));
    return result;
}

// The row is taken by value, so the caller's array stays as it was and can serve as the old values
// of an update. Every key must name one of the fields.
QCborArray with(const wire::FieldList &fields, QCborArray row,
                const QHash<QString, QCborValue> &values)
{
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        row[wire::fieldIndex(fields, it.key())] = it.value();
    return row;
}

wire::Change insert(const QCborArray &values)
{
    return {wire::Change::Op::Insert, {}, values};
}

wire::Change update(const QCborArray &oldValues, const QCborArray &newValues)
{
    return {wire::Change::Op::Update, oldValues, newValues};
}

wire::Change remove(const QCborArray &oldValues)
{
    return {wire::Change::Op::Delete, oldValues, {}};
}

QCborValue changes(const wire::FieldList &fields, const QList<wire::Change> &list)
{
    return wire::toCbor(wire::ChangePacket{fields, list});
}

} // namespace packets
