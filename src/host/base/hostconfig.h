#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace host {

// The host's configuration, read from one INI file:
//
//   [Server]     WebURL, WebPort, TokenFile; TLS (true: the connection is encrypted and the
//                server's certificate and name are verified against CAFile, or the system's
//                certificates), Fingerprint (SHA256:hex of the server's certificate: pinned in
//                place of that verification; implies TLS)
//   [Database]   URL (sqlite:PATH, postgresql://USER@HOST:PORT/DB, firebird://USER@HOST:PORT/PATH),
//                PasswordFile
//   [Host]       FiliProc (current branch), User, ReportFolder, AvisoVencimento (days before
//                an approval's validity ends from which the test list warns; 30),
//                PeriodoVencidas (days an ended approval stays in "Aprovações a Vencer"; 90)
//   [DBPict]     one code picture per picture kind: 0=9.99.999;1;_ (kind 0: product code)
//   [PictPess]   registration mask per type, overriding the built-in ones: F=, J=, I=, O=
//
// Keys are case-insensitive; lines starting with '#' or ';' are comments. A value is taken
// verbatim (';' included); write it in double quotes when it ends in a blank, as masks with a
// blank place character do: F="999.999.999-99;0; ". Keys missing from the file keep their
// defaults, which serve the demo (SQLite file demo.db in the user's data folder, under "krd";
// server on 127.0.0.1:7090; branch "001"). Secrets (the server token, the database password)
// are never kept here: only the names of the files that hold them. The database URL and its
// password file are handed to wire::DatabaseUrl::parse and wire::openDatabase as they are:
// the kind of database is the URL's.
class HostConfig
{
public:
    HostConfig();

    // Reads the file over the defaults. False, with a message in *error, when it cannot be read;
    // the configuration then holds the defaults.
    bool load(const QString &path, QString *error = nullptr);
    static QString defaultPath();

    QString webUrl;
    int webPort = 7090;
    QString tokenFile;
    bool tls = false;
    QString caFile;
    QString fingerprint; // as written: SHA256:AB:CD:… or SHA256:abcd…
    QString databaseUrl;
    QString databasePasswordFile;
    QString filiProc;
    QMap<int, QString> pictures;
    QMap<QString, QString> registrationMasks;
    QString reportFolder;
    QString userName;
    int expiryWarningDays = 30;
    int expiredDays = 90;
    // What load found wrong and replaced by a default, in Portuguese, one sentence each.
    QStringList problems;

    // The server token of the token file, read on each call; empty when no token file is
    // configured or it cannot be read (a warning says why).
    QString token() const;
    // The token of a token file as the server reads it too (wire::readSecretFile, blanks around
    // it dropped), with a warning (once per file) when others may read the file; empty with the
    // reason in *error
    // when the file is refused.
    static QString readTokenFile(const QString &path, QString *error);
};

// The one configuration of the running host (held in this library, so the host program and
// the module see the same).
HostConfig &hostConfig();

// The application server's address and port, and the current branch.
QString WebURL();
int WebPort();
QString FiliProc();

} // namespace host
