#pragma once

#include "host/net/callarg.h"
#include "host/net/callresult.h"
#include "host/net/serversocket.h"
#include "host/net/serverfailover.h"
#include "wire/frame.h"
#include "wire/message.h"

#include <QCborArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QTcpSocket;

namespace host {

// The connection to one remote module of the application server. ServerName names the module
// ("KRD00900.rdmTesteProd") and goes in the greeting with the user's name and the token. When
// the server asks for a login, the login dialog is shown (three tries; Cancelar aborts silently)
// and the login and password are kept for the other connections of the host (LoginSession).
// The socket is plain or TLS as [Server] says (ServerSocket); no token or password is sent in
// clear to an address beyond the loopback.
//
// Calls are late-bound by name and synchronous for the caller, but the window keeps painting
// and timers keep running while one waits: the wait is a local event loop that leaves user
// input queued until the answer is in. A call on a closed connection opens it first. A lost
// connection, a refused greeting, a timeout or a garbled answer throws host::Error with a
// Portuguese message saying what failed and where; after any of these the connection is closed
// (the stream can no longer be trusted) and the next call opens a new one. An error the server
// answers with is no failure of the connection: it comes back as an error CallResult, for
// CheckResultServ.
class TNetConnection : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ServerName READ serverName WRITE setServerName)
    Q_PROPERTY(QString Host READ host WRITE setHost)
    Q_PROPERTY(int Port READ port WRITE setPort)
    Q_PROPERTY(bool Connected READ connected WRITE setConnected NOTIFY connectedChanged)

public:
    using ConnectHandler = std::function<void(TNetConnection &)>;

    static constexpr int DefaultTimeout = 120 * 1000;
    static constexpr int DefaultConnectTimeout = 30 * 1000;
    // Answers may be much larger than what the server takes in: a whole test list.
    static constexpr qint64 DefaultMaxAnswer = qint64(1) << 30;

    explicit TNetConnection(QObject *parent = nullptr);
    ~TNetConnection() override;

    QString serverName() const { return m_serverName; }
    void setServerName(const QString &name) { m_serverName = name; }
    // The server's address: a host name or IP address (a URL is taken for its host).
    QString host() const { return m_host; }
    void setHost(const QString &host) { m_host = host; }
    int port() const { return m_port; }
    void setPort(int port) { m_port = port; }
    QString address() const; // HOST:PORT, for messages

    // The user named in the greeting; empty means the host configuration's user.
    QString userName() const { return m_userName; }
    void setUserName(const QString &name) { m_userName = name; }
    // The file whose first line is the token; empty means the host configuration's token file.
    // Read on every opening; the token itself is never kept, logged or shown.
    QString tokenFile() const { return m_tokenFile; }
    void setTokenFile(const QString &path) { m_tokenFile = path; }

    // Milliseconds a call waits for its answer, and the opening for the server's welcome.
    int timeout() const { return m_timeout; }
    void setTimeout(int ms) { m_timeout = ms; }
    int connectTimeout() const { return m_connectTimeout; }
    void setConnectTimeout(int ms) { m_connectTimeout = ms; }
    qint64 maxAnswerSize() const { return m_maxAnswer; }
    void setMaxAnswerSize(qint64 bytes) { m_maxAnswer = bytes; }

    // Runs just before each opening, before the address is read: where the screens set Host
    // and Port from the host configuration (WebURL, WebPort). What it throws stops the opening.
    void setBeforeConnect(ConnectHandler handler) { m_beforeConnect = std::move(handler); }
    // Sets Host and Port from the host configuration: the current one of its servers (WebURL
    // may list several, "srv1:7090,srv2:7090"; see ServerFailover).
    void useConfiguredServer();
    // The servers of the configuration last read (1 when Host and Port are set by hand), and a
    // move to the next one for the next opening.
    int serverCount() const { return m_serverCount; }
    void moveToNextServer();
    // With a failover, a call whose server went away goes on on the next server.
    void setFailover(std::shared_ptr<ServerFailover> failover) { m_failover = std::move(failover); }

    // How the last call that threw failed.
    enum class Failure
    {
        None,       // not a failure of the connection (the call could not be encoded, say)
        NotReached, // the connection could not be opened: no server saw the call
        AnswerLost, // the call went out and its answer did not come
        TimedOut,   // the answer did not come in time (the server may still be at it)
    };
    Failure lastFailure() const { return m_lastFailure; }

    bool connected() const;
    // Opens the connection (a call opens it too) or closes it.
    void setConnected(bool connected);

    // Calls a method of the module with its arguments; see the class comment for what throws.
    CallResult call(const QString &method, const QCborArray &args = {});
    // A list answer in parts (wire/streamreply.h): sends the call asking for parts and returns
    // at once with its id. Every frame of the answer goes to onFrame as it arrives, the last
    // one (complete, or an error) included; onLost gets the reason when the connection fails
    // or closes before the last. Both run from the event loop and must not throw.
    using FrameHandler = std::function<void(wire::Reply &&frame)>;
    using LostHandler = std::function<void(const QString &reason)>;
    qint64 startStream(const QString &method, const QCborArray &args, FrameHandler onFrame,
                       LostHandler onLost);
    // Gives up an answer in parts not finished yet: the connection closes, which stops the
    // server's reading of it, and the next call opens a new one. Its handlers hear nothing more.
    void cancelStream(qint64 id);
    bool streaming(qint64 id) const { return m_streams.contains(id); }

    // The call on the current server only, whatever the failover.
    CallResult callHere(const QString &method, const QCborArray &args);
    // The same with the arguments converted by callArg.
    template <typename... Args> CallResult callWith(const QString &method, const Args &...args)
    {
        return call(method, QCborArray{callArg(args)...});
    }

