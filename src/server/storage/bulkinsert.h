#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace server {

// Inserts many rows into one table through prepared statements with bound values, several rows
// per statement (multi-row VALUES; on Firebird a UNION ALL of one-row selects). Rows go out a
// statement's worth at a time, and all that is left on flush().
//
// An inserter of child rows names the inserter of their parent rows: it then sends only after the
// parent has, so that foreign keys always find their rows, and flushing it flushes the parent.
class BulkInsert
{
public:
    BulkInsert(QSqlDatabase &db, const QString &table, const QStringList &columns,
               BulkInsert *parent = nullptr);
    ~BulkInsert();
    BulkInsert(const BulkInsert &) = delete;
    BulkInsert &operator=(const BulkInsert &) = delete;

    void add(const QVariantList &row);
    void flush();
    qint64 count() const { return m_count; }

private:
    QString statement(int rows) const;
    // Sends every whole statement's worth of pending rows.
    void sendStatements();
    // Once all rows of this inserter are sent, its children may send theirs.
    void releaseChildren();
    void send(QSqlQuery &query, qsizetype first, int rows);

    QSqlDatabase &m_db;
    BulkInsert *m_parent;
    QList<BulkInsert *> m_children;
    bool m_firebird;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement = 1;
    QSqlQuery m_whole;  // m_rowsPerStatement rows
    QSqlQuery m_single; // one row, for what is left at a flush (m_whole when that is one row)
    QVariantList m_pending;
    qint64 m_count = 0;
};

} // namespace server
