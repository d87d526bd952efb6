#include "wire/frame.h"
#include "wire/wireerror.h"

#include <QtTest>

using namespace wire;

class TestFrame : public QObject
{
    Q_OBJECT

private slots:
    void encodesBigEndianLength();
    void splitAtEveryBoundary();
    void severalFramesInOneChunk();
    void emptyPayload();
    void oversizeRefusedBeforeBody_data();
    void oversizeRefusedBeforeBody();
    void oversizeAfterGoodFrame();
    void limitItselfAccepted();
    void cutFrameLeavesPendingBytes();
};

void TestFrame::encodesBigEndianLength()
{
    const QByteArray frame = encodeFrame(QByteArray(258, 'x'));
    QCOMPARE(frame.size(), 262);
    QCOMPARE(frame.left(4), QByteArray::fromHex("00000102"));
    QCOMPARE(frame.mid(4), QByteArray(258, 'x'));
}

void TestFrame::splitAtEveryBoundary()
{
    const QList<QByteArray> payloads = {QByteArray("\xa1\x61\x61\x01", 4), QByteArray(300, 'b'),
                                        QByteArray("\xf6", 1)};
    QByteArray stream;
    for (const auto &payload : payloads)
        stream += encodeFrame(payload);
    // Every way of cutting the stream in two, and byte by byte.
    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
        FrameReader reader;
        QList<QByteArray> got;
        reader.feed(QByteArrayView(stream).first(cut));
        while (auto frame = reader.next())
            got.append(*frame);
        reader.feed(QByteArrayView(stream).sliced(cut));
        while (auto frame = reader.next())
            got.append(*frame);
        QVERIFY2(!reader.failed(), qPrintable(reader.error()));
        QCOMPARE(got, payloads);
        QCOMPARE(reader.pendingBytes(), 0);
    }
    FrameReader reader;
    QList<QByteArray> got;
    for (char byte : stream) {
        reader.feed(QByteArrayView(&byte, 1));
        while (auto frame = reader.next())
            got.append(*frame);
    }
    QCOMPARE(got, payloads);
}

void TestFrame::severalFramesInOneChunk()
{
    FrameReader reader;
    reader.feed(encodeFrame("a") + encodeFrame("bc") + encodeFrame("d").left(3));
    QCOMPARE(reader.next(), std::optional<QByteArray>("a"));
    QCOMPARE(reader.next(), std::optional<QByteArray>("bc"));
    QVERIFY(!reader.next());
    reader.feed(encodeFrame("d").mid(3));
    QCOMPARE(reader.next(), std::optional<QByteArray>("d"));
}

void TestFrame::emptyPayload()
{
    FrameReader reader;
    reader.feed(encodeFrame({}));
    const auto frame = reader.next();
    QVERIFY(frame);
    QVERIFY(frame->isEmpty());
}

void TestFrame::oversizeRefusedBeforeBody_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<qint64>("limit");
    QTest::newRow("default limit + 1") << QByteArray::fromHex("04000001") << DefaultFrameLimit;
    QTest::newRow("4 GiB - 1") << QByteArray::fromHex("ffffffff") << DefaultFrameLimit;
    QTest::newRow("small limit") << QByteArray::fromHex("00000011") << qint64(16);
}

void TestFrame::oversizeRefusedBeforeBody()
{
    QFETCH(QByteArray, header);
    QFETCH(qint64, limit);
    FrameReader reader(limit);
    reader.feed(header.left(3));
    QVERIFY(!reader.failed());
    // The rest of the header arrives with a little body: refused at once, nothing kept.
    reader.feed(header.mid(3) + QByteArray(10, 'z'));
    QVERIFY(reader.failed());
    QVERIFY(reader.error().contains(QStringLiteral("excede o limite")));
    QCOMPARE(reader.pendingBytes(), 0);
    QVERIFY(!reader.next());
    reader.feed(encodeFrame("a"));
    QVERIFY(!reader.next());
    QCOMPARE(reader.pendingBytes(), 0);
}

void TestFrame::oversizeAfterGoodFrame()
{
    FrameReader reader(16);
    reader.feed(encodeFrame("ok") + QByteArray::fromHex("00000100"));
    QCOMPARE(reader.next(), std::optional<QByteArray>("ok"));
    QVERIFY(reader.failed());
    QVERIFY(!reader.next());
}

void TestFrame::limitItselfAccepted()
{
    FrameReader reader(16);
    reader.feed(encodeFrame(QByteArray(16, 'q')));
    QVERIFY(!reader.failed());
    QCOMPARE(reader.next(), std::optional<QByteArray>(QByteArray(16, 'q')));
}

void TestFrame::cutFrameLeavesPendingBytes()
{
    FrameReader reader;
    reader.feed(encodeFrame("abcdef").left(7));
    QVERIFY(!reader.next());
    QCOMPARE(reader.pendingBytes(), 7);
}

QTEST_GUILESS_MAIN(TestFrame)
#include "tst_frame.moc"
