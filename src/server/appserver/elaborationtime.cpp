/*
 * Accepts an empty string or six ASCII digits whose middle and last pairs are at most 59: "993000"
 * passes, "016000" does not.
 */
#include "server/appserver/elaborationtime.h"

#include <algorithm>

namespace server {

bool ElaborationTime::isValid(const QString &stored)
{
    if (stored.isEmpty())
        return true;
    if (stored.size() != 6 || !std::all_of(stored.cbegin(), stored.cend(),
                                           [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    return stored.mid(2, 2).toInt() <= 59 && stored.mid(4, 2).toInt() <= 59;
}

} // namespace server
