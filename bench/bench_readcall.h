#pragma once

#include "wire/packet.h"

#include <QCborArray>
#include <QList>
#include <QString>
#include <QVariantList>

namespace server {
class Database;
}

namespace bench {

class Client;

// Rounds of one reading call end to end (over the socket until its answer has arrived and
// decoded) against its floor: the same SQL run directly through Qt SQL in this process, reading
// every value of every row. One round more warms up and is not counted; a round whose answer has
// not as many rows as the floor read stops the benchmark.
struct ReadCall
{
    QString method;
    QCborArray args;
    QString sql;
    QVariantList values;
};

struct ReadCallTimes
{
    QList<double> floorMs;
    QList<double> callMs;
    qint64 rows = 0;
    // The last round's answer.
    wire::Packet packet;
};

ReadCallTimes timeReadCall(server::Database &db, Client &client, const ReadCall &call, int rounds);

// The floor's and the call's times with their min/median/max, and the ratio of each round.
void printReadCallTimes(const ReadCallTimes &times, const char *ratioLabel, const char *goal);

} // namespace bench
