#pragma once

#include "host/net/netconnection.h"
#include "wire/fieldtype.h"

#include <QCborArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QEventLoop;

namespace data {

class ClientDataSet;

// A list loaded into a dataset as its answer arrives in parts: start() returns once the first
// rows are in the dataset (the busy animation only until then), and the rest is appended while
// the user already works on the list, with "Carregando… N de M" in the host's status bar. Each
// part is freed once appended, so the whole answer and the whole dataset are never held at
// once. A new start() or the end of this object cancels a list still arriving, which stops
// the server's reading of it.
//
// Whatever reads the whole list (an export, a report, a change of every listed test) calls
// waitForEnd() first.
class ListStream : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        Idle,
        Loading,
        Complete,
        Failed,
        Cancelled
    };

    explicit ListStream(QObject *parent = nullptr);
    ~ListStream() override;

    // Cancels a list still arriving, calls the method asking for parts and loads the first into
    // the dataset (its whole content; the filter's accept follows). A server error, a broken
    // connection or a part that does not fit the dataset throws host::Error with the dataset as
    // it was.
    void start(host::TNetConnection &net, ClientDataSet &dataSet, const QString &method,
               const QCborArray &args);
    // Stops a list still arriving; the rows already in stay.
    void cancel();
    // Waits (busy animation on) until the list is whole; throws host::Error when it did not
    // arrive whole.
    void waitForEnd();

    State state() const { return m_state; }
    bool loading() const { return m_state == State::Loading; }
    qint64 loaded() const { return m_loaded; }
    qint64 total() const { return m_total; } // -1 until the server said
    // What the status bar says of the list.
    QString statusText() const;

signals:
    // Rows were appended, or the list ended in any way.
    void progress();
    void finished(bool complete);

private:
    void onFrame(wire::Reply &&frame);
    void onLost(const QString &reason);
    void loadFirst(wire::Reply &&frame);
    void handle(wire::Reply &&frame);
    void appendPart(const wire::Reply &frame);
    void finish(State state, const QString &failure = {});
    void showStatus();

    QPointer<host::TNetConnection> m_net;
    QPointer<ClientDataSet> m_dataSet;
    QString m_method;
    qint64 m_id = -1;
    wire::FieldList m_fields;
    State m_state = State::Idle;
    qint64 m_loaded = 0;
    qint64 m_total = -1;
    QString m_failure;
    bool m_firstIn = false;     // the first frame was taken: the others are handled as they come
    QList<wire::Reply> m_queue; // frames come before the first was taken
    QEventLoop *m_waiting = nullptr;
};

} // namespace data
