/*
 * Hands out and adjusts the test numbers, with a different statement for each kind of database.
 * take() moves the counter and formats the result, last() reads it without moving it, and
 * advanceTo() builds on last() to skip forward. highestInUse() looks at the stored tests instead
 * of the counter.
 */
#include "server/storage/testcounter.h"

#include "server/storage/sqlexec.h"
#include "wire/databaseerror.h"
#include "wire/databaseurl.h"

namespace server {

using Kind = wire::DatabaseUrl::Kind;

QString TestCounter::format(qint64 number)
{
    // Ten digits are the limit. The lower bound also refuses the 0 that toLongLong() gives when a
    // query returned no row or a null.
    if (number < 1 || number > Highest)
        throw wire::DatabaseError(
            QStringLiteral("O contador de testes chegou ao fim (%1); não há mais números de teste.")
                .arg(number));
    // 42 becomes "0000000042".
    return QString::number(number).rightJustified(10, u'0');
}

QString TestCounter::take(QSqlDatabase &db)
{
    qint64 number = 0;
    switch (wire::kindOf(db)) {
    case Kind::Sqlite:
        // The update comes first: inside a transaction it holds SQLite's write lock, so the select
        // reads the number this caller has just made.
        exec(db,
             QStringLiteral("UPDATE NUMTESTEPROD SET NRULTTESTE = NRULTTESTE + 1 WHERE ID = 1"));
        number = scalar(db, QStringLiteral("SELECT NRULTTESTE FROM NUMTESTEPROD WHERE ID = 1"))
                     .toLongLong();
        break;
    case Kind::PostgreSql:
        number = scalar(db, QStringLiteral("SELECT nextval('gen_nrtesteprod')")).toLongLong();
        break;
    case Kind::Firebird:
        number =
            scalar(db, QStringLiteral("SELECT NEXT VALUE FOR GEN_NRTESTEPROD FROM RDB$DATABASE"))
                .toLongLong();
        break;
    }
    return format(number);
}

qint64 TestCounter::last(QSqlDatabase &db)
{
    switch (wire::kindOf(db)) {
    case Kind::Sqlite:
        return scalar(db, QStringLiteral("SELECT NRULTTESTE FROM NUMTESTEPROD WHERE ID = 1"))
            .toLongLong();
    case Kind::PostgreSql: {
        QSqlQuery query =
            prepare(db, QStringLiteral("SELECT last_value, is_called FROM gen_nrtesteprod"));
        exec(db, query);
        if (!query.next())
            return 0;
        const qint64 value = query.value(0).toLongLong();
        // In a sequence not used yet, last_value is the number still to be given and is_called is
        // false: with last_value 1 the last number given is 0.
        return query.value(1).toBool() ? value : value - 1;
    }
    case Kind::Firebird:
        return scalar(db, QStringLiteral("SELECT GEN_ID(GEN_NRTESTEPROD, 0) FROM RDB$DATABASE"))
            .toLongLong();
    }
    return 0;
}

void TestCounter::advanceTo(QSqlDatabase &db, qint64 number)
{
    const qint64 current = last(db);
    if (number <= current)
        return;
    // Checked before the counter is touched, so a refused number leaves it as it was.
    if (number > Highest)
        format(number); // refuses
    switch (wire::kindOf(db)) {
    case Kind::Sqlite:
        scalar(
            db,
            QStringLiteral("UPDATE NUMTESTEPROD SET NRULTTESTE = MAX(NRULTTESTE, ?) WHERE ID = 1"),
            {number});
        break;
    case Kind::PostgreSql:
        // With true the number counts as given, and the next nextval returns number + 1.
        scalar(db, QStringLiteral("SELECT setval('gen_nrtesteprod', ?, true)"), {number});
        break;
    case Kind::Firebird:
        // A step by the difference works the same on every Firebird version, unlike RESTART.
        scalar(
            db,
            QStringLiteral("SELECT GEN_ID(GEN_NRTESTEPROD, CAST(? AS BIGINT)) FROM RDB$DATABASE"),
            {number - current});
        break;
    }
}

qint64 TestCounter::highestInUse(QSqlDatabase &db)
{
    // Numbers are zero-padded to one width, so the greatest text is the greatest number.
    const QString highest =
        scalar(db, QStringLiteral("SELECT MAX(NRTESTEPROD) FROM TESTEPROD")).toString();
    bool ok = false;
    // An empty table gives a null, hence an empty text that does not parse, and the result is 0.
    const qint64 number = highest.toLongLong(&ok);
    return ok ? number : 0;
}

} // namespace server
