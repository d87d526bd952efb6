#pragma once

#include "wire/message.h"

#include <QByteArray>
#include <QCborArray>
#include <QString>
#include <optional>

// A blocking client of the application server's protocol over a plain socket, for the tests: it
// can speak the protocol as the host does and also send whatever bytes a test wants.
class TestClient
{
public:
    // receiveBuffer: the socket's receive buffer in bytes, when not the system's (a client that
    // takes little at a time).
    TestClient(quint16 port, const QString &host = QStringLiteral("127.0.0.1"),
               int receiveBuffer = 0);
    ~TestClient();
    TestClient(const TestClient &) = delete;
    TestClient &operator=(const TestClient &) = delete;

    bool isConnected() const { return m_fd >= 0; }

    // Sends the greeting and reads its answer (ok false with code "closed" when none came).
    wire::GreetingAnswer greet(const QString &module, const QString &token = {},
                               const QString &user = QStringLiteral("teste"),
                               const QString &password = {});

    void sendFrame(const QByteArray &payload);
    void sendRaw(const QByteArray &bytes);
    void sendCall(const QString &method, const QCborArray &args);
    // Sends the bytes again and again while the server takes them, until `most` bytes went or
    // none went for stallMs; gives the bytes sent (a server that stops reading stalls it early).
    qint64 flood(const QByteArray &bytes, qint64 most, int stallMs);
    // The next frame; nothing when the server closed the connection or none came in time.
    std::optional<QByteArray> readFrame(int timeoutMs = 60000);
    // The next answer; ok false with code "closed" when none came.
    wire::Reply readReply(int timeoutMs = 60000);
    wire::Reply call(const QString &method, const QCborArray &args = {}, int timeoutMs = 60000);

    // True when the server closes the connection within the time (nothing more to read).
    bool waitForClose(int timeoutMs = 10000);

private:
    bool readExactly(char *into, qsizetype size, int timeoutMs);

    int m_fd = -1;
    qint64 m_nextId = 1;
};
