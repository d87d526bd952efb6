/*
 * Runs openssl several times to build a small chain of trust in a folder that is deleted with the
 * object. The self-signed authority comes first, because both later certificates are signed with
 * its key; the key files' permissions are narrowed last. A step that fails stores its reason and
 * returns false, which stops the chain of steps there. The file paths are of use only after make()
 * returned true and while the object lives.
 */
#pragma once

// Certificates made for a test with the openssl command in a temporary folder: a certificate
// authority, a server certificate it signed for 127.0.0.1 and localhost, and one it signed for
// another name. Keys are the owner's alone, as the server wants them. Header only: the suites of
// several areas include it.

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// The path getters only compose names inside the folder; they do not check that the files exist.
class TestCertificates
{
public:
    // False, with error(), when openssl is missing or fails.
    bool make()
    {
        // The folder is created along with the object, but a failure to create it is reported only
        // here.
        if (!m_dir.isValid())
            return failed(QStringLiteral("pasta temporária indisponível"));
        // Shared by the three commands that make a key. -nodes leaves the key unencrypted, so
        // openssl asks for no passphrase.
        const QStringList ec = {
            QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        if (!run(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec +
                 QStringList{QStringLiteral("-keyout"), path("ca.key"), QStringLiteral("-out"),
                             caFile(), QStringLiteral("-days"), QStringLiteral("30"),
                             QStringLiteral("-subj"), QStringLiteral("/CN=KRD teste CA")}))
            return false;
        return signedFor(QStringLiteral("server"), QStringLiteral("localhost"),
                         QStringLiteral("DNS:localhost,IP:127.0.0.1"), ec) &&
               signedFor(QStringLiteral("other"), QStringLiteral("outro.exemplo"),
                         QStringLiteral("DNS:outro.exemplo"), ec) &&
               private_(path("ca.key")) && private_(keyFile()) && private_(otherKeyFile());
    }

    QString caFile() const { return path("ca.pem"); }
    QString certificateFile() const { return path("server.pem"); }
    QString keyFile() const { return path("server.key"); }
    QString otherCertificateFile() const { return path("other.pem"); }
    QString otherKeyFile() const { return path("other.key"); }
    QString folder() const { return m_dir.path(); }
    const QString &error() const { return m_error; }

    // SHA256:AB:CD:… of a certificate file, as openssl x509 -fingerprint shows it.
    static QString fingerprint(const QString &file)
    {
        // A missing or unreadable file gives an empty list, and so an empty fingerprint. Of
        // several certificates in one file, the first is used.
        const QList<QSslCertificate> chain = QSslCertificate::fromPath(file, QSsl::Pem);
        if (chain.isEmpty())
            return {};
        return QStringLiteral("SHA256:") +
               QString::fromLatin1(
                   chain.first().digest(QCryptographicHash::Sha256).toHex(':').toUpper());
    }

private:
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // Returns false so that callers can record the reason and leave in one statement.
    bool failed(const QString &why)
    {
        m_error = why;
        return false;
    }

    bool run(const QStringList &arguments)
    {
        QProcess openssl;
        // openssl writes its errors to standard error; merging the channels brings them into the
        // message read below.
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral("openssl"), arguments);
        // waitForFinished is also false when openssl could not be started or still runs after 60
        // s, so a missing command ends here too.
        if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit ||
            openssl.exitCode() != 0)
            return failed(QStringLiteral("openssl %1 falhou: %2")
                              .arg(arguments.first(), QString::fromUtf8(openssl.readAll())));
        return true;
    }

    // Makes a key and a request, then has the authority sign the request. The files take their
    // names from name: "server" gives server.key and server.pem, which must match the names in the
    // getters above.
    bool signedFor(const QString &name, const QString &commonName, const QString &altNames,
                   const QStringList &ec)
    {
        const QString key = m_dir.filePath(name + QStringLiteral(".key"));
        const QString request = m_dir.filePath(name + QStringLiteral(".csr"));
        // The alternative names go in through this file at signing, since x509 -req does not by
        // default take extensions from the request.
        const QString extensions = m_dir.filePath(name + QStringLiteral(".ext"));
        QFile ext(extensions);
        if (!ext.open(QIODevice::WriteOnly) ||
            ext.write(QStringLiteral("subjectAltName=%1\n").arg(altNames).toUtf8()) < 0)
            return failed(QStringLiteral("extensões não gravadas"));
        // Flushes the buffered text to disk before the openssl process reads the file.
        ext.close();
        return run(QStringList{QStringLiteral("req")} + ec +
                   QStringList{QStringLiteral("-keyout"), key, QStringLiteral("-out"), request,
                               QStringLiteral("-subj"), QStringLiteral("/CN=") + commonName}) &&
               run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), request,
                    QStringLiteral("-CA"), caFile(), QStringLiteral("-CAkey"), path("ca.key"),
                    QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
                    m_dir.filePath(name + QStringLiteral(".pem")), QStringLiteral("-days"),
                    QStringLiteral("30"), QStringLiteral("-extfile"), extensions});
    }

    // setPermissions replaces the whole set, so group and others lose any access openssl left
    // them.
    bool private_(const QString &file)
    {
        if (!QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner))
            return failed(QStringLiteral("permissões de %1 não mudadas").arg(file));
        return true;
    }

    QTemporaryDir m_dir;
    // Never cleared, so it has meaning only after a false return.
    QString m_error;
};

} // namespace testsupport
