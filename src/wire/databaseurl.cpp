/*
 * Turns a database URL into its parts and opens it as a named Qt SQL connection. parse splits the
 * text and refuses what it cannot use, toString and describe write the parts back for storage or
 * messages, and openDatabase picks driver, password and connect options by kind. The order in
 * openDatabase matters: checks that can fail without a connection come first, then the connection
 * is registered, opened and prepared, and a failure unregisters it before the error is thrown.
 * Failures reach the caller as DatabaseError.
 */
#include "wire/databaseurl.h"

#include "wire/databaseerror.h"
#include "wire/secretfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace wire {

namespace {

const QString Forms =
    QStringLiteral("Use sqlite:ARQUIVO, postgresql://USUÁRIO@SERVIDOR:PORTA/BANCO "
                   "ou firebird://USUÁRIO@SERVIDOR:PORTA/CAMINHO.");

[[noreturn]] void refuse(const QString &what)
{
    // The accepted forms end each refusal, so the callers pass just the fault, without a final
    // full stop.
    throw DatabaseError(QStringLiteral("URL do banco de dados inválida: %1. %2").arg(what, Forms));
}

// Used for display by describe; openDatabase hands url.port on as it is, and -1 leaves the choice
// to the driver.
int defaultPort(DatabaseUrl::Kind kind)
{
    switch (kind) {
    case DatabaseUrl::Kind::PostgreSql:
        return 5432;
    case DatabaseUrl::Kind::Firebird:
        return 3050;
    case DatabaseUrl::Kind::Sqlite:
        break;
    }
    return -1;
}

// HOST[:PORT] or [IPV6][:PORT]. Nothing of the authority is quoted back in a message: a
// mistyped password could stand there.
void parseHostPort(QStringView text, DatabaseUrl &url)
{
    QStringView portText;
    // For "[::1]:5433" close is 4, the host becomes "::1" without brackets and the port text
    // "5433". Code that writes the host back has to add the brackets again.
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 0)
            refuse(QStringLiteral("falta o \"]\" que fecha o endereço IPv6"));
        url.host = text.mid(1, close - 1).toString();
        const QStringView after = text.mid(close + 1);
        if (!after.isEmpty()) {
            if (!after.startsWith(u':'))
                refuse(QStringLiteral("depois do endereço IPv6 só pode vir \":PORTA\""));
            portText = after.mid(1);
            if (portText.isEmpty())
                refuse(QStringLiteral("falta a porta depois de \":\""));
        }
    } else {
        // A second colon without brackets is refused because the port could not be told from the
        // address: "::1:5432" could be read either way.
        const qsizetype colon = text.indexOf(u':');
        if (colon >= 0 && text.indexOf(u':', colon + 1) >= 0)
            refuse(QStringLiteral("um endereço IPv6 deve vir entre colchetes, como [::1]"));
        url.host = (colon < 0 ? text : text.left(colon)).toString();
        if (colon >= 0) {
            portText = text.mid(colon + 1);
            if (portText.isEmpty())
                refuse(QStringLiteral("falta a porta depois de \":\""));
        }
    }
    if (url.host.isEmpty())
        refuse(QStringLiteral("falta o nome ou endereço do servidor"));
    // A host name or an IP address (with its zone, "%eth0"); nothing else could be reached, nor
    // be written back into a URL.
    const bool bracketed = text.startsWith(u'[');
    for (const QChar c : std::as_const(url.host)) {
        if (!(c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_' || c == u'%' ||
              (bracketed && c == u':')))
            refuse(QStringLiteral("o endereço do servidor tem caracteres inválidos"));
    }
    // Without a port text url.port keeps its -1. The digit test is needed beside toInt, which
    // would also take a sign or surrounding spaces, as in "+5432".
    if (!portText.isEmpty()) {
        bool ok = false;
        const int port = portText.toInt(&ok);
        const bool digits =
            std::all_of(portText.begin(), portText.end(), [](QChar c) { return c.isDigit(); });
        if (!ok || !digits || port < 1 || port > 65535)
            refuse(QStringLiteral("a porta deve ser um número de 1 a 65535"));
        url.port = port;
    }
}

// Serves both ways: openDatabase loads the driver by this name and kindOf recognises a connection
// by it.
QString driverOf(DatabaseUrl::Kind kind)
{
    switch (kind) {
    case DatabaseUrl::Kind::Sqlite:
        return QStringLiteral("QSQLITE");
    case DatabaseUrl::Kind::PostgreSql:
        return QStringLiteral("QPSQL");
    case DatabaseUrl::Kind::Firebird:
        return QStringLiteral("QIBASE");
    }
    return {};
}

