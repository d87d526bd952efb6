#pragma once

#include "server/appserver/servercontext.h"

#include <QList>
#include <QTcpServer>

class QThread;

namespace server {

class Connection;

// The listening socket. Every accepted connection gets a worker thread of its own (and with it a
// database connection of its own), so a slow call never holds up another client. At the
// context's cap, the connection idle the longest is closed to serve a new one; when none may go,
// and beyond the cap of one client address, a new connection is answered with a refusal at once
// and closed (on a TLS port, closed without a word). A failed accept or a thread that cannot start
// costs that one connection only.
class AppServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit AppServer(ServerContext &context, QObject *parent = nullptr);
    ~AppServer() override;

    // Stops accepting, interrupts the calls running (each is rolled back and answered so), lets
    // the answers go out, and returns once all worker threads have ended.
    void stop();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Worker
    {
        QThread *thread;
        Connection *connection;
        QString address; // the client's
        bool evicted = false;
    };

    void reap(QThread *thread);
    // At the cap: closes the connection idle the longest, if one may go; false when none may.
    bool makeRoom();
    qsizetype connectionsFrom(const QString &address) const;
    // Answers the refusal (on a plain port only) and closes the connection.
    void refuse(qintptr descriptor, const QString &message) const;
    void acceptFailed(QAbstractSocket::SocketError error);

    ServerContext &m_context;
    QList<Worker> m_workers;
    int m_serial = 0;
    bool m_acceptWarned = false;
    qint64 m_refused = 0; // connections refused since the cap was reached
};

} // namespace server
