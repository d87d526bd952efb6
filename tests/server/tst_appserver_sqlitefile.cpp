// The SQLite file shared by the server and other programs: clients that reconnect all the time
// while another process opens and closes the file between their writes. Every answered write is
// in the file, seen from outside, and the server never writes into a log nobody else sees.

#include "support/harness.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

class TstAppServerSqliteFile : public QObject
{
    Q_OBJECT

public:
    TstAppServerSqliteFile() : m_harness(Harness::Kind::Sqlite) {}

private slots:
    void initTestCase();
    void cleanup() { m_harness.showLogOnFailure(); }

    void reconnectingWritersSeenFromOutside();

private:
    // The test's mark as a connection of its own reads it and closes again (the last user of the
    // file in this process, as the sqlite3 shell or a backup would be).
    QString markFromOutside(int round);

    Harness m_harness;
};

void TstAppServerSqliteFile::initTestCase()
{
    QString failure;
    if (!m_harness.setUp(&failure))
        QFAIL(qPrintable(failure));
    // No connection of this process may stay open: each read below is its only user.
    m_harness.database().closeAll();
}

QString TstAppServerSqliteFile::markFromOutside(int round)
{
    const QString name = QStringLiteral("outside-%1").arg(round);
    QString mark;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_harness.database().url().database);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT IDDISPREND FROM TESTEPROD WHERE NRTESTEPROD = "
                                          "'0000000001'")) &&
                query.next())
                mark = query.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return mark;
}

void TstAppServerSqliteFile::reconnectingWritersSeenFromOutside()
{
    // Rounds of: a new client, whose first call opens its database connection while the previous
    // client's connection closes; a mark; an open and close from outside; a second mark; a read
    // from outside. A few thousand rounds, or as many as fit in the time on a busy machine.
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<TestClient> current = m_harness.connect();
    QVERIFY(current);
    int rounds = 0;
    for (; rounds < 3000 && timer.elapsed() < 30000; ++rounds) {
        auto next = m_harness.connect();
        QVERIFY2(next, "saudação recusada");
        current.reset();
        const QString first = rounds % 2 ? QStringLiteral("S") : QStringLiteral("N");
        const QString second = rounds % 2 ? QStringLiteral("N") : QStringLiteral("S");
        QVERIFY(
            next->call(QStringLiteral("GravaRendSup"), {QStringLiteral("0000000001"), first}).ok);
        QCOMPARE(markFromOutside(2 * rounds), first);
        QVERIFY(
            next->call(QStringLiteral("GravaRendSup"), {QStringLiteral("0000000001"), second}).ok);
        QCOMPARE(markFromOutside(2 * rounds + 1), second);
        current = std::move(next);
    }
    qInfo("%d rodadas em %lld ms", rounds, timer.elapsed());
    QVERIFY2(rounds >= 300, qPrintable(QStringLiteral("só %1 rodadas").arg(rounds)));
}

QTEST_GUILESS_MAIN(TstAppServerSqliteFile)
#include "tst_appserver_sqlitefile.moc"
