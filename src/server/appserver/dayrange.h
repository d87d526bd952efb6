#pragma once

#include <QString>

namespace server {

// The dates every database kind stores alike, as day counts: 1 January 0100 to 31 December 9999.
// Outside them SQLite keeps a value no other kind reads back and PostgreSQL and Firebird refuse;
// a value from a client outside them is refused before any SQL.
class DayRange
{
public:
    static double first();
    static double last();
    // Day 0 (the empty date) is inside.
    static bool holds(double days);
    // "deve ser uma data entre …", for the refusal.
    static QString outside();
};

} // namespace server
