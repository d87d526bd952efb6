/*
 * Checks how the text of a database address becomes a DatabaseUrl, and how openDatabase() turns
 * that into a named Qt connection. Good texts must split into their parts and print back in one
 * canonical form; bad ones must throw a DatabaseError that tells the user what to correct. The
 * opening tests use SQLite files in temporary folders, a loopback port nobody serves and, where
 * the environment names them, real servers. Connection names are shared by the whole process, so a
 * failed open must leave none registered and a test that opens one removes it.
 */
#include "../support/testdatabase.h"
#include "wire/databaseerror.h"
#include "wire/databaseurl.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using wire::DatabaseUrl;
using Kind = DatabaseUrl::Kind;

class TstDatabaseUrl : public QObject
{
    Q_OBJECT

private slots:
    void parsesGoodUrls_data();
    void parsesGoodUrls();
    void refusesBadUrls_data();
    void refusesBadUrls();
    void passwordInUrlIsRefusedWithoutRepeatingIt();

    void sqliteOpensInWalWithForeignKeysAndBusyTimeout();
    void sqliteMissingFileIsNotCreatedUnlessAsked();
    void sqliteFailureNamesTheFileAndLeavesNoConnection();
    void connectionNameMustBeFree();
    void kindOfFollowsTheDriver();

    void serverFailureSaysWhereAndWhatToCheck_data();
    void serverFailureSaysWhereAndWhatToCheck();
    void passwordFileOpenToOthers();
    void passwordFileIsReadAndNeverShown_data();
    void passwordFileIsReadAndNeverShown();
};

// A port of -1 means the text gave none, and an empty user or host likewise. The last column is
// what toString() must give, which need not be the text that was parsed.
void TstDatabaseUrl::parsesGoodUrls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("canonical");

    QTest::newRow("sqlite relative") << "sqlite:demo.db" << Kind::Sqlite << ""
                                     << "" << -1 << "demo.db"
                                     << "sqlite:demo.db";
    // Blanks around the address are dropped, those inside the path are kept.
    QTest::newRow("sqlite absolute, blanks around")
        << "  sqlite:/var/lib/krd/dados de teste.db " << Kind::Sqlite << ""
        << "" << -1 << "/var/lib/krd/dados de teste.db"
        << "sqlite:/var/lib/krd/dados de teste.db";
    // The type ends at the first colon, so the rest, ":memory:", keeps its own colons.
    QTest::newRow("sqlite memory") << "sqlite::memory:" << Kind::Sqlite << ""
                                   << "" << -1 << ":memory:"
                                   << "sqlite::memory:";
    // The type is recognized in capitals too and printed back in small letters.
    QTest::newRow("scheme in capitals") << "SQLITE:x.db" << Kind::Sqlite << ""
                                        << "" << -1 << "x.db"
                                        << "sqlite:x.db";
    QTest::newRow("postgresql full")
        << "postgresql://krd@db.local:5433/krd" << Kind::PostgreSql << "krd"
        << "db.local" << 5433 << "krd"
        << "postgresql://krd@db.local:5433/krd";
    // The short form of the type is printed back as the long one. The missing port stays missing:
    // no default is filled in, either in the field or in the text.
    QTest::newRow("postgres alias, no port, no user")
        << "postgres://10.0.0.5/qualidade" << Kind::PostgreSql << ""
        << "10.0.0.5" << -1 << "qualidade"
        << "postgresql://10.0.0.5/qualidade";
    // The brackets keep the colons of the address apart from the one before the port. They are not
    // part of the host, and toString() has to put them back.
    QTest::newRow("postgresql ipv6")
        << "postgresql://krd@[::1]:5432/krd" << Kind::PostgreSql << "krd"
        << "::1" << 5432 << "krd"
        << "postgresql://krd@[::1]:5432/krd";
    // The first slash after the port ends the server part and the second begins the path, giving
    // "/srv/fb/krd.fdb". With a single slash, as in the next row, what follows is an alias.
    QTest::newRow("firebird absolute path")
        << "firebird://SYSDBA@127.0.0.1:3050//srv/fb/krd.fdb" << Kind::Firebird << "SYSDBA"
        << "127.0.0.1" << 3050 << "/srv/fb/krd.fdb"
        << "firebird://SYSDBA@127.0.0.1:3050//srv/fb/krd.fdb";
    QTest::newRow("firebird alias")
        << "firebird://SYSDBA@fbserver/krd" << Kind::Firebird << "SYSDBA"
        << "fbserver" << -1 << "krd"
        << "firebird://SYSDBA@fbserver/krd";
}

