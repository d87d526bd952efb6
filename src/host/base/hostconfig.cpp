#include "host/base/hostconfig.h"

#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QtDebug>

namespace host {

namespace {

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/krd");
}

// Section/key (lower case) to value. QSettings is not used: it takes ';' as the start of a
// comment and would cut "9.99.999;1;_" down to its mask.
QHash<QString, QString> readIni(const QByteArray &data, const QString &path)
{
    QHash<QString, QString> values;
    QString section;
    const QStringList lines = QString::fromUtf8(data).split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) {
            qWarning("host: %s:%lld: line ignored (not key=value)", qPrintable(path),
                     static_cast<long long>(n + 1));
            continue;
        }
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        values.insert(section + u'/' + line.left(eq).trimmed().toLower(), value);
    }
    return values;
}

} // namespace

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

bool HostConfig::load(const QString &path, QString *error)
{
    *this = HostConfig();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Não foi possível ler o arquivo de configuração '%1': %2.")
                         .arg(path, file.errorString());
        return false;
    }
    const QHash<QString, QString> values = readIni(file.readAll(), path);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString &key = it.key();
        const QString &value = it.value();
        if (key == u"server/weburl") {
            webUrl = value;
        } else if (key == u"server/webport") {
            bool ok = false;
            const int port = value.toInt(&ok);
            if (ok && port > 0 && port < 65536)
                webPort = port;
            else
                qWarning("host: %s: WebPort '%s' is not a port; using %d", qPrintable(path),
                         qPrintable(value), webPort);
        } else if (key == u"server/tokenfile") {
            tokenFile = value;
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
            bool ok = false;
            const int days = value.toInt(&ok);
            if (ok && days >= 0 && days <= 3650)
                expiryWarningDays = days;
            else
                qWarning("host: %s: AvisoVencimento '%s' is not a number of days from 0 to 3650; "
                         "using %d",
                         qPrintable(path), qPrintable(value), expiryWarningDays);
        } else if (key == u"host/periodovencidas") {
            bool ok = false;
            const int days = value.toInt(&ok);
            if (ok && days >= 0 && days <= 3650)
                expiredDays = days;
            else
                qWarning("host: %s: PeriodoVencidas '%s' is not a number of days from 0 to 3650; "
                         "using %d",
                         qPrintable(path), qPrintable(value), expiredDays);
        } else if (key.startsWith(u"dbpict/")) {
            bool ok = false;
            const int kind = key.mid(7).toInt(&ok);
            if (ok)
                pictures.insert(kind, value);
            else
                qWarning("host: %s: %s: the picture kind must be a number", qPrintable(path),
                         qPrintable(key));
        } else if (key.startsWith(u"pictpess/")) {
            registrationMasks.insert(key.mid(9).toUpper(), value);
        } else if (key.contains(u"token") || key.contains(u"password")) {
            // Never echo the value: it may be the secret itself.
            qWarning("host: %s: %s ignored; secrets are read from the file named by TokenFile "
                     "or PasswordFile",
                     qPrintable(path), qPrintable(key));
        } else {
            qWarning("host: %s: unknown key %s ignored", qPrintable(path), qPrintable(key));
        }
    }
    return true;
}

QString HostConfig::token() const
{
    if (tokenFile.isEmpty())
        return {};
    QFile file(tokenFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning("host: cannot read the token file %s", qPrintable(tokenFile));
        return {};
    }
    return QString::fromUtf8(file.readLine()).trimmed();
}

HostConfig &hostConfig()
{
    static HostConfig config;
    return config;
}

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
