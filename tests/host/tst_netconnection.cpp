/*
 * Runs TNetConnection against Peer, a small server on a loopback port, and checks the path of a
 * call from opening and greeting to answer, error or timeout, then the reading of results, the
 * wording of server errors and the busy indicator. Client and server share one thread, so the
 * peer's handlers and the tests' timers run only inside an event loop, such as the one a call
 * waits in. init() starts the peer before the connection, which needs its port; cleanup() ends
 * them in reverse order and checks that no busy state is left over.
 */
#include "host/base/abort.h"
#include "host/base/scriptedprompter.h"
#include "host/base/showavi.h"
#include "host/net/callresult.h"
#include "host/net/checkresultserv.h"
#include "host/net/netconnection.h"
#include "wire/callnotice.h"
#include "wire/changepacket.h"
#include "wire/frame.h"
#include "wire/message.h"
#include "wire/packet.h"

#include <QCborMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <map>
#include <memory>

// Qt has no public way to queue input the way the window system does: QTest hands its events
// straight to the widget, past the event loop and its flags. This one entry of Qt's platform
// interface (exported, declared in a header Debian ships only with the private package) queues
// a key press like a real keyboard, so the test sees whether a call's wait lets it through.
class QWindowSystemInterface
{
public:
    // An empty tag. As template argument it selects the form that queues the event. Its name and
    // nesting are part of the linked symbol, so they must match Qt's own declaration.
    struct AsynchronousDelivery
    {
    };
    // Declared only: the definition comes from Qt's library at link time. The parameter types must
    // match it exactly; the default values are not part of the symbol.
    template <typename Delivery>
    static bool handleKeyEvent(QWindow *window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                               const QString &text = QString(), bool autorep = false,
                               ushort count = 1);
};

using host::CallResult;
using host::TNetConnection;

namespace {

// A peer speaking the wire protocol on a loopback port, in this thread: the call's own wait
// runs it. Each call goes to onCall, which answers (or not) through the socket it is given.
class Peer : public QObject
{
public:
    // How the peer answers a greeting. It is read when the first frame of a connection arrives, so
    // a test sets it before opening.
    enum class Welcome
    {
        Accept,
        Refuse,
        Garble
    };
    using CallHandler = std::function<void(QTcpSocket *, const wire::Call &)>;

    Peer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &Peer::accept);
        // Port 0 lets the system pick a free port, so runs side by side do not collide. port()
        // tells the test which one it got.
        QVERIFY(m_server.listen(QHostAddress::LocalHost, 0));
    }

    quint16 port() const { return m_server.serverPort(); }

    Welcome welcome = Welcome::Accept;
    // By default a call is answered with its own arguments as an array, which lets a test compare
    // what went over the wire in both directions.
    CallHandler onCall = [](QTcpSocket *socket, const wire::Call &call) {
        socket->write(wire::encodeFrame(wire::encodeResult(call.id, QCborValue(call.args))));
    };
    // Kept in order of arrival and across connections. Tests count the greetings to see how often
    // a connection was opened, and the calls to see that none was sent twice.
    QList<wire::Greeting> greetings;
    QList<wire::Call> calls;

    // Takes the id on its own instead of the call, so that a test can also answer under a number
    // that was never asked. Being static, it can be used in handlers that capture nothing.
    static void answer(QTcpSocket *socket, qint64 id, const QCborValue &value)
    {
        socket->write(wire::encodeFrame(wire::encodeResult(id, value)));
    }

private:
    void accept()
    {
        // One signal may stand for several waiting connections, so all of them are taken.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // Each socket has its own reader, because a frame cut in two must wait for its rest
            // without mixing with another connection's bytes. Assigning replaces any reader left
            // under the same address by an earlier socket.
            m_readers[socket] = std::make_unique<wire::FrameReader>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            // The signal comes from inside the socket's own code, so the socket is deleted later,
            // from the event loop.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void read(QTcpSocket *socket)
    {
        wire::FrameReader &reader = *m_readers[socket];
        reader.feed(socket->readAll());
        // One read may bring part of a frame or several at once. The loop handles each complete
        // frame, and the rest stays in the reader until the next read.
        while (const std::optional<QByteArray> frame = reader.next()) {
            // The first frame on a connection is the greeting, and those after it are calls. The
            // mark sits on the socket, so a new connection has to greet again.
            if (!socket->property("welcomed").toBool()) {
                socket->setProperty("welcomed", true);
                greetings.append(wire::decodeGreeting(*frame));
                if (welcome == Welcome::Refuse) {
                    socket->write(wire::encodeFrame(wire::encodeGreetingRefusal(
                        QStringLiteral("auth"), QStringLiteral("Token inválido."))));
                    // This closes only after the pending bytes are written, so the refusal still
                    // reaches the client. abort() would throw them away.
                    socket->disconnectFromHost();
                    return;
                }
                if (welcome == Welcome::Garble) {
                    // The frame itself is well formed; it is the content that cannot be read, so
                    // the client fails at decoding the reply to its greeting.
                    socket->write(wire::encodeFrame("\xff\x00garbage"));
                    return;
                }
                socket->write(wire::encodeFrame(wire::encodeGreetingOk()));
                continue;
            }
            const wire::Call call = wire::decodeCall(*frame);
            // Recorded before the handler runs, so calls that are dropped or never answered are
            // counted too.
            calls.append(call);
            onCall(socket, call);
        }
    }

    QTcpServer m_server;
    std::map<QTcpSocket *, std::unique_ptr<wire::FrameReader>> m_readers;
};

