/*
 * Builds the server's TLS configuration from a certificate file and a key file, and stops with
 * OptionsError at the first thing that rules TLS out. The certificate is checked first, then who
 * can reach the key file, and only then is the key itself read. An exposed key ends the load
 * unless the server is on the loopback, where the finding goes to the caller's warnings.
 */
#include "server/appserver/tlsfiles.h"

#include "server/appserver/serveroptions.h"
#include "wire/secretfile.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>

namespace server {

namespace {

// Here what is the Portuguese phrase that names the file in the error text.
QByteArray readAll(const QString &path, const QString &what)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw OptionsError(QStringLiteral("O arquivo %1 \"%2\" não pôde ser lido: %3.")
                               .arg(what, path, file.errorString()));
    // At most 1 MiB is taken, which bounds the memory used whatever the path points to.
    return file.read(1024 * 1024);
}

QSslKey readKey(const QByteArray &pem)
{
    // QSslKey must be told the algorithm beforehand, so each is tried until one parses; a null key
    // means that none did.
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        QSslKey key(pem, algorithm, QSsl::Pem, QSsl::PrivateKey);
        if (!key.isNull())
            return key;
    }
    return {};
}

} // namespace

QSslConfiguration TlsFiles::load(const QString &certificateFile, const QString &keyFile,
                                 bool loopback, QStringList &warnings)
{
    if (!QSslSocket::supportsSsl())
        throw OptionsError(QStringLiteral("Esta instalação não tem TLS (a biblioteca OpenSSL do "
                                          "Qt não foi encontrada)."));
    const QList<QSslCertificate> chain = QSslCertificate::fromData(
        readAll(certificateFile, QStringLiteral("de certificado")), QSsl::Pem);
    // Text without a PEM certificate gives an empty list, not an error, so it has to be caught
    // here.
    if (chain.isEmpty() || chain.first().isNull())
        throw OptionsError(QStringLiteral("O arquivo de certificado \"%1\" não tem um certificado "
                                          "PEM.")
                               .arg(certificateFile));
    const QString exposure = wire::secretFileExposure(keyFile);
    if (!exposure.isEmpty()) {
        if (!loopback)
            throw OptionsError(exposure + QStringLiteral(" Fora do endereço local a chave não é "
                                                         "aceita assim."));
        warnings.append(exposure);
    }
    const QSslKey key = readKey(readAll(keyFile, QStringLiteral("da chave")));
    if (key.isNull())
        throw OptionsError(QStringLiteral("O arquivo da chave \"%1\" não tem uma chave privada PEM "
                                          "(RSA ou EC, sem senha).")
                               .arg(keyFile));
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificateChain(chain);
    configuration.setPrivateKey(key);
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    configuration.setPeerVerifyMode(
        QSslSocket::VerifyNone); // clients prove themselves in the greeting
    return configuration;
}

} // namespace server
