#include "wire/datetime.h"

#include <cmath>

namespace wire {

namespace {

constexpr qint64 MsecsPerDay = 24 * 60 * 60 * 1000;
// Day counts beyond this (about year 10000 either way) are no date anyone entered.
constexpr double MaxDays = 3'000'000;

QDate epoch()
{
    return QDate(1899, 12, 30);
}

bool usable(double days)
{
    return days != 0 && std::isfinite(days) && std::fabs(days) <= MaxDays;
}

} // namespace

double toDays(const QDate &date)
{
    if (!date.isValid())
        return 0;
    return double(epoch().daysTo(date));
}

// Days from 1 March of year 0 to the given day, counting years from March so the leap day
// falls at the end of each year.
constexpr qint64 daysFromMarchOfYearZero(int year, int month, int day)
{
    const qint64 y = month <= 2 ? year - 1 : year;
    const qint64 m = month <= 2 ? month + 9 : month - 3;
    return 365 * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + day - 1;
}

std::optional<double> toDays(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    static constexpr int MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > MonthDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return std::nullopt;
    return double(daysFromMarchOfYearZero(year, month, day) -
                  daysFromMarchOfYearZero(1899, 12, 30));
}

double toDays(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return 0;
    const double days = toDays(dateTime.date());
    const double fraction = double(dateTime.time().msecsSinceStartOfDay()) / MsecsPerDay;
    return days < 0 ? days - fraction : days + fraction;
}

QDate dateFromDays(double days)
{
    if (!usable(days))
        return {};
    return epoch().addDays(qint64(std::trunc(days)));
}

QDateTime dateTimeFromDays(double days)
{
    if (!usable(days))
        return {};
    qint64 whole = qint64(std::trunc(days));
    qint64 msecs = std::llround(std::fabs(days - double(whole)) * MsecsPerDay);
    if (msecs >= MsecsPerDay) { // rounding reached the next midnight
        msecs -= MsecsPerDay;
        whole += days < 0 ? -1 : 1;
    }
    return QDateTime(epoch().addDays(whole), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

} // namespace wire
