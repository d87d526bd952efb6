/*
 * Checks the wire messages: greeting, greeting answer, call, reply and notice. Good messages go
 * through an encoder and back through its decoder, or start as a hand-built map, and the decoded
 * fields are compared. Malformed frames come from the _data tables and must end in a WireError
 * with errc::Protocol, which errorCodeOf turns into a string to compare. One test follows the
 * address of a packet's bytes from PacketWriter through encodeResult and encodeFrame to
 * decodeReply, to show that the answer stays in one buffer.
 */
#include "wire/callnotice.h"
#include "wire/frame.h"
#include "wire/message.h"
#include "wire/packetwriter.h"
#include "wire/wireerror.h"

#include <QCborMap>
#include <QtTest>

using namespace wire;

namespace {

// QCborMap writes its pairs in the order they were inserted, which callKeysInAnyOrder relies on.
// It holds a key only once, so a frame with a repeated key has to be joined from raw bytes
// instead.
QByteArray cbor(const QCborMap &map)
{
    return QCborValue(map).toCbor();
}

// Runs the action and returns the code of the WireError it throws. If nothing is thrown, the text
// "(nenhum erro)" comes back, so an accepted bad frame shows up as a mismatch in QCOMPARE. An
// exception of another type is not caught here.
QString errorCodeOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const WireError &error) {
        return error.code();
    }
    return QStringLiteral("(nenhum erro)");
}

} // namespace

// QtTest finds the tests through the private slots, so a new one must be declared here to run. A
// slot ending in _data fills the table for the slot of the same name, which then runs once per
// row; the column name "frame" must match the variable name in QFETCH.
class TestMessage : public QObject
{
    Q_OBJECT

private slots:
    void greetingRoundTrip();
    void greetingWithoutTokenAndUser();
    void malformedGreeting_data();
    void malformedGreeting();
    void greetingAnswers();
    void malformedGreetingAnswer_data();
    void malformedGreetingAnswer();
    void callRoundTrip();
    void callKeysInAnyOrder();
    void malformedCall_data();
    void malformedCall();
    void resultSplicedRaw();
    void resultFromValue();
    void errorReply();
    void answerNeverCopied();
    void malformedReply_data();
    void malformedReply();
    void noticeBeforeAnswer();
};

// The test never sets hello, yet "krd/1" must come back, so the protocol version does not depend
// on the caller filling it in. The accented user name checks that text survives the trip through
// UTF-8.
void TestMessage::greetingRoundTrip()
{
    Greeting greeting;
    greeting.module = QStringLiteral("KRD00900.rdmTesteProd");
    greeting.token = QStringLiteral("s3gr3do");
    greeting.user = QStringLiteral("José");
    const Greeting back = decodeGreeting(encodeGreeting(greeting));
    QCOMPARE(back.hello, QStringLiteral("krd/1"));
    QCOMPARE(back.module, greeting.module);
    QCOMPARE(back.token, greeting.token);
    QCOMPARE(back.user, greeting.user);
}

void TestMessage::greetingWithoutTokenAndUser()
{
    // Covers two ways of leaving a value out: token is present but null, user is absent, and both
    // must decode to an empty string. The unknown key "extra" must be passed over, and hello need
    // not come first.
    QCborMap map{{QStringLiteral("module"), QStringLiteral("KRD.rdmQualidFornec")},
                 {QStringLiteral("token"), QCborValue(nullptr)},
                 {QStringLiteral("hello"), QStringLiteral("krd/1")},
                 {QStringLiteral("extra"), 12}};
    const Greeting back = decodeGreeting(cbor(map));
    QCOMPARE(back.module, QStringLiteral("KRD.rdmQualidFornec"));
    QVERIFY(back.token.isEmpty());
    QVERIFY(back.user.isEmpty());
}

