#pragma once

#include <QSslConfiguration>
#include <QString>
#include <QStringList>

namespace server {

// The server's side of TLS: its certificate (PEM, the chain after it) and its private key (PEM,
// RSA or EC, without a passphrase), for TLS 1.2 or later only. The key file is a secret: one
// that others may read or change is refused beyond the loopback and warned about on it.
class TlsFiles
{
public:
    // Throws OptionsError saying which file is wrong and why.
    static QSslConfiguration load(const QString &certificateFile, const QString &keyFile,
                                  bool loopback, QStringList &warnings);
};

} // namespace server
