/*
 * Turns the server settings into a socket, plain or TLS, and judges the server's certificate.
 * fromConfig() refuses unusable settings up front; create() then makes the socket, watch() hooks
 * its signals, connectTo() starts it, and check() has its say once ready has fired. An empty m_pin
 * means that no pin is configured, and create(), watch() and check() all branch on it, so the
 * three must change together.
 */
#include "host/net/serversocket.h"

#include "host/base/abort.h"
#include "host/base/hostconfig.h"

#include <QCryptographicHash>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

namespace host {

namespace {

// Writes a digest in the form parseFingerprint() reads, so the value shown in a refusal can be
// compared directly with the setting.
QString fingerprintText(const QByteArray &digest)
{
    return QStringLiteral("SHA256:") + QString::fromLatin1(digest.toHex(':').toUpper());
}

} // namespace

QByteArray ServerSocket::parseFingerprint(const QString &text)
{
    QString hex = text.trimmed();
    if (!hex.startsWith(QStringLiteral("SHA256:"), Qt::CaseInsensitive))
        return {};
    // The prefix is 7 characters long; "sha256:AB:CD…" becomes "ABCD…", and the 64 digits expected
    // next are the 32 bytes of a SHA-256 digest.
    hex = hex.mid(7).remove(u':');
    if (hex.size() != 64)
        return {};
    // fromHex() skips characters that are not hexadecimal, so without this loop a typing error
    // could give a shorter pin instead of a refusal.
    for (const QChar c : hex) {
        if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f'))
            return {};
    }
    return QByteArray::fromHex(hex.toLatin1());
}

ServerSocket ServerSocket::fromConfig(const HostConfig &config)
{
    ServerSocket socket;
    // A fingerprint turns TLS on by itself, even with the tls setting off.
    socket.m_tls = config.tls || !config.fingerprint.isEmpty();
    socket.m_caFile = config.caFile;
    if (!config.fingerprint.isEmpty()) {
        socket.m_pin = parseFingerprint(config.fingerprint);
        // Going on with an empty pin would mean "no pin" to the other methods, so a malformed
        // fingerprint has to stop here.
        if (socket.m_pin.isEmpty())
            throw Error(QStringLiteral("A impressão digital do servidor (server/fingerprint) não "
                                       "é SHA256: seguido de 64 algarismos hexadecimais, como "
                                       "mostra \"openssl x509 -noout -fingerprint -sha256 -in "
                                       "CERTIFICADO.pem\"."));
    }
    if (socket.m_tls && !QSslSocket::supportsSsl())
        throw Error(
            QStringLiteral("Esta instalação não tem TLS (a biblioteca OpenSSL do Qt não foi "
                           "encontrada), e server/tls está ligado."));
    // With a pin the CA file is never used, so it is not examined. A path that can't be read gives
    // an empty list, which is caught here instead of at the first handshake.
    if (socket.m_tls && socket.m_pin.isEmpty() && !socket.m_caFile.isEmpty() &&
        QSslCertificate::fromPath(socket.m_caFile, QSsl::Pem).isEmpty())
        throw Error(QStringLiteral("O arquivo de certificados \"%1\" (server/caFile) não "
                                   "existe ou não tem certificados PEM.")
                        .arg(socket.m_caFile));
    return socket;
}

QTcpSocket *ServerSocket::create(QObject *parent) const
{
    if (!m_tls)
        return new QTcpSocket(parent);
    auto *socket = new QSslSocket(parent);
    // Starting from the default configuration keeps the system's certificates when no CA file is
    // set; a CA file replaces them rather than adding to them.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    if (m_pin.isEmpty()) {
        configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!m_caFile.isEmpty())
            configuration.setCaCertificates(QSslCertificate::fromPath(m_caFile, QSsl::Pem));
    } else {
        // The pin stands in for the chain and the name: check() compares it once encrypted.
        configuration.setPeerVerifyMode(QSslSocket::QueryPeer);
    }
    // This has to be in place before connectTo() starts the handshake.
    socket->setSslConfiguration(configuration);
    return socket;
}

