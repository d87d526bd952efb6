/*
 * Makes a throwaway database, puts the schema in it and removes it again. One random name serves
 * as both the Qt connection name and the name of the new database, or of its file on Firebird.
 * PostgreSQL creates and drops through a short-lived second connection to the configured database,
 * while Firebird does both through isql-fb scripts. Errors during creation become a text for the
 * caller, and the destructor then clears up whatever had been made.
 */
#include "testdatabase.h"

#include "server/storage/schema.h"
#include "wire/databaseerror.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Sixteen hex digits of a random UUID after the prefix, 22 characters in all. Letters, digits and
// underscores let the name stand unquoted in CREATE DATABASE.
QString uniqueName()
{
    return QStringLiteral("krd_t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
}

// isql-fb with the server's credentials from the environment (the password never on a command
// line).
bool runIsql(const QString &script, QString *output)
{
    QProcess isql;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    isql.setProcessEnvironment(environment);
    // Errors and normal output arrive as one text, since the result below depends on there being
    // none at all.
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
    if (!isql.waitForStarted(10000)) {
        *output = isql.errorString();
        return false;
    }
    isql.write(script.toUtf8());
    // The end of its input is what lets isql finish after the script.
    isql.closeWriteChannel();
    isql.waitForFinished(60000);
    *output = QString::fromUtf8(isql.readAll()).trimmed();
    // A clean exit is not enough: with -q a successful script prints nothing, so any text left
    // after trimming counts as a failure.
    return isql.exitStatus() == QProcess::NormalExit && isql.exitCode() == 0 && output->isEmpty();
}

QString firebirdTarget(const wire::DatabaseUrl &url)
{
    const QString host =
        url.port > 0 ? QStringLiteral("%1/%2").arg(url.host).arg(url.port) : url.host;
    // Gives a quoted target such as 'localhost/3050:/data/x.fdb'; without a port the slash part is
    // left out.
    return QStringLiteral("'%1:%2'").arg(host, url.database);
}

} // namespace

QString TestDatabase::kindName(Kind kind)
{
    return wire::kindName(kind);
}

bool TestDatabase::configured(Kind kind, QString *reason)
{
    // SQLite has no variable, so the null pointer skips the check and the kind counts as
    // configured.
    const char *variable = kind == Kind::PostgreSql ? "KRD_TEST_PG_URL"
                           : kind == Kind::Firebird ? "KRD_TEST_FB_URL"
                                                    : nullptr;
    if (variable && qEnvironmentVariableIsEmpty(variable)) {
        *reason = QStringLiteral("%1 não definida").arg(QLatin1StringView(variable));
        return false;
    }
    return true;
}

std::unique_ptr<TestDatabase> TestDatabase::create(Kind kind, QString *failure)
{
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<TestDatabase> test(new TestDatabase);
    test->m_connection = uniqueName();
    try {
        switch (kind) {
        case Kind::Sqlite:
            test->m_url = wire::DatabaseUrl::parse(QStringLiteral("sqlite:") +
                                                   test->m_dir.filePath(QStringLiteral("krd.db")));
            test->m_db = wire::openDatabase(test->m_url, test->m_connection, {},
                                            wire::OpenMode::CreateMissing);
            break;
        case Kind::PostgreSql: {
            const QString base = qEnvironmentVariable("KRD_TEST_PG_URL");
            if (base.isEmpty()) {
                *failure = QStringLiteral("KRD_TEST_PG_URL não definida");
                return nullptr;
            }
            test->m_admin = wire::DatabaseUrl::parse(base);
            const QString name = test->m_connection;
            {
                // The inner block destroys the query and the connection handle before
                // removeDatabase, which Qt requires for a connection to be released properly.
                QSqlDatabase admin = wire::openDatabase(test->m_admin, name + QStringLiteral("_a"));
                QSqlQuery query(admin);
                if (!query.exec(QStringLiteral("CREATE DATABASE %1").arg(name)))
                    throw wire::DatabaseError(query.lastError().text());
            }
            QSqlDatabase::removeDatabase(name + QStringLiteral("_a"));
            // The new name goes into m_url only after CREATE DATABASE worked, so the destructor's
            // DROP targets a database made here and not the configured one.
            test->m_url = test->m_admin;
            test->m_url.database = name;
            test->m_db = wire::openDatabase(test->m_url, test->m_connection);
            break;
        }
        case Kind::Firebird: {
            const QString base = qEnvironmentVariable("KRD_TEST_FB_URL");
            if (base.isEmpty()) {
                *failure = QStringLiteral("KRD_TEST_FB_URL não definida");
                return nullptr;
            }
            test->m_url = wire::DatabaseUrl::parse(base);
            // Keeps the configured folder and swaps the file name: /data/base.fdb becomes
            // /data/krd_t_<digits>.fdb.
            test->m_url.database = QFileInfo(test->m_url.database)
                                       .absoluteDir()
                                       .filePath(test->m_connection + QStringLiteral(".fdb"));
            QString output;
            if (!runIsql(QStringLiteral("CREATE DATABASE %1 DEFAULT CHARACTER SET UTF8;\n")
                             .arg(firebirdTarget(test->m_url)),
                         &output))
                throw wire::DatabaseError(QStringLiteral("isql-fb: ") + output);
            test->m_db = wire::openDatabase(test->m_url, test->m_connection);
            break;
        }
        }
        server::Schema::create(test->m_db);
    } catch (const wire::DatabaseError &error) {
        *failure = error.message();
        return nullptr;
    }
    return test;
}

TestDatabase::~TestDatabase()
{
    // The connection is closed and its handle cleared before it is removed, and all this precedes
    // the DROP, which an open session would obstruct.
    if (m_db.isValid())
        m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
    switch (m_url.kind) {
    case Kind::Sqlite:
        // The file goes with the temporary folder when m_dir is destroyed.
        break;
    case Kind::PostgreSql:
        try {
            const QString name = m_connection + QStringLiteral("_d");
            {
                QSqlDatabase admin = wire::openDatabase(m_admin, name);
                QSqlQuery query(admin);
                // FORCE ends sessions still open on the database, such as those of a server under
                // test, which would otherwise make the DROP fail.
                query.exec(
                    QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_url.database));
            }
            // A failed connection is swallowed because an exception must not leave a destructor.
            QSqlDatabase::removeDatabase(name);
        } catch (const wire::DatabaseError &) {
        }
        break;
    case Kind::Firebird: {
        QString output;
        runIsql(QStringLiteral("CONNECT %1;\nDROP DATABASE;\n").arg(firebirdTarget(m_url)),
                &output);
        break;
    }
    }
}