void TestMessage::malformedGreeting_data()
{
    // Each row spoils one thing in an otherwise acceptable greeting, apart from the first two,
    // which are no greeting at all. Keep that when adding rows, or a frame may be refused for a
    // reason other than its name says.
    QTest::addColumn<QByteArray>("frame");
    const QString hello = QStringLiteral("hello");
    const QString module = QStringLiteral("module");
    const QString name = QStringLiteral("KRD00900.rdmTesteProd");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a map") << QCborValue(QCborArray{1, 2}).toCbor();
    QTest::newRow("no hello") << cbor({{module, name}});
    QTest::newRow("other version") << cbor({{hello, QStringLiteral("krd/2")}, {module, name}});
    QTest::newRow("hello a number") << cbor({{hello, 1}, {module, name}});
    QTest::newRow("no module") << cbor({{hello, QStringLiteral("krd/1")}});
    QTest::newRow("empty module") << cbor({{hello, QStringLiteral("krd/1")}, {module, ""}});
    QTest::newRow("token a number")
        << cbor({{hello, QStringLiteral("krd/1")}, {module, name}, {QStringLiteral("token"), 5}});
    // Cutting three bytes shortens the module name, the last item, while its head still declares
    // the full length. The decoder must notice that the text runs past the end of the frame.
    QTest::newRow("truncated")
        << cbor({{hello, QStringLiteral("krd/1")}, {module, name}}).chopped(3);
    // The head a3 announces three pairs: hello and then module twice, with different names. Taking
    // either the first or the last module would leave it unclear which one was asked for, so the
    // frame must be refused.
    QTest::newRow("duplicate module")
        << QByteArray::fromHex("a3") + QCborValue(hello).toCbor() +
               QCborValue(QStringLiteral("krd/1")).toCbor() + QCborValue(module).toCbor() +
               QCborValue(name).toCbor() + QCborValue(module).toCbor() +
               QCborValue(QStringLiteral("KRD.rdmQualidFornec")).toCbor();
}

void TestMessage::malformedGreeting()
{
    QFETCH(QByteArray, frame);
    QCOMPARE(errorCodeOf([&] { decodeGreeting(frame); }), errc::Protocol);
}

void TestMessage::greetingAnswers()
{
    const GreetingAnswer ok = decodeGreetingAnswer(encodeGreetingOk());
    QVERIFY(ok.ok);
    // Compares the whole map, so an added key in the answer would fail here even if
    // decodeGreetingAnswer ignored it. The parentheses keep the commas inside the braces from
    // splitting the arguments of the macro.
    QCOMPARE(QCborValue::fromCbor(encodeGreetingOk()).toMap(),
             (QCborMap{{QStringLiteral("hello"), QStringLiteral("krd/1")},
                       {QStringLiteral("ok"), true}}));
    const GreetingAnswer refused = decodeGreetingAnswer(
        encodeGreetingRefusal(errc::Auth, QStringLiteral("Acesso negado: chave inválida.")));
    QVERIFY(!refused.ok);
    QCOMPARE(refused.errorCode, errc::Auth);
    QCOMPARE(refused.errorMessage, QStringLiteral("Acesso negado: chave inválida."));
}

void TestMessage::malformedGreetingAnswer_data()
{
    // The two outcomes ask for different keys: ok true needs hello beside it, while ok false needs
    // an error map that holds a code. A text such as "true" must not pass for the boolean.
    QTest::addColumn<QByteArray>("frame");
    const QString ok = QStringLiteral("ok");
    const QString hello = QStringLiteral("hello");
    QTest::newRow("no ok") << cbor({{hello, QStringLiteral("krd/1")}});
    QTest::newRow("ok as text") << cbor({{hello, QStringLiteral("krd/1")}, {ok, "true"}});
    QTest::newRow("ok without hello") << cbor({{ok, true}});
    QTest::newRow("refusal without error") << cbor({{ok, false}});
    QTest::newRow("error without code") << cbor(
        {{ok, false}, {QStringLiteral("error"), QCborMap{{QStringLiteral("message"), "x"}}}});
    QTest::newRow("error as text") << cbor({{ok, false}, {QStringLiteral("error"), "x"}});
}

void TestMessage::malformedGreetingAnswer()
{
    QFETCH(QByteArray, frame);
    QCOMPARE(errorCodeOf([&] { decodeGreetingAnswer(frame); }), errc::Protocol);
}

void TestMessage::callRoundTrip()
{
    Call call;
    call.id = 42;
    call.method = QStringLiteral("GetTesteProd");
    // Mixes the kinds of value an argument can have. The null QString becomes empty text and must
    // stay distinct from the CBOR null further on. The byte array is given its length because a C
    // string would end at its leading zero.
    call.args = {QStringLiteral("001"), QStringLiteral("999ZZZ"), QString(), 0.0, 99999.0, true,
                 QCborValue(nullptr),   QByteArray("\x00\x01", 2)};
    const Call back = decodeCall(encodeCall(call));
    QCOMPARE(back.id, 42);
    QCOMPARE(back.method, call.method);
    QCOMPARE(back.args, call.args);
    QVERIFY(!back.notices);
    // The flag is off unless it is set, as the check just before shows. Encoding the same call
    // again with it on proves that it really travels and is not just the default coming back.
    call.notices = true;
    QVERIFY(decodeCall(encodeCall(call)).notices);
}

