#pragma once

#include <QString>

namespace server {

// A preparation time (HRTEMPOELAB) as the host stores it: six digits, hours, minutes and seconds,
// minutes and seconds from 00 to 59; or nothing.
class ElaborationTime
{
public:
    static bool isValid(const QString &stored);
};

} // namespace server
