// The programs as a system has them: `cmake --install` into a scratch root, and the Debian
// packages made from the same build unpacked into another. The installed programs find their
// libraries and the plug-in and answer --help and --version; the packages declare what they link;
// the service unit passes systemd's checks where systemd is there.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The result of one finished program. A status of -1 stands for no usable exit code: it did not
// start, ran out of time or crashed.
struct Run
{
    int status = -1;
    QString out;
};

// Runs a program to its end and never throws or fails the test itself; callers check the status
// and show the output as the failure text.
Run run(const QString &program, const QStringList &arguments, const QString &folder = {})
{
    QProcess process;
    // Standard output and errors arrive as one text, so a failed check shows both and a check for
    // empty output covers warnings too.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // Waits up to five minutes, enough for packaging. It also returns false when the program could
    // not be started, and the error string tells the two apart.
    if (!process.waitForFinished(300000))
        return {-1, QStringLiteral("não terminou: ") + process.errorString()};
    // The exit code means something only after a normal exit, so a crash is turned into -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

// The multiarch folder of the libraries, as Debian names it.
QString triplet()
{
    // Static, so the tool runs once and later calls reuse the answer, for example
    // x86_64-linux-gnu. Trimming removes the newline that would otherwise end up inside paths.
    static const QString name =
        run(QStringLiteral("dpkg-architecture"), {"-qDEB_HOST_MULTIARCH"}).out.trimmed();
    return name;
}

} // namespace

// initTestCase fills the temporary folders once and the tests after it only read them. Since the
// roots are shared, a test that needs a changed file must work on a copy, as unitVerifies does.
class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void programsStart_data();
    void programsStart();
    void librariesResolve_data();
    void librariesResolve();
    void packages();
    void unitVerifies();
    void unitSecurity();

private:
    // Top of the build tree, where CPackConfig.cmake lies.
    QString m_build;
    QTemporaryDir m_installed;
    // Both packages are unpacked into this one root, as on a machine that has both.
    QTemporaryDir m_unpacked;
    QTemporaryDir m_debs;
};

void TestInstall::initTestCase()
{
    // The build tree is the parent of the program folder: /b/bin gives /b.
    m_build = QFileInfo(qEnvironmentVariable("KRD_BIN_DIR")).dir().absolutePath();
    QVERIFY(QFileInfo::exists(m_build + QStringLiteral("/CPackConfig.cmake")));
    // DESTDIR is put before every absolute target, so with the prefix /usr a program lands in
    // <root>/usr/bin, and files for /etc stay inside the root as well. The child process inherits
    // it from this environment.
    qputenv("DESTDIR", m_installed.path().toLocal8Bit());
    const Run install = run(QStringLiteral("cmake"), {"--install", m_build, "--prefix", "/usr"});
    // Cleared before the status check, because a failing QVERIFY2 returns at once; cpack and the
    // programs after it must not inherit it.
    qunsetenv("DESTDIR");
    QVERIFY2(install.status == 0, qPrintable(install.out));

    // -B puts the packages in a new, empty folder, so the count below cannot include any from an
    // earlier build.
    const Run pack = run(QStringLiteral("cpack"),
                         {"-G", "DEB", "--config", m_build + QStringLiteral("/CPackConfig.cmake"),
                          "-B", m_debs.path()});
    QVERIFY2(pack.status == 0, qPrintable(pack.out));
    const QStringList debs = QDir(m_debs.path()).entryList({"*.deb"}, QDir::Files);
    QCOMPARE(debs.size(), 2);
    for (const QString &deb : debs) {
        // -x only extracts the files: nothing is registered with dpkg, no package scripts run and
        // no root rights are needed.
        const Run unpack = run(QStringLiteral("dpkg-deb"),
                               {"-x", QDir(m_debs.path()).filePath(deb), m_unpacked.path()});
        QVERIFY2(unpack.status == 0, qPrintable(unpack.out));
    }
}

