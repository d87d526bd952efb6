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
    // "JOIN LISTACODIGO N ON N.TPLISTA = 'N' AND N.CDLISTA = T.NRTESTEPROD": the rows whose
    // column holds a listed code (the table's key keeps them from repeating).
    static QString joined(QChar kind, const QString &column);
    // "EXISTS (SELECT 1 FROM LISTACODIGO L WHERE L.TPLISTA = 'M' AND L.CDLISTA = T.CDMARCA)".
    static QString listed(QChar kind, const QString &column);

    // SQLite and PostgreSQL: makes the connection's own table, right after it opened.
    static void createForSession(QSqlDatabase &db);
    // Firebird only: creates the global temporary table when the database lacks it.
    static void ensureGlobal(QSqlDatabase &db);
};

} // namespace server