// Records what the busy animation was asked to do.
class RecordingIndicator : public host::BusyIndicator
{
public:
    void show(int kind) noexcept override { events << QStringLiteral("show %1").arg(kind); }
    void hide() noexcept override { events << QStringLiteral("hide"); }
    void setReason(const QString &reason) noexcept override
    {
        // Trimming turns an emptied reason into plain "reason", which is what the expected lists
        // hold.
        events << QStringLiteral("reason %1").arg(reason).trimmed();
    }
    QStringList events;
};

// A window that counts its paints and the keys it is given.
class Canvas : public QWidget
{
public:
    int paints = 0;
    int keys = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
    void keyPressEvent(QKeyEvent *) override { ++keys; }
};

// Runs f and returns the message of the host::Error it throws, so a test can compare the wording.
// Exceptions of other, unrelated types pass through.
QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const host::Error &e) {
        return e.message();
    }
    // A text no expected message matches, so an error that fails to come shows up in the
    // comparison.
    return QStringLiteral("(no error)");
}

} // namespace

class TestNetConnection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void callCarriesArgumentsAndGreeting();
    void callsAreMatchedById();
    void nestedCallsOnOneConnection_data();
    void nestedCallsOnOneConnection();
    void largeAnswerInPieces();
    void failures_data();
    void failures();
    void failureReachesErrorDisplay();
    void nextCallReconnects();
    void beforeConnectRunsBeforeEachOpen();
    void beforeConnectThrowingStopsOpening();
    void unreadableTokenFile();
    void tokenStaysOutOfMessages();
    void destroyedDuringCall();
    void windowPaintsButInputWaits();
    void resultReaders_data();
    void resultReaders();
    void checkResultServ_data();
    void checkResultServ();
    void busyIndicatorNests();
    void busyGuardHidesOnThrow();
    void busyIndicatorSwappedWhileShown();
    void waitNoticeInBusyText_data();
    void waitNoticeInBusyText();

private:
    std::unique_ptr<Peer> peer;
    std::unique_ptr<TNetConnection> net;
    // One directory for the whole run, removed with the test object. init() writes the token file
    // in it anew before each test.
    QTemporaryDir dir;
};

void TestNetConnection::init()
{
    peer = std::make_unique<Peer>();
    net = std::make_unique<TNetConnection>();
    net->setServerName(QStringLiteral("KRD00900.rdmTesteProd"));
    net->setHost(QStringLiteral("127.0.0.1"));
    net->setPort(peer->port());
    net->setUserName(QStringLiteral("maria"));
    // Despite its name, this file does hold a token: it is written just below.
    net->setTokenFile(dir.filePath(QStringLiteral("no-token-configured")));
    QFile token(net->tokenFile());
    QVERIFY(token.open(QIODevice::WriteOnly));
    // The line break must not travel: callCarriesArgumentsAndGreeting() expects the token without
    // it. The bytes are on disk once the file closes at the end of init(), before any test
    // connects.
    token.write("s3cr3t-t0ken\n");
}

void TestNetConnection::cleanup()
{
    // Does nothing after destroyedDuringCall(), which has already taken the connection out of the
    // pointer.
    net.reset();
    peer.reset();
    QCOMPARE(host::busyDepth(), 0);
}