void TstDatabaseUrl::parsesGoodUrls()
{
    QFETCH(QString, text);
    QFETCH(Kind, kind);
    QFETCH(QString, user);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, database);
    QFETCH(QString, canonical);

    const DatabaseUrl url = DatabaseUrl::parse(text);
    QCOMPARE(url.kind, kind);
    QCOMPARE(url.user, user);
    QCOMPARE(url.host, host);
    QCOMPARE(url.port, port);
    QCOMPARE(url.database, database);
    QCOMPARE(url.toString(), canonical);
    // The canonical text must mean the same as the original, so parsing it again gives an equal
    // value.
    QCOMPARE(DatabaseUrl::parse(url.toString()), url);
}

// The second column is a piece of the message that shows which fault was found, so a text refused
// for the wrong reason fails as well.
void TstDatabaseUrl::refusesBadUrls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("says");

    QTest::newRow("empty") << "   "
                           << "vazia";
    QTest::newRow("no scheme") << "/tmp/krd.db"
                               << "falta o tipo";
    QTest::newRow("unknown scheme") << "mysql://u@h/db"
                                    << "\"mysql\" não é conhecido";
    QTest::newRow("oracle is not served") << "oracle://u@h/db"
                                          << "não é conhecido";
    QTest::newRow("sqlite without path") << "sqlite:"
                                         << "falta o caminho";
    QTest::newRow("postgresql without //") << "postgresql:krd@h/db"
                                           << "\"//\"";
    // Without the slash and, in the next row, with nothing after it: both lack the database name
    // and get the same complaint.
    QTest::newRow("postgresql without database") << "postgresql://krd@h:5432"
                                                 << "falta o nome";
    QTest::newRow("postgresql empty database") << "postgresql://krd@h:5432/"
                                               << "falta o nome";
    // What follows the question mark must not slip through as part of the database name.
    QTest::newRow("postgresql parameters") << "postgresql://krd@h/db?sslmode=require"
                                           << "parâmetros";
    QTest::newRow("no host") << "postgresql://krd@:5432/db"
                             << "servidor";
    QTest::newRow("empty user") << "postgresql://@h/db"
                                << "usuário";
    QTest::newRow("port not a number") << "postgresql://krd@h:54x2/db"
                                       << "porta";
    // Ports run from 1 to 65535, so this row and the next lie outside at either end.
    QTest::newRow("port zero") << "postgresql://krd@h:0/db"
                               << "porta";
    QTest::newRow("port too big") << "firebird://SYSDBA@h:70000//x.fdb"
                                  << "porta";
    // The colon promises a port, and the path begins right after it.
    QTest::newRow("port empty") << "firebird://SYSDBA@h://x.fdb"
                                << "porta";
    // Without brackets nothing tells which colon begins the port.
    QTest::newRow("bare ipv6") << "postgresql://krd@::1:5432/db"
                               << "colchetes";
    QTest::newRow("unclosed ipv6") << "postgresql://krd@[::1:5432/db"
                                   << "\"]\"";
    QTest::newRow("firebird without path") << "firebird://SYSDBA@h:3050"
                                           << "caminho";
    // The brackets close properly here, but the host between them would be "[1".
    QTest::newRow("bracket in brackets") << "firebird://[[1]:30/d"
                                         << "caracteres inválidos";
    QTest::newRow("blank in host") << "postgresql://krd@db host/krd"
                                   << "caracteres inválidos";
    // Joined from pieces so that the NUL is kept; a plain C string would end there.
    QTest::newRow("NUL in host") << QStringLiteral("postgresql://krd@db") + QChar(u'\0') +
                                        QStringLiteral("x/krd")
                                 << "caracteres inválidos";
}

