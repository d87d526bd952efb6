#pragma once

#include "bench_server_common.h"
#include "server/appserver/database.h"
#include "wire/packet.h"

#include <QCborArray>
#include <QList>
#include <QString>
#include <QVariantList>

namespace bench {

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

// The database of the arguments (bench::databaseFromArguments), read here for the floors, and a
// server with a client on it.
struct ReadCallBench
{
    explicit ReadCallBench(const QStringList &arguments);

    ReadCallTimes time(const ReadCall &call, int rounds);

    wire::DatabaseUrl url;
    server::Database db;
    Server server;
    Client client;
};

// The floor's and the call's times with their min/median/max, and the ratio of each round.
void printReadCallTimes(const ReadCallTimes &times, const char *ratioLabel, const char *goal);

} // namespace bench
