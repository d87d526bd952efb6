/*
 * Builds the host's settings in two layers: the constructor's defaults, then the entries of an INI
 * file that load writes over them. The file is first split into section/key pairs, then one chain
 * of comparisons assigns each pair to its field; a number or flag that does not parse leaves the
 * field as it was and is reported. For the secrets only file paths are kept, and the token is read
 * anew on each token() call. The free functions read the instance held by hostConfig(), so load
 * must have run on that one before they give configured values.
 */
#include "host/base/hostconfig.h"

#include "wire/secretfile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QStandardPaths>
#include <QtDebug>

namespace host {

namespace {

// The generic location carries no application name, so the folder does not depend on which program
// uses this library.
QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/krd");
}

// Section/key (lower case) and value, in the file's order (a later entry of a key wins). QSettings
// is not used: it takes ';' as the start of a comment and would cut "9.99.999;1;_" down to its
// mask.
QList<std::pair<QString, QString>> readIni(const QByteArray &data, QStringList &problems)
{
    QList<std::pair<QString, QString>> values;
    QString section;
    const QStringList lines = QString::fromUtf8(data).split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        // Trimming also removes the '\r' of files with Windows line ends.
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Zero is refused too, as the line would have no key. The message counts lines from 1.
        if (eq <= 0) {
            problems << QStringLiteral("Linha %1 ignorada: não é chave=valor.").arg(n + 1);
            continue;
        }
        // Trimming comes before the quotes are removed, so blanks inside them survive: "999;0; "
        // in quotes keeps its final blank. Only the first '=' separates, and later ones belong to
        // the value.
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        // A key ahead of the first section gets an empty section name, such as "/weburl", which
        // load does not recognise.
        values.append({section + u'/' + line.left(eq).trimmed().toLower(), value});
    }
    return values;
}

} // namespace

// USERNAME is the fallback for systems that do not set USER, such as Windows.
HostConfig::HostConfig()
    : webUrl(QStringLiteral("127.0.0.1")),
      databaseUrl(QStringLiteral("sqlite:") + dataFolder() + QStringLiteral("/demo.db")),
      filiProc(QStringLiteral("001")), pictures{{0, QStringLiteral("9.99.999;1;_")}},
      reportFolder(dataFolder() + QStringLiteral("/reports")),
      userName(qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME")))
{}

QString HostConfig::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/krd/krd-host.ini");
}

