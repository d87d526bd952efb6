// The budget of answer bytes shared by the connections: room for parts and whole answers within
// their limits (never refused to the only holder), what went out given back oldest first, and the
// client stalled the longest past the grace picked to give its share up. A whole answer holds its
// room as it is written, and is stopped "busy" once it has none.

#include "server/appserver/answerbudget.h"
#include "server/appserver/answerroom.h"
#include "wire/wireerror.h"

#include <QTest>
#include <memory>

using server::AnswerBudget;
using Kind = AnswerBudget::Kind;

namespace {

constexpr qint64 WholeLimit = 1000;
constexpr qint64 PartsLimit = 300;
// How often a whole answer being written asks for room.
constexpr qint64 Step = 64 * 1024;

} // namespace

class TstAnswerBudget : public QObject
{
    Q_OBJECT

private slots:
    void room_data();
    void room();
    void wentOutOldestFirst();
    void partTakesItsRoom();
    void everythingBackAtTheEnd();
    void stalledLongestGivesUp();
    void wholeAnswerWrittenWithinRoom_data();
    void wholeAnswerWrittenWithinRoom();
};

void TstAnswerBudget::room_data()
{
    QTest::addColumn<qint64>("otherParts"); // what another connection holds
    QTest::addColumn<qint64>("otherWhole");
    QTest::addColumn<bool>("whole"); // asked: a whole answer (fits) or the room of a part
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("granted");

    QTest::newRow("part within the limit")
        << qint64(100) << qint64(0) << false << qint64(200) << true;
    QTest::newRow("part past the limit")
        << qint64(100) << qint64(0) << false << qint64(201) << false;
    QTest::newRow("part alone, larger than the limit")
        << qint64(0) << qint64(0) << false << qint64(5000) << true;
    QTest::newRow("whole answers do not take the room of parts")
        << qint64(100) << qint64(WholeLimit) << false << qint64(200) << true;
    QTest::newRow("whole within the limit")
        << qint64(0) << qint64(400) << true << qint64(600) << true;
    QTest::newRow("whole past the limit")
        << qint64(0) << qint64(400) << true << qint64(601) << false;
    QTest::newRow("whole alone, larger than the limit")
        << qint64(0) << qint64(0) << true << qint64(50000) << true;
    QTest::newRow("parts do not take the room of whole answers")
        << qint64(PartsLimit) << qint64(100) << true << qint64(900) << true;
}

void TstAnswerBudget::room()
{
    QFETCH(qint64, otherParts);
    QFETCH(qint64, otherWhole);
    QFETCH(bool, whole);
    QFETCH(qint64, bytes);
    QFETCH(bool, granted);
    AnswerBudget budget(WholeLimit, PartsLimit);
    AnswerBudget::Hold other(budget);
    other.wrote(Kind::Parts, otherParts);
    other.wrote(Kind::Whole, otherWhole);
    AnswerBudget::Hold mine(budget);
    if (whole) {
        QCOMPARE(mine.fits(bytes), granted);
        return;
    }
    QCOMPARE(mine.reserve(bytes), granted);
    QCOMPARE(budget.held(Kind::Parts), otherParts + (granted ? bytes : 0));
}

void TstAnswerBudget::wentOutOldestFirst()
{
    AnswerBudget budget(WholeLimit, PartsLimit);
    AnswerBudget::Hold hold(budget);
    hold.wrote(Kind::Whole, 100);
    hold.wrote(Kind::Parts, 200);
    hold.wrote(Kind::Whole, 50);
    hold.settle(220); // 130 went: the first answer and 30 of the part
    QCOMPARE(budget.held(Kind::Whole), 50);
    QCOMPARE(budget.held(Kind::Parts), 170);
    hold.settle(220); // nothing more went
    QCOMPARE(budget.held(Kind::Parts), 170);
    hold.settle(40);
    QCOMPARE(budget.held(Kind::Parts), 0);
    QCOMPARE(budget.held(Kind::Whole), 40);
}

void TstAnswerBudget::partTakesItsRoom()
{
    AnswerBudget budget(WholeLimit, PartsLimit);
    AnswerBudget::Hold hold(budget);
    QVERIFY(hold.reserve(200));
    hold.wrote(Kind::Parts, 150); // from the room, not on top of it
    QCOMPARE(budget.held(Kind::Parts), 200);
    hold.wrote(Kind::Parts, 80); // past the room by what the last row added
    QCOMPARE(budget.held(Kind::Parts), 230);
    hold.settle(0);
    QCOMPARE(budget.held(Kind::Parts), 0);
}

void TstAnswerBudget::everythingBackAtTheEnd()
{
    AnswerBudget budget(WholeLimit, PartsLimit);
    {
        AnswerBudget::Hold hold(budget);
        QVERIFY(hold.reserve(100));
        hold.wrote(Kind::Whole, 700);
        hold.wrote(Kind::Parts, 30);
        QVERIFY(!budget.full());
        hold.wrote(Kind::Whole, 300);
        QVERIFY(budget.full());
    }
    QCOMPARE(budget.held(Kind::Parts), 0);
    QCOMPARE(budget.held(Kind::Whole), 0);
    QVERIFY(!budget.full());
}

