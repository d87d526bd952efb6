#pragma once

#include "wire/changepacket.h"
#include "wire/fieldtype.h"

#include <QCborArray>
#include <QList>
#include <QString>
#include <optional>

namespace server {

// What a remote method takes in one argument position.
struct ArgSpec
{
    enum class Kind
    {
        Text,    // CBOR text of at most maxLength characters
        Boolean, // CBOR true or false
        Days,    // a finite number in DayRange: a date as a day count
        Changes, // a change packet of the given fields, or null for no changes
    };

    Kind kind = Kind::Text;
    const char *name = "";                 // for messages
    int maxLength = 0;                     // Text
    wire::FieldList (*fields)() = nullptr; // Changes
    bool optional = false;                 // may be left out, with every one after it
};

// The arguments of one call, checked against the method's definitions on construction: count,
// kinds, lengths, no NUL in texts, and for change packets the field list (names and types, in
// order) and every value. Throws wire::WireError("bad-args") with a Portuguese message.
class Arguments
{
public:
    Arguments(const QString &method, const QList<ArgSpec> &definitions, const QCborArray &values);

    // Whether the caller gave the argument (an optional one may be left out).
    bool given(int index) const { return index < m_values.size(); }
    QString text(int index) const;
    bool boolean(int index) const;
    double days(int index) const;
    // Null: the client had no changes to send.
    const std::optional<wire::ChangePacket> &changes(int index) const;

private:
    QCborArray m_values;
    QList<std::optional<wire::ChangePacket>> m_packets;
};

} // namespace server