void ServerSocket::connectTo(QTcpSocket *socket, const QString &host, quint16 port) const
{
    // The host passed here is also the name the certificate is verified against, when there is no
    // pin.
    if (auto *tls = qobject_cast<QSslSocket *>(socket); tls && m_tls)
        tls->connectToHostEncrypted(host, port);
    else
        socket->connectToHost(host, port);
}

void ServerSocket::watch(QTcpSocket *socket, QObject *context, const std::function<void()> &ready,
                         const std::function<void(const QString &)> &refused,
                         const QString &host) const
{
    auto *tls = qobject_cast<QSslSocket *>(socket);
    if (!tls || !m_tls) {
        QObject::connect(socket, &QTcpSocket::connected, context, ready);
        return;
    }
    // On a TLS socket, connected fires before the handshake, when there is no peer certificate for
    // check() to compare; ready therefore waits for encrypted.
    QObject::connect(tls, &QSslSocket::encrypted, context, ready);
    if (!m_pin.isEmpty()) {
        // The chain and the name are not what is trusted here: check() compares the pin once
        // the handshake is done, before anything is sent.
        QObject::connect(tls, &QSslSocket::sslErrors, context,
                         [tls](const QList<QSslError> &errors) { tls->ignoreSslErrors(errors); });
        return;
    }
    // The errors are not ignored here, so Qt drops the connection after refused has run. The
    // lambda holds its own copy of this object, which need not outlive the connection.
    QObject::connect(tls, &QSslSocket::sslErrors, context,
                     [self = *this, refused, host](const QList<QSslError> &errors) {
                         refused(self.handshakeReason(errors, host));
                     });
}

QString ServerSocket::check(QTcpSocket *socket) const
{
    // Without a pin there is nothing left to compare: on TLS, the handshake has already verified
    // the chain and the name.
    if (m_pin.isEmpty())
        return {};
    const auto *tls = qobject_cast<QSslSocket *>(socket);
    const QSslCertificate certificate = tls ? tls->peerCertificate() : QSslCertificate();
    // A missing certificate leaves the digest empty, which can't equal the pin, as that is not
    // empty here; the message then says "nenhum".
    const QByteArray digest =
        certificate.isNull() ? QByteArray() : certificate.digest(QCryptographicHash::Sha256);
    if (digest == m_pin)
        return {};
    return QStringLiteral("o certificado do servidor (%1) não é o da impressão digital "
                          "configurada (server/fingerprint)")
        .arg(digest.isEmpty() ? QStringLiteral("nenhum") : fingerprintText(digest));
}

QString ServerSocket::handshakeReason(const QList<QSslError> &errors, const QString &host) const
{
    // The whole list is searched for a wrong name first, so a self-signed certificate that also
    // has the wrong name is reported as a wrong address.
    for (const QSslError &error : errors) {
        if (error.error() == QSslError::HostNameMismatch)
            return QStringLiteral(
                       "o certificado do servidor não é do endereço %1 (confira server/WebURL "
                       "com o nome do certificado)")
                .arg(host);
    }
    // An authority problem anywhere in the list comes before other errors: an expired certificate
    // that is also self-signed gets this text, one that is only expired gets Qt's own text below.
    for (const QSslError &error : errors) {
        switch (error.error()) {
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::CertificateUntrusted:
            return QStringLiteral("o certificado do servidor não é de uma autoridade confiável "
                                  "(informe o certificado da autoridade em server/caFile, ou a "
                                  "impressão digital do servidor em server/fingerprint)");
        default:
            break;
        }
    }
    if (!errors.isEmpty())
        return QStringLiteral("o certificado do servidor foi recusado: %1")
            .arg(errors.first().errorString());
    // Reached only with an empty list, that is, when no certificate error explains the failure.
    return QStringLiteral("a negociação TLS falhou (o servidor atende TLS 1.2 ou mais novo? "
                          "server/tls deve ser como o servidor)");
}

} // namespace host
