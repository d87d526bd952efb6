#pragma once

#include <QDate>
#include <QDateTime>
#include <optional>

namespace wire {

// Dates travel as day counts from 30 December 1899 (float64); the fraction is the time of day.
// Day 0 is the empty date. Before the epoch the whole part counts days back and the fraction is
// still the time forward from midnight (-1.25 is 29/12/1899 06:00).

double toDays(const QDate &date); // null → 0
// The day count of a calendar day given by its parts, without building a QDate (reading lists of
// many dates); nullopt for a day the calendar does not have, or a year outside 1–9999.
std::optional<double> toDays(int year, int month, int day);
double
toDays(const QDateTime &dateTime); // invalid → 0; the date and time as written, no zone shift
QDate dateFromDays(double days);   // 0, NaN, infinite or far out of range → null QDate
QDateTime dateTimeFromDays(double days); // likewise → invalid QDateTime; to the millisecond

} // namespace wire
