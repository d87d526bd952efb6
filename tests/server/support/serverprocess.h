#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real krd-appserver (from KRD_BIN_DIR) started on a free loopback port. Its log goes to a file,
// so that a chatty server never blocks on a full pipe while a test is busy.
class ServerProcess
{
public:
    ServerProcess();
    ~ServerProcess();

    // --db url --listen ADDRESS and the extra arguments; waits for the ready line. On failure the
    // reason is in error().
    bool start(const QString &databaseUrl, const QStringList &extra = {},
               const QString &listen = QStringLiteral("127.0.0.1:0"));
    // Runs the server with exactly these arguments until it exits (for refused command lines).
    int runToExit(const QStringList &arguments, int timeoutMs = 30000);

    quint16 port() const { return m_port; }
    QString readyLine() const { return m_readyLine; }
    QString error() const { return m_error; }
    QString log() const;
    // Waits until the log holds the text, after the first `from` characters.
    bool waitForLog(const QString &text, int timeoutMs = 30000, qsizetype from = 0) const;

    void terminate(); // SIGTERM
    void interrupt(); // SIGINT
    void kill();      // SIGKILL
    bool waitForExit(int timeoutMs = 30000);
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    static QString program();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_readyLine;
    QString m_error;
};
