#pragma once

#include "server/appserver/database.h"

#include <QChar>
#include <QSqlDatabase>
#include <QStringList>

namespace server {

// The codes of a list criterion, bound one by one into a temporary table (LISTACODIGO) that the
// query then reads, so that a list of any length is never spliced into SQL nor limited by the
// number of parameters a statement may take. On SQLite and PostgreSQL the table is private to the
// connection and made when the connection opens; on Firebird it is a global temporary table whose
// rows live until the transaction ends, made once by ensureGlobal().
class CodeListTable
{
public:
    static constexpr QChar Brands = u'M';
    static constexpr QChar Numbers = u'N';

    // Inside the call's transaction: the table holds exactly these codes for the kind.
    static void fill(Database &db, QChar kind, const QStringList &codes);
    // "LISTACODIGO LN LEFT JOIN TESTEPROD T ON T.NRTESTEPROD = LN.CDLISTA", to start a FROM
    // with, and the condition that keeps the kind's codes, "LN.TPLISTA = 'N'", for its WHERE: the
    // rows whose column holds a listed code (the table's key keeps them from repeating), read
    // from the list on. An outer join keeps its order on SQLite and Firebird, whose planners
    // would otherwise start from the table and probe the list for every row of it.
    static QString leading(QChar kind, const QString &table, const QString &column);
    static QString leadingKind(QChar kind);
    // "EXISTS (SELECT 1 FROM LISTACODIGO L WHERE L.TPLISTA = 'M' AND L.CDLISTA = T.CDMARCA)".
    static QString listed(QChar kind, const QString &column);

    // SQLite and PostgreSQL: makes the connection's own table, right after it opened.
    static void createForSession(QSqlDatabase &db);
    // Firebird only: creates the global temporary table when the database lacks it.
    static void ensureGlobal(QSqlDatabase &db);
};

} // namespace server