void TestInstall::layout_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("file");
    const QString lib = QStringLiteral("usr/lib/") + triplet() + QStringLiteral("/krd");
    const QStringList files = {"usr/bin/krd-host",
                               "usr/bin/krd-appserver",
                               "usr/bin/krd-dbtool",
                               lib + "/libPkg_krd00900.so",
                               lib + "/libkrdhostbase.so",
                               lib + "/libkrdhostscreens.so",
                               lib + "/server/libkrdwire.so",
                               "usr/share/krd/help/12500900.html",
                               "usr/share/krd/reports/KRD009.json",
                               "usr/share/krd/translations/krd_qt_pt_BR.qm",
                               "usr/share/krd/db/postgresql/schema.sql",
                               "etc/krd/appserver.conf",
                               "etc/krd/krd-host.ini",
                               "usr/lib/systemd/system/krd-appserver.service",
                               "usr/lib/sysusers.d/krd-appserver.conf"};
    // Every file is looked for under both roots, 15 files giving 30 rows, so a file installed by
    // cmake but left out of the packages shows by name.
    for (const char *root : {"install", "package"})
        for (const QString &file : files)
            QTest::addRow("%s %s", root, qPrintable(file)) << QString::fromLatin1(root) << file;
}

void TestInstall::layout()
{
    QFETCH(QString, root);
    QFETCH(QString, file);
    const QString base = root == u"install" ? m_installed.path() : m_unpacked.path();
    QVERIFY2(QFileInfo::exists(QDir(base).filePath(file)), qPrintable(file));
}

void TestInstall::programsStart_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    for (const char *root : {"install", "package"}) {
        for (const char *program : {"krd-host", "krd-appserver", "krd-dbtool"}) {
            // Expects the program name followed by "1.", as in "krd-host 1.", so a new minor
            // version does not break the test.
            QTest::addRow("%s %s --version", root, program)
                << QString::fromLatin1(root) << QString::fromLatin1(program) << "--version"
                << QStringLiteral("%1 1.").arg(QLatin1String(program));
            QTest::addRow("%s %s --help", root, program)
                << QString::fromLatin1(root) << QString::fromLatin1(program) << "--help"
                << QStringLiteral("Uso");
        }
    }
}

void TestInstall::programsStart()
{
    QFETCH(QString, root);
    QFETCH(QString, program);
    QFETCH(QString, option);
    QFETCH(QString, expected);
    const QString base = root == u"install" ? m_installed.path() : m_unpacked.path();
    // Started from inside the scratch root, so an exit status of 0 also shows that the loader
    // found the libraries from there.
    const Run result = run(QDir(base).filePath(QStringLiteral("usr/bin/") + program), {option});
    QVERIFY2(result.status == 0, qPrintable(result.out));
    // Qt's own help begins "Usage:"; ours "Uso:".
    const bool found = result.out.contains(expected) ||
                       (option == u"--help" && result.out.contains(QStringLiteral("Usage")));
    QVERIFY2(found, qPrintable(result.out));
}

void TestInstall::librariesResolve_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("krd-host") << "usr/bin/krd-host";
    QTest::newRow("krd-appserver") << "usr/bin/krd-appserver";
    QTest::newRow("krd-dbtool") << "usr/bin/krd-dbtool";
    QTest::newRow("plug-in") << QStringLiteral("usr/lib/%1/krd/libPkg_krd00900.so").arg(triplet());
}

// Asks the dynamic loader, through ldd, where each library of the unpacked files comes from. ldd
// can exit with 0 and still print "not found", so the text is checked apart from the status. The
// loop then takes lines naming libkrd, such as libkrdwire.so, and requires a path under the
// unpacked root.
void TestInstall::librariesResolve()
{
    QFETCH(QString, file);
    const QString path = QDir(m_unpacked.path()).filePath(file);
    const Run ldd = run(QStringLiteral("ldd"), {path});
    QVERIFY2(ldd.status == 0, qPrintable(ldd.out));
    QVERIFY2(!ldd.out.contains(QStringLiteral("not found")), qPrintable(ldd.out));
    // Our libraries come from the installation, not from the build folder.
    for (const QString &line : ldd.out.split(u'\n'))
        if (line.contains(QStringLiteral("libkrd")))
            QVERIFY2(line.contains(m_unpacked.path()), qPrintable(line));
}

