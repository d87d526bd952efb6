/*
 * Checks how the host's configuration is read from an INI file: defaults, key by key loading,
 * warnings for bad or unknown keys, and secrets taken from separate files. Each test writes small
 * files into a temporary directory, loads them into a HostConfig and compares its fields. Warnings
 * are part of the result, so the expected ones are announced before the call that logs them. The
 * last test loads the shared configuration instead, which the routines read, and puts the earlier
 * copy back.
 */
#include "host/base/hostconfig.h"
#include "host/base/routines.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace host;

// The directory is shared by all the tests and removed with the object; the counter keeps their
// files apart.
class TestHostConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultsServeTheDemo();
    void loadsEveryKey();
    void masksKeepSemicolonsAndBlanks();
    void loadStartsFromDefaults();
    void badPortKeepsDefault();
    void secretsOnlyFromFiles();
    void tokenFileReadAsTheServerReadsIt();
    void exposedTokenFileWarnedOncePerFile();
    void missingFile();
    void overridesReachRoutines();

private:
    QString write(const QByteArray &text);
    QTemporaryDir dir;
    int files = 0;
};

void TestHostConfig::initTestCase()
{
    // Points QStandardPaths at test locations, away from the user's own settings and data.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dir.isValid());
}

// Gives each call a new file, host1.ini, host2.ini and so on, so no test reads another's text. The
// file is closed on return, before load opens it.
QString TestHostConfig::write(const QByteArray &text)
{
    const QString path = dir.filePath(QStringLiteral("host%1.ini").arg(++files));
    QFile file(path);
    // QVERIFY cannot be used in a function that returns a value, so a failed write ends the run.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Nothing is loaded here: these are the values of a newly made object, and load falls back to the
// same ones for keys the file lacks.
void TestHostConfig::defaultsServeTheDemo()
{
    const HostConfig config;
    QCOMPARE(config.webUrl, QStringLiteral("127.0.0.1"));
    QCOMPARE(config.webPort, 7090);
    QCOMPARE(config.filiProc, QStringLiteral("001"));
    QVERIFY(config.databaseUrl.startsWith(QStringLiteral("sqlite:/")));
    QVERIFY(config.databaseUrl.endsWith(QStringLiteral("/krd/demo.db")));
    QCOMPARE(config.pictures.value(0), QStringLiteral("9.99.999;1;_"));
    QVERIFY(config.registrationMasks.isEmpty());
    QVERIFY(config.tokenFile.isEmpty());
    // Without a token file the token is empty, and no warning is expected.
    QCOMPARE(config.token(), QString());
}

void TestHostConfig::loadsEveryKey()
{
    // The text also covers a comment line and blanks around the equals sign, which must not end up
    // in the value.
    const QString path = write("# host\n"
                               "[Server]\n"
                               "WebURL = 10.0.0.5\n"
                               "WebPort=7100\n"
                               "TokenFile=/run/krd/token\n"
                               "[Database]\n"
                               "URL=postgresql://krd@db:5432/krd\n"
                               "PasswordFile=/run/krd/db\n"
                               "[Host]\n"
                               "FiliProc=002\n"
                               "User=maria\n"
                               "ReportFolder=/srv/relatorios\n");
    HostConfig config;
    QVERIFY(config.load(path));
    QCOMPARE(config.webUrl, QStringLiteral("10.0.0.5"));
    QCOMPARE(config.webPort, 7100);
    // Loading keeps the path as written; the token itself is read when token() is called.
    QCOMPARE(config.tokenFile, QStringLiteral("/run/krd/token"));
    QCOMPARE(config.databaseUrl, QStringLiteral("postgresql://krd@db:5432/krd"));
    QCOMPARE(config.databasePasswordFile, QStringLiteral("/run/krd/db"));
    QCOMPARE(config.filiProc, QStringLiteral("002"));
    QCOMPARE(config.userName, QStringLiteral("maria"));
    QCOMPARE(config.reportFolder, QStringLiteral("/srv/relatorios"));
}

// A mask's ';' is no comment and its blank place character survives in quotes.
void TestHostConfig::masksKeepSemicolonsAndBlanks()
{
    // The first mask is unquoted and the other two are quoted, to keep the blank at their end.
    const QString path = write("[DBPict]\n"
                               "0=99.99.9999;0;_\n"
                               "[PictPess]\n"
                               "f=\"999.999.999/99;0; \"\n"
                               "O=\"cccccccccc;0; \"\n");
    HostConfig config;
    QVERIFY(config.load(path));
    QCOMPARE(config.pictures.value(0), QStringLiteral("99.99.9999;0;_"));
    // The file spells this key as a small f, yet it is found under the capital.
    QCOMPARE(config.registrationMasks.value(QStringLiteral("F")),
             QStringLiteral("999.999.999/99;0; "));
    QCOMPARE(config.registrationMasks.value(QStringLiteral("O")), QStringLiteral("cccccccccc;0; "));
}

// A second load on the same object must not inherit from the first: FiliProc was 003, the second
// file omits it, and it is 001 again.
void TestHostConfig::loadStartsFromDefaults()
{
    HostConfig config;
    QVERIFY(config.load(write("[Host]\nFiliProc=003\n")));
    QVERIFY(config.load(write("[Server]\nWebPort=8000\n")));
    QCOMPARE(config.filiProc, QStringLiteral("001"));
    QCOMPARE(config.webPort, 8000);
}

void TestHostConfig::badPortKeepsDefault()
{
    const QString path = write("[Server]\nWebPort=porta\n[Outro]\nChave=1\n");
    HostConfig config;
    // Expected warnings are announced before the load; QtTest fails the test if one of them does
    // not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("WebPort 'porta' não é uma porta"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Chave desconhecida outro/chave"));
    // A bad value or an unknown key is no failure: load still returns true and lists the problem.
    QVERIFY(config.load(path));
    QCOMPARE(config.webPort, 7090);
    // Said in Portuguese, for the window to show.
    QCOMPARE(config.problems,
             (QStringList{"WebPort 'porta' não é uma porta (de 1 a 65535); usada a porta 7090.",
                          "Chave desconhecida outro/chave ignorada."}));
}

void TestHostConfig::secretsOnlyFromFiles()
{
    const QString tokenPath = dir.filePath(QStringLiteral("token"));
    QFile token(tokenPath);
    QVERIFY(token.open(QIODevice::WriteOnly));
    token.write("s3gr3d0 \n");
    token.close();
    // Readable by the owner alone, so that no warning about exposure joins the two expected below.
    QVERIFY(token.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    const QString path = write("[Server]\nToken=em-claro\nTokenFile=" + tokenPath.toUtf8() +
                               "\n[Database]\nURL=sqlite:/tmp/x.db\nPassword=em-claro\n");
    HostConfig config;
    // The warnings name the keys, never the values.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("server/token ignorada"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("database/password ignorada"));
    QVERIFY(config.load(path));
    // The blank and the line break at the end of the file are not part of the token, and the one
    // written in the configuration has no effect.
    QCOMPARE(config.token(), QStringLiteral("s3gr3d0"));

    // Changed without a new load: token() opens the file on each call. An unreadable one gives a
    // warning and an empty token, not an exception.
    config.tokenFile = dir.filePath(QStringLiteral("absent"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("absent.*não pôde ser lido"));
    QCOMPARE(config.token(), QString());
}

// Two cases on one path: a file with a second line is refused outright, and one open to others is
// read but warned about.
void TestHostConfig::tokenFileReadAsTheServerReadsIt()
{
    const QString tokenPath = dir.filePath(QStringLiteral("token-lines"));
    QFile token(tokenPath);
    QVERIFY(token.open(QIODevice::WriteOnly));
    token.write("s3gr3d0\nsecond line\n");
    token.close();
    QVERIFY(token.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    HostConfig config;
    config.tokenFile = tokenPath;
    // Refused, as the server refuses it, rather than half read.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("mais de uma linha"));
    QCOMPARE(config.token(), QString());
    // Readable by others: read, with a warning.
    QVERIFY(token.open(QIODevice::WriteOnly | QIODevice::Truncate));
    token.write("s3gr3d0\n");
    token.close();
    // Set again because truncating an existing file keeps its former permissions.
    QVERIFY(token.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("pode ser lido ou alterado por outros"));
    QCOMPARE(config.token(), QStringLiteral("s3gr3d0"));
}

namespace {

// A Qt message handler is a plain function and cannot capture, so the list it fills is reached
// through this pointer. It is null except while the test below collects.
QStringList *g_warnings = nullptr;

// Keeps warnings and drops messages of other types while it is installed.
void collectWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg && g_warnings)
        g_warnings->append(text);
}

} // namespace

// Each connection reads the token again; the log hears of a file others may read once, and of
// each such file.
void TestHostConfig::exposedTokenFileWarnedOncePerFile()
{
    QStringList paths;
    // These two names are used by no other test, so neither file has been warned about before.
    // Group read access is enough to count as exposed.
    for (const char *name : {"token-exposed-a", "token-exposed-b"}) {
        paths << dir.filePath(QLatin1String(name));
        QFile token(paths.last());
        QVERIFY(token.open(QIODevice::WriteOnly));
        token.write("s3gr3d0\n");
        token.close();
        QVERIFY(token.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    }
    QStringList warnings;
    g_warnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(collectWarning);
    QString error;
    QStringList tokens;
    // The order tells remembering each file from remembering just the last: reads 1 and 3 warn,
    // while the returns to the first and second files, reads 4 and 5, do not.
    for (const QString &path : {paths[0], paths[0], paths[1], paths[0], paths[1]})
        tokens << HostConfig::readTokenFile(path, &error);
    // Put back before the checks, since a failing one returns at once and would leave the handler
    // installed.
    qInstallMessageHandler(previous);
    g_warnings = nullptr;
    QCOMPARE(tokens, QStringList(5, QStringLiteral("s3gr3d0")));
    QCOMPARE(warnings.size(), 2);
    QVERIFY(warnings[0].contains(paths[0]));
    QVERIFY(warnings[1].contains(paths[1]));
}

void TestHostConfig::missingFile()
{
    HostConfig config;
    // A value that is no default, to show that a failed load still resets the object: the port
    // ends as 7090, not 1.
    config.webPort = 1;
    QString error;
    QVERIFY(!config.load(dir.filePath(QStringLiteral("none.ini")), &error));
    QVERIFY(error.startsWith(QStringLiteral("Não foi possível ler o arquivo de configuração")));
    QVERIFY2(error.endsWith(QStringLiteral(": o arquivo não existe.")), qPrintable(error));
    QCOMPARE(config.webPort, 7090);
}

void TestHostConfig::overridesReachRoutines()
{
    // hostConfig() gives access to the one object the routines read, so its state is copied here
    // and assigned back at the end.
    const HostConfig saved = hostConfig();
    QVERIFY(
        hostConfig().load(write("[Server]\nWebURL=srv\nWebPort=7200\n[Host]\nFiliProc=009\n"
                                "[DBPict]\n0=99.99;1;_\n[PictPess]\nJ=\"99999999999999;0; \"\n")));
    QCOMPARE(WebURL(), QStringLiteral("srv"));
    QCOMPARE(WebPort(), 7200);
    QCOMPARE(FiliProc(), QStringLiteral("009"));
    QCOMPARE(DBPict(0), QStringLiteral("99.99;1;_"));
    // The mask 99.99 has two groups, hence 2; the default 9.99.999 would have three.
    QCOMPARE(DBPictObj(0).GetTtNiveis(), 2);
    QCOMPARE(PictPess(QStringLiteral("J")), QStringLiteral("99999999999999;0; "));
    // An empty kind gets the same mask as J.
    QCOMPARE(PictPess(QString()), QStringLiteral("99999999999999;0; "));
    // The file gives no mask for F, so the built-in one still answers: an override replaces its
    // own key and no other.
    QCOMPARE(PictPess(QStringLiteral("F")), QStringLiteral("999.999.999-99;0; "));
    hostConfig() = saved;
}

QTEST_MAIN(TestHostConfig)
#include "tst_hostconfig.moc"
