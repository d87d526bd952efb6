#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace server {

struct GeneratorOptions
{
    qint64 tests = 1000000;
    int products = 100000; // products of the tree's last level; groups and subgroups come on top
    qint64 testsPerTransaction = 100000; // PostgreSQL and Firebird; SQLite loads in one
};

// Large deterministic data sets for benchmarks, into an empty database: a product tree of three
// levels for the picture "9.99.999;1;_" (one product in ten without stock code), as many brands
// as the tests need (one test per product and brand), suppliers of the four registration types,
// dish types, qualifications, registered brands, branch parameters and barred products, and the
// tests with detail rows on a share of them and one test in ten copied from an earlier one.
// Rows go in through prepared multi-row statements in big transactions (SQLite: one, with the
// bulk-load pragmas and the secondary indexes built afterwards); the test counter ends at the
// last number used.
class Generator
{
public:
    using Progress = std::function<void(const QString &)>;

    static int maxProducts(); // what the picture "9.99.999" holds
    // Throws wire::DatabaseError (also for a database that already holds data, and for more
    // tests than products times brands allow).
    static void run(QSqlDatabase &db, const GeneratorOptions &options,
                    const Progress &progress = {});
};

} // namespace server
