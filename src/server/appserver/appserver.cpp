#include "server/appserver/appserver.h"

#include "server/appserver/connection.h"
#include "server/appserver/logging.h"

#include <QTcpSocket>
#include <QThread>

namespace server {

AppServer::AppServer(ServerContext &context, QObject *parent)
    : QTcpServer(parent), m_context(context)
{}

AppServer::~AppServer()
{
    stop();
}

void AppServer::incomingConnection(qintptr descriptor)
{
    if (m_context.stopping) {
        QTcpSocket refused;
        refused.setSocketDescriptor(descriptor);
        refused.abort();
        return;
    }
    auto *thread = new QThread;
    auto *connection = new Connection(descriptor, m_context, ++m_serial);
    connection->moveToThread(thread);
    connect(thread, &QThread::started, connection, &Connection::start);
    connect(thread, &QThread::finished, this, [this, thread] { reap(thread); });
    m_workers.append({thread, connection});
    thread->start();
}

// A worker's objects are deleted here, in the main thread, once its thread has ended: nothing of
// it runs any more, and the server may still post to it until then.
void AppServer::reap(QThread *thread)
{
    for (qsizetype i = 0; i < m_workers.size(); ++i) {
        if (m_workers[i].thread != thread)
            continue;
        thread->wait();
        delete m_workers[i].connection;
        delete thread;
        m_workers.removeAt(i);
        return;
    }
}

void AppServer::stop()
{
    m_context.stopping = true;
    close();
    if (m_workers.isEmpty())
        return;
    qCInfo(lcServer) << "parando: esperando" << m_workers.size() << "conexões";
    for (const Worker &worker : std::as_const(m_workers))
        QMetaObject::invokeMethod(worker.connection, &Connection::finish, Qt::QueuedConnection);
    while (!m_workers.isEmpty())
        reap(m_workers.first().thread);
}

} // namespace server