void TestMessage::callKeysInAnyOrder()
{
    // Puts args first and id last, with an unknown key holding a nested map in between. The
    // decoder has to skip that whole value to reach the keys after it, and cannot count on id or
    // method being known when it meets args.
    const QByteArray frame = cbor({{QStringLiteral("args"), QCborArray{1}},
                                   {QStringLiteral("unknown"), QCborMap{{1, 2}}},
                                   {QStringLiteral("method"), QStringLiteral("GetNumero")},
                                   {QStringLiteral("id"), 7}});
    const Call call = decodeCall(frame);
    QCOMPARE(call.id, 7);
    QCOMPARE(call.method, QStringLiteral("GetNumero"));
    QCOMPARE(call.args, QCborArray{1});
}

void TestMessage::malformedCall_data()
{
    QTest::addColumn<QByteArray>("frame");
    const QString id = QStringLiteral("id");
    const QString method = QStringLiteral("method");
    const QString args = QStringLiteral("args");
    const QString name = QStringLiteral("GetTesteProd");
    QTest::newRow("no id") << cbor({{method, name}, {args, QCborArray()}});
    QTest::newRow("id as text") << cbor({{id, "1"}, {method, name}, {args, QCborArray()}});
    QTest::newRow("id a float") << cbor({{id, 1.5}, {method, name}, {args, QCborArray()}});
    // The integer is 2^64-1, valid as CBOR but too large for a signed 64-bit id. It must be
    // refused rather than wrap round, which would turn it into -1.
    QTest::newRow("id beyond 64 bits")
        << QByteArray::fromHex("a3626964") + QByteArray::fromHex("1bffffffffffffffff") +
               QCborValue(method).toCbor() + QCborValue(name).toCbor() + QCborValue(args).toCbor() +
               QByteArray::fromHex("80");
    QTest::newRow("no method") << cbor({{id, 1}, {args, QCborArray()}});
    QTest::newRow("method a number") << cbor({{id, 1}, {method, 3}, {args, QCborArray()}});
    QTest::newRow("empty method") << cbor({{id, 1}, {method, ""}, {args, QCborArray()}});
    QTest::newRow("notices as text") << cbor(
        {{id, 1}, {method, name}, {args, QCborArray()}, {QStringLiteral("notices"), "sim"}});
    QTest::newRow("no args") << cbor({{id, 1}, {method, name}});
    QTest::newRow("args a map") << cbor({{id, 1}, {method, name}, {args, QCborMap()}});
    // The extra zero byte is itself a complete CBOR integer, so the call before it is read without
    // trouble. The refusal has to come from checking that the map ends exactly where the frame
    // does.
    QTest::newRow("trailing bytes")
        << cbor({{id, 1}, {method, name}, {args, QCborArray()}}) + QByteArray("\x00", 1);
    QTest::newRow("args declares 2^32 items")
        << QByteArray::fromHex("a3626964016666") + QByteArray("method") +
               QCborValue(name).toCbor() + QByteArray::fromHex("6461726773") +
               QByteArray::fromHex("9affffffff");
    // Ten thousand arrays, each holding the next, take one byte apiece. A decoder that recursed
    // without a depth limit would use up the stack on such a small frame; the same holds for the
    // chain of tags in the next row.
    QTest::newRow("args nested 10000 deep")
        << QByteArray::fromHex("a36269640166") + QByteArray("method") + QCborValue(name).toCbor() +
               QByteArray::fromHex("6461726773") + QByteArray(10000, char(0x81)) +
               QByteArray(1, char(0xf6));
    QTest::newRow("tag chain 10000 deep")
        << QByteArray::fromHex("a36269640166") + QByteArray("method") + QCborValue(name).toCbor() +
               QByteArray::fromHex("6461726773") + QByteArray(10000, char(0xc6)) +
               QByteArray::fromHex("80");
    // The lengths all add up here. Only the text is wrong: c3 opens a two-byte UTF-8 sequence and
    // 28 cannot continue it, so the refusal must come from looking at the text itself.
    QTest::newRow("invalid UTF-8 in method")
        << QByteArray::fromHex("a36269640166") + QByteArray("method") +
               QByteArray::fromHex("62c328") + QByteArray::fromHex("6461726773") +
               QByteArray::fromHex("80");
    QTest::newRow("text declares 4 GiB")
        << QByteArray::fromHex("a36269640166") + QByteArray("method") +
               QByteArray::fromHex("7affffffff") + QByteArray("Get");
}

