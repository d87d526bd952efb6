#pragma once

// A loopback TCP relay between the screens and the real application server that records every
// remote call the screens make (module, method, arguments) while passing all bytes through
// untouched: the suites check the exact arguments at the call site and the rows that came back.
// Header only: the suites of several areas include it.

#include "wire/frame.h"
#include "wire/message.h"
#include "wire/wireerror.h"

#include <QCborArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <vector>

namespace testsupport {

class RecordingProxy : public QObject
{
public:
    struct Call
    {
        QString module;
        QString method;
        QCborArray args;
    };

    bool listen(const QString &serverHost, int serverPort)
    {
        m_serverHost = serverHost;
        m_serverPort = serverPort;
        connect(&m_listener, &QTcpServer::newConnection, this, &RecordingProxy::accept);
        return m_listener.listen(QHostAddress::LocalHost, 0);
    }
    int port() const { return m_listener.serverPort(); }

    const QList<Call> &calls() const { return m_calls; }
    // The calls of one method, in order.
    QList<Call> calls(const QString &method) const
    {
        QList<Call> result;
        for (const Call &call : m_calls) {
            if (call.method == method)
                result.append(call);
        }
        return result;
    }
    // Connections the screens opened, by module ("KRD00900.rdmTesteProd").
    QStringList greetings() const { return m_greetings; }
    // Connections the screens still hold open.
    int openConnections() const
    {
        int count = 0;
        for (const auto &link : m_links) {
            if (link->client && link->client->state() == QAbstractSocket::ConnectedState)
                ++count;
        }
        return count;
    }
    void clear() { m_calls.clear(); }
    // From now on a call of the method ends its connection instead of reaching the server, as a
    // lost network would; an empty name passes everything again.
    void cutCalls(const QString &method) { m_cut = method; }
    // From now on a call of the method reaches the server, which does it, but its answer is lost
    // with the connection; an empty name passes everything again.
    void loseAnswers(const QString &method) { m_lose = method; }

private:
    struct Link
    {
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> server;
        wire::FrameReader reader;
        QString module;
        bool greeted = false;
        bool losing = false; // the next answer goes nowhere
    };

    void accept()
    {
        while (QTcpSocket *client = m_listener.nextPendingConnection()) {
            auto link = std::make_shared<Link>();
            link->client = client;
            link->server = new QTcpSocket(this);
            m_links.push_back(link);
            QTcpSocket *server = link->server;
            connect(client, &QTcpSocket::readyRead, this, [this, link] { fromClient(*link); });
            connect(server, &QTcpSocket::readyRead, this, [link] {
                const QByteArray answer = link->server->readAll();
                if (link->losing) {
                    link->server->abort();
                    if (link->client)
                        link->client->abort();
                    return;
                }
                if (link->client)
                    link->client->write(answer);
            });
            connect(client, &QTcpSocket::disconnected, server, &QTcpSocket::disconnectFromHost);
            connect(server, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
            server->connectToHost(m_serverHost, quint16(m_serverPort));
            if (!server->waitForConnected(5000)) {
                client->close();
                continue;
            }
            fromClient(*link);
        }
    }

    void fromClient(Link &link)
    {
        const QByteArray bytes = link.client->readAll();
        link.reader.feed(bytes);
        bool cut = false;
        while (const std::optional<QByteArray> frame = link.reader.next())
            cut = note(link, *frame) || cut;
        if (cut) {
            link.client->abort();
            link.server->abort();
            return;
        }
        link.server->write(bytes);
    }

    // Records the frame; true when it is a call to cut.
    bool note(Link &link, const QByteArray &frame)
    {
        try {
            if (!link.greeted) {
                link.greeted = true;
                link.module = wire::decodeGreeting(frame).module;
                m_greetings.append(link.module);
                return false;
            }
            const wire::Call call = wire::decodeCall(frame);
            m_calls.append({link.module, call.method, call.args});
            link.losing = !m_lose.isEmpty() && call.method == m_lose;
            return !m_cut.isEmpty() && call.method == m_cut;
        } catch (const wire::WireError &) {
            // Not ours to judge: the server answers a bad frame itself.
            return false;
        }
    }

    QTcpServer m_listener;
    QString m_serverHost;
    int m_serverPort = 0;
    std::vector<std::shared_ptr<Link>> m_links;
    QList<Call> m_calls;
    QStringList m_greetings;
    QString m_cut;
    QString m_lose;
};

} // namespace testsupport
