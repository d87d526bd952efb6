/*
 * Runs SQL through Qt and turns its false returns into DbFailure exceptions, so callers need not
 * check results. run() is prepare(), binding and exec() in turn, and scalar() adds one next() on
 * top.
 */
#include "server/storage/sqlexec.h"

#include "server/storage/dbfailure.h"

#include <QSqlError>

namespace server {

QSqlQuery prepare(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    // Forward-only lets the driver skip caching rows already passed; callers can only step onward
    // through the result.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbFailure(db, query.lastError(), sql);
    return query;
}

void exec(const QSqlDatabase &db, QSqlQuery &query)
{
    if (!query.exec())
        throw DbFailure(db, query.lastError(), query.lastQuery());
}

bool next(const QSqlDatabase &db, QSqlQuery &query)
{
    if (query.next())
        return true;
    // QSqlQuery::next() returns false both at the end and on an error; only lastError() tells them
    // apart.
    if (query.lastError().type() != QSqlError::NoError)
        throw DbFailure(db, query.lastError(), query.lastQuery());
    return false;
}

void exec(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw DbFailure(db, query.lastError(), sql);
}

QSqlQuery run(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = prepare(db, sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    exec(db, query);
    return query;
}

QVariant scalar(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = run(db, sql, values);
    return next(db, query) ? query.value(0) : QVariant();
}

} // namespace server