void TestNetConnection::callCarriesArgumentsAndGreeting()
{
    wire::ChangePacket changes;
    changes.fields = {{QStringLiteral("NRTESTEPROD"), wire::FieldType::String, 10}};
    changes.changes.append({wire::Change::Op::Insert, {}, QCborArray{QStringLiteral("1")}});

    // One argument of each kind the call has to convert: text outside ASCII, an integer too large
    // for 32 bits, bytes with a zero among them (hence the explicit length), a null and a change
    // packet. The date goes out as a day number counted from 30 December 1899, so 31 December 1899
    // arrives as 1.0.
    const CallResult result =
        net->callWith(QStringLiteral("Echo"), QStringLiteral("Ção"), true, qint64(1) << 40, 2.5,
                      QByteArray("\x00\x01", 2), nullptr, changes, QDate(1899, 12, 31));

    QVERIFY(net->connected());
    QVERIFY(!result.isError());
    QCOMPARE(result.method(), QStringLiteral("Echo"));
    const QCborArray echoed = result.value().toArray();
    const QCborArray expected{QStringLiteral("Ção"),     true,    qint64(1) << 40,       2.5,
                              QByteArray("\x00\x01", 2), nullptr, wire::toCbor(changes), 1.0};
    QCOMPARE(echoed, expected);

    QCOMPARE(peer->greetings.size(), 1);
    QCOMPARE(peer->greetings[0].module, QStringLiteral("KRD00900.rdmTesteProd"));
    QCOMPARE(peer->greetings[0].user, QStringLiteral("maria"));
    QCOMPARE(peer->greetings[0].token, QStringLiteral("s3cr3t-t0ken"));
}

void TestNetConnection::callsAreMatchedById()
{
    // Every call gets the answer to its own id, also when one is an error.
    peer->onCall = [](QTcpSocket *socket, const wire::Call &call) {
        // Only this method fails. The others get their id times ten, so an answer handed to the
        // wrong caller would show: call 3 must read 30.
        if (call.method == u"Fails")
            socket->write(wire::encodeFrame(wire::encodeError(call.id, QStringLiteral("conflict"),
                                                              QStringLiteral("Alterado."))));
        else
            Peer::answer(socket, call.id, call.id * 10);
    };
    const CallResult first = net->call(QStringLiteral("A"));
    const CallResult failed = net->call(QStringLiteral("Fails"));
    const CallResult third = net->call(QStringLiteral("B"));
    QCOMPARE(peer->calls.size(), 3);
    QCOMPARE(first.toInteger(), peer->calls[0].id * 10);
    QVERIFY(failed.isError());
    QCOMPARE(failed.errorCode(), QStringLiteral("conflict"));
    QCOMPARE(failed.errorMessage(), QStringLiteral("Alterado."));
    QCOMPARE(third.toInteger(), peer->calls[2].id * 10);
    // Ids grow within a connection, and the failed call in between used one as well.
    QVERIFY(peer->calls[0].id < peer->calls[2].id);
    QVERIFY(net->connected()); // a server error is no failure of the connection
}

void TestNetConnection::nestedCallsOnOneConnection_data()
{
    QTest::addColumn<int>("innerDelay");
    // The outer call is answered after 300 ms. The inner one starts at 50 ms, so with a delay of
    // 600 its answer comes at about 650 ms, and the outer answer has to be kept while the nested
    // wait goes on. With a delay of 0 the inner answer is there long before.
    QTest::newRow("answered in order") << 600; // the outer answer comes first
    QTest::newRow("inner answered first") << 0;
}

void TestNetConnection::nestedCallsOnOneConnection()
{
    // A timer that fires during a call makes a call of its own on the same connection; each
    // caller gets the answer to its own call, whichever comes first.
    QFETCH(int, innerDelay);
    peer->onCall = [innerDelay](QTcpSocket *socket, const wire::Call &call) {
        const int delay = call.method == u"Outer" ? 300 : innerDelay;
        // With the socket as context, the timer dies with it and never writes to a deleted socket.
        // The call is copied because the handler's reference is gone by the time the timer fires.
        QTimer::singleShot(delay, socket,
                           [socket, call] { Peer::answer(socket, call.id, call.method); });
    };
    QString inner;
    QTimer::singleShot(50, this, [&] { inner = net->call(QStringLiteral("Inner")).toText(); });
    QCOMPARE(net->call(QStringLiteral("Outer")).toText(), QStringLiteral("Outer"));
    // The outer call cannot return before the nested one: that one runs inside its wait.
    QCOMPARE(inner, QStringLiteral("Inner"));
}