void TestInstall::packages()
{
    for (const char *name : {"krd-appserver", "krd-host"}) {
        // Package files are named name_version_architecture.deb; the underscore in the pattern
        // ends the name, so a longer package name would not match.
        const QStringList debs =
            QDir(m_debs.path()).entryList({QLatin1String(name) + QStringLiteral("_*.deb")});
        QCOMPARE(debs.size(), 1);
        const Run depends = run(QStringLiteral("dpkg-deb"),
                                {"-f", QDir(m_debs.path()).filePath(debs.first()), "Depends"});
        QVERIFY2(depends.status == 0, qPrintable(depends.out));
        // From dpkg-shlibdeps: the C library and Qt, with versions.
        QVERIFY2(depends.out.contains(QStringLiteral("libc6 (>=")), qPrintable(depends.out));
        // Matched without a version or a closing blank, so names with a suffix, such as
        // libqt6core6t64, pass too.
        QVERIFY2(depends.out.contains(QStringLiteral("libqt6core6")), qPrintable(depends.out));
        // The final hyphen asks for a database driver package, such as libqt6sql6-sqlite;
        // libqt6sql6 alone does not satisfy it.
        QVERIFY2(depends.out.contains(QStringLiteral("libqt6sql6-")), qPrintable(depends.out));
    }
}

void TestInstall::unitVerifies()
{
    const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
    if (analyze.isEmpty())
        QSKIP("systemd-analyze não está instalado: a unidade não foi verificada");
    // The unit as installed, its programs taken from the scratch root (verify looks for them).
    QFile installed(QDir(m_unpacked.path())
                        .filePath(QStringLiteral("usr/lib/systemd/system/krd-appserver.service")));
    QVERIFY(installed.open(QIODevice::ReadOnly));
    QByteArray text = installed.readAll();
    // Program paths follow either a blank or an equals sign, so each gets its own pass:
    // "=/usr/bin/x" becomes "=<root>/usr/bin/x". The second pass cannot hit a path already
    // changed, because the root now stands before its /usr/bin/.
    text.replace(" /usr/bin/", " " + m_unpacked.path().toUtf8() + "/usr/bin/");
    text.replace("=/usr/bin/", "=" + m_unpacked.path().toUtf8() + "/usr/bin/");
    QTemporaryDir folder;
    // The copy keeps the unit's file name, since systemd takes the name and type of a unit from
    // it.
    QFile unit(folder.filePath(QStringLiteral("krd-appserver.service")));
    QVERIFY(unit.open(QIODevice::WriteOnly));
    unit.write(text);
    // Closing writes out the buffered text before another process reads the file.
    unit.close();
    const Run verify = run(analyze, {"verify", unit.fileName()});
    // verify can print warnings and still exit with 0, so its output must be empty as well.
    QVERIFY2(verify.status == 0 && verify.out.trimmed().isEmpty(), qPrintable(verify.out));
}

void TestInstall::unitSecurity()
{
    const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
    if (analyze.isEmpty())
        QSKIP("systemd-analyze não está instalado: a nota de segurança não foi calculada");
    const QString unit =
        QDir(m_unpacked.path())
            .filePath(QStringLiteral("usr/lib/systemd/system/krd-appserver.service"));
    // The exposure, from 0 (all locked down) to 10; ours must stay "OK" or better.
    const Run security =
        run(analyze, {"security", "--offline=true", "--threshold=20", "--no-pager", unit});
    // Checked before the status: a version without this command or option also exits with an
    // error, which should skip the test, not fail it.
    if (security.out.contains(QStringLiteral("Unknown command")) ||
        security.out.contains(QStringLiteral("unrecognized option")))
        QSKIP("este systemd-analyze não avalia unidades fora do systemd em execução");
    // The threshold is on a scale of 0 to 100, so 20 means an exposure of 2.0; above that the
    // command exits with an error.
    QVERIFY2(security.status == 0, qPrintable(security.out));
    QVERIFY2(security.out.contains(QStringLiteral("Overall exposure level")),
             qPrintable(security.out));
    // The output ends in a newline, so the last piece is empty and counting from -2 gives the
    // final line, the one with the overall result.
    qInfo("%s", qPrintable(security.out.section(u'\n', -2).trimmed()));
}

// Needs no display: the test object runs under a QCoreApplication.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
