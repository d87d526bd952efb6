#pragma once

#include "wire/changepacket.h"
#include "wire/fieldtype.h"
#include "wire/remotemethod.h"

#include <QCborArray>
#include <QList>
#include <QString>
#include <optional>

namespace server {

// What a remote method takes in one argument position (wire/remotemethods.h holds them all).
using ArgSpec = wire::RemoteArg;

// The arguments of one call, checked against the method's definitions on construction: count,
// kinds, lengths, no NUL in texts, and for change packets the field list (names and types, in
// order) and every value. Throws wire::WireError("bad-args") with a Portuguese message.
class Arguments
{
public:
    Arguments(const QString &method, const QList<ArgSpec> &definitions, const QCborArray &values);

    QString text(int index) const;
    bool boolean(int index) const;
    double days(int index) const;
    qint64 integer(int index) const;
    // Whether the client gave an optional argument.
    bool present(int index) const { return index < m_values.size(); }
    // Null: the client had no changes to send.
    const std::optional<wire::ChangePacket> &changes(int index) const;

private:
    QCborArray m_values;
    QList<std::optional<wire::ChangePacket>> m_packets;
};

} // namespace server
