#include "server/appserver/dayrange.h"

#include "wire/datetime.h"

#include <cmath>

namespace server {

double DayRange::first()
{
    static const double days = wire::toDays(QDate(100, 1, 1));
    return days;
}

double DayRange::last()
{
    // The whole last day, up to its last moment.
    static const double days = wire::toDays(QDate(9999, 12, 31)) + 1;
    return std::nextafter(days, 0.0);
}

bool DayRange::holds(double days)
{
    return days >= first() && days <= last();
}

QString DayRange::outside()
{
    return QStringLiteral("deve ser uma data entre 01/01/0100 e 31/12/9999.");
}

} // namespace server
