/*
 * Loads lists of codes into LISTACODIGO and builds the SQL fragments that read them. The table has
 * to exist first, then fill() runs in the transaction of the query that uses leading() with
 * leadingKind(), or listed(). Lists of different kinds share the table, told apart by TPLISTA.
 */
#include "server/appserver/codelisttable.h"

#include "server/storage/dbfailure.h"

#include <QSqlError>
#include <QSqlQuery>
#include <optional>

namespace server {

namespace {

void run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw DbFailure(query.lastError(), sql);
}

// Codes per INSERT: one round trip for a hundred codes. Firebird has no multi-row VALUES: its
// rows come as a UNION ALL of one-row selects (a statement takes at most 255 of those).
constexpr qsizetype RowsPerStatement = 100;

// The kind is spliced in as a literal, so it must be a constant of the code, never input. Two rows
// of kind M give "VALUES ('M', ?), ('M', ?)". Firebird needs the CAST because a bare parameter in
// a select list has no type.
QString insertOf(const Database &db, QChar kind, qsizetype rows)
{
    const bool firebird = db.dialect().kind() == SqlDialect::Kind::Firebird;
    const QString row = firebird ? QStringLiteral("SELECT '%1', CAST(? AS VARCHAR(10)) FROM "
                                                  "RDB$DATABASE")
                                       .arg(kind)
                                 : QStringLiteral("('%1', ?)").arg(kind);
    const QStringList all(rows, row);
    return QStringLiteral("INSERT INTO LISTACODIGO (TPLISTA, CDLISTA) %1%2")
        .arg(firebird ? QString() : QStringLiteral("VALUES "),
             all.join(firebird ? QStringLiteral(" UNION ALL ") : QStringLiteral(", ")));
}

} // namespace

void CodeListTable::createForSession(QSqlDatabase &db)
{
    switch (wire::kindOf(db)) {
    case SqlDialect::Kind::Sqlite:
        // Rows outlive the transaction here, unlike on the other two, so fill() has to delete
        // before it inserts.
        run(db, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS LISTACODIGO ("
                               "TPLISTA TEXT NOT NULL, CDLISTA TEXT NOT NULL, "
                               "PRIMARY KEY (TPLISTA, CDLISTA))"));
        break;
    case SqlDialect::Kind::PostgreSql:
        run(db,
            QStringLiteral("CREATE TEMP TABLE LISTACODIGO ("
                           "TPLISTA CHAR(1) NOT NULL, CDLISTA VARCHAR(10) COLLATE \"C\" NOT NULL, "
                           "PRIMARY KEY (TPLISTA, CDLISTA)) ON COMMIT DELETE ROWS"));
        break;
    case SqlDialect::Kind::Firebird:
        break;
    }
}

// The codes must be distinct, as the primary key refuses a repeated one. An empty list leaves no
// rows, and listed() then matches nothing.
void CodeListTable::fill(Database &db, QChar kind, const QStringList &codes)
{
    db.run(QStringLiteral("DELETE FROM LISTACODIGO WHERE TPLISTA = ?"), {QString(kind)});
    // 250 codes make two statements of 100 and one of 50; 30 codes make a single statement of 30.
    const qsizetype chunk = qMin(RowsPerStatement, codes.size());
    if (chunk == 0)
        return;
    QSqlQuery full = db.prepare(insertOf(db, kind, chunk));
    for (qsizetype start = 0; start < codes.size(); start += chunk) {
        const qsizetype rows = qMin(chunk, codes.size() - start);
        std::optional<QSqlQuery> last; // the one shorter statement at the end
        if (rows < chunk)
            last = db.prepare(insertOf(db, kind, rows));
        QSqlQuery &query = last ? *last : full;
        for (qsizetype i = 0; i < rows; ++i)
            query.bindValue(int(i), codes.at(start + i));
        db.exec(query);
    }
}

QString CodeListTable::leading(QChar kind, const QString &table, const QString &column)
{
    // The first arg() fills both %1, the second the %2 and %3 left. A code without a match still
    // yields a row, with the table's columns null.
    return QStringLiteral("LISTACODIGO L%1 LEFT JOIN %2 ON %3 = L%1.CDLISTA")
        .arg(kind)
        .arg(table, column);
}

QString CodeListTable::leadingKind(QChar kind)
{
    return QStringLiteral("L%1.TPLISTA = '%1'").arg(kind);
}

QString CodeListTable::listed(QChar kind, const QString &column)
{
    // The alias carries the kind (LM, LN), so conditions on two lists can stand in one query.
    return QStringLiteral("EXISTS (SELECT 1 FROM LISTACODIGO L%1 WHERE L%1.TPLISTA = '%1' AND "
                          "L%1.CDLISTA = %2)")
        .arg(kind)
        .arg(column);
}

void CodeListTable::ensureGlobal(QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT 1 FROM RDB$RELATIONS "
                                   "WHERE RDB$RELATION_NAME = 'LISTACODIGO'")))
        throw DbFailure(query.lastError(), query.lastQuery());
    // Creating it a second time would fail.
    if (query.next())
        return;
    query.finish();
    if (!query.exec(QStringLiteral("CREATE GLOBAL TEMPORARY TABLE LISTACODIGO ("
                                   "TPLISTA CHAR(1) NOT NULL, CDLISTA VARCHAR(10) NOT NULL, "
                                   "CONSTRAINT PK_LISTACODIGO PRIMARY KEY (TPLISTA, CDLISTA)) "
                                   "ON COMMIT DELETE ROWS")))
        throw DbFailure(query.lastError(), query.lastQuery());
}

} // namespace server
