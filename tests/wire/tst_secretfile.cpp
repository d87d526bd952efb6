// Secret files as every program of ours reads them: one line, a regular file of the running user
// or of root, never a FIFO that would hold the start up.

#include "wire/secretfile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

// Checks wire::readSecretFile through both of its results, the bytes returned and the error text.
// The accepted and refused contents come from a data table, while separate tests cover paths that
// are not regular files and files owned by someone else. Files are created in one temporary
// directory shared by the tests, which is deleted with the object.
class TstSecretFile : public QObject
{
    Q_OBJECT

private slots:
    void contents_data();
    void contents();
    void notAFile();
    void ownedByAnother();

private:
    QString write(const QByteArray &bytes);

    QTemporaryDir m_dir;
    // Numbers the files, so each call to write gets a fresh name: secret-1, then secret-2.
    int m_files = 0;
};

// Returns the new file's path, or an empty string if opening fails or fewer bytes than asked are
// written; callers have to treat empty as failure.
QString TstSecretFile::write(const QByteArray &bytes)
{
    const QString path = m_dir.filePath(QStringLiteral("secret-%1").arg(++m_files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

void TstSecretFile::contents_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("secret");
    QTest::addColumn<QString>("refusal"); // empty: read

    QTest::newRow("one line") << QByteArray("s3gr3d0") << QByteArray("s3gr3d0") << "";
    QTest::newRow("as a shell writes it") << QByteArray("s3gr3d0\n") << QByteArray("s3gr3d0") << "";
    QTest::newRow("as an editor elsewhere writes it")
        << QByteArray("s3gr3d0\r\n") << QByteArray("s3gr3d0") << "";
    QTest::newRow("blanks kept") << QByteArray(" s3 gr3d0 \n") << QByteArray(" s3 gr3d0 ") << "";
    // An empty file yields empty bytes and no error, so only the error text tells it from a
    // refusal.
    QTest::newRow("empty") << QByteArray() << QByteArray() << "";
    QTest::newRow("two lines") << QByteArray("s3gr3d0\noutro\n") << QByteArray()
                               << "mais de uma linha";
    // Only one line ending may close the file; a second one counts as another line even with
    // nothing after it.
    QTest::newRow("a blank second line")
        << QByteArray("s3gr3d0\n\n") << QByteArray() << "mais de uma linha";
    // 65 * 1024 is 66560 bytes, 1024 over the 65536 that the refusal names.
    QTest::newRow("too big") << QByteArray(65 * 1024, 'x') << QByteArray() << "mais de 64 KiB";
}

void TstSecretFile::contents()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, secret);
    QFETCH(QString, refusal);
    const QString path = write(bytes);
    QVERIFY(!path.isEmpty());
    QString error;
    QCOMPARE(wire::readSecretFile(path, &error), secret);
    if (refusal.isEmpty())
        QVERIFY2(error.isEmpty(), qPrintable(error));
    else
        QVERIFY2(error.contains(refusal), qPrintable(error));
}

void TstSecretFile::notAFile()
{
    // A FIFO nobody writes to is refused at once, as a folder is.
    const QString fifo = m_dir.filePath(QStringLiteral("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QElapsedTimer timer;
    timer.start();
    for (const QString &path : {fifo, m_dir.path()}) {
        QString error;
        QVERIFY(wire::readSecretFile(path, &error).isEmpty());
        QVERIFY2(error.contains(QStringLiteral("não é um arquivo comum")), qPrintable(error));
    }
    // One limit covers both the FIFO and the folder, as the timer starts before the loop.
    QVERIFY(timer.elapsed() < 5000);
    QString error;
    QVERIFY(wire::readSecretFile(m_dir.filePath(QStringLiteral("absent")), &error).isEmpty());
    QVERIFY2(error.contains(QStringLiteral("não pôde ser lido")), qPrintable(error));
}

void TstSecretFile::ownedByAnother()
{
    // Giving a file away takes root's privileges, so other users skip this test.
    if (::geteuid() != 0)
        QSKIP("só root dá o arquivo a outro usuário");
    const QString path = write("s3gr3d0\n");
    // chown takes bare numbers, so no account with id 4321 has to exist.
    QCOMPARE(::chown(QFile::encodeName(path).constData(), 4321, 4321), 0);
    QString error;
    QVERIFY(wire::readSecretFile(path, &error).isEmpty());
    QVERIFY2(error.contains(QStringLiteral("pertence a outro usuário")), qPrintable(error));
    // Root's own files are every program's.
    QCOMPARE(::chown(QFile::encodeName(path).constData(), 0, 0), 0);
    QCOMPARE(wire::readSecretFile(path, &error), QByteArray("s3gr3d0"));
}

QTEST_GUILESS_MAIN(TstSecretFile)
#include "tst_secretfile.moc"
