#pragma once

#include "server/appserver/calldispatcher.h"
#include "server/appserver/database.h"
#include "server/appserver/servercontext.h"
#include "server/appserver/session.h"
#include "wire/frame.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <memory>

class QTcpSocket;
class QTimer;

namespace server {

// One client connection, served by a worker thread of its own with a database connection of its
// own. The first frame is the greeting, which must carry the server's token when one is set and
// names the remote module; then every frame is a call, answered in order. A frame that is not a
// well-formed greeting or call is answered with "protocol" and ends this connection only.
//
// Nothing here blocks on the client: answers are queued and go out as the client reads them;
// while too much waits to go out, no further call is read (the client's own sending then stalls).
// A client that does not greet, stops half-way through a frame, stops reading or stays idle is
// closed after a while.
class Connection : public QObject
{
    Q_OBJECT

public:
    Connection(qintptr descriptor, ServerContext &context, int serial);
    ~Connection() override;

    // In the worker thread, once it runs.
    void start();
    // Asked by the server when it stops; runs between calls, so a call in progress finishes and
    // its answer goes out first (for a short while at most).
    void finish();

private:
    void readFrames();
    void handleFrame(const QByteArray &frame);
    QByteArray answerCall(const wire::Call &call);
    void greet(const QByteArray &frame);
    void refuse(const QString &code, const QString &message);
    void send(QByteArray message);
    void written();
    void checkTimes();
    bool backlogged() const;
    qint64 patience(qint64 limitMs) const;
    // Lets what is queued go out (for flushMs at most), then closes and ends the worker thread.
    void close(const QString &reason, qint64 flushMs);
    void closeNow();

    qintptr m_descriptor;
    ServerContext &m_context;
    int m_serial;
    QString m_peer;
    QTcpSocket *m_socket = nullptr;
    QTimer *m_clock = nullptr;
    wire::FrameReader m_reader;
    Session m_session;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<CallDispatcher> m_dispatcher;
    QElapsedTimer m_since;     // connected, then the end of the last call
    QElapsedTimer m_frame;     // the first byte of a frame not complete yet
    QElapsedTimer m_lastWrite; // the client's last read of our answers
    QElapsedTimer m_closing;   // valid once closing
    qint64 m_flushMs = 0;
    QString m_closeReason;
    bool m_closed = false;
};

} // namespace server