// Named in the error for a missing driver, so an entry has to match the plugin that driverOf gives
// for the same kind.
QString packageOf(DatabaseUrl::Kind kind)
{
    switch (kind) {
    case DatabaseUrl::Kind::Sqlite:
        return QStringLiteral("libqt6sql6-sqlite");
    case DatabaseUrl::Kind::PostgreSql:
        return QStringLiteral("libqt6sql6-psql");
    case DatabaseUrl::Kind::Firebird:
        return QStringLiteral("libqt6sql6-ibase");
    }
    return {};
}

// SQLite would get the Firebird name here, so callers deal with SQLite before they ask.
QString passwordVariable(DatabaseUrl::Kind kind)
{
    return kind == DatabaseUrl::Kind::PostgreSql ? QStringLiteral("PGPASSWORD")
                                                 : QStringLiteral("ISC_PASSWORD");
}

// A database on this machine: its password does not cross the network.
bool isLoopbackHost(const QString &host)
{
    // parse stores an IPv6 host without brackets; the bracketed form can come from a DatabaseUrl
    // filled in by other means, as can an empty host.
    return host.isEmpty() || host.compare(u"localhost", Qt::CaseInsensitive) == 0 ||
           host.startsWith(u"127.") || host == u"::1" || host == u"[::1]";
}

// The password of the password file, or the kind's environment variable.
QString readPassword(const DatabaseUrl &url, const QString &passwordFile)
{
    // A named password file wins: the environment is then not consulted, even if reading the file
    // fails. An unset variable gives an empty password, which failureMessage later mentions.
    if (passwordFile.isEmpty())
        return qEnvironmentVariable(qPrintable(passwordVariable(url.kind)));
    // The exposure is looked at before the file is read. For a server on another machine it ends
    // the attempt; for a loopback host it is logged and the password is still used.
    const QString exposure = secretFileExposure(passwordFile);
    if (!exposure.isEmpty()) {
        if (!isLoopbackHost(url.host))
            throw DatabaseError(QStringLiteral("Não foi possível abrir o banco de dados %1: %2")
                                    .arg(url.describe(), exposure));
        qWarning("%s", qPrintable(exposure));
    }
    QString error;
    const QByteArray password = readSecretFile(passwordFile, &error);
    if (!error.isEmpty())
        throw DatabaseError(QStringLiteral("Não foi possível abrir o banco de dados %1: %2")
                                .arg(url.describe(), error));
    return QString::fromUtf8(password);
}

// Such a database has no file, so openDatabase must not look for one.
bool isPrivateSqlite(const QString &path)
{
    return path == u":memory:";
}

// The settings every SQLite connection of ours runs with. Empty when all went well, else the
// error text.
QString prepareSqlite(QSqlDatabase &db)
{
    // Foreign keys and the synchronous level belong to the connection and must be set at every
    // open, while WAL mode stays in the file. SQLite opens a file without reading it, so one that
    // is not a database may first show up as an error here. A ":memory:" database keeps its own
    // journal mode without an error.
    QSqlQuery query(db);
    for (const char *pragma :
         {"PRAGMA foreign_keys = ON", "PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL"}) {
        if (!query.exec(QString::fromLatin1(pragma)))
            return query.lastError().text();
    }
    return {};
}

// Notices ("already exists, skipping" of an idempotent schema) are no news worth printing.
QString preparePostgreSql(QSqlDatabase &db)
{
    // Returns like prepareSqlite: empty on success, else the error text. The setting lasts for
    // this session, so it is made at every open.
    QSqlQuery query(db);
    return query.exec(QStringLiteral("SET client_min_messages TO WARNING"))
               ? QString()
               : query.lastError().text();
}

QString failureMessage(const DatabaseUrl &url, const QString &error, bool hasPassword)
{
    // Driver texts may end in a line break, which would split the sentence built around them.
    const QString reason = error.trimmed();
    if (url.kind == DatabaseUrl::Kind::Sqlite)
        return QStringLiteral("Não foi possível abrir o banco de dados %1: %2. Verifique se o "
                              "arquivo é um banco de dados SQLite e se há permissão de leitura e "
                              "escrita no arquivo e na sua pasta.")
            .arg(url.describe(), reason);
    QString message = QStringLiteral("Não foi possível abrir o banco de dados %1: %2. Verifique "
                                     "se o servidor está no ar e aceita conexões nesse endereço "
                                     "e porta, se o banco existe e se o usuário e a senha (%3 ou "
                                     "arquivo de senha) estão corretos.")
                          .arg(url.describe(), reason, passwordVariable(url.kind));
    // Tells a missing password apart from a wrong one, which the driver's text may not do.
    if (!hasPassword)
        message += QStringLiteral(" Nenhuma senha foi dada.");
    return message;
}

} // namespace

