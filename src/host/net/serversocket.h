#pragma once

#include <QByteArray>
#include <QList>
#include <QSslError>
#include <QString>
#include <functional>

class QObject;
class QTcpSocket;

namespace host {

class HostConfig;

// The socket to the application server as the configuration wants it: plain TCP, or TLS 1.2 or
// later that verifies the server's certificate and name (against a CA file or the system's
// certificates), or that pins the certificate by its SHA-256 fingerprint instead. The greeting
// goes out only once ready() has fired and check() found nothing wrong.
class ServerSocket
{
public:
    // From [Server] TLS, CAFile and Fingerprint. Throws host::Error naming the setting that is
    // wrong (a fingerprint that is no SHA-256 one, a CA file that holds no certificate).
    static ServerSocket fromConfig(const HostConfig &config);

    bool encrypted() const { return m_tls; }

    // A new socket owned by parent; a QSslSocket when encrypted.
    QTcpSocket *create(QObject *parent) const;
    // Starts connecting (and the handshake, when encrypted).
    void connectTo(QTcpSocket *socket, const QString &host, quint16 port) const;
    // Calls ready once the greeting may go (connected, or encrypted), and, with TLS, refused with
    // the reason when the server's certificate is not taken; both while context lives.
    void watch(QTcpSocket *socket, QObject *context, const std::function<void()> &ready,
               const std::function<void(const QString &)> &refused, const QString &host) const;
    // Empty when the server is the configured one; else why not (a pin that does not match).
    QString check(QTcpSocket *socket) const;
    // The handshake's refusal in Portuguese, naming what to fix.
    QString handshakeReason(const QList<QSslError> &errors, const QString &host) const;

    // SHA256:hex (colons and case free) as the 32 bytes; empty when it is no such text.
    static QByteArray parseFingerprint(const QString &text);

private:
    bool m_tls = false;
    QString m_caFile;
    QByteArray m_pin;
};

} // namespace host
