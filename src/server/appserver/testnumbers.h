#pragma once

#include "server/appserver/database.h"

#include <QString>

namespace server {

// Test numbers from the database's counter: ten digits, zero-padded, never given twice.
class TestNumbers
{
public:
    // Takes `count` consecutive numbers inside the calling (writing) transaction and gives the
    // first. SQLite keeps the counter in NUMTESTEPROD, locked by the writing transaction itself;
    // Firebird steps its generator by the count in one go; PostgreSQL has no such step, so every
    // taker of numbers holds one advisory lock until its transaction ends and moves the sequence
    // on under it.
    static qint64 reserve(Database &db, qint64 count);
    static QString format(qint64 number);
};

} // namespace server