void TestMessage::malformedCall()
{
    QFETCH(QByteArray, frame);
    QCOMPARE(errorCodeOf([&] { decodeCall(frame); }), errc::Protocol);
}

void TestMessage::resultSplicedRaw()
{
    // The result is handed over already encoded. encodeResult must place these bytes in the
    // envelope as a CBOR value, not wrap them in a byte string, or value() would give back bytes
    // where a map with "rows" is expected.
    const QByteArray packet =
        QCborValue(QCborMap{{QStringLiteral("rows"), QCborArray{1, 2}}}).toCbor();
    const QByteArray frame = encodeResult(9, packet);
    QCOMPARE(QCborValue::fromCbor(frame).toMap().value(QStringLiteral("id")).toInteger(), 9);
    const Reply reply = decodeReply(frame);
    QCOMPARE(reply.id, 9);
    QVERIFY(reply.ok);
    QCOMPARE(reply.result, packet); // the very bytes, not a re-encoding
    QCOMPARE(reply.value().toMap().value(QStringLiteral("rows")).toArray(), (QCborArray{1, 2}));
}

void TestMessage::resultFromValue()
{
    // A result may come first and the id last; unknown keys are passed over.
    const QByteArray frame = cbor({{QStringLiteral("result"), QStringLiteral("0000000012")},
                                   {QStringLiteral("trace"), QCborArray{1, QCborMap()}},
                                   {QStringLiteral("id"), 3}});
    const Reply reply = decodeReply(frame);
    QCOMPARE(reply.id, 3);
    QVERIFY(reply.ok);
    QCOMPARE(reply.value().toString(), QStringLiteral("0000000012"));
    // A null result is still an answer: decodeReply must tell a result that is present and null
    // from one that is missing, which malformedReply expects to be refused.
    QCOMPARE(decodeReply(encodeResult(4, QCborValue(nullptr))).value(), QCborValue(nullptr));
}

// A packet from the writer takes its envelope and frame header into the room in front of it,
// and a reply decoded from a frame of its own keeps the result where it is: a list answer is
// never copied on its way.
void TestMessage::answerNeverCopied()
{
    PacketWriter writer({{QStringLiteral("NRTESTEPROD"), FieldType::String, 10}});
    for (int i = 0; i < 1000; ++i) {
        writer.addString(QString::number(i).rightJustified(10, u'0'));
        writer.endRow();
    }
    QByteArray packet = writer.finish();
    // This must be a real copy. Writing expected = packet would share the buffer, and the first
    // change to packet would then detach and move the bytes, so the address checks below would
    // fail.
    const QByteArray expected(packet.constData(), packet.size());
    const char *const bytes = packet.constData();
    QByteArray frame = encodeFrame(encodeResult(12, std::move(packet)));
    // The packet must be the last thing in the frame. Counting back its size from the end of the
    // frame therefore gives its first byte, which has to lie at the address noted before the two
    // encoding steps.
    QCOMPARE(frame.constData() + frame.size() - expected.size(), bytes);
    frame.remove(0, 4); // the frame's header, as the reader takes it off
    // Moving the frame leaves decodeReply as its only owner. The last check then asks for the same
    // address again, now after four bytes were taken off the front.
    const Reply reply = decodeReply(std::move(frame));
    QCOMPARE(reply.id, 12);
    QCOMPARE(reply.result, expected);
    QCOMPARE(reply.result.constData(), bytes);
}

void TestMessage::errorReply()
{
    const QString message = QStringLiteral("O teste foi alterado por outro usuário.");
    const Reply reply = decodeReply(encodeError(5, errc::Conflict, message));
    QCOMPARE(reply.id, 5);
    QVERIFY(!reply.ok);
    QVERIFY(reply.result.isEmpty());
    QCOMPARE(reply.errorCode, errc::Conflict);
    QCOMPARE(reply.errorMessage, message);
    // A negative id must come back unchanged, so the decoder may not treat -1 as a missing or
    // invalid id.
    QCOMPARE(decodeReply(encodeError(-1, errc::Protocol, QStringLiteral("x"))).id, -1);
}

