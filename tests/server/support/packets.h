#pragma once

#include "wire/changepacket.h"
#include "wire/message.h"
#include "wire/packet.h"

#include <QCborArray>
#include <QCborValue>
#include <QHash>
#include <QStringList>

// Small helpers to build arguments and read answers in the server suites.
namespace packets {

// The data packet of a successful answer (an empty packet when the answer is not one).
wire::Packet of(const wire::Reply &reply);
// One field's values, row by row, as text (null as "").
QStringList column(const wire::Packet &packet, const QString &field);
// The value of a field in a row.
QCborValue value(const wire::Packet &packet, int row, const QString &field);
// The row of the packet whose NRTESTEPROD is number, or an empty array.
QCborArray rowOf(const wire::Packet &packet, const QString &number);

// A row of fields: null everywhere but the values given.
QCborArray row(const wire::FieldList &fields, const QHash<QString, QCborValue> &values);
// The same row with some values replaced.
QCborArray with(const wire::FieldList &fields, QCborArray row,
                const QHash<QString, QCborValue> &values);

wire::Change insert(const QCborArray &values);
wire::Change update(const QCborArray &oldValues, const QCborArray &newValues);
wire::Change remove(const QCborArray &oldValues);
// The change packet as the argument of a save method.
QCborValue changes(const wire::FieldList &fields, const QList<wire::Change> &list);

} // namespace packets
