#pragma once

#include <QSqlDatabase>
#include <QString>

namespace server {

// The test-number counter: ten-digit, zero-padded numbers, never given twice. SQLite keeps the
// last number in the one row of NUMTESTEPROD (take it inside the transaction that stores the
// test, so both go together); PostgreSQL and Firebird use the sequence GEN_NRTESTEPROD, which
// never goes back, not even when the transaction that took a number is rolled back.
class TestCounter
{
public:
    static constexpr qint64 Highest = 9999999999;

    // The next number, as a test's NRTESTEPROD.
    static QString take(QSqlDatabase &db);
    // The last number given (0 before the first).
    static qint64 last(QSqlDatabase &db);
    // Moves the counter on so that the last number given is at least `number`; never back.
    static void advanceTo(QSqlDatabase &db, qint64 number);
    // The highest test number in TESTEPROD (0 when none is a number).
    static qint64 highestInUse(QSqlDatabase &db);

    static QString format(qint64 number);
};

} // namespace server
