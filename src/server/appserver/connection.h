#pragma once

#include "server/appserver/calldispatcher.h"
#include "server/appserver/database.h"
#include "server/appserver/servercontext.h"
#include "server/appserver/session.h"
#include "wire/frame.h"

#include <QObject>
#include <QString>
#include <memory>

class QTcpSocket;

namespace server {

// One client connection, served by a worker thread of its own with a database connection of its
// own. The first frame is the greeting, which must carry the server's token when one is set and
// names the remote module; then every frame is a call, answered in order. A frame that is not a
// well-formed greeting or call is answered with "protocol" and ends this connection only.
class Connection : public QObject
{
    Q_OBJECT

public:
    Connection(qintptr descriptor, ServerContext &context, int serial);
    ~Connection() override;

    // In the worker thread, once it runs.
    void start();
    // Asked by the server when it stops; runs between calls, so a call in progress finishes and
    // its answer goes out first.
    void finish();

private:
    void readFrames();
    void handleFrame(const QByteArray &frame);
    void greet(const QByteArray &frame);
    void refuseGreeting(const QString &code, const QString &message);
    void send(QByteArray message);
    // Sends what is still queued, closes the socket and ends the worker thread.
    void close(const QString &reason);

    qintptr m_descriptor;
    ServerContext &m_context;
    int m_serial;
    QString m_peer;
    QTcpSocket *m_socket = nullptr;
    wire::FrameReader m_reader;
    Session m_session;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<CallDispatcher> m_dispatcher;
    bool m_closed = false;
};

} // namespace server