void TstDatabaseUrl::refusesBadUrls()
{
    QFETCH(QString, text);
    QFETCH(QString, says);
    try {
        DatabaseUrl::parse(text);
        QFAIL("the URL was accepted");
    } catch (const wire::DatabaseError &e) {
        QVERIFY2(e.message().contains(says), qPrintable(e.message()));
        // Whatever the fault, the message must also show how an address is written, of which this
        // is one form.
        QVERIFY2(e.message().contains(QStringLiteral("sqlite:ARQUIVO")), qPrintable(e.message()));
    }
}

// Messages may end up in logs or on a screen, so the refusal must speak of the password without
// quoting it. The third address has a bad port too: complaining about "9x" while repeating the
// text around it would give the password away.
void TstDatabaseUrl::passwordInUrlIsRefusedWithoutRepeatingIt()
{
    for (const QString &text : {QStringLiteral("postgresql://krd:Segredo42@h:5432/krd"),
                                QStringLiteral("firebird://SYSDBA:Segredo42@h//srv/krd.fdb"),
                                QStringLiteral("postgresql://krd:Segredo42@h:9x/krd")}) {
        try {
            DatabaseUrl::parse(text);
            QFAIL("a URL with a password was accepted");
        } catch (const wire::DatabaseError &e) {
            QVERIFY2(!e.message().contains(QStringLiteral("Segredo42")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("senha")), qPrintable(e.message()));
        }
    }
}

void TstDatabaseUrl::sqliteOpensInWalWithForeignKeysAndBusyTimeout()
{
    QTemporaryDir dir;
    // Only the path is set, so the test counts on a new DatabaseUrl being of the SQLite kind.
    DatabaseUrl url;
    url.database = dir.filePath(QStringLiteral("wal.db"));
    {
        // The block destroys the connection object and the query before removeDatabase(), which
        // otherwise warns that the connection is still in use.
        QSqlDatabase db =
            wire::openDatabase(url, QStringLiteral("wal"), {}, wire::OpenMode::CreateMissing);
        // Asked on the same connection, because foreign_keys and busy_timeout hold per connection
        // and a second one would tell nothing about this one. The WAL mode is kept in the file.
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("wal"));
        QVERIFY(query.exec(QStringLiteral("PRAGMA foreign_keys")) && query.next());
        QCOMPARE(query.value(0).toInt(), 1);
        QVERIFY(query.exec(QStringLiteral("PRAGMA busy_timeout")) && query.next());
        // In milliseconds: a writer waits at least 5 seconds for another before it fails.
        QVERIFY(query.value(0).toInt() >= 5000);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("wal"));
}

// SQLite by itself creates a missing file on opening. A mistyped path would then yield an empty
// database instead of an error, so creation has to be asked for.
void TstDatabaseUrl::sqliteMissingFileIsNotCreatedUnlessAsked()
{
    QTemporaryDir dir;
    DatabaseUrl url;
    url.database = dir.filePath(QStringLiteral("novo.db"));
    try {
        wire::openDatabase(url, QStringLiteral("missing"));
        QFAIL("a missing database file was opened");
    } catch (const wire::DatabaseError &e) {
        QVERIFY2(e.message().contains(url.database), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("krd-dbtool init")), qPrintable(e.message()));
    }
    // Checked before the second open, which does create the file.
    QVERIFY(!QFile::exists(url.database));
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("missing")));

    // Takes the same name again, which works only if the failed attempt released it. The returned
    // object is dropped at once, so the name can be removed on the next line.
    wire::openDatabase(url, QStringLiteral("missing"), {}, wire::OpenMode::CreateMissing);
    QSqlDatabase::removeDatabase(QStringLiteral("missing"));
    QVERIFY(QFile::exists(url.database));
}

void TstDatabaseUrl::sqliteFailureNamesTheFileAndLeavesNoConnection()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("texto.db"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // It must have content: SQLite takes an empty file for a new database. As SQLite doesn't read
    // the file until the first statement, the fault shows only if openDatabase() really uses the
    // connection.
    file.write(QByteArray(4096, 'x')); // not an SQLite file
    file.close();

    DatabaseUrl url;
    url.database = path;
    try {
        wire::openDatabase(url, QStringLiteral("broken"));
        QFAIL("a file that is no database was opened");
    } catch (const wire::DatabaseError &e) {
        QVERIFY2(e.message().contains(path), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("Verifique")), qPrintable(e.message()));
    }
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("broken")));

    // CreateMissing makes the file but not the folder around it, and the message must blame the
    // folder.
    url.database = dir.filePath(QStringLiteral("não existe/x.db"));
    try {
        wire::openDatabase(url, QStringLiteral("broken"), {}, wire::OpenMode::CreateMissing);
        QFAIL("a database in a missing folder was opened");
    } catch (const wire::DatabaseError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("pasta")), qPrintable(e.message()));
    }
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("broken")));
}