DatabaseUrl DatabaseUrl::parse(const QString &input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        refuse(QStringLiteral("a URL está vazia"));
    // Not above 0 covers both a text without a colon (-1) and one that starts with it (0).
    const qsizetype colon = text.indexOf(u':');
    if (colon <= 0)
        refuse(QStringLiteral("falta o tipo do banco antes de \":\""));
    const QString scheme = text.left(colon).toLower();

    DatabaseUrl url;
    // Everything after the first colon is the path, later colons included: "sqlite:C:/krd.db"
    // gives "C:/krd.db". Host, port and user stay unset, so the parsing below is skipped.
    if (scheme == u"sqlite") {
        url.kind = Kind::Sqlite;
        url.database = text.mid(colon + 1);
        if (url.database.isEmpty())
            refuse(QStringLiteral("falta o caminho do arquivo depois de \"sqlite:\""));
        return url;
    }
    // An unknown scheme is repeated in the message only if it is at most 20 letters and nothing
    // else. When the scheme was forgotten, the text before the colon could be some other part of
    // the URL.
    if (scheme == u"postgresql" || scheme == u"postgres")
        url.kind = Kind::PostgreSql;
    else if (scheme == u"firebird")
        url.kind = Kind::Firebird;
    else if (scheme.size() <= 20 &&
             std::all_of(scheme.begin(), scheme.end(), [](QChar c) { return c.isLetter(); }))
        refuse(QStringLiteral("o tipo de banco \"%1\" não é conhecido").arg(scheme));
    else
        refuse(QStringLiteral("o tipo de banco não é conhecido"));

    QStringView rest = QStringView(text).mid(colon + 1);
    if (!rest.startsWith(u"//"))
        refuse(QStringLiteral("esperava-se \"//\" depois de \"%1:\"").arg(scheme));
    rest = rest.mid(2);
    const qsizetype slash = rest.indexOf(u'/');
    const QStringView authority = slash < 0 ? rest : rest.left(slash);
    url.database = slash < 0 ? QString() : rest.mid(slash + 1).toString();

    // The last "@" is taken so that one inside a mistyped password stays on the user's side: in
    // "u:p@s@h" the user part is "u:p@s", whose colon gets it refused, and nothing of it lands in
    // the host.
    const qsizetype at = authority.lastIndexOf(u'@');
    if (at >= 0) {
        const QStringView user = authority.left(at);
        if (user.contains(u':'))
            refuse(QStringLiteral("a senha não pode constar da URL; ela vem de %1 ou do arquivo "
                                  "de senha")
                       .arg(passwordVariable(url.kind)));
        if (user.isEmpty())
            refuse(QStringLiteral("falta o usuário antes de \"@\""));
        url.user = user.toString();
    }
    // Without an "@" at is -1, so this takes the authority from its start.
    parseHostPort(authority.mid(at + 1), url);

    // A slash is refused for PostgreSQL, where a name is expected, but belongs in a Firebird path.
    if (url.kind == Kind::PostgreSql) {
        if (url.database.isEmpty())
            refuse(QStringLiteral("falta o nome do banco depois de \"/\""));
        if (url.database.contains(u'/') || url.database.contains(u'?'))
            refuse(QStringLiteral("o nome do banco não pode ter \"/\" nem \"?\" (parâmetros não "
                                  "são aceitos na URL)"));
    } else if (url.database.isEmpty()) {
        refuse(QStringLiteral("falta o caminho ou apelido do banco depois de \"/\""));
    }
    return url;
}

QString DatabaseUrl::toString() const
{
    if (kind == Kind::Sqlite)
        return QStringLiteral("sqlite:") + database;
    QString text =
        kind == Kind::PostgreSql ? QStringLiteral("postgresql://") : QStringLiteral("firebird://");
    if (!user.isEmpty())
        text += user + u'@';
    text += host.contains(u':') ? u'[' + host + u']' : host;
    if (port > 0)
        text += u':' + QString::number(port);
    return text + u'/' + database;
}

