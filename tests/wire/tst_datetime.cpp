#include "wire/datetime.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace wire;

class TestDateTime : public QObject
{
    Q_OBJECT

private slots:
    void dates_data();
    void dates();
    void emptyDate();
    void unusableDayCounts_data();
    void unusableDayCounts();
    void dateTimes_data();
    void dateTimes();
    void roundingReachesMidnight();
    void dayParts_data();
    void dayParts();
    void dayPartsAgreeWithTheCalendar();
};

void TestDateTime::dates_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<QDate>("date");
    QTest::newRow("day 1") << 1.0 << QDate(1899, 12, 31);
    QTest::newRow("day 2") << 2.0 << QDate(1900, 1, 1);
    QTest::newRow("1900 is no leap year") << 61.0 << QDate(1900, 3, 1);
    QTest::newRow("leap day 2024") << 45351.0 << QDate(2024, 2, 29);
    QTest::newRow("leap day 2000") << 36585.0 << QDate(2000, 2, 29);
    QTest::newRow("open range end") << 99999.0 << QDate(2173, 10, 13);
    QTest::newRow("before the epoch") << -1.0 << QDate(1899, 12, 29);
}

void TestDateTime::dates()
{
    QFETCH(double, days);
    QFETCH(QDate, date);
    QCOMPARE(dateFromDays(days), date);
    QCOMPARE(toDays(date), days);
    // The time of day does not change the date.
    QCOMPARE(dateFromDays(days + (days < 0 ? -0.75 : 0.75)), date);
}

void TestDateTime::emptyDate()
{
    QVERIFY(dateFromDays(0).isNull());
    QVERIFY(!dateTimeFromDays(0).isValid());
    QCOMPARE(toDays(QDate()), 0.0);
    QCOMPARE(toDays(QDateTime()), 0.0);
}

void TestDateTime::unusableDayCounts_data()
{
    QTest::addColumn<double>("days");
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    QTest::newRow("-infinite") << -std::numeric_limits<double>::infinity();
    QTest::newRow("huge") << 1e300;
    QTest::newRow("far past") << -1e12;
}

void TestDateTime::unusableDayCounts()
{
    QFETCH(double, days);
    QVERIFY(dateFromDays(days).isNull());
    QVERIFY(!dateTimeFromDays(days).isValid());
}

void TestDateTime::dateTimes_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<QDateTime>("dateTime");
    QTest::newRow("noon") << 45351.5 << QDateTime(QDate(2024, 2, 29), QTime(12, 0));
    QTest::newRow("06:00") << 2.25 << QDateTime(QDate(1900, 1, 1), QTime(6, 0));
    QTest::newRow("before the epoch, time forward")
        << -1.25 << QDateTime(QDate(1899, 12, 29), QTime(6, 0));
    QTest::newRow("one millisecond")
        << 1.0 + 1.0 / 86400000 << QDateTime(QDate(1899, 12, 31), QTime(0, 0, 0, 1));
}

void TestDateTime::dateTimes()
{
    QFETCH(double, days);
    QFETCH(QDateTime, dateTime);
    QCOMPARE(dateTimeFromDays(days), dateTime);
    QVERIFY(std::fabs(toDays(dateTime) - days) < 1e-9);
}

void TestDateTime::roundingReachesMidnight()
{
    QCOMPARE(dateTimeFromDays(10.9999999999), QDateTime(QDate(1900, 1, 10), QTime(0, 0)));
    QCOMPARE(dateTimeFromDays(-2.9999999999), QDateTime(QDate(1899, 12, 27), QTime(0, 0)));
}

void TestDateTime::dayParts_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("exists");
    QTest::newRow("the epoch") << 1899 << 12 << 30 << true;
    QTest::newRow("first day of year 1") << 1 << 1 << 1 << true;
    QTest::newRow("last day of 9999") << 9999 << 12 << 31 << true;
    QTest::newRow("leap day 2000") << 2000 << 2 << 29 << true;
    QTest::newRow("leap day 2024") << 2024 << 2 << 29 << true;
    QTest::newRow("1900 has no leap day") << 1900 << 2 << 29 << false;
    QTest::newRow("2023 has no leap day") << 2023 << 2 << 29 << false;
    QTest::newRow("1 March after a leap day") << 2024 << 3 << 1 << true;
    QTest::newRow("31 April") << 2024 << 4 << 31 << false;
    QTest::newRow("31 December") << 2024 << 12 << 31 << true;
    QTest::newRow("month 0") << 2024 << 0 << 10 << false;
    QTest::newRow("month 13") << 2024 << 13 << 10 << false;
    QTest::newRow("day 0") << 2024 << 5 << 0 << false;
    QTest::newRow("day 32") << 2024 << 1 << 32 << false;
    QTest::newRow("year 0") << 0 << 6 << 1 << false;
    QTest::newRow("year 10000") << 10000 << 1 << 1 << false;
}

void TestDateTime::dayParts()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(bool, exists);
    const std::optional<double> days = toDays(year, month, day);
    QCOMPARE(days.has_value(), exists);
    if (exists)
        QCOMPARE(*days, toDays(QDate(year, month, day)));
}

// Every day of the years a stored date can have, against Qt's calendar.
void TestDateTime::dayPartsAgreeWithTheCalendar()
{
    const QDate last(9999, 12, 31);
    for (QDate date(1, 1, 1); date <= last; date = date.addDays(1)) {
        const std::optional<double> days = toDays(date.year(), date.month(), date.day());
        if (!days || *days != toDays(date))
            QFAIL(qPrintable(date.toString(Qt::ISODate)));
    }
}

QTEST_GUILESS_MAIN(TestDateTime)
#include "tst_datetime.moc"
