/*
 * Runs krd-dbtool as a child process and checks what its caller sees: exit status, standard
 * output, standard error and files left behind. One table-driven test feeds it command lines it
 * must refuse; the other takes init, demo and generate through each database kind. Both go through
 * runTool, which packs the outcome of one run into a Result. In the second test the order of runs
 * matters, since each run on the demo database meets what the previous one left there.
 */
#include "../support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

using testsupport::TestDatabase;
using Kind = wire::DatabaseUrl::Kind;

namespace {

struct Result
{
    // Stays -1 unless the tool exits normally, so a failed start, a timeout or a crash is not
    // taken for the 0, 1 or 2 the tests expect.
    int status = -1;
    QString out;
    QString err;
};

QString toolPath()
{
    // KRD_BIN_DIR wins when set; otherwise the tool is looked for beside the test program.
    const QString bin = qEnvironmentVariable("KRD_BIN_DIR", QCoreApplication::applicationDirPath());
    return QDir(bin).filePath(QStringLiteral("krd-dbtool"));
}

Result runTool(const QStringList &args)
{
    QProcess process;
    process.start(toolPath(), args);
    Result result;
    // Ten seconds to start and five minutes to finish. On failure both texts stay empty, and the
    // QProcess destructor kills a child that is still running.
    if (!process.waitForStarted(10000) || !process.waitForFinished(300000))
        return result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Decoded as UTF-8 because the expected messages contain accents, as in "opção".
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace

class TstDbTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusesBadCommandLines_data();
    void refusesBadCommandLines();
    void initDemoGenerate_data();
    void initDemoGenerate();
};

void TstDbTool::initTestCase()
{
    // A failure here stops the remaining tests, so a missing tool shows up as its path rather than
    // as a series of -1 statuses.
    QVERIFY2(QFile::exists(toolPath()), qPrintable(toolPath()));
}

void TstDbTool::refusesBadCommandLines_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");

    // Status 2 marks a command line that is itself wrong; status 1, in the last two rows, marks
    // one that is well formed but whose URL is refused.
    QTest::newRow("nothing") << QStringList{} << 2 << "falta o comando";
    QTest::newRow("unknown command")
        << QStringList{"drop", "--db", "sqlite:x.db"} << 2 << "comando desconhecido: drop";
    QTest::newRow("no url") << QStringList{"init"} << 2 << "falta --db";
    QTest::newRow("url value missing") << QStringList{"init", "--db"} << 2 << "falta o valor";
    QTest::newRow("unknown option") << QStringList{"init", "--db", "sqlite:x.db", "--force"} << 2
                                    << "opção desconhecida: --force";
    QTest::newRow("tests not a number")
        << QStringList{"generate", "--db", "sqlite:x.db", "--tests", "muitos"} << 2 << "--tests";
    QTest::newRow("tests for demo") << QStringList{"demo", "--db", "sqlite:x.db", "--tests", "5"}
                                    << 2 << "só valem para generate";
    QTest::newRow("fixed dates for init")
        << QStringList{"init", "--db", "sqlite:x.db", "--fixed-dates"} << 2 << "só vale para demo";
    QTest::newRow("bad url") << QStringList{"init", "--db", "mysql://u@h/db"} << 1
                             << "URL do banco de dados inválida";
    QTest::newRow("password in url")
        << QStringList{"init", "--db", "postgresql://u:Segredo9@h/db"} << 1 << "senha";
}

void TstDbTool::refusesBadCommandLines()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, says);
    QTemporaryDir dir;
    // The child inherits this directory, so the relative sqlite:x.db of the rows would be created
    // here, where the last check looks for it.
    QDir::setCurrent(dir.path());
    const Result result = runTool(args);
    QCOMPARE(result.status, status);
    QVERIFY2(result.err.contains(says), qPrintable(result.err));
    // Checked for every row, but it bites on the "password in url" row: the message must explain
    // the refusal without echoing the password. Both literals must change together.
    QVERIFY(!result.err.contains(QStringLiteral("Segredo9")));
    if (status == 2)
        QVERIFY(result.err.contains(QStringLiteral("Uso: krd-dbtool")));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.db"))));
}

void TstDbTool::initDemoGenerate_data()
{
    QTest::addColumn<Kind>("kind");
    for (Kind kind : {Kind::Sqlite, Kind::PostgreSql, Kind::Firebird})
        QTest::newRow(qPrintable(TestDatabase::tag(kind))) << kind;
}

void TstDbTool::initDemoGenerate()
{
    QFETCH(Kind, kind);
    TestDatabase demo(kind);
    if (!demo.isReady())
        QSKIP(qPrintable(demo.skipReason()));
    const QString url = demo.url().toString();

    Result result = runTool({QStringLiteral("init"), QStringLiteral("--db"), url});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QVERIFY2(result.out.contains(QStringLiteral("Esquema pronto")), qPrintable(result.out));
    // A second init meets an existing schema and must still succeed.
    result = runTool({QStringLiteral("init"), QStringLiteral("--db"), url});
    QVERIFY2(result.status == 0, qPrintable(result.err));

    result = runTool({QStringLiteral("demo"), QStringLiteral("--db"), url});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QVERIFY2(result.out.contains(QStringLiteral("9 testes")), qPrintable(result.out));
    // Repeating demo is no error either: status 0, with a message that the set is already there.
    result = runTool({QStringLiteral("demo"), QStringLiteral("--db"), url});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QVERIFY2(result.out.contains(QStringLiteral("já está")), qPrintable(result.out));

    // The options are valid here, so the refusal over existing data gives 1 and not 2.
    result = runTool({QStringLiteral("generate"), QStringLiteral("--db"), url,
                      QStringLiteral("--tests"), QStringLiteral("10")});
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.contains(QStringLiteral("já tem dados")), qPrintable(result.err));

    // generate needs a database without data, hence a second one. The kind was ready above, so not
    // being ready now is a failure, not a skip.
    TestDatabase generated(kind);
    QVERIFY(generated.isReady());
    result = runTool({QStringLiteral("generate"), QStringLiteral("--db"),
                      generated.url().toString(), QStringLiteral("--tests"), QStringLiteral("1500"),
                      QStringLiteral("--products"), QStringLiteral("300")});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    // The count is printed with a dot between thousands: 1500 appears as "1.500".
    QVERIFY2(result.out.contains(QStringLiteral("1.500 testes")), qPrintable(result.out));
}

QTEST_GUILESS_MAIN(TstDbTool)
#include "tst_dbtool.moc"
