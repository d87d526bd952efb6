/*
 * Runs a query through SQLite's C API or libpq on the connection Qt already holds open, and
 * returns the number of rows. rawLoop chooses the loop by dialect, and hasRawLoop tells beforehand
 * whether there is one. Both loops send the values as text and feed what they read into a sum that
 * the result depends on, so the reads cannot be optimised away.
 */
#include "bench_rawlist.h"

#include "bench_server_common.h"

#include <QDate>
#include <QSqlDriver>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace bench {

namespace {

// The variant holds the native pointer itself, hence the dereference. Handle must be exactly the
// type the driver stored, as the cast checks nothing; the connection still owns the handle, so it
// is not closed here.
template <typename Handle> Handle handleOf(server::Database &db)
{
    const QVariant handle = db.connection().driver()->handle();
    return *static_cast<const Handle *>(handle.constData());
}

qint64 sqliteLoop(server::Database &db, const QString &sql, const QVariantList &values,
                  const wire::FieldList &fields)
{
    sqlite3 *handle = handleOf<sqlite3 *>(db);
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr) !=
        SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(handle)));
    // SQLITE_STATIC makes SQLite keep the pointers without copying, so these texts must live until
    // the last step.
    QList<QByteArray> bound;
    for (int i = 0; i < values.size(); ++i) {
        bound.append(values.at(i).toString().toUtf8());
        sqlite3_bind_text(statement, i + 1, bound.last().constData(), int(bound.last().size()),
                          SQLITE_STATIC);
    }
    qint64 rows = 0;
    qint64 bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < fields.size(); ++column) {
            if (fields[column].type == wire::FieldType::Float) {
                bytes += qint64(sqlite3_column_double(statement, column));
            } else {
                // The text must be asked for before its size, since fetching it may convert the
                // cell. A NULL cell gives a null pointer; the text Sul adds 3 for its size and 108
                // for its last byte.
                const unsigned char *cell = sqlite3_column_text(statement, column);
                const int size = sqlite3_column_bytes(statement, column);
                bytes += size + (cell && size ? cell[size - 1] : 0);
            }
        }
        ++rows;
    }
    sqlite3_finalize(statement);
    return bytes > 0 ? rows : 0;
}

// Qt's ? placeholders as PostgreSQL's $1, $2, ... (the list texts hold no question marks).
QByteArray numbered(const QString &sql)
{
    QByteArray out;
    int n = 0;
    for (const char c : sql.toUtf8()) {
        // Numbers run from 1 in the order of the text: A = ? AND B = ? becomes A = $1 AND B = $2.
        if (c == '?')
            out += '$' + QByteArray::number(++n);
        else
            out += c;
    }
    return out;
}

qint64 pgLoop(server::Database &db, const QString &sql, const QVariantList &values)
{
    PGconn *connection = handleOf<PGconn *>(db);
    // Owns the bytes that pointers refers to, so it must outlive the PQexecParams call.
    QList<QByteArray> texts;
    QList<const char *> pointers;
    for (const QVariant &value : values) {
        texts.append(value.metaType().id() == QMetaType::QDate
                         ? value.toDate().toString(Qt::ISODate).toUtf8()
                         : value.toString().toUtf8());
        pointers.append(texts.last().constData());
    }
    // With no types given the server infers them; no formats and a final 0 mean text both ways.
    PGresult *result = PQexecParams(connection, numbered(sql).constData(), int(pointers.size()),
                                    nullptr, pointers.constData(), nullptr, nullptr, 0);
    if (PQresultStatus(result) != PGRES_TUPLES_OK)
        fail(QString::fromUtf8(PQresultErrorMessage(result)));
    // The whole result is already in memory here, whereas SQLite produces its rows step by step.
    const int rows = PQntuples(result);
    const int columns = PQnfields(result);
    qint64 bytes = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (PQgetisnull(result, row, column))
                continue;
            const int size = PQgetlength(result, row, column);
            bytes += size + (size ? PQgetvalue(result, row, column)[size - 1] : 0);
        }
    }
    PQclear(result);
    return bytes > 0 ? rows : 0;
}

} // namespace

bool hasRawLoop(const server::Database &db)
{
    return db.dialect().kind() != server::SqlDialect::Kind::Firebird;
}

QString rawLoopName(const server::Database &db)
{
    switch (db.dialect().kind()) {
    case server::SqlDialect::Kind::Sqlite:
        return QStringLiteral("SQLite C API");
    case server::SqlDialect::Kind::PostgreSql:
        return QStringLiteral("libpq, text");
    case server::SqlDialect::Kind::Firebird:
        break;
    }
    return QStringLiteral("Qt SQL");
}

qint64 rawLoop(server::Database &db, const QString &sql, const QVariantList &values,
               const wire::FieldList &fields)
{
    switch (db.dialect().kind()) {
    case server::SqlDialect::Kind::Sqlite:
        return sqliteLoop(db, sql, values, fields);
    case server::SqlDialect::Kind::PostgreSql:
        return pgLoop(db, sql, values);
    case server::SqlDialect::Kind::Firebird:
        break;
    }
    fail(QStringLiteral("no raw loop for Firebird"));
}

} // namespace bench