// Qt itself would replace the connection that holds the name, pulling it away from whoever uses
// it, so openDatabase() has to refuse.
void TstDatabaseUrl::connectionNameMustBeFree()
{
    DatabaseUrl url = DatabaseUrl::parse(QStringLiteral("sqlite::memory:"));
    wire::openDatabase(url, QStringLiteral("twice"));
    try {
        wire::openDatabase(url, QStringLiteral("twice"));
        QFAIL("the same connection name was registered twice");
    } catch (const wire::DatabaseError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("\"twice\"")), qPrintable(e.message()));
    }
    // The first connection must have survived the refusal. The false keeps Qt from opening it
    // here, so isOpen() tells the state it was left in.
    QVERIFY(QSqlDatabase::database(QStringLiteral("twice"), false).isOpen());
    QSqlDatabase::removeDatabase(QStringLiteral("twice"));
}

void TstDatabaseUrl::kindOfFollowsTheDriver()
{
    {
        QSqlDatabase db = wire::openDatabase(DatabaseUrl::parse(QStringLiteral("sqlite::memory:")),
                                             QStringLiteral("kind"));
        QCOMPARE(wire::kindOf(db), Kind::Sqlite);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kind"));
    // These two connections are never opened: the kind has to come from the driver name, with no
    // server at hand.
    QCOMPARE(wire::kindOf(QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("k2"))),
             Kind::PostgreSql);
    QCOMPARE(
        wire::kindOf(QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("k3"))),
        Kind::Firebird);
    QSqlDatabase::removeDatabase(QStringLiteral("k2"));
    QSqlDatabase::removeDatabase(QStringLiteral("k3"));
}

// The second column is the environment variable that carries the password for this kind, which the
// message must name.
void TstDatabaseUrl::serverFailureSaysWhereAndWhatToCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("variable");
    // Port 1 on loopback: nobody listens there, the connection is refused at once.
    QTest::newRow("postgresql") << "postgresql://krd@127.0.0.1:1/krd"
                                << "PGPASSWORD";
    QTest::newRow("firebird") << "firebird://SYSDBA@127.0.0.1:1//srv/krd.fdb"
                              << "ISC_PASSWORD";
}

// The message must carry the host with its port, the database and the variable for the password,
// so that the user can check each of them.
void TstDatabaseUrl::serverFailureSaysWhereAndWhatToCheck()
{
    QFETCH(QString, text);
    QFETCH(QString, variable);
    const DatabaseUrl url = DatabaseUrl::parse(text);
    try {
        wire::openDatabase(url, QStringLiteral("refused"));
        QFAIL("a database nobody serves was opened");
    } catch (const wire::DatabaseError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("127.0.0.1:1")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(url.database), qPrintable(e.message()));
        QVERIFY2(e.message().contains(variable), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("servidor")), qPrintable(e.message()));
    }
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("refused")));
}

void TstDatabaseUrl::passwordFileOpenToOthers()
{
    // As ssh does with its keys: refused when the password would travel to another machine,
    // a warning when the database is on this one.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("password"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Segredo123\n");
    file.close();
    // This is mode 0604: others may read the file but not write to it, and reading alone must be
    // enough to object.
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    // A host name and an address in a private network: both count as another machine.
    for (const char *text :
         {"postgresql://krd@db.example.org/krd", "firebird://SYSDBA@10.1.2.3:3050//srv/krd.fdb"}) {
        try {
            wire::openDatabase(DatabaseUrl::parse(QString::fromLatin1(text)),
                               QStringLiteral("exposed"), path);
            QFAIL("a password file open to others was used");
        } catch (const wire::DatabaseError &e) {
            QVERIFY2(e.message().contains(u"outros usuários"), qPrintable(e.message()));
            QVERIFY(!e.message().contains(u"Segredo123"));
        }
    }
    // Has to be announced before the call that warns. It is also a check, since QTest fails the
    // test if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("chmod 600")));
    try {
        // The file is accepted with the warning, so the failure that follows is the refused
        // connection, and its message must not blame the permissions.
        wire::openDatabase(DatabaseUrl::parse(QStringLiteral("postgresql://krd@127.0.0.1:1/krd")),
                           QStringLiteral("exposed"), path);
        QFAIL("nothing listens on port 1");
    } catch (const wire::DatabaseError &e) {
        QVERIFY2(!e.message().contains(u"outros usuários"), qPrintable(e.message()));
    }
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("exposed")));
}

