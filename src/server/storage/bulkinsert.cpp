#include "server/storage/bulkinsert.h"

#include "server/storage/sqlexec.h"
#include "wire/databaseerror.h"
#include "wire/databaseurl.h"

namespace server {

namespace {

// Bound values per statement: well below SQLite's 32766 and PostgreSQL's 65535 parameters; for
// Firebird, whose statements and parameter messages must each stay under 64 KiB, far fewer.
constexpr int ValuesPerStatement = 4000;
constexpr int MaxRowsPerStatement = 200;
constexpr int FirebirdValuesPerStatement = 500;
constexpr int FirebirdMaxRowsPerStatement = 20;

} // namespace

BulkInsert::BulkInsert(QSqlDatabase &db, const QString &table, const QStringList &columns,
                       BulkInsert *parent)
    : m_db(db), m_parent(parent), m_firebird(wire::kindOf(db) == wire::DatabaseUrl::Kind::Firebird),
      m_table(table), m_columns(columns)
{
    const int values = m_firebird ? FirebirdValuesPerStatement : ValuesPerStatement;
    const int maxRows = m_firebird ? FirebirdMaxRowsPerStatement : MaxRowsPerStatement;
    m_rowsPerStatement = std::max(1, std::min(maxRows, values / int(columns.size())));
    m_whole = prepare(m_db, statement(m_rowsPerStatement));
    if (m_rowsPerStatement > 1)
        m_single = prepare(m_db, statement(1));
    if (m_parent)
        m_parent->m_children.append(this);
}

BulkInsert::~BulkInsert()
{
    if (m_parent)
        m_parent->m_children.removeOne(this);
}

QString BulkInsert::statement(int rows) const
{
    const QString head =
        QStringLiteral("INSERT INTO %1 (%2) ").arg(m_table, m_columns.join(QStringLiteral(", ")));
    if (!m_firebird || rows == 1) {
        const QString row =
            QStringLiteral("(?") + QStringLiteral(", ?").repeated(m_columns.size() - 1) + u')';
        return head + QStringLiteral("VALUES ") + QStringList(rows, row).join(QStringLiteral(", "));
    }
    // Firebird has no multi-row VALUES; a union of one-row selects does the same. Each value
    // takes its column's type, which a bare parameter in a union could not tell.
    QStringList casts;
    for (const QString &column : m_columns)
        casts << QStringLiteral("CAST(? AS TYPE OF COLUMN %1.%2)").arg(m_table, column);
    const QString row = QStringLiteral("SELECT ") + casts.join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM RDB$DATABASE");
    return head + QStringList(rows, row).join(QStringLiteral(" UNION ALL "));
}

void BulkInsert::add(const QVariantList &row)
{
    if (row.size() != m_columns.size())
        throw wire::DatabaseError(QStringLiteral("Linha com %1 valores para as %2 colunas de %3.")
                                      .arg(row.size())
                                      .arg(m_columns.size())
                                      .arg(m_table));
    m_pending += row;
    // A child waits until its parent has sent all its rows.
    if (!m_parent && m_pending.size() == m_rowsPerStatement * m_columns.size()) {
        sendStatements();
        releaseChildren();
    }
}

void BulkInsert::sendStatements()
{
    const qsizetype perStatement = m_rowsPerStatement * m_columns.size();
    qsizetype first = 0;
    for (; m_pending.size() - first >= perStatement; first += perStatement)
        send(m_whole, first, m_rowsPerStatement);
    m_pending.remove(0, first);
}

void BulkInsert::releaseChildren()
{
    for (BulkInsert *child : std::as_const(m_children)) {
        child->sendStatements();
        if (child->m_pending.isEmpty())
            child->releaseChildren();
    }
}

void BulkInsert::flush()
{
    if (m_parent)
        m_parent->flush();
    sendStatements();
    // The rest one by one: a statement prepared for each remainder would cost more to prepare
    // than it saves.
    for (qsizetype first = 0; first < m_pending.size(); first += m_columns.size())
        send(m_rowsPerStatement > 1 ? m_single : m_whole, first, 1);
    m_pending.clear();
    releaseChildren();
}

void BulkInsert::send(QSqlQuery &query, qsizetype first, int rows)
{
    const qsizetype values = rows * m_columns.size();
    for (qsizetype i = 0; i < values; ++i)
        query.bindValue(int(i), m_pending.at(first + i));
    exec(m_db, query);
    m_count += rows;
}

} // namespace server