void TstAnswerBudget::stalledLongestGivesUp()
{
    constexpr qint64 Now = 1000000;
    constexpr qint64 Grace = AnswerBudget::StalledGraceMs;
    AnswerBudget budget(WholeLimit, PartsLimit);
    const auto holding = [&](qint64 stalledSince) {
        auto hold = std::make_unique<AnswerBudget::Hold>(budget);
        hold->wrote(Kind::Parts, 10);
        hold->setStalledSince(stalledSince);
        return hold;
    };
    const auto recent = holding(Now - Grace + 1);
    const auto later = holding(Now - Grace - 5000);
    auto longest = holding(Now - Grace - 9000);
    const auto reading = holding(-1);
    AnswerBudget::Hold empty(budget); // stalled, but holds nothing
    empty.setStalledSince(Now - 10 * Grace);

    QVERIFY(budget.reclaim(Now));
    QVERIFY(longest->reclaimed());
    QVERIFY(!later->reclaimed() && !recent->reclaimed() && !reading->reclaimed());
    QVERIFY(!empty.reclaimed());
    // Not another while the one picked still holds its bytes.
    QVERIFY(!budget.reclaim(Now));
    QVERIFY(!later->reclaimed());
    longest.reset();
    QVERIFY(budget.reclaim(Now));
    QVERIFY(later->reclaimed());
    later->clear();
    // Within the grace or reading: none may go.
    QVERIFY(!budget.reclaim(Now));
    QVERIFY(!recent->reclaimed() && !reading->reclaimed());
}

void TstAnswerBudget::wholeAnswerWrittenWithinRoom_data()
{
    QTest::addColumn<qint64>("otherWhole"); // what waits for another connection's client
    QTest::addColumn<qint64>("otherParts");
    QTest::addColumn<qint64>("mineWaiting"); // what waits for this connection's own client
    QTest::addColumn<qint64>("size");        // of the answer, written 1000 bytes a row
    QTest::addColumn<qint64>("stoppedAt");   // the size at which it is stopped; -1: never
    QTest::addColumn<QString>("text");       // in the refusal

    constexpr qint64 KiB = 1024;
    constexpr qint64 MiB = 1024 * KiB;
    QTest::newRow("alone, within the limit")
        << qint64(0) << qint64(0) << qint64(0) << 1000 * KiB << qint64(-1) << QString();
    QTest::newRow("alone, past the limit")
        << qint64(0) << qint64(0) << qint64(0) << 3 * MiB << MiB + 1000 << QStringLiteral("1 MiB");
    QTest::newRow("alone but for its own answer waiting")
        << qint64(0) << qint64(0) << 600 * KiB << 900 * KiB << qint64(-1) << QString();
    QTest::newRow("others hold most of the limit")
        << 700 * KiB << qint64(0) << qint64(0) << 900 * KiB << 325 * KiB
        << QStringLiteral("Tente de novo");
    QTest::newRow("others hold all of it, small answer")
        << MiB << qint64(0) << qint64(0) << 64 * KiB << qint64(-1) << QString();
    QTest::newRow("others hold all of it, one step more")
        << MiB << qint64(0) << qint64(0) << 70 * KiB << 64 * KiB << QStringLiteral("Tente de novo");
    QTest::newRow("lists in parts take no room of whole answers")
        << qint64(0) << MiB << qint64(0) << 1000 * KiB << qint64(-1) << QString();
}

void TstAnswerBudget::wholeAnswerWrittenWithinRoom()
{
    QFETCH(qint64, otherWhole);
    QFETCH(qint64, otherParts);
    QFETCH(qint64, mineWaiting);
    QFETCH(qint64, size);
    QFETCH(qint64, stoppedAt);
    QFETCH(QString, text);
    constexpr qint64 Limit = 1024 * 1024;
    AnswerBudget budget(Limit, Limit / 16);
    AnswerBudget::Hold other(budget);
    other.wrote(Kind::Whole, otherWhole);
    other.wrote(Kind::Parts, otherParts);
    AnswerBudget::Hold mine(budget);
    mine.wrote(Kind::Whole, mineWaiting);
    qint64 written = 0;
    QString refusal;
    {
        server::AnswerRoom room(mine);
        try {
            while (written < size) {
                written = qMin(size, written + 1000);
                room.check(written);
            }
        } catch (const wire::WireError &error) {
            QCOMPARE(error.code(), QStringLiteral("busy"));
            refusal = error.message();
        }
        // Others see the answer as it grows, within a step of what was written.
        if (size > Step)
            QVERIFY(budget.held(Kind::Whole) >= otherWhole + mineWaiting + written - Step - 1000);
    }
    if (stoppedAt < 0) {
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        QCOMPARE(written, size);
    } else {
        QVERIFY(!refusal.isEmpty());
        QVERIFY2(written >= stoppedAt && written <= stoppedAt + Step + 1000,
                 qPrintable(QString::number(written)));
        QVERIFY2(refusal.contains(text), qPrintable(refusal));
    }
    // What the answer held as it was written is back; what waits still counts.
    QCOMPARE(budget.held(Kind::Whole), otherWhole + mineWaiting);
}

QTEST_GUILESS_MAIN(TstAnswerBudget)

#include "tst_answerbudget.moc"