void TestMessage::malformedReply_data()
{
    QTest::addColumn<QByteArray>("frame");
    const QString id = QStringLiteral("id");
    const QString result = QStringLiteral("result");
    const QString error = QStringLiteral("error");
    // A complete error map, so that the rows using it fail because error stands beside result or
    // notice and not because of the error itself.
    const QCborMap failure{{QStringLiteral("code"), "db"}, {QStringLiteral("message"), "x"}};
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("an array") << QByteArray::fromHex("80");
    QTest::newRow("no id") << cbor({{result, 1}});
    QTest::newRow("id as text") << cbor({{id, "1"}, {result, 1}});
    QTest::newRow("neither result nor error") << cbor({{id, 1}});
    QTest::newRow("both result and error") << cbor({{id, 1}, {result, 1}, {error, failure}});
    QTest::newRow("error code missing")
        << cbor({{id, 1}, {error, QCborMap{{QStringLiteral("message"), "x"}}}});
    QTest::newRow("error message a number") << cbor(
        {{id, 1},
         {error, QCborMap{{QStringLiteral("code"), "db"}, {QStringLiteral("message"), 2}}}});
    // The result is the last item, so cutting two bytes leaves "abcd" under a head that declares
    // six. The envelope before it is intact.
    QTest::newRow("truncated result")
        << encodeResult(1, QCborValue(QStringLiteral("abcdef")).toCbor()).chopped(2);
    QTest::newRow("result declares 2^63 bytes")
        << QByteArray::fromHex("a2626964016675726573756c74") +
               QByteArray::fromHex("5b7fffffffffffffff00");
    QTest::newRow("result nested 100000 deep") << QByteArray::fromHex("a262696401667265") +
                                                      QByteArray("sult") +
                                                      QByteArray(100000, char(0x9f));
    QTest::newRow("map declares 2^64-1 pairs") << QByteArray::fromHex("bbffffffffffffffff626964");
    QTest::newRow("trailing bytes") << encodeResult(1, QCborValue(1)) + QByteArray("\xf6", 1);
    QTest::newRow("duplicate result")
        << QByteArray::fromHex("a3626964016675726573756c74016675726573756c7402");
    QTest::newRow("break outside container") << QByteArray::fromHex("ff");
    const QString notice = QStringLiteral("notice");
    // A notice must be non-empty text and stand alone: the rows that follow put it beside a
    // result, an error and a part in turn, and each pair must be refused.
    QTest::newRow("notice a number") << cbor({{id, 1}, {notice, 3}});
    QTest::newRow("notice empty") << cbor({{id, 1}, {notice, ""}});
    QTest::newRow("notice with a result") << cbor({{id, 1}, {notice, "Aguardando"}, {result, 1}});
    QTest::newRow("notice with an error")
        << cbor({{id, 1}, {notice, "Aguardando"}, {error, failure}});
    QTest::newRow("notice as a part")
        << cbor({{id, 1}, {notice, "Aguardando"}, {QStringLiteral("part"), 0}});
}

void TestMessage::malformedReply()
{
    QFETCH(QByteArray, frame);
    QCOMPARE(errorCodeOf([&] { decodeReply(frame); }), errc::Protocol);
}

void TestMessage::noticeBeforeAnswer()
{
    const QString text = QStringLiteral("Aguardando outra gravação em andamento");
    const Reply notice = decodeReply(encodeNotice(9, text));
    QCOMPARE(notice.id, 9);
    QCOMPARE(notice.notice, text);
    // A notice decodes with ok false and no error code, so ok alone does not tell it from a failed
    // call. Code that handles replies has to look at notice before it reads ok as the outcome.
    QVERIFY(!notice.ok);
    QVERIFY(notice.result.isEmpty());
    QVERIFY(notice.errorCode.isEmpty());
    QCOMPARE(notice.part, -1);
    // An answer is never taken for a notice.
    QVERIFY(decodeReply(encodeResult(9, QCborValue(1))).notice.isEmpty());
    // An empty notice is refused at both ends with different codes: errc::Internal here, as the
    // mistake is the caller's, and errc::Protocol in malformedReply when it arrives in a frame.
    QCOMPARE(errorCodeOf([&] { encodeNotice(9, {}); }), errc::Internal);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc include has to follow
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestMessage)
#include "tst_message.moc"