void TestNetConnection::largeAnswerInPieces()
{
    // The payload alone is 80 pieces of 64 KiB, so the client has to join the frame over many
    // reads. The answer limit is left at its default, which must therefore allow 5 MiB.
    const QByteArray big(5 * 1024 * 1024, 'x');
    peer->onCall = [&big](QTcpSocket *socket, const wire::Call &call) {
        const QByteArray frame = wire::encodeFrame(wire::encodeResult(call.id, QCborValue(big)));
        for (qsizetype at = 0; at < frame.size(); at += 65536)
            socket->write(frame.mid(at, 65536));
    };
    QCOMPARE(net->call(QStringLiteral("Big")).value().toByteArray(), big);
}

void TestNetConnection::failures_data()
{
    // The kind selects the fault that failures() sets up. The expected text is only the beginning
    // of the message: rows that end in a colon leave open the detail that follows it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected"); // %1 is HOST:PORT

    QTest::newRow("nobody listening")
        << "closed port"
        << "Não foi possível conectar ao servidor de aplicação em %1: conexão "
           "recusada.";
    QTest::newRow("greeting refused")
        << "refuse"
        << "Não foi possível conectar ao servidor de aplicação em %1: o servidor "
           "recusou o acesso ao módulo KRD00900.rdmTesteProd: Token inválido.";
    QTest::newRow("garbled welcome") << "garble welcome"
                                     << "Não foi possível conectar ao servidor de aplicação em %1: "
                                        "Resposta à saudação inválida: ";
    QTest::newRow("closed mid-call")
        << "close"
        << "A conexão com o servidor de aplicação em %1 foi perdida durante a chamada "
           "de Metodo: o servidor fechou a conexão.";
    // The 0,3 is the timeout of 300 ms set in failures(), written in seconds with a decimal comma.
    QTest::newRow("never answers")
        << "silent"
        << "O servidor de aplicação em %1 não respondeu à chamada de Metodo em 0,3 "
           "segundos.";
    QTest::newRow("garbage answer")
        << "garbage"
        << "Resposta inválida do servidor de aplicação em %1 à chamada de Metodo: ";
    QTest::newRow("answer to another call")
        << "wrong id"
        << "Resposta inválida do servidor de aplicação em %1 à chamada de Metodo: "
           "resposta a uma chamada que não foi feita (número 999)";
    QTest::newRow("frame over the limit")
        << "oversized"
        << "Resposta inválida do servidor de aplicação em %1 à chamada de Metodo: ";
}

void TestNetConnection::failures()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);

    net->setTimeout(300);
    // Far below the 4096 bytes that the oversized row sends, and far above what the other rows
    // need.
    net->setMaxAnswerSize(1024);
    if (kind == u"closed port") {
        // Listening for a moment yields a port number that was free; once the listener is closed,
        // connecting to it is refused.
        QTcpServer gone;
        QVERIFY(gone.listen(QHostAddress::LocalHost, 0));
        net->setPort(gone.serverPort());
        gone.close();
    } else if (kind == u"refuse") {
        peer->welcome = Peer::Welcome::Refuse;
    } else if (kind == u"garble welcome") {
        peer->welcome = Peer::Welcome::Garble;
    } else {
        peer->onCall = [kind](QTcpSocket *socket, const wire::Call &call) {
            // The silent kind matches no branch, so nothing is sent and the client's timeout has
            // to end the wait.
            if (kind == u"close")
                socket->abort();
            else if (kind == u"garbage")
                socket->write(wire::encodeFrame(QByteArray("\xa1\x62id", 4)));
            else if (kind == u"wrong id")
                Peer::answer(socket, 999, true);
            else if (kind == u"oversized")
                Peer::answer(socket, call.id, QByteArray(4096, 'x'));
        };
    }

    const QString message = errorOf([&] { net->call(QStringLiteral("Metodo")); });
    // The address is read after the set-up above, since the closed port row changes the port.
    QVERIFY2(message.startsWith(expected.arg(net->address())), qPrintable(message));
    // The message ends in exactly one full stop, whether or not the detail put into it brought its
    // own.
    QVERIFY2(message.endsWith(u'.') && !message.endsWith(QStringLiteral("..")),
             qPrintable(message));
    // Every one of these faults closes the connection, unlike an error answer from the server,
    // which leaves it open in callsAreMatchedById().
    QVERIFY(!net->connected());
    QCOMPARE(host::busyDepth(), 0);
}

void TestNetConnection::failureReachesErrorDisplay()
{
    host::ScriptedPrompter prompts;
    // While this object lives, errors shown to the user go to the recorder instead of a dialog
    // that would block the test.
    const host::ScopedPrompter scope(prompts);
    peer->welcome = Peer::Welcome::Refuse;
    // guarded() stops the exception, shows its message and reports the failure by returning false.
    QVERIFY(!host::guarded([&] { net->setConnected(true); }));
    QCOMPARE(prompts.errors().size(), 1);
    QVERIFY(prompts.errors()[0].startsWith(
        QStringLiteral("Não foi possível conectar ao servidor de aplicação em 127.0.0.1:")));
}

