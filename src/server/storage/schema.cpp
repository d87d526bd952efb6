/*
 * Finds the SQL script for a kind of database, builds the schema from it, and looks at what a
 * database already holds. create() reads the kind from the connection, gets the text through
 * script(), has SqlScript::split cut it up and runs the pieces in script order. tables() is a list
 * written by hand, not read from the scripts; exists() and rowCounts() see only the tables named
 * there, so the list has to change along with the scripts.
 */
#include "server/storage/schema.h"

#include "server/storage/sqlexec.h"
#include "server/storage/sqlscript.h"
#include "server/storage/transaction.h"
#include "wire/databaseerror.h"

#include <QFile>

namespace server {

QString Schema::script(wire::DatabaseUrl::Kind kind)
{
    QString folder;
    switch (kind) {
    case wire::DatabaseUrl::Kind::Sqlite:
        folder = QStringLiteral("sqlite");
        break;
    case wire::DatabaseUrl::Kind::PostgreSql:
        folder = QStringLiteral("postgresql");
        break;
    case wire::DatabaseUrl::Kind::Firebird:
        folder = QStringLiteral("firebird");
        break;
    }
    // The ":/" prefix means a Qt resource, so a failed open says that the script was not built in,
    // not that a file is missing from the disk.
    QFile file(QStringLiteral(":/krd/db/%1/schema.sql").arg(folder));
    if (!file.open(QIODevice::ReadOnly))
        throw wire::DatabaseError(
            QStringLiteral("O esquema %1 não está embutido nesta versão do programa.")
                .arg(wire::kindName(kind)));
    return QString::fromUtf8(file.readAll());
}

void Schema::create(QSqlDatabase &db)
{
    const wire::DatabaseUrl::Kind kind = wire::kindOf(db);
    const QStringList statements = SqlScript::split(script(kind));
    if (kind == wire::DatabaseUrl::Kind::Firebird) {
        // Firebird runs each statement in a transaction of its own (DDL there wants committing
        // before the next statement uses the object); each statement checks what exists.
        for (const QString &statement : statements)
            exec(db, statement);
        return;
    }
    // A statement that throws leaves the loop before commit(), and the destructor then rolls back
    // the tables already made.
    Transaction transaction(db, Transaction::Mode::Write);
    for (const QString &statement : statements)
        exec(db, statement);
    transaction.commit();
}

QStringList Schema::tables()
{
    return {QStringLiteral("PRODUTO"),       QStringLiteral("MARCA"),
            QStringLiteral("FORNECEDOR"),    QStringLiteral("TIPOPRAT"),
            QStringLiteral("PZNMARPROD"),    QStringLiteral("MARCPROD"),
            QStringLiteral("PARAMPZN"),      QStringLiteral("PRODBLOQ"),
            QStringLiteral("TESTEPROD"),     QStringLiteral("OBSTESTPROD"),
            QStringLiteral("TPPRATTEST"),    QStringLiteral("MARCTESTPR"),
            QStringLiteral("CUSBENTEST"),    QStringLiteral("HISTTESTPROD"),
            QStringLiteral("HISTNOTATESTE"), QStringLiteral("FOTOTESTEPROD"),
            QStringLiteral("USUARIO")};
}

bool Schema::exists(const QSqlDatabase &db)
{
    // Databases report names in their own case: PostgreSQL folds unquoted names to lower case, so
    // "produto" has to become "PRODUTO" before it is compared.
    QStringList present = db.tables();
    for (QString &name : present)
        name = name.toUpper();
    for (const QString &table : tables()) {
        if (!present.contains(table))
            return false;
    }
    return true;
}

QMap<QString, qint64> Schema::rowCounts(QSqlDatabase &db)
{
    QMap<QString, qint64> counts;
    // A table name cannot be a bound value, so it is joined into the text; it comes from tables()
    // alone.
    for (const QString &table : tables())
        counts.insert(table,
                      scalar(db, QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong());
    return counts;
}

} // namespace server
