#pragma once

// A real krd-appserver (from KRD_BIN_DIR) started on a free loopback port. Its log goes to a file,
// so that a chatty server never blocks on a full pipe while a test is busy. Header only: the
// suites of several areas include it.

#include "wire/databaseurl.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

namespace testsupport {

class ServerProcess
{
public:
    ServerProcess()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The start of every call is logged at debug level, so a test can wait for a call to be
        // running.
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("krd.server.connection.debug=true"));
        m_process.setProcessEnvironment(environment);
        m_process.setStandardErrorFile(logPath(), QIODevice::Append);
    }

    ~ServerProcess()
    {
        if (isRunning()) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    // --db url --listen ADDRESS and the extra arguments; waits for the ready line. On failure the
    // reason is in error(). A wrapper (sh -c, prlimit …) may run the server: it ends with exec.
    bool start(const QString &databaseUrl, const QStringList &extra = {},
               const QString &listen = QStringLiteral("127.0.0.1:0"),
               const QStringList &wrapper = {})
    {
        const QStringList arguments =
            QStringList{QStringLiteral("--db"), databaseUrl, QStringLiteral("--listen"), listen} +
            extra;
        if (wrapper.isEmpty()) {
            m_process.setProgram(program());
            m_process.setArguments(arguments);
        } else {
            m_process.setProgram(wrapper.first());
            m_process.setArguments(wrapper.mid(1) + QStringList{program()} + arguments);
        }
        m_process.start();
        if (!m_process.waitForStarted(30000)) {
            m_error = m_process.errorString();
            return false;
        }
        QDeadlineTimer deadline(60000);
        while (!m_process.canReadLine()) {
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) {
                m_error = QStringLiteral("sem linha de pronto; log: ") + log();
                return false;
            }
            m_process.waitForReadyRead(100);
        }
        m_readyLine = QString::fromUtf8(m_process.readLine()).trimmed();
        const QString expected =
            QStringLiteral("listening on ") + listen.left(listen.lastIndexOf(u':'));
        if (!m_readyLine.startsWith(expected + u':')) {
            m_error = QStringLiteral("linha de pronto inesperada: ") + m_readyLine;
            return false;
        }
        m_port = quint16(m_readyLine.mid(m_readyLine.lastIndexOf(u':') + 1).toUInt());
        return m_port != 0;
    }

    bool start(const wire::DatabaseUrl &database, const QStringList &extra = {},
               const QString &listen = QStringLiteral("127.0.0.1:0"))
    {
        return start(database.toString(), extra, listen);
    }

    // Runs the server with exactly these arguments until it exits (for refused command lines).
    int runToExit(const QStringList &arguments, int timeoutMs = 30000)
    {
        m_process.start(program(), arguments);
        m_process.waitForFinished(timeoutMs);
        m_readyLine = QString::fromUtf8(m_process.readAllStandardOutput()).trimmed();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    quint16 port() const { return m_port; }
    QString readyLine() const { return m_readyLine; }
    QString error() const { return m_error; }

    QString log() const
    {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }

    // Waits until the log holds the text, after the first `from` characters.
    bool waitForLog(const QString &text, int timeoutMs = 30000, qsizetype from = 0) const
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            if (log().indexOf(text, from) >= 0)
                return true;
            QThread::msleep(5);
        }
        return log().indexOf(text, from) >= 0;
    }

    void terminate() { m_process.terminate(); } // SIGTERM
    void interrupt() { ::kill(pid_t(m_process.processId()), SIGINT); }
    void kill() { m_process.kill(); }
    bool waitForExit(int timeoutMs = 30000) { return m_process.waitForFinished(timeoutMs); }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    qint64 processId() const { return m_process.processId(); }

    // SIGTERM, and SIGKILL when it has not ended in time.
    void stop(int timeoutMs = 10000)
    {
        if (!isRunning())
            return;
        terminate();
        if (!waitForExit(timeoutMs))
            kill();
        waitForExit(5000);
    }

    static QString program()
    {
        return QDir(qEnvironmentVariable("KRD_BIN_DIR")).filePath(QStringLiteral("krd-appserver"));
    }

private:
    QString logPath() const { return m_dir.filePath(QStringLiteral("server.log")); }

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_readyLine;
    QString m_error;
};

} // namespace testsupport
