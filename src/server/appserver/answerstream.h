#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace server {

// Where a call that asked for its list in parts sends them (wire/streamreply.h): straight to the
// caller's socket, as the rows are read.
class AnswerStream
{
public:
    virtual ~AnswerStream() = default;

    // Sends one part, a packet's bytes (the first one naming the fields); total is the rows of
    // the whole answer when known, else -1. Waits while the caller has not taken enough of the
    // parts before; throws StreamAbandoned when the caller is gone, stops reading for too long
    // or the server stops.
    virtual void send(QByteArray packet, qint64 total) = 0;
    virtual qint64 partsSent() const = 0;
};

// The caller of an answer in parts no longer takes it: the call stops and its connection ends.
class StreamAbandoned : public std::runtime_error
{
public:
    explicit StreamAbandoned(const QString &reason)
        : std::runtime_error(reason.toStdString()), m_reason(reason)
    {}
    QString reason() const { return m_reason; }

private:
    QString m_reason;
};

} // namespace server