void TstDatabaseUrl::passwordFileIsReadAndNeverShown_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("postgresql") << Kind::PostgreSql;
    QTest::newRow("firebird") << Kind::Firebird;
}

void TstDatabaseUrl::passwordFileIsReadAndNeverShown()
{
    QFETCH(Kind, kind);
    const char *urlVariable = kind == Kind::PostgreSql ? "KRD_TEST_PG_URL" : "KRD_TEST_FB_URL";
    const char *passwordVariable = kind == Kind::PostgreSql ? "PGPASSWORD" : "ISC_PASSWORD";
    // Needs a real server, since only a login can show which password was used.
    if (qEnvironmentVariableIsEmpty(urlVariable))
        QSKIP("the database server of this kind is not running (scripts/dbservers)");
    const DatabaseUrl url = DatabaseUrl::parse(qEnvironmentVariable(urlVariable));
    // Kept so that it can be put back after the environment has been given a wrong one.
    const QByteArray password = qgetenv(passwordVariable);

    QTemporaryDir dir;
    const QString right = dir.filePath(QStringLiteral("right"));
    const QString wrong = dir.filePath(QStringLiteral("wrong"));
    QFile rightFile(right);
    QVERIFY(rightFile.open(QIODevice::WriteOnly));
    // Ends as an editor on Windows would leave it. Both characters must be cut off, or the login
    // would be tried with a carriage return in the password.
    rightFile.write(password + "\r\n");
    rightFile.close();
    // Mode 0600, so the check for other users' access doesn't come in the way; the same goes for
    // the second file.
    QVERIFY(rightFile.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    QFile wrongFile(wrong);
    QVERIFY(wrongFile.open(QIODevice::WriteOnly));
    wrongFile.write("Errada123\n");
    wrongFile.close();
    QVERIFY(wrongFile.setPermissions(QFile::ReadOwner | QFile::WriteOwner));

    // The file wins over the environment, which here holds a wrong password.
    qputenv(passwordVariable, "Errada123");
    {
        // The login succeeds only with the password from the file.
        QSqlDatabase db = wire::openDatabase(url, QStringLiteral("pwfile"), right);
        QVERIFY(db.isOpen());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pwfile"));
    // With the right password back in the environment, the wrong file below must still lead to a
    // failure: the environment may not step in for a file that was named.
    qputenv(passwordVariable, password);

    try {
        wire::openDatabase(url, QStringLiteral("pwfile"), wrong);
        QFAIL("a wrong password was accepted");
    } catch (const wire::DatabaseError &e) {
        QVERIFY2(!e.message().contains(QStringLiteral("Errada123")), qPrintable(e.message()));
        // Fails with a fixed text, not the message itself, which at that point would print the
        // real password into the test's output.
        QVERIFY2(!e.message().contains(QString::fromUtf8(password)), "the password was shown");
        QVERIFY2(e.message().contains(QStringLiteral("senha")), qPrintable(e.message()));
    }
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("pwfile")));

    try {
        // The environment holds the right password, so silently ignoring the missing file would
        // connect. It must be an error that names the file.
        wire::openDatabase(url, QStringLiteral("pwfile"), dir.filePath(QStringLiteral("none")));
        QFAIL("a missing password file was taken as no password");
    } catch (const wire::DatabaseError &e) {
        QVERIFY2(e.message().contains(dir.filePath(QStringLiteral("none"))),
                 qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(TstDatabaseUrl)
#include "tst_databaseurl.moc"