// Resets every field first, problems included, so nothing from an earlier load or set by code
// beforehand survives. True means only that the file was read; rejected entries may still be
// listed in problems.
bool HostConfig::load(const QString &path, QString *error)
{
    *this = HostConfig();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const QFileInfo info(path);
        // The common causes get a Portuguese reason; the system's own text serves for the rest.
        const QString reason = !info.exists()       ? QStringLiteral("o arquivo não existe")
                               : info.isDir()       ? QStringLiteral("é uma pasta")
                               : !info.isReadable() ? QStringLiteral("sem permissão de leitura")
                                                    : file.errorString();
        if (error)
            *error = QStringLiteral("Não foi possível ler o arquivo de configuração '%1': %2.")
                         .arg(path, reason);
        return false;
    }
    const QList<std::pair<QString, QString>> values = readIni(file.readAll(), problems);
    for (const auto &[key, value] : values) {
        if (key == u"server/weburl") {
            webUrl = value;
        } else if (key == u"server/webport") {
            // A rejected entry keeps the value reached so far, not always the default:
            // WebPort=8080 followed by WebPort=99999 stays at 8080.
            bool ok = false;
            const int port = value.toInt(&ok);
            if (ok && port > 0 && port < 65536)
                webPort = port;
            else
                problems << QStringLiteral("WebPort '%1' não é uma porta (de 1 a 65535); "
                                           "usada a porta %2.")
                                .arg(value)
                                .arg(webPort);
        } else if (key == u"server/tokenfile") {
            // This match must stay above the test for keys containing "token" or "password", which
            // would otherwise reject the entry; the same holds for database/passwordfile.
            tokenFile = value;
        } else if (key == u"server/tls") {
            const QString flag = value.toLower();
            if (flag == u"true" || flag == u"1" || flag == u"sim" || flag == u"yes")
                tls = true;
            else if (flag == u"false" || flag == u"0" || flag == u"não" || flag == u"no")
                tls = false;
            else
                qWarning("host: %s: TLS '%s' is neither true nor false; using %s", qPrintable(path),
                         qPrintable(value), tls ? "true" : "false");
        } else if (key == u"server/cafile") {
            caFile = value;
        } else if (key == u"server/fingerprint") {
            fingerprint = value;
        } else if (key == u"database/url") {
            databaseUrl = value;
        } else if (key == u"database/passwordfile") {
            databasePasswordFile = value;
        } else if (key == u"host/filiproc") {
            filiProc = value;
        } else if (key == u"host/user") {
            userName = value;
        } else if (key == u"host/reportfolder") {
            reportFolder = value;
        } else if (key == u"host/avisovencimento") {
            // Both 0 and 3650 are accepted. An empty value fails the conversion and is reported
            // like any other bad number.
            bool ok = false;
            const int days = value.toInt(&ok);
            if (ok && days >= 0 && days <= 3650)
                expiryWarningDays = days;
            else
                problems << QStringLiteral("AvisoVencimento '%1' não é um número de dias de 0 a "
                                           "3650; usados %2 dias.")
                                .arg(value)
                                .arg(expiryWarningDays);
        } else if (key == u"host/periodovencidas") {
            bool ok = false;
            const int days = value.toInt(&ok);
            if (ok && days >= 0 && days <= 3650)
                expiredDays = days;
            else
                problems << QStringLiteral("PeriodoVencidas '%1' não é um número de dias de 0 a "
                                           "3650; usados %2 dias.")
                                .arg(value)
                                .arg(expiredDays);
        } else if (key.startsWith(u"dbpict/")) {
            bool ok = false;
            // Cuts off "dbpict/", so "dbpict/0" is kind 0. Inserting replaces the built-in picture
            // of that kind and leaves the other kinds in place.
            const int kind = key.mid(7).toInt(&ok);
            if (ok)
                pictures.insert(kind, value);
            else
                problems << QStringLiteral("%1 ignorada: o tipo da máscara deve ser um número.")
                                .arg(key);
        } else if (key.startsWith(u"pictpess/")) {
            // readIni put the key in lower case; toUpper brings back the type letter, so
            // "pictpess/f" is stored under "F".
            registrationMasks.insert(key.mid(9).toUpper(), value);
        } else if (key.contains(u"token") || key.contains(u"password")) {
            // Never echo the value: it may be the secret itself.
            problems << QStringLiteral("%1 ignorada: senhas e chaves são lidas só do arquivo "
                                       "indicado em TokenFile ou PasswordFile.")
                            .arg(key);
        } else {
            problems << QStringLiteral("Chave desconhecida %1 ignorada.").arg(key);
        }
    }
    // An unreadable token file is reported but does not make load fail. The path is kept and
    // token() tries it again, so a file that becomes readable later needs no new load.
    if (!tokenFile.isEmpty() && !QFileInfo(tokenFile).isReadable())
        problems << QStringLiteral("O arquivo da chave do servidor '%1' (TokenFile) não pode ser "
                                   "lido.")
                        .arg(tokenFile);
    // Also for the log of a run without a window.
    for (const QString &problem : std::as_const(problems))
        qWarning("krd-host: %s: %s", qPrintable(path), qPrintable(problem));
    return true;
}

QString HostConfig::readTokenFile(const QString &path, QString *error)
{
    // The pointer is read right after this call, so error must not be null; any text in it then
    // counts as failure.
    const QByteArray token = wire::readSecretFile(path, error).trimmed();
    if (!error->isEmpty())
        return {};
    // Exposure leads only to a warning; the token is still returned.
    const QString exposure = wire::secretFileExposure(path);
    if (!exposure.isEmpty()) {
        // The file is read on every connection: one warning per file is enough for the log.
        static QMutex guard;
        // Shared by the whole process, hence the mutex: calls may come from several threads.
        static QSet<QString> warned;
        const QMutexLocker lock(&guard);
        if (!warned.contains(path)) {
            warned.insert(path);
            qWarning("krd-host: %s", qPrintable(exposure));
        }
    }
    return QString::fromUtf8(token);
}

QString HostConfig::token() const
{
    if (tokenFile.isEmpty())
        return {};
    QString error;
    const QString token = readTokenFile(tokenFile, &error);
    if (!error.isEmpty())
        qWarning("krd-host: %s", qPrintable(error));
    return token;
}

HostConfig &hostConfig()
{
    // Built on first use, which C++ makes thread-safe, so it can be called during static
    // initialisation. Later access to the fields takes no lock: finish loading before other
    // threads read them.
    static HostConfig config;
    return config;
}

// Nothing is cached here or in the two functions below, so a new load shows at the next call.
QString WebURL()
{
    return hostConfig().webUrl;
}

int WebPort()
{
    return hostConfig().webPort;
}

QString FiliProc()
{
    return hostConfig().filiProc;
}

} // namespace host
