#pragma once

#include "wire/databaseurl.h"

#include <QByteArray>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace server {

// A command line that cannot be used; the message is Portuguese and says what to change.
class OptionsError : public std::runtime_error
{
public:
    explicit OptionsError(const QString &message);
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// krd-appserver --db URL [--listen HOST:PORT] [--token-file PATH] [--max-connections N]
//               [--max-per-address N] [--idle-timeout SECONDS] [--answer-memory MIB]
//               [--tls-cert PEM --tls-key PEM]
struct ServerOptions
{
    static constexpr quint16 DefaultPort = 7090;
    static constexpr int DefaultIdleTimeout = 30 * 60;
    static constexpr int DefaultAnswerMemoryMiB = 64;

    wire::DatabaseUrl database;
    QHostAddress host = QHostAddress(QHostAddress::LocalHost);
    quint16 port = DefaultPort; // 0: any free port
    QByteArray token;           // from the token file, without surrounding blanks
    int maxConnections = 0;     // 0: as many as the open-file limit allows
    int maxPerAddress = 0;      // 0: a fair share of the connections (fairShare())
    int idleTimeoutSeconds = DefaultIdleTimeout;
    // Answer bytes the server holds for its clients, across all connections.
    int answerMemoryMiB = DefaultAnswerMemoryMiB;
    QSslConfiguration tls; // null: plain TCP
    QStringList warnings;  // for the log, once it is set up
    bool help = false;

    // The program's arguments (the program's name first). Reads the token file and the TLS
    // files. Refuses a listening address beyond the loopback without TLS or without a token, or
    // with a token or key file that others may read (on the loopback that is a warning).
    static ServerOptions parse(const QStringList &arguments);
    static QString usage();
    // The connections one client address gets when --max-per-address is not given: a quarter of
    // the cap, so that one machine cannot take all, but never fewer than a few.
    static int fairShare(int maxConnections);
    // Of the answer memory, the bytes lists in parts may hold: a sixteenth, at least 512 KiB.
    static qint64 partsMemory(int answerMemoryMiB);
};

} // namespace server
