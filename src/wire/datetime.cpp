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
