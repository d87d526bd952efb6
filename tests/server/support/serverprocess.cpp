/*
 * Runs the real server program as a child process and watches it from outside. start() returns
 * once the server has printed its ready line on standard output, from which the port is read.
 * Standard error goes to a log file in a temporary folder, which log() and waitForLog() read while
 * the server runs.
 */
#include "serverprocess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <csignal>

ServerProcess::ServerProcess()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The start of every call is logged at debug level, so a test can wait for a call to be
    // running.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("krd.server.connection.debug=true"));
    m_process.setProcessEnvironment(environment);
    m_process.setStandardErrorFile(m_dir.filePath(QStringLiteral("server.log")), QIODevice::Append);
}

// Waiting after the kill lets the process end before its QProcess and log folder are destroyed.
ServerProcess::~ServerProcess()
{
    if (isRunning()) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

QString ServerProcess::program()
{
    return QDir(qEnvironmentVariable("KRD_BIN_DIR")).filePath(QStringLiteral("krd-appserver"));
}

bool ServerProcess::start(const QString &databaseUrl, const QStringList &extra,
                          const QString &listen)
{
    m_process.setProgram(program());
    m_process.setArguments(
        QStringList{QStringLiteral("--db"), databaseUrl, QStringLiteral("--listen"), listen} +
        extra);
    m_process.start();
    if (!m_process.waitForStarted(30000)) {
        m_error = m_process.errorString();
        return false;
    }
    QDeadlineTimer deadline(60000);
    // The short waits let the loop notice an early exit or the deadline within about 100 ms,
    // instead of blocking for the full minute.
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
    // Text that is not a number converts to 0, so start() then reports false.
    m_port = quint16(m_readyLine.mid(m_readyLine.lastIndexOf(u':') + 1).toUInt());
    return m_port != 0;
}

// For runs expected to end by themselves, such as with bad arguments; no ready line is awaited,
// and whatever was printed lands in m_readyLine.
int ServerProcess::runToExit(const QStringList &arguments, int timeoutMs)
{
    m_process.start(program(), arguments);
    m_process.waitForFinished(timeoutMs);
    m_readyLine = QString::fromUtf8(m_process.readAllStandardOutput()).trimmed();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

QString ServerProcess::log() const
{
    QFile file(m_dir.filePath(QStringLiteral("server.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The position from counts characters of the decoded log, so a caller can skip entries of earlier
// calls.
bool ServerProcess::waitForLog(const QString &text, int timeoutMs, qsizetype from) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (log().indexOf(text, from) >= 0)
            return true;
        QThread::msleep(5);
    }
    // One last look catches text written during the final sleep.
    return log().indexOf(text, from) >= 0;
}

void ServerProcess::terminate()
{
    m_process.terminate();
}

// QProcess offers no call for SIGINT, so the signal is sent to the process id directly.
void ServerProcess::interrupt()
{
    ::kill(pid_t(m_process.processId()), SIGINT);
}

void ServerProcess::kill()
{
    m_process.kill();
}

bool ServerProcess::waitForExit(int timeoutMs)
{
    return m_process.waitForFinished(timeoutMs);
}
