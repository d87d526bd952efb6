#include "server/storage/sqlexec.h"

#include "wire/databaseerror.h"

namespace server {

void fail(const QSqlDatabase &db, const QSqlError &error, const QString &sql)
{
    QString statement = sql.simplified();
    if (statement.size() > 120)
        statement = statement.left(117) + QStringLiteral("...");
    const QString where = db.driverName() == u"QSQLITE"
                              ? QStringLiteral("SQLite \"%1\"").arg(db.databaseName())
                              : QStringLiteral("%1 \"%2\" em %3")
                                    .arg(db.driverName() == u"QPSQL" ? QStringLiteral("PostgreSQL")
                                                                     : QStringLiteral("Firebird"),
                                         db.databaseName(), db.hostName());
    throw wire::DatabaseError(QStringLiteral("Erro no banco de dados %1: %2 (comando: %3)")
                                  .arg(where, error.text().trimmed(), statement));
}

QSqlQuery prepare(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(db, query.lastError(), sql);
    return query;
}

void exec(const QSqlDatabase &db, QSqlQuery &query)
{
    if (!query.exec())
        fail(db, query.lastError(), query.lastQuery());
}

void exec(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        fail(db, query.lastError(), sql);
}

QVariant scalar(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = prepare(db, sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        fail(db, query.lastError(), sql);
    return query.next() ? query.value(0) : QVariant();
}

bool isUniqueViolation(const QSqlError &error, wire::DatabaseUrl::Kind kind)
{
    const QString code = error.nativeErrorCode();
    switch (kind) {
    case wire::DatabaseUrl::Kind::Sqlite:
        return error.driverText().contains(u"UNIQUE constraint failed") ||
               error.databaseText().contains(u"UNIQUE constraint failed");
    case wire::DatabaseUrl::Kind::PostgreSql:
        return code == u"23505";
    case wire::DatabaseUrl::Kind::Firebird:
        return code == u"-803" || code == u"335544665" || code == u"335544349";
    }
    return false;
}

} // namespace server