void TestNetConnection::nextCallReconnects()
{
    // A lost connection is not retried, but the next call opens a new one.
    int opened = 0;
    net->setBeforeConnect([&](TNetConnection &) { ++opened; });
    peer->onCall = [](QTcpSocket *socket, const wire::Call &call) {
        if (call.method == u"Drop")
            socket->abort();
        else
            Peer::answer(socket, call.id, QStringLiteral("ok"));
    };
    QCOMPARE(net->call(QStringLiteral("Ping")).toText(), QStringLiteral("ok"));
    QVERIFY(!errorOf([&] { net->call(QStringLiteral("Drop")); }).isEmpty());
    QCOMPARE(peer->calls.size(), 2);
    QCOMPARE(net->call(QStringLiteral("Ping")).toText(), QStringLiteral("ok"));
    QCOMPARE(peer->calls.size(), 3); // the failed call was not sent again
    // The first Ping opened one connection and Drop lost it; the second Ping opened another,
    // greeting included.
    QCOMPARE(opened, 2);
    QCOMPARE(peer->greetings.size(), 2);
}

void TestNetConnection::beforeConnectRunsBeforeEachOpen()
{
    // The stored address is a placeholder; the handler sets the real one each time.
    net->setHost(QStringLiteral("placeholder.invalid"));
    net->setPort(1);
    QStringList seen;
    QSignalSpy changes(net.get(), &TNetConnection::connectedChanged);
    net->setBeforeConnect([&](TNetConnection &connection) {
        // Records the address and the state at the moment the handler runs: it comes before the
        // connection is open, hence the 0 in both expected entries.
        seen << QStringLiteral("%1 %2").arg(connection.address()).arg(connection.connected());
        connection.setHost(QStringLiteral("127.0.0.1"));
        connection.setPort(peer->port());
    });
    net->setConnected(true);
    QVERIFY(net->connected());
    net->setConnected(true); // already open: nothing runs
    net->setConnected(false);
    QVERIFY(!net->connected());
    net->setConnected(true);
    // The second opening starts from the address the handler stored the first time, not from the
    // placeholder.
    QCOMPARE(seen, QStringList({QStringLiteral("placeholder.invalid:1 0"),
                                QStringLiteral("127.0.0.1:%1 0").arg(peer->port())}));
    QCOMPARE(peer->greetings.size(), 2);
    // Open, close and open again give three signals; asking for an already open connection gives
    // none.
    QCOMPARE(changes.size(), 3);
    QCOMPARE(changes[1][0].toBool(), false);
}

void TestNetConnection::beforeConnectThrowingStopsOpening()
{
    // The handler's exception must leave call() with its own message, not wrapped in one about
    // connecting.
    net->setBeforeConnect([](TNetConnection &) { throw host::Error(QStringLiteral("Sem rede.")); });
    QCOMPARE(errorOf([&] { net->call(QStringLiteral("Ping")); }), QStringLiteral("Sem rede."));
    QVERIFY(!net->connected());
    // The peer runs in this thread, so it would notice a stray connection only in an event loop.
    // Without this wait, the zero below would prove nothing.
    QTest::qWait(50);
    QCOMPARE(peer->greetings.size(), 0);
}

void TestNetConnection::unreadableTokenFile()
{
    net->setTokenFile(dir.filePath(QStringLiteral("missing")));
    // The message has to name the file, so that the user can tell which one to put right.
    const QString message = errorOf([&] { net->setConnected(true); });
    QVERIFY2(message.contains(
                 QStringLiteral("O arquivo \"%1\" não pôde ser lido").arg(net->tokenFile())),
             qPrintable(message));
    QCOMPARE(peer->greetings.size(), 0); // never sent without its token
}

