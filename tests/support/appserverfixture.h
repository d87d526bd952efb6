#pragma once

// A real application server for the screen suites: a fresh demo database made with krd-dbtool
// init and demo (an SQLite file in a temporary folder by default, or a new database on the
// PostgreSQL or Firebird server of testdatabase.h), and krd-appserver started through
// ServerProcess with a token, both taken from KRD_BIN_DIR. The host configuration and the shared
// connection dtmDBGeral are pointed at them. Header only: the suites of several areas include it.

#include "host/base/hostconfig.h"
#include "host/dataset/dbgeral.h"
#include "serverprocess.h"
#include "testdatabase.h"
#include "wire/databaseerror.h"
#include "wire/databaseurl.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

class AppServerFixture
{
public:
    AppServerFixture() = default;
    ~AppServerFixture() { stop(); }
    AppServerFixture(const AppServerFixture &) = delete;
    AppServerFixture &operator=(const AppServerFixture &) = delete;

    // False, with skipReason(), when the programs are not built or do not start.
    bool start(TestDatabase::Kind kind = TestDatabase::Kind::Sqlite)
    {
        const QString bin = qEnvironmentVariable("KRD_BIN_DIR");
        const QString dbtool = bin + QStringLiteral("/krd-dbtool");
        const QString appserver = bin + QStringLiteral("/krd-appserver");
        if (bin.isEmpty())
            return skip(QStringLiteral("KRD_BIN_DIR não está definida"));
        if (!QFileInfo(dbtool).isExecutable() || !QFileInfo(appserver).isExecutable())
            return skip(QStringLiteral("krd-dbtool ou krd-appserver não foram compilados em ") +
                        bin);
        if (!m_dir.isValid())
            return skip(QStringLiteral("pasta temporária indisponível"));
        if (kind == TestDatabase::Kind::Sqlite) {
            m_dbUrl = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("demo.db"));
        } else {
            m_database = std::make_unique<TestDatabase>(kind);
            if (!m_database->isReady())
                return skip(m_database->skipReason());
            m_dbUrl = m_database->url().toString();
        }
        for (const char *action : {"init", "demo"}) {
            if (!runTool(dbtool, QString::fromLatin1(action)))
                return false;
        }
        m_tokenFile = m_dir.filePath(QStringLiteral("token"));
        QFile token(m_tokenFile);
        if (!token.open(QIODevice::WriteOnly) || token.write("fixture-token\n") < 0 ||
            !token.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
            return skip(QStringLiteral("o arquivo do token não pôde ser gravado"));
        token.close();

        m_server = std::make_unique<ServerProcess>();
        if (!m_server->start(m_dbUrl, {QStringLiteral("--token-file"), m_tokenFile}))
            return skip(QStringLiteral("krd-appserver não iniciou: ") + m_server->error());
        m_host = QStringLiteral("127.0.0.1");
        m_port = m_server->port();
        return true;
    }

    // Points the host configuration at the server and opens dtmDBGeral on the database.
    void configureHost() const
    {
        host::HostConfig &config = host::hostConfig();
        config = host::HostConfig();
        config.webUrl = m_host;
        config.webPort = m_port;
        config.tokenFile = m_tokenFile;
        config.databaseUrl = m_dbUrl;
        config.userName = QStringLiteral("teste");
        host::dtmDBGeral().open(wire::DatabaseUrl::parse(m_dbUrl));
    }

    ServerProcess &process() { return *m_server; }
    // Ends the server at once, as a crash would.
    void kill()
    {
        if (m_server)
            m_server->kill();
    }

    void stop()
    {
        if (!m_server)
            return;
        m_server->stop();
        m_server.reset();
    }

    const QString &skipReason() const { return m_reason; }
    const QString &host() const { return m_host; }
    int port() const { return m_port; }
    const QString &tokenFile() const { return m_tokenFile; }
    const QString &databaseUrl() const { return m_dbUrl; }
    QString folder() const { return m_dir.path(); }

private:
    bool skip(const QString &reason)
    {
        m_reason = reason;
        return false;
    }

    bool runTool(const QString &tool, const QString &action)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        QStringList args{action, QStringLiteral("--db"), m_dbUrl};
        // The suites check the demo's dates as the set writes them.
        if (action == u"demo")
            args << QStringLiteral("--fixed-dates");
        process.start(tool, args);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return skip(QStringLiteral("krd-dbtool %1 falhou: %2")
                            .arg(action, QString::fromUtf8(process.readAll()).trimmed()));
        return true;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_database;
    QString m_dbUrl;
    QString m_tokenFile;
    QString m_host;
    int m_port = 0;
    QString m_reason;
    std::unique_ptr<ServerProcess> m_server;
};

} // namespace testsupport
