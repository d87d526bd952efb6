#pragma once

#include "wire/databaseurl.h"
#include "wire/frame.h"
#include "wire/message.h"

#include <QByteArray>
#include <QCborArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpSocket>
#include <memory>

// What the server benchmarks share: the generated database, a real krd-appserver beside the
// benchmark's executable, a blocking client, and the arithmetic of the figures.
namespace bench {

// --db URL from the command line, or the generated SQLite database of a million tests in
// bench-data/ of the build (made on first use, which takes a minute).
wire::DatabaseUrl databaseFromArguments(const QStringList &arguments);

// A copy of an SQLite database to write on, so that the generated one stays as it was. Other
// kinds are used as they are.
wire::DatabaseUrl scratchCopy(const wire::DatabaseUrl &url, const QString &name);

class Server
{
public:
    explicit Server(const wire::DatabaseUrl &url);
    ~Server();
    quint16 port() const { return m_port; }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

class Client
{
public:
    Client(quint16 port, const QString &module = QStringLiteral("KRD00900.rdmTesteProd"));

    // The whole answer frame of a call, as it arrived.
    QByteArray callFrame(const QString &method, const QCborArray &args);
    wire::Reply call(const QString &method, const QCborArray &args);

private:
    QByteArray readFrame();

    QTcpSocket m_socket;
    // Answers of a million tests are far beyond the default limit of incoming frames.
    wire::FrameReader m_reader{qint64(1) << 31};
    qint64 m_id = 0;
};

double median(QList<double> values);

// Figures of several rounds: the least, the middle and the greatest.
struct Spread
{
    double min = 0;
    double median = 0;
    double max = 0;
};
Spread spread(QList<double> values);
// Each round's figure divided by the same round's floor.
QList<double> ratios(const QList<double> &figures, const QList<double> &floors);
// "ratio LABEL: min A / median B / max C (goal G)".
void printRatio(const char *label, const QList<double> &ratios, const char *goal);
// "  LABEL: min / median / max ms", under a header line naming the three columns.
void printTimesHeader();
void printTimes(const char *label, const QList<double> &ms);

// Peak resident memory since the last reset, and the reset (Linux: /proc/self).
qint64 residentBytes();
qint64 peakResidentBytes();
void resetPeakResident();

[[noreturn]] void fail(const QString &message);

} // namespace bench
