/*
 * Runs one SELECT straight through SQLite's C interface on the handle that the Qt connection
 * already holds. The constructor takes that handle, prepares the text and binds the values; the
 * caller then steps with next() and reads cells of the current row until it returns false. Any
 * SQLite error ends in fail(), which turns the connection's last error into a DbFailure, so it
 * must be called before another SQLite call replaces that error.
 */
#include "server/appserver/sqlitestatement.h"

#include "server/storage/dbfailure.h"

#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace server {

sqlite3 *SqliteStatement::handleOf(QSqlDatabase &db)
{
    // Qt hands the handle over in a QVariant whose type name tells the driver. The name is
    // compared first because the cast below would read any other driver's handle as a sqlite3
    // pointer.
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbFailure(
            QSqlError(QStringLiteral("conexão SQLite sem handle"), {}, QSqlError::ConnectionError),
            {});
    return *static_cast<sqlite3 *const *>(handle.constData());
}

SqliteStatement::SqliteStatement(QSqlDatabase &db, const QString &sql, const QVariantList &values)
    : m_db(handleOf(db)), m_sql(sql)
{
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_statement, nullptr) !=
        SQLITE_OK)
        fail();
    // SQLite numbers its markers from 1, so values[0] goes to marker 1. A value beyond the last
    // marker gives SQLITE_RANGE and so fail(); a marker left without a value reads as NULL.
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        int rc = SQLITE_OK;
        if (value.isNull()) {
            rc = sqlite3_bind_null(m_statement, i + 1);
        } else {
            switch (value.metaType().id()) {
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                // SQLITE_TRANSIENT makes SQLite take its own copy, needed because bytes dies at
                // the end of this case, before the first step. An empty array still has a non-null
                // pointer, so it binds as an empty blob and not as NULL.
                rc = sqlite3_bind_blob64(m_statement, i + 1, bytes.constData(),
                                         sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(m_statement, i + 1, value.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(m_statement, i + 1, value.toDouble());
                break;
            // Types not listed above, dates and unsigned 64-bit numbers among them, bind as the
            // text QVariant makes of them.
            default: {
                const QByteArray utf8 = value.toString().toUtf8();
                rc =
                    sqlite3_bind_text64(m_statement, i + 1, utf8.constData(),
                                        sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            fail();
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

bool SqliteStatement::next()
{
    switch (sqlite3_step(m_statement)) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        return false;
    default:
        fail();
    }
}

bool SqliteStatement::isNull(int column) const
{
    // Ask this before reading the cell in another type: SQLite leaves the reported type undefined
    // after a conversion.
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

QByteArrayView SqliteStatement::text(int column) const
{
    // The text is fetched before its size: this call may convert the cell to UTF-8, and the byte
    // count must be that of the converted text.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return {data, sqlite3_column_bytes(m_statement, column)};
}

// SQLite gives no text for a null cell, and text, if only empty, for any other.
QByteArrayView SqliteStatement::textOrNull(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    if (!data)
        return {};
    return {data, sqlite3_column_bytes(m_statement, column)};
}

QByteArrayView SqliteStatement::blob(int column) const
{
    // SQLite returns a null pointer for an empty blob as well as for NULL, so only isNull() tells
    // the two apart.
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
    return {data, sqlite3_column_bytes(m_statement, column)};
}

double SqliteStatement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

void SqliteStatement::fail() const
{
    const int code = sqlite3_extended_errcode(m_db);
    throw DbFailure(QSqlError(QStringLiteral("Unable to execute statement"),
                              QString::fromUtf8(sqlite3_errmsg(m_db)), QSqlError::StatementError,
                              QString::number(code)),
                    m_sql);
}

bool SqliteStatement::boolean(int column) const
{
    return integer(column) != 0;
}

} // namespace server