void TestNetConnection::tokenStaysOutOfMessages()
{
    // The message handler is a plain function pointer and its lambda can capture nothing, so the
    // list it fills has to be static. It is cleared because it outlives the test function.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { logged << text; });
    peer->welcome = Peer::Welcome::Refuse;
    const QString refused = errorOf([&] { net->setConnected(true); });
    peer->welcome = Peer::Welcome::Accept;
    peer->onCall = [](QTcpSocket *socket, const wire::Call &call) {
        socket->write(wire::encodeFrame(
            wire::encodeError(call.id, QStringLiteral("db"), QStringLiteral("Falhou."))));
    };
    bool aborted = false;
    try {
        // Passing false makes the check throw Abort without a message for the user and write the
        // server's error to the log, which is the text examined below.
        host::CheckResultServ(net->call(QStringLiteral("X")), false, 0);
    } catch (const host::Abort &) {
        aborted = true;
    }
    // Put back before the checks: a failing one returns at once and would leave the handler
    // installed for the tests that follow.
    qInstallMessageHandler(previous);
    QVERIFY(aborted);
    QVERIFY(!refused.contains(QStringLiteral("s3cr3t")));
    QVERIFY(!logged.isEmpty()); // the silent check still leaves the server's word in the log
    for (const QString &line : std::as_const(logged))
        QVERIFY2(!line.contains(QStringLiteral("s3cr3t")), qPrintable(line));
}

void TestNetConnection::destroyedDuringCall()
{
    // Closing the screen while its call waits: the caller gets an error, not a dead object.
    peer->onCall = [](QTcpSocket *, const wire::Call &) {};
    // The pointer gives up ownership, because the timer deletes the object and cleanup() must not
    // do it again. The deletion happens inside the call's own wait, so call() has to notice it and
    // leave without touching the object.
    TNetConnection *doomed = net.release();
    QTimer::singleShot(50, this, [doomed] { delete doomed; });
    const QString message = errorOf([&] { doomed->call(QStringLiteral("Metodo")); });
    QVERIFY2(message.contains(QStringLiteral("foi encerrada durante a chamada de Metodo")),
             qPrintable(message));
}

void TestNetConnection::windowPaintsButInputWaits()
{
    Canvas canvas;
    canvas.setFocusPolicy(Qt::StrongFocus);
    canvas.resize(200, 100);
    canvas.show();
    // The window must be on screen before repaints can be counted, and the queued key needs a
    // window with a focused widget to go to.
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    canvas.setFocus();

    peer->onCall = [](QTcpSocket *socket, const wire::Call &call) {
        QTimer::singleShot(400, socket, [socket, call] { Peer::answer(socket, call.id, 1); });
    };
    bool fired = false;
    int paintsBefore = 0;
    QTimer::singleShot(50, this, [&] {
        fired = true;
        // The count is taken inside the wait, so paints from showing the window do not count.
        // update() only queues a repaint, which leaves the remaining 350 ms or so of the wait to
        // carry it out.
        paintsBefore = canvas.paints;
        canvas.update();
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            canvas.windowHandle(), QEvent::KeyPress, Qt::Key_A, Qt::NoModifier,
            QStringLiteral("a"));
    });
    net->call(QStringLiteral("Slow"));

    QVERIFY(fired);
    QVERIFY(canvas.paints > paintsBefore); // repainted while waiting
    QCOMPARE(canvas.keys, 0);              // the key waited for the answer
    QTRY_COMPARE(canvas.keys, 1);          // and was not lost
}

void TestNetConnection::resultReaders_data()
{
    QTest::addColumn<QByteArray>("cbor");
    QTest::addColumn<QString>("text");   // "!" : refused
    QTest::addColumn<qint64>("integer"); // -1 : refused
    QTest::addColumn<bool>("packet");

    const QByteArray packet = wire::encodePacket(
        {{{QStringLiteral("NRTESTEPROD"), wire::FieldType::String, 10}}, {{QStringLiteral("1")}}});
    // Text made of digits reads both ways: toText() keeps the leading zeros and toInteger() gives
    // 12.
    QTest::newRow("test number") << QCborValue(QStringLiteral("0000000012")).toCbor()
                                 << "0000000012" << qint64(12) << false;
    // Empty text is not a number and is refused as one, while the null of the next row reads as
    // empty text and as 0.
    QTest::newRow("empty text") << QCborValue(QString()).toCbor() << "" << qint64(-1) << false;
    QTest::newRow("null") << QCborValue(nullptr).toCbor() << "" << qint64(0) << false;
    QTest::newRow("integer") << QCborValue(2).toCbor() << "2" << qint64(2) << false;
    // A float without a fraction passes as an integer. 3.5 in the next row is refused instead of
    // being rounded, and neither of them passes as text.
    QTest::newRow("whole float") << QCborValue(3.0).toCbor() << "!" << qint64(3) << false;
    QTest::newRow("fraction") << QCborValue(3.5).toCbor() << "!" << qint64(-1) << false;
    // A packet can be read only as a packet, and the plain array below by none of the three
    // readers.
    QTest::newRow("packet") << packet << "!" << qint64(-1) << true;
    QTest::newRow("array") << QCborValue(QCborArray{1}).toCbor() << "!" << qint64(-1) << false;
    QTest::newRow("truncated") << QByteArray("\x62\x61", 2) << "!" << qint64(-1) << false;
}

