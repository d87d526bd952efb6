#pragma once

// Fresh, empty databases of each kind for the suites, so that suites running side by side never
// share tables: an SQLite file in a temporary folder; a new database on the PostgreSQL server of
// KRD_TEST_PG_URL; a new database file beside the one of KRD_TEST_FB_URL, made with isql-fb.
// Each is dropped again when the object goes; connections made with open() are closed first.
// Passwords come from PGPASSWORD and ISC_PASSWORD, as scripts/dbservers exports them.
// Header only: the suites of several areas include it (those linking the storage library may
// create the schema on db()).

#include "wire/databaseerror.h"
#include "wire/databaseurl.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaType>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

Q_DECLARE_METATYPE(wire::DatabaseUrl::Kind)

namespace testsupport {

class TestDatabase
{
public:
    using Kind = wire::DatabaseUrl::Kind;

    explicit TestDatabase(Kind kind) : m_kind(kind)
    {
        switch (kind) {
        case Kind::Sqlite:
            makeSqlite();
            break;
        case Kind::PostgreSql:
            makePostgreSql();
            break;
        case Kind::Firebird:
            makeFirebird();
            break;
        }
    }

    ~TestDatabase()
    {
        m_main = QSqlDatabase();
        for (const QString &name : std::as_const(m_connections))
            QSqlDatabase::removeDatabase(name);
        if (!m_ready)
            return;
        if (m_kind == Kind::PostgreSql)
            dropPostgreSql();
        else if (m_kind == Kind::Firebird)
            isql(m_url, QStringLiteral("DROP DATABASE;\n"), true);
    }

    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    bool isReady() const { return m_ready; }
    const QString &skipReason() const { return m_reason; }
    const wire::DatabaseUrl &url() const { return m_url; }
    Kind kind() const { return m_kind; }

    // A new connection to the database, under a name of its own.
    QSqlDatabase open()
    {
        const QString name =
            QStringLiteral("testdb-%1-%2").arg(quintptr(this)).arg(m_connections.size());
        m_connections.append(name);
        return wire::openDatabase(m_url, name, {}, wire::OpenMode::CreateMissing);
    }

    // The suite's own connection, opened on first use and kept until closeAll().
    QSqlDatabase &db()
    {
        if (!m_main.isValid())
            m_main = open();
        return m_main;
    }

    // Closes and forgets the connections made with open(); no query of theirs may be alive.
    void closeAll()
    {
        m_main = QSqlDatabase();
        for (const QString &name : std::as_const(m_connections))
            QSqlDatabase::removeDatabase(name);
        m_connections.clear();
    }

    // Whether the kind's server is named by its variable (SQLite needs none); else the reason.
    static bool configured(Kind kind, QString *reason)
    {
        const char *variable = kind == Kind::PostgreSql ? "KRD_TEST_PG_URL"
                               : kind == Kind::Firebird ? "KRD_TEST_FB_URL"
                                                        : nullptr;
        if (variable && qEnvironmentVariableIsEmpty(variable)) {
            *reason = QStringLiteral("%1 não definida").arg(QLatin1StringView(variable));
            return false;
        }
        return true;
    }

    static QString tag(Kind kind)
    {
        switch (kind) {
        case Kind::Sqlite:
            return QStringLiteral("sqlite");
        case Kind::PostgreSql:
            return QStringLiteral("postgresql");
        case Kind::Firebird:
            return QStringLiteral("firebird");
        }
        return {};
    }

private:
    static QString uniqueName()
    {
        static int counter = 0;
        return QStringLiteral("krdt_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    }

    bool baseUrl(const char *variable)
    {
        const QString text = qEnvironmentVariable(variable);
        if (text.isEmpty()) {
            m_reason = QStringLiteral("%1 não está definida (scripts/dbservers)")
                           .arg(QLatin1String(variable));
            return false;
        }
        try {
            m_base = wire::DatabaseUrl::parse(text);
        } catch (const wire::DatabaseError &e) {
            m_reason = e.message();
            return false;
        }
        return true;
    }

    void makeSqlite()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid()) {
            m_reason = QStringLiteral("pasta temporária indisponível");
            return;
        }
        m_url.kind = Kind::Sqlite;
        m_url.database = m_dir->filePath(QStringLiteral("test.db"));
        m_ready = true;
    }

    // Runs one statement on the server's base database (CREATE or DROP DATABASE).
    bool onBase(const QString &statement)
    {
        const QString name = QStringLiteral("testdb-base-%1").arg(quintptr(this));
        bool ok = false;
        try {
            QSqlDatabase db = wire::openDatabase(m_base, name);
            QSqlQuery query(db);
            ok = query.exec(statement);
            if (!ok)
                m_reason = query.lastError().text();
        } catch (const wire::DatabaseError &e) {
            m_reason = e.message();
        }
        QSqlDatabase::removeDatabase(name);
        return ok;
    }

    void makePostgreSql()
    {
        if (!baseUrl("KRD_TEST_PG_URL"))
            return;
        m_url = m_base;
        m_url.database = uniqueName();
        m_ready = onBase(QStringLiteral("CREATE DATABASE %1").arg(m_url.database));
    }

    void dropPostgreSql()
    {
        onBase(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_url.database));
    }

    static QString quoted(const QString &text)
    {
        QString copy = text;
        return u'\'' + copy.replace(u'\'', QStringLiteral("''")) + u'\'';
    }

    static QString isqlTarget(const wire::DatabaseUrl &url)
    {
        return url.host + (url.port > 0 ? u'/' + QString::number(url.port) : QString()) + u':' +
               url.database;
    }

    // Runs isql-fb with the script; connected to the URL's database unless creating it.
    bool isql(const wire::DatabaseUrl &url, const QString &script, bool connect)
    {
        QProcess process;
        QStringList args{QStringLiteral("-q")};
        if (!url.user.isEmpty())
            args << QStringLiteral("-user") << url.user;
        if (connect)
            args << isqlTarget(url);
        process.start(QStringLiteral("isql-fb"), args);
        if (!process.waitForStarted(10000)) {
            m_reason = QStringLiteral("isql-fb não pôde ser iniciado");
            return false;
        }
        process.write(script.toUtf8());
        process.closeWriteChannel();
        process.waitForFinished(60000);
        const QString output =
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())
                .trimmed();
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
            !output.isEmpty()) {
            m_reason = QStringLiteral("isql-fb: %1").arg(output);
            return false;
        }
        return true;
    }

    void makeFirebird()
    {
        if (!baseUrl("KRD_TEST_FB_URL"))
            return;
        m_url = m_base;
        m_url.database =
            QFileInfo(m_base.database).path() + u'/' + uniqueName() + QStringLiteral(".fdb");
        m_ready = isql(m_url,
                       QStringLiteral("CREATE DATABASE %1 DEFAULT CHARACTER SET UTF8;\n")
                           .arg(quoted(isqlTarget(m_url))),
                       false);
    }

    Kind m_kind;
    wire::DatabaseUrl m_base;
    wire::DatabaseUrl m_url;
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_connections;
    QSqlDatabase m_main;
    bool m_ready = false;
    QString m_reason;
};

} // namespace testsupport
