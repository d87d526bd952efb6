/*
 * Picks a random pause below a ceiling that grows with the attempts.
 */
#include "server/appserver/retrypause.h"

#include <QRandomGenerator>
#include <QtGlobal>

namespace server {

namespace {

constexpr int FirstMs = 10;
constexpr int LongestMs = 1000;

} // namespace

int RetryPause::ms(int attempt)
{
    // Attempt 1 gives a ceiling of 20, so 10 to 20 ms; from attempt 7 on it is 1000, so 500 to
    // 1000 ms. Bounding the shift keeps it from overflowing.
    const int ceiling = qMin(LongestMs, FirstMs << qBound(1, attempt, 10));
    return ceiling / 2 + int(QRandomGenerator::global()->bounded(ceiling / 2 + 1));
}

} // namespace server
