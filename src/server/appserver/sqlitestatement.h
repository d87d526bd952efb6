#pragma once

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// A SELECT run through SQLite's own interface on the Qt connection's handle (so inside the call's
// transaction), its cells read as SQLite keeps them: text in UTF-8, without the UTF-16 copy and
// the QVariant the Qt driver makes of every cell. Values bind as the Qt driver binds them: null,
// texts, byte arrays, whole and real numbers. Failures throw DbFailure.
class SqliteStatement
{
public:
    SqliteStatement(QSqlDatabase &db, const QString &sql, const QVariantList &values);
    // The SQLite handle under the Qt connection; throws DbFailure on any other connection.
    static sqlite3 *handleOf(QSqlDatabase &db);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool next();

    // Of the current row. Views are valid until the next step.
    bool isNull(int column) const;
    QByteArrayView text(int column) const;
    // The text, or a null view for a null cell: one call for both where the engine allows.
    QByteArrayView textOrNull(int column) const;
    QByteArrayView blob(int column) const;
    double real(int column) const;
    qint64 integer(int column) const;
    bool boolean(int column) const;

private:
    [[noreturn]] void fail() const;

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    QString m_sql;
};

} // namespace server