signals:
    void connectedChanged(bool connected);

private:
    struct Waiter;
    enum class Phase
    {
        Closed,
        Connecting,
        Greeting,
        Open
    };

    struct Greeted
    {
        QString login;   // empty: accepted; else the server's reason to ask for a login
        QString message; // the server's words then
    };

    void open();
    // One greeting on a new socket; throws host::Error on anything but a login refusal.
    Greeted greet(const wire::Greeting &greeting, const ServerSocket &transport,
                  const QString &hostName);
    void close();
    bool wait(Waiter &waiter, int ms);
    void failAll(const QString &reason, bool closedByUs = false);
    void loseStreams(const QString &reason);
    void dropSocket(bool notify = true);
    void onConnected();
    void onReadyRead();
    void onSocketError();
    void onGreetingAnswer(const QByteArray &frame);
    void onReply(QByteArray frame);
    QString readToken() const;

    QString m_serverName;
    QString m_host;
    int m_port = 0;
    QString m_userName;
    QString m_tokenFile;
    int m_timeout = DefaultTimeout;
    int m_connectTimeout = DefaultConnectTimeout;
    qint64 m_maxAnswer = DefaultMaxAnswer;
    ConnectHandler m_beforeConnect;
    std::shared_ptr<ServerFailover> m_failover;
    int m_serverIndex = 0;
    int m_serverCount = 1;
    Failure m_lastFailure = Failure::None;

    QTcpSocket *m_socket = nullptr;
    Phase m_phase = Phase::Closed;
    wire::FrameReader m_reader;
    QByteArray m_greetingFrame;
    bool m_greetingSecret = false; // the greeting carries a token or a password
    ServerSocket m_transport;      // how this opening's socket was made
    bool m_encrypted = false;      // the socket of this opening is TLS
    bool m_peerLoopback = true;    // the server answered from the loopback
    Waiter *m_opening = nullptr;
    QMap<qint64, Waiter *> m_pending; // by id, so the oldest call comes first
    struct Stream
    {
        FrameHandler onFrame;
        LostHandler onLost;
    };
    QMap<qint64, Stream> m_streams;
    qint64 m_nextId = 1;
};

} // namespace host