void TestNetConnection::resultReaders()
{
    QFETCH(QByteArray, cbor);
    QFETCH(QString, text);
    QFETCH(qint64, integer);
    QFETCH(bool, packet);

    // Built outside errorOf(), so even unreadable bytes must not fail here; the error comes only
    // when a reader is called.
    const CallResult result = CallResult::success("GetX", "h:1", cbor);
    const QString unexpected = QStringLiteral("Resposta inesperada do servidor de aplicação em "
                                              "h:1 à chamada de GetX: ");
    if (text == u"!")
        QVERIFY(errorOf([&] { result.toText(); }).startsWith(unexpected));
    else
        QCOMPARE(result.toText(), text);
    if (integer == -1)
        QVERIFY(errorOf([&] { result.toInteger(); }).startsWith(unexpected));
    else
        QCOMPARE(result.toInteger(), integer);
    if (packet)
        QCOMPARE(result.packet(), cbor);
    else
        QVERIFY(errorOf([&] { result.packet(); }).startsWith(unexpected));
}

void TestNetConnection::checkResultServ_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("shown");

    QTest::newRow("server's words")
        << "duplicate"
        << "Produto e marca já cadastrados." << 0 << "Produto e marca já cadastrados.";
    // Number 10 puts a line in front that says which operation failed. In the last row, number 3
    // has no such line and the server's message stands alone.
    QTest::newRow("saving a test")
        << "conflict"
        << "O teste foi alterado por outro usuário." << 10
        << "Não foi possível gravar o teste de produto.\nO teste foi alterado por outro usuário.";
    // For this code the method and address follow on a line of their own; duplicate and conflict
    // show only words meant for the user.
    QTest::newRow("technical, with its place")
        << "db"
        << "Falha no banco." << 0 << "Falha no banco.\n(GravaTesteProd em h:1)";
    // When the server sends no message, the text comes from the error code.
    QTest::newRow("no message") << "not-found"
                                << "" << 0 << "Registro não encontrado.";
    QTest::newRow("unknown number") << "conflict"
                                    << "Alterado." << 3 << "Alterado.";
}

void TestNetConnection::checkResultServ()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(int, number);
    QFETCH(QString, shown);

    const CallResult failed = CallResult::failure("GravaTesteProd", "h:1", code, message);
    try {
        // With true, the failure is thrown as a ServerError that carries the text for the user. If
        // nothing is thrown, QFAIL ends the test on the next line.
        host::CheckResultServ(failed, true, number);
        QFAIL("no error");
    } catch (const host::ServerError &e) {
        QCOMPARE(e.message(), shown);
        QCOMPARE(e.code(), code);
        QCOMPARE(e.method(), QStringLiteral("GravaTesteProd"));
    }
    // Unchecked reads never pass the failure off as data.
    QCOMPARE(errorOf([&] { failed.toText(); }), serverErrorText(failed, 0));
    QCOMPARE(errorOf([&] { failed.packet(); }), serverErrorText(failed, 0));

    // Has to be announced before the call that logs it; the test also fails if the warning never
    // comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^host: GravaTesteProd answered "));
    QVERIFY_THROWS_EXCEPTION(host::Abort, host::CheckResultServ(failed, false, number));

    const CallResult ok = CallResult::success("GravaTesteProd", "h:1", QCborValue("7").toCbor());
    // A success passes through unchanged, so the check can wrap a call and be read in the same
    // expression.
    QCOMPARE(host::CheckResultServ(ok, true, number).toText(), QStringLiteral("7"));
}

void TestNetConnection::busyIndicatorNests()
{
    RecordingIndicator indicator;
    host::setBusyIndicator(&indicator);
    {
        host::BusyGuard outer(host::AviCreating);
        {
            host::BusyGuard inner(host::AviLoading);
            QCOMPARE(host::busyDepth(), 2);
        }
        // The inner guard and this pair only move the depth, from 1 to 2 and back. The indicator
        // hears just the outermost show, with its kind 0, and the hide when the depth returns to
        // 0.
        host::ActiveShowAvi(1);
        host::DeactiveShowAvi();
    }
    host::DeactiveShowAvi(); // one too many: ignored
    QCOMPARE(host::busyDepth(), 0);
    // The indicator is a local variable, so it must be unregistered before the function ends.
    host::setBusyIndicator(nullptr);
    QCOMPARE(indicator.events, QStringList({"show 0", "hide"}));
}