QString DatabaseUrl::describe() const
{
    if (kind == Kind::Sqlite)
        return QStringLiteral("SQLite \"%1\"").arg(database);
    // Shows the port that will be tried even when the URL names none: a PostgreSQL host "db"
    // without a port reads "db:5432".
    const int shownPort = port > 0 ? port : defaultPort(kind);
    QString text =
        QStringLiteral("%1 \"%2\" em %3:%4")
            .arg(kindName(kind), database, host.contains(u':') ? u'[' + host + u']' : host)
            .arg(shownPort);
    if (!user.isEmpty())
        text += QStringLiteral(" (usuário %1)").arg(user);
    return text;
}

QString kindName(DatabaseUrl::Kind kind)
{
    switch (kind) {
    case DatabaseUrl::Kind::Sqlite:
        return QStringLiteral("SQLite");
    case DatabaseUrl::Kind::PostgreSql:
        return QStringLiteral("PostgreSQL");
    case DatabaseUrl::Kind::Firebird:
        return QStringLiteral("Firebird");
    }
    return {};
}

DatabaseUrl::Kind kindOf(const QSqlDatabase &db)
{
    const QString driver = db.driverName();
    // A new kind has to be added to this list as well as to driverOf, or its connections would be
    // refused as unsupported.
    for (auto kind :
         {DatabaseUrl::Kind::Sqlite, DatabaseUrl::Kind::PostgreSql, DatabaseUrl::Kind::Firebird}) {
        if (driver == driverOf(kind))
            return kind;
    }
    throw DatabaseError(
        QStringLiteral("A conexão \"%1\" usa o driver \"%2\", que este sistema não suporta.")
            .arg(db.connectionName(), driver));
}

QSqlDatabase openDatabase(const DatabaseUrl &url, const QString &connectionName,
                          const QString &passwordFile, OpenMode mode)
{
    const QString driver = driverOf(url.kind);
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw DatabaseError(QStringLiteral("Não foi possível abrir o banco de dados %1: o driver "
                                           "Qt %2 não está instalado (pacote %3).")
                                .arg(url.describe(), driver, packageOf(url.kind)));
    // addDatabase would silently replace a connection of the same name, pulling it away from the
    // code that uses it.
    if (QSqlDatabase::contains(connectionName))
        throw DatabaseError(QStringLiteral("Não foi possível abrir o banco de dados %1: já existe "
                                           "uma conexão chamada \"%2\".")
                                .arg(url.describe(), connectionName));
    // SQLite creates a missing file on opening, so a mistyped path would otherwise yield a new
    // empty database instead of an error.
    if (url.kind == DatabaseUrl::Kind::Sqlite && mode == OpenMode::Existing &&
        !isPrivateSqlite(url.database) && !QFileInfo::exists(url.database))
        throw DatabaseError(QStringLiteral("O banco de dados SQLite \"%1\" não existe. Verifique o "
                                           "caminho na configuração ou crie o banco com "
                                           "\"krd-dbtool init --db sqlite:%1\".")
                                .arg(url.database));
    // Read before the connection is registered, because readPassword may throw and nothing would
    // then unregister it.
    const QString password =
        url.kind == DatabaseUrl::Kind::Sqlite ? QString() : readPassword(url, passwordFile);

    // The block ends the life of db before removeDatabase is called below; Qt requires that no
    // QSqlDatabase for the connection is left by then. The failure text lives outside to outlast
    // it.
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, connectionName);
        db.setDatabaseName(url.database);
        // Connect options take effect at open(), so they are set before it. The busy timeout is in
        // milliseconds and connect_timeout in seconds: both waits are 10 seconds.
        switch (url.kind) {
        case DatabaseUrl::Kind::Sqlite:
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
            break;
        case DatabaseUrl::Kind::PostgreSql:
            db.setConnectOptions(QStringLiteral("connect_timeout=10"));
            break;
        case DatabaseUrl::Kind::Firebird:
            db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
            break;
        }
        if (url.kind != DatabaseUrl::Kind::Sqlite) {
            db.setHostName(url.host);
            db.setPort(url.port);
            db.setUserName(url.user);
            db.setPassword(password);
        }
        // A connection that opens but cannot be prepared counts as failed too. An empty failure
        // means success only inside this branch: if open() fails with an empty error text, the
        // code still goes on to the throw.
        if (db.open()) {
            failure = url.kind == DatabaseUrl::Kind::Sqlite       ? prepareSqlite(db)
                      : url.kind == DatabaseUrl::Kind::PostgreSql ? preparePostgreSql(db)
                                                                  : QString();
            if (failure.isEmpty())
                return db;
        } else {
            failure = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    throw DatabaseError(failureMessage(url, failure, !password.isEmpty()));
}

} // namespace wire
