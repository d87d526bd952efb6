#pragma once

#include "wire/changepacket.h"

#include <QByteArray>
#include <QCborValue>
#include <QDate>
#include <QString>
#include <cstddef>

namespace host {

// The wire form of one argument of a remote call: text, booleans, whole numbers, floats, null,
// large objects as byte strings, dates as day counts, change packets as their map.
inline QCborValue callArg(const QString &text)
{
    return text;
}
inline QCborValue callArg(const char *text)
{
    return QString::fromUtf8(text);
}
inline QCborValue callArg(bool value)
{
    return value;
}
inline QCborValue callArg(int value)
{
    return qint64(value);
}
inline QCborValue callArg(qint64 value)
{
    return value;
}
inline QCborValue callArg(double value)
{
    return value;
}
inline QCborValue callArg(std::nullptr_t)
{
    return QCborValue(nullptr);
}
inline QCborValue callArg(const QByteArray &bytes)
{
    return bytes;
}
QCborValue callArg(const QDate &date);
QCborValue callArg(const wire::ChangePacket &changes);
inline QCborValue callArg(const QCborValue &value)
{
    return value;
}

} // namespace host
