// The lock of a login after repeated failed greetings, on a clock the test moves.

#include "server/appserver/loginlock.h"

#include <QTest>

using server::LoginLock;

namespace {

constexpr qint64 Minute = 60 * 1000;

} // namespace

class TstLoginLock : public QObject
{
    Q_OBJECT

private slots:
    void locksAtTheFifthFailure();
    void lockEndsAfterItsTime();
    void failuresOutsideTheWindowDoNotAdd();
    void successClearsTheCount();
    void otherLoginsUntouched();
    void manyLoginsArePruned();

private:
    qint64 m_now = 1000000;
    LoginLock fresh()
    {
        return LoginLock([this] { return m_now; });
    }
};

void TstLoginLock::locksAtTheFifthFailure()
{
    LoginLock lock = fresh();
    for (int failure = 1; failure < LoginLock::MaxFailures; ++failure) {
        QVERIFY(!lock.failed(QStringLiteral("maria")));
        QCOMPARE(lock.lockedFor(QStringLiteral("maria")), 0);
        m_now += Minute;
    }
    QVERIFY(lock.failed(QStringLiteral("maria"))); // this one locks, and says so once
    QCOMPARE(lock.lockedFor(QStringLiteral("maria")), LoginLock::LockMs);
    QVERIFY(!lock.failed(QStringLiteral("maria")));
    // Failures while locked do not stretch the lock.
    m_now += 5 * Minute;
    QVERIFY(!lock.failed(QStringLiteral("maria")));
    QCOMPARE(lock.lockedFor(QStringLiteral("maria")), LoginLock::LockMs - 5 * Minute);
}

void TstLoginLock::lockEndsAfterItsTime()
{
    LoginLock lock = fresh();
    for (int failure = 0; failure < LoginLock::MaxFailures; ++failure)
        lock.failed(QStringLiteral("maria"));
    m_now += LoginLock::LockMs - 1;
    QCOMPARE(lock.lockedFor(QStringLiteral("maria")), 1);
    m_now += 1;
    QCOMPARE(lock.lockedFor(QStringLiteral("maria")), 0);
    // After the lock, the count starts again: one failure does not lock anew.
    QVERIFY(!lock.failed(QStringLiteral("maria")));
    QCOMPARE(lock.lockedFor(QStringLiteral("maria")), 0);
    for (int failure = 2; failure < LoginLock::MaxFailures; ++failure)
        QVERIFY(!lock.failed(QStringLiteral("maria")));
    QVERIFY(lock.failed(QStringLiteral("maria")));
}

void TstLoginLock::failuresOutsideTheWindowDoNotAdd()
{
    LoginLock lock = fresh();
    for (int failure = 1; failure < LoginLock::MaxFailures; ++failure)
        lock.failed(QStringLiteral("maria"));
    m_now += LoginLock::WindowMs;
    QVERIFY(!lock.failed(QStringLiteral("maria"))); // a new window begins with this one
    QCOMPARE(lock.lockedFor(QStringLiteral("maria")), 0);
}

void TstLoginLock::successClearsTheCount()
{
    LoginLock lock = fresh();
    for (int failure = 1; failure < LoginLock::MaxFailures; ++failure)
        lock.failed(QStringLiteral("maria"));
    lock.succeeded(QStringLiteral("maria"));
    QVERIFY(!lock.failed(QStringLiteral("maria")));
    QCOMPARE(lock.lockedFor(QStringLiteral("maria")), 0);
}

void TstLoginLock::otherLoginsUntouched()
{
    LoginLock lock = fresh();
    for (int failure = 0; failure < LoginLock::MaxFailures; ++failure)
        lock.failed(QStringLiteral("maria"));
    QVERIFY(lock.lockedFor(QStringLiteral("maria")) > 0);
    QCOMPARE(lock.lockedFor(QStringLiteral("ana")), 0);
    QCOMPARE(lock.lockedFor(QStringLiteral("Maria")), 0); // logins are compared exactly
}

void TstLoginLock::manyLoginsArePruned()
{
    LoginLock lock = fresh();
    for (int failure = 0; failure < LoginLock::MaxFailures; ++failure)
        lock.failed(QStringLiteral("maria"));
    for (int i = 0; i < 5000; ++i)
        lock.failed(QStringLiteral("inventado%1").arg(i));
    // Half-way through the lock, made-up logins go on coming: the lock holds through the pruning.
    m_now += LoginLock::LockMs / 2;
    for (int i = 0; i < 5000; ++i)
        lock.failed(QStringLiteral("outro%1").arg(i));
    QCOMPARE(lock.lockedFor(QStringLiteral("maria")), LoginLock::LockMs / 2);
    // Once the window is over, the old entries go; the recent ones keep their count.
    m_now += LoginLock::WindowMs;
    for (int i = 0; i < 5000; ++i)
        lock.failed(QStringLiteral("terceiro%1").arg(i));
    QCOMPARE(lock.lockedFor(QStringLiteral("maria")), 0);
    for (int failure = 1; failure < LoginLock::MaxFailures - 1; ++failure)
        QVERIFY(!lock.failed(QStringLiteral("terceiro7")));
    QVERIFY(lock.failed(QStringLiteral("terceiro7")));
}

QTEST_GUILESS_MAIN(TstLoginLock)

#include "tst_loginlock.moc"
