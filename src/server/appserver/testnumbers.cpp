/*
 * Reserves a block of test numbers by moving the database's own counter on by the count, then
 * works back from the new last value to the first number of the block. Each kind of database moves
 * its counter differently, but every branch leaves the final number taken in last.
 */
#include "server/appserver/testnumbers.h"

#include "server/storage/testcounter.h"
#include "wire/wireerror.h"

namespace server {

namespace {

// The advisory lock of the test counter on PostgreSQL ("KRD009" in ASCII).
constexpr qint64 CounterLock = 0x4B5244303039;

// Reads the first column of the first row; a counter with no row becomes an error instead of
// passing for number 0.
qint64 single(Database &db, QSqlQuery query)
{
    if (!db.next(query))
        throw wire::WireError(wire::errc::Db,
                              QStringLiteral("O contador de testes não foi encontrado no banco de "
                                             "dados."));
    return query.value(0).toLongLong();
}

} // namespace

qint64 TestNumbers::reserve(Database &db, qint64 count)
{
    qint64 last = 0;
    switch (db.dialect().kind()) {
    case SqlDialect::Kind::Sqlite:
        // The update comes before the select, so the value read back already includes this block.
        if (db.change(QStringLiteral("UPDATE NUMTESTEPROD SET NRULTTESTE = NRULTTESTE + ? "
                                     "WHERE ID = 1"),
                      {count}) != 1)
            throw wire::WireError(wire::errc::Db,
                                  QStringLiteral("O contador de testes não foi encontrado no "
                                                 "banco de dados."));
        last =
            single(db, db.run(QStringLiteral("SELECT NRULTTESTE FROM NUMTESTEPROD WHERE ID = 1")));
        break;
    case SqlDialect::Kind::PostgreSql:
        db.run(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {CounterLock});
        // nextval itself takes one number, hence the - 1: from 41 with a count of 5 it gives 42,
        // and setval stores 46.
        last = single(db, db.run(QStringLiteral("SELECT setval('gen_nrtesteprod', "
                                                "nextval('gen_nrtesteprod') + ? - 1)"),
                                 {count}));
        break;
    case SqlDialect::Kind::Firebird:
        last = single(db, db.run(QStringLiteral("SELECT GEN_ID(GEN_NRTESTEPROD, CAST(? AS BIGINT)) "
                                                "FROM RDB$DATABASE"),
                                 {count}));
        break;
    }
    // A last of 46 and a count of 5 give 42, so the block is 42 to 46.
    const qint64 first = last - count + 1;
    format(last); // refuses a counter that has run out
    return first;
}

QString TestNumbers::format(qint64 number)
{
    return TestCounter::format(number);
}

} // namespace server
