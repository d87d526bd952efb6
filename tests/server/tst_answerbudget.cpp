// The budget of answer bytes shared by the connections: room for parts and whole answers within
// their limits (never refused to the only holder), what went out given back oldest first, and the
// client stalled the longest past the grace picked to give its share up.

#include "server/appserver/answerbudget.h"

#include <QTest>
#include <memory>

using server::AnswerBudget;
using Kind = AnswerBudget::Kind;

namespace {

constexpr qint64 WholeLimit = 1000;
constexpr qint64 PartsLimit = 300;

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

QTEST_GUILESS_MAIN(TstAnswerBudget)

#include "tst_answerbudget.moc"
