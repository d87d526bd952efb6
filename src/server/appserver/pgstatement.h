#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

struct pg_conn;
struct pg_result;

namespace server {

// A SELECT run through libpq on the Qt connection's handle (so inside the call's transaction),
// its cells read in PostgreSQL's text form: UTF-8 as it came, without the UTF-16 copy and the
// QVariant the Qt driver makes of every cell. The connection's date style is ISO (the driver
// sets it). Values bind as text: null, texts, dates, numbers. Failures throw DbFailure. A
// command that gives no rows (DECLARE) runs the same way.
class PgStatement
{
public:
    PgStatement(QSqlDatabase &db, const QString &sql, const QVariantList &values);
    ~PgStatement();
    PgStatement(const PgStatement &) = delete;
    PgStatement &operator=(const PgStatement &) = delete;

    bool next();
    int rowCount() const { return m_rows; }

    // Of the current row. Views are valid while the statement lives.
    bool isNull(int column) const;
    QByteArrayView text(int column) const;
    // The text, or a null view for a null cell.
    QByteArrayView textOrNull(int column) const;
    QByteArray blob(int column) const;
    double real(int column) const;
    qint64 integer(int column) const;
    bool boolean(int column) const;

private:
    pg_result *m_result = nullptr;
    int m_rows = 0;
    int m_row = -1;
};

} // namespace server