void TestNetConnection::busyGuardHidesOnThrow()
{
    RecordingIndicator indicator;
    host::setBusyIndicator(&indicator);
    peer->onCall = [](QTcpSocket *socket, const wire::Call &) { socket->abort(); };
    try {
        host::BusyGuard busy(host::AviWorking);
        // The peer cuts the connection, so this throws, and the guard's destructor has to hide the
        // animation while the exception passes through.
        net->call(QStringLiteral("Metodo"));
    } catch (const host::Error &) {
    }
    host::setBusyIndicator(nullptr);
    QCOMPARE(indicator.events, QStringList({"show 1", "hide"}));
    QCOMPARE(host::busyDepth(), 0);
}

void TestNetConnection::busyIndicatorSwappedWhileShown()
{
    // The desktop host may install its overlay while the animation is already on.
    RecordingIndicator first;
    RecordingIndicator second;
    host::setBusyIndicator(&first);
    {
        host::BusyGuard busy(host::AviLoading);
        // The new indicator must be shown with the kind already on, 6, although no new guard was
        // opened, and the old one must get its hide. When the guard ends, the hide goes to the
        // second.
        host::setBusyIndicator(&second);
    }
    host::setBusyIndicator(nullptr);
    QCOMPARE(first.events, QStringList({"show 6", "hide"}));
    QCOMPARE(second.events, QStringList({"show 6", "hide"}));
}

void TestNetConnection::waitNoticeInBusyText_data()
{
    // Which call the notice names, and whether the answer is an error.
    QTest::addColumn<qint64>("noticeIdOffset");
    QTest::addColumn<bool>("answerFails");
    QTest::addColumn<bool>("shown");
    QTest::newRow("its own call, answered") << qint64(0) << false << true;
    QTest::newRow("its own call, refused") << qint64(0) << true << true;
    QTest::newRow("a call never made") << qint64(100) << false << false;
}

void TestNetConnection::waitNoticeInBusyText()
{
    // A call that waits on the server for another one's writing says why in the busy text while
    // it waits, and the text goes with the answer; a notice for no pending call changes nothing.
    QFETCH(qint64, noticeIdOffset);
    QFETCH(bool, answerFails);
    QFETCH(bool, shown);
    const QString reason =
        QStringLiteral("Aguardando outra gravação em andamento (cadastro automático)");
    // The notice goes out at once and the answer 300 ms later, so the probe at 150 ms looks
    // between the two. The inner lambda copies what it needs because it runs after the handler has
    // returned.
    peer->onCall = [&](QTcpSocket *socket, const wire::Call &call) {
        socket->write(wire::encodeFrame(wire::encodeNotice(call.id + noticeIdOffset, reason)));
        QTimer::singleShot(300, socket, [socket, call, answerFails] {
            if (answerFails)
                socket->write(wire::encodeFrame(
                    wire::encodeError(call.id, QStringLiteral("db"), QStringLiteral("Falhou."))));
            else
                Peer::answer(socket, call.id, 7);
        });
    };
    RecordingIndicator indicator;
    host::setBusyIndicator(&indicator);
    QString during;
    QTimer::singleShot(150, this, [&] { during = host::busyReason(); });
    CallResult result = CallResult::success("x", "h:1", QCborValue(0).toCbor());
    {
        host::BusyGuard busy(host::AviWorking);
        result = net->call(QStringLiteral("GravaRendSup"));
        // The reason must be gone as soon as the call returns, even though the guard still keeps
        // the animation on.
        QCOMPARE(host::busyReason(), QString());
    }
    host::setBusyIndicator(nullptr);

    QCOMPARE(peer->calls.size(), 1);
    // The call itself has to tell the server that its sender understands notices.
    QVERIFY(peer->calls[0].notices);
    QCOMPARE(result.isError(), answerFails);
    // Neither an error answer nor a notice for an unknown call may cost the connection.
    QVERIFY(net->connected());
    QCOMPARE(during, shown ? reason : QString());
    // The reason is set and emptied between show and hide. A notice for an unknown call leaves no
    // trace, not even an emptied reason.
    const QStringList expected = shown ? QStringList{"show 1", "reason " + reason, "reason", "hide"}
                                       : QStringList{"show 1", "hide"};
    QCOMPARE(indicator.events, expected);
}

QTEST_MAIN(TestNetConnection)
#include "tst_netconnection.moc"
