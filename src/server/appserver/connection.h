#pragma once

#include "server/appserver/answerbudget.h"
#include "server/appserver/calldispatcher.h"
#include "server/appserver/database.h"
#include "server/appserver/servercontext.h"
#include "server/appserver/session.h"
#include "wire/frame.h"
#include "wire/message.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

class QTcpSocket;
class QTimer;

namespace server {

// One client connection, served by a worker thread of its own with a database connection of its
// own. With TLS, nothing is read or answered before the handshake is done; a client that does not
// speak TLS is dropped without an answer. The first frame is the greeting, which must carry the
// server's token when one is set and prove its user once the database holds accounts, and names
// the remote module; then every frame is a call, answered in order. A frame that is not a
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
    // Asked by the server at its cap of connections, for one idle the longest: closes it.
    void evict();
    // Read by the server's thread: whether the greeting was accepted, and for how long the
    // connection has been waiting for the client (-1 while a call runs or once closing).
    bool greeted() const { return m_greeted; }
    qint64 idleMs(qint64 nowMs) const;

    // Asked by the server when it stops; runs between calls, so the answer of a call in progress
    // (interrupted by the server) goes out first (for a short while at most).
    void finish();

private:
    void readFrames();
    void handleFrame(const QByteArray &frame);
    QByteArray answerCall(const wire::Call &call);
    void greet(const QByteArray &frame);
    // False, with the refusal sent, when the greeting does not prove its user.
    bool authenticate(const wire::Greeting &greeting);
    void tlsFailed();
    void refuse(const QString &code, const QString &message);
    // A greeting refused: counted for the client's address, answered after the delay that
    // gives; the log line, if any, is written for the first failure of a stretch only.
    void refuseGreeting(const QString &code, const QString &message, const QString &logLine = {});
    // The same for a refusal already encoded (a wrong login's).
    void refuseLater(const QByteArray &refusal, const QString &message, const QString &logLine);
    void send(QByteArray message);
    void written();
    void checkTimes();
    bool backlogged() const;
    qint64 bytesToWrite() const;
    qint64 patience(qint64 limitMs) const;
    // Lets what is queued go out (for flushMs at most), then closes and ends the worker thread.
    void close(const QString &reason, qint64 flushMs);
    void closeNow();

    qintptr m_descriptor;
    ServerContext &m_context;
    int m_serial;
    QString m_peer;
    QString m_address; // the client's, without the port
    std::atomic<bool> m_greeted = false;
    std::atomic<qint64> m_idleSinceMs = -1; // steadyMs(); -1: busy
    bool m_refusing = false;                // a refusal waits for its delay
    bool m_evicted = false;                 // closed for a new connection
    QTcpSocket *m_socket = nullptr;
    QTimer *m_clock = nullptr;
    wire::FrameReader m_reader;
    Session m_session;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<CallDispatcher> m_dispatcher;
    AnswerBudget::Hold m_answers; // what waits in the socket for the client, in the budget
    QElapsedTimer m_since;        // connected, then the end of the last call
    QElapsedTimer m_frame;        // the first byte of a frame not complete yet
    QElapsedTimer m_lastWrite;    // the client's last read of our answers
    QElapsedTimer m_closing;      // valid once closing
    qint64 m_flushMs = 0;
    QString m_closeReason;
    bool m_closed = false;
    bool m_encrypted = false; // with TLS: the handshake is done
};

} // namespace server
