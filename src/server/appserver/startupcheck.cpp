/*
 * Opens a short-lived connection of its own, looks for the schema and, on Firebird, makes sure of
 * the temporary list table. A problem found is kept as text and thrown only once the connection
 * has been closed and removed.
 */
#include "server/appserver/startupcheck.h"

#include "server/appserver/codelisttable.h"
#include "server/storage/dbfailure.h"
#include "server/storage/schema.h"
#include "wire/databaseerror.h"

namespace server {

void StartupCheck::run(const wire::DatabaseUrl &url)
{
    const QString name = QStringLiteral("krd-appserver-check");
    // Declared outside the block because db must be destroyed before removeDatabase(): Qt warns
    // that a connection is still in use while a QSqlDatabase object refers to it.
    QString problem;
    {
        QSqlDatabase db = wire::openDatabase(url, name);
        if (!Schema::exists(db)) {
            problem = QStringLiteral("O banco de dados %1 não tem as tabelas do sistema. Crie-as "
                                     "com \"krd-dbtool init --db %2\".")
                          .arg(url.describe(), url.toString());
        } else if (url.kind == wire::DatabaseUrl::Kind::Firebird) {
            try {
                CodeListTable::ensureGlobal(db);
            } catch (const DbFailure &failure) {
                problem = QStringLiteral("O banco de dados %1 não tem a tabela temporária "
                                         "LISTACODIGO e ela não pôde ser criada: %2")
                              .arg(url.describe(), failure.error().text());
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!problem.isEmpty())
        throw wire::DatabaseError(problem);
}

} // namespace server
