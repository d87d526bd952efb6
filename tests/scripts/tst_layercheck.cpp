// The layer check run over a copy of the sources with one line added: what it must refuse (a
// dialog's own class reaching the maintenance screen or another dialog, a screen including a
// dialog's inner header, the same written as a relative, angled or indented include, or a unit's
// namespace used through a declaration written by hand) and what it must let through (the creation
// units meeting each other, the maintenance screen opening the dialogs).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Copies the folder's files below into the target, keeping their paths.
bool copyTree(const QString &from, const QString &to)
{
    const QDir source(from);
    // mkpath also succeeds when the folder already exists, and it has to come first because
    // QFile::copy does not create missing folders.
    if (!QDir().mkpath(to))
        return false;
    // Without NoDotAndDotDot the list would hold "." and "..", and the recursion would never end.
    for (const QFileInfo &entry :
         source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + u'/' + entry.fileName();
        // Folders recurse and files are copied. QFile::copy refuses to overwrite, so the target
        // must not already hold a file of the same name. The first failure stops the whole copy.
        if (entry.isDir() ? !copyTree(entry.filePath(), target)
                          : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

} // namespace

// All tests share one temporary copy of the sources, made once in initTestCase(). Each data row
// changes a single file of that copy, runs the script through check() and puts the file back, so
// rows do not depend on their order.
class TestLayerCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sourcesPass();
    void addedLine_data();
    void addedLine();

private:
    struct Run
    {
        // The value -1 stands for a run with no usable exit code (not started, timed out or
        // crashed). It matches neither the 0 nor the 1 that the tests expect, so such a run fails
        // in both directions.
        int status = -1;
        QString out;
    };
    Run check();

    // The folder is deleted with the test object, so the real sources are never written to.
    QTemporaryDir m_copy;
};

// Qt Test runs this slot before the others and skips them all if it fails. The script is placed
// beside src just as in the source tree, because check() passes it no path to the sources.
void TestLayerCheck::initTestCase()
{
    const QString source = qEnvironmentVariable("KRD_SOURCE_DIR");
    QVERIFY2(!source.isEmpty(), "KRD_SOURCE_DIR não definido");
    QVERIFY(m_copy.isValid());
    QVERIFY(copyTree(source + QStringLiteral("/src"), m_copy.filePath(QStringLiteral("src"))));
    QVERIFY(QDir().mkpath(m_copy.filePath(QStringLiteral("scripts"))));
    QVERIFY(QFile::copy(source + QStringLiteral("/scripts/layercheck"),
                        m_copy.filePath(QStringLiteral("scripts/layercheck"))));
}

TestLayerCheck::Run TestLayerCheck::check()
{
    QProcess process;
    // With the channels merged, readAll() returns both output streams, so a complaint is found
    // whichever one the script writes to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("bash"), {m_copy.filePath(QStringLiteral("scripts/layercheck"))});
    // The wait also fails when bash could not be started; the error text then takes the place of
    // the output in the failure message.
    if (!process.waitForFinished(120000))
        return {-1, process.errorString()};
    // An exit code means something only after a normal exit, so a crash is mapped to -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

// The baseline for the data rows: the untouched copy must pass, otherwise a refusal in addedLine()
// would prove nothing about the added line.
void TestLayerCheck::sourcesPass()
{
    const Run run = check();
    QVERIFY2(run.status == 0, qPrintable(run.out));
}

// Each row gives a file relative to src, the line to append to it, and whether the check must
// refuse the result. The file must exist in the sources, since addedLine() opens it for reading
// first.
void TestLayerCheck::addedLine_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("refused");

    const QString maintenanceUnit = QStringLiteral("#include \"maintenance/testeprodunit.h\"");
    QTest::newRow("dialog class reaches the maintenance unit")
        << "filter/Cli_krd00902.cpp" << maintenanceUnit << true;
    QTest::newRow("dialog header reaches the maintenance unit")
        << "performance/Cli_krd00909.h" << maintenanceUnit << true;
    QTest::newRow("dialog class reaches another dialog's unit")
        << "autoreg/Cli_krd00904.cpp"
        << "#include \"filter/filtesteprodunit.h\"" << true;
    QTest::newRow("creation unit includes another dialog's class")
        << "filter/filtesteprodunit.cpp"
        << "#include \"autoreg/Cli_krd00904.h\"" << true;
    QTest::newRow("maintenance includes a dialog's class")
        << "maintenance/comandos.cpp"
        << "#include \"filter/Cli_krd00902.h\"" << true;
    QTest::newRow("maintenance unit includes a dialog's inner header")
        << "maintenance/testeprodunit.cpp"
        << "#include \"history/tiposrendimento.h\"" << true;
    // From src/report, "../maintenance" leads to src/maintenance, so this is the same header as in
    // the first rows under another spelling.
    QTest::newRow("relative include") << "report/Cli_krd00901.cpp"
                                      << "#include \"../maintenance/testeprodunit.h\"" << true;
    QTest::newRow("angled include") << "yieldchart/Cli_krd00908.cpp"
                                    << "#include <maintenance/testeprodunit.h>" << true;
    // The preprocessor accepts blanks before and after the #, so a search for "#include" at the
    // start of a line would miss this one.
    QTest::newRow("indented include") << "expiry/Cli_krd00905.cpp"
                                      << "  #  include \"maintenance/testeprodunit.h\"" << true;
    // There is no include to find here; only the qualified name gives the dependency away.
    QTest::newRow("unit namespace through a hand-written declaration")
        << "expiry/Cli_krd00905.cpp"
        << "bool mostra() { return Cli_krd00900::MostraTesteProd(QString()); }" << true;
    QTest::newRow("photos reach a screen") << "photos/paginafotos.cpp" << maintenanceUnit << true;
    QTest::newRow("data reaches a screen") << "data/clientdataset.cpp"
                                           << "#include \"filter/filtesteprodunit.h\"" << true;

    // From here on the rows must pass. They guard against a check that refuses too much, as the
    // rows above guard against one that refuses too little.
    QTest::newRow("creation unit reaches the maintenance unit")
        << "yieldchart/grafrendunit.cpp" << maintenanceUnit << false;
    QTest::newRow("creation unit reaches another dialog's unit")
        << "report/reltesteprodunit.cpp"
        << "#include \"filter/filtesteprodunit.h\"" << false;
    QTest::newRow("maintenance opens a dialog") << "maintenance/comandos.cpp"
                                                << "#include \"history/histtesteunit.h\"" << false;
    QTest::newRow("dialog uses its own unit") << "history/Cli_krd00906.cpp"
                                              << "#include \"history/histtesteunit.h\"" << false;
    // Counterpart of the hand-written declaration row: a qualified name is allowed when the
    // namespace belongs to the dialog's own unit.
    QTest::newRow("dialog names its own unit's namespace")
        << "filter/Cli_krd00902.cpp"
        << "bool criado() { return Cli_krd00902::boIdCriado; }" << false;
}

void TestLayerCheck::addedLine()
{
    QFETCH(QString, file);
    QFETCH(QString, line);
    QFETCH(bool, refused);

    QFile source(m_copy.filePath(QStringLiteral("src/") + file));
    QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(file));
    // The exact bytes are kept so that the file can be restored unchanged for the next row.
    const QByteArray original = source.readAll();
    source.close();
    // The comma expression closes the file after a complete write and yields true. Closing flushes
    // the buffer, so the script sees the new text, and it lets the same QFile be opened again for
    // the restore.
    const auto write = [&source](const QByteArray &bytes) {
        return source.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               source.write(bytes) == bytes.size() && (source.close(), true);
    };
    QVERIFY(write(original + line.toUtf8() + '\n'));
    const Run run = check();
    // The restore comes before any check of the result, because a failing QCOMPARE or QVERIFY2
    // returns at once and would leave the added line in place for the following rows.
    QVERIFY(write(original));

    if (refused) {
        // Exactly 1 is required, not just any failure: bash itself exits with 127 when it cannot
        // find the script, and that must not count as a refusal.
        QCOMPARE(run.status, 1);
        // The message must also name the changed file, so a refusal caused by some other file does
        // not pass. The blank after the path keeps a longer name with the same beginning from
        // matching.
        QVERIFY2(run.out.contains(QStringLiteral("layercheck: ") + file + u' '),
                 qPrintable(run.out));
    } else {
        QVERIFY2(run.status == 0, qPrintable(run.out));
    }
}

QTEST_GUILESS_MAIN(TestLayerCheck)
#include "tst_layercheck.moc"
