/*
 * Flattens a command line and the configuration file it may name into one argument list. read()
 * walks the arguments once, takes out its own three options and puts the file's options, as name
 * and value pairs, where --config stood; the rest passes through unchecked and in order. Position
 * therefore carries the precedence. Input it cannot use, such as an unreadable file or a malformed
 * line, ends in an OptionsError with a Portuguese message.
 */
#include "server/appserver/servicearguments.h"

#include "server/appserver/serveroptions.h"

#include <QFile>

namespace server {

namespace {

// A file larger than this is no configuration.
constexpr qint64 MaxConfigSize = 64 * 1024;

// Removes one pair of matching quotes, so "a b" gives a b, while a value opened and closed by
// different quotes stays as written. The length test keeps a lone quote from counting as both
// ends.
QString unquoted(const QString &value)
{
    if (value.size() >= 2 && ((value.startsWith(u'"') && value.endsWith(u'"')) ||
                              (value.startsWith(u'\'') && value.endsWith(u'\''))))
        return value.mid(1, value.size() - 2);
    return value;
}

QStringList optionsOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw OptionsError(QStringLiteral("O arquivo de configuração \"%1\" não pôde ser lido: %2.")
                               .arg(path, file.errorString()));
    if (file.size() > MaxConfigSize)
        throw OptionsError(QStringLiteral("O arquivo de configuração \"%1\" passa de %2 KiB.")
                               .arg(path)
                               .arg(MaxConfigSize / 1024));
    QStringList options;
    int number = 0;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &raw : lines) {
        // Blank and comment lines count too, so the number in a message matches the line in an
        // editor.
        ++number;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // The first = splits the line, so a value may itself contain more of them.
        const qsizetype eq = line.indexOf(u'=');
        QString name = (eq < 0 ? line : line.left(eq)).trimmed();
        if (name.startsWith(QStringLiteral("--")))
            name = name.mid(2);
        if (eq < 0 || name.isEmpty() || name.contains(u' '))
            throw OptionsError(QStringLiteral("Linha %1 de \"%2\" inválida: use opção = valor, "
                                              "por exemplo db = sqlite:/var/lib/krd/krd.db.")
                                   .arg(number)
                                   .arg(path));
        // read() does not walk the file's options again, so a nested --config would never be
        // opened.
        if (name == u"config" || name == u"check-config" || name == u"version" || name == u"help")
            throw OptionsError(QStringLiteral("Linha %1 de \"%2\": a opção %3 só vale na linha de "
                                              "comando.")
                                   .arg(number)
                                   .arg(path, name));
        options << QStringLiteral("--") + name << unquoted(line.mid(eq + 1).trimmed());
    }
    return options;
}

} // namespace

ServiceArguments ServiceArguments::read(const QStringList &commandLine)
{
    ServiceArguments result;
    if (!commandLine.isEmpty())
        result.arguments.append(commandLine.first());
    for (qsizetype i = 1; i < commandLine.size(); ++i) {
        const QString &argument = commandLine[i];
        if (argument == u"--check-config") {
            result.checkConfig = true;
        } else if (argument == u"--version") {
            result.version = true;
        } else if (argument == u"--config") {
            if (i + 1 >= commandLine.size())
                throw OptionsError(QStringLiteral("Falta o valor de --config."));
            if (!result.configFile.isEmpty())
                throw OptionsError(QStringLiteral("--config só pode ser dada uma vez."));
            // Steps over the path, which would otherwise be taken for an argument of its own.
            result.configFile = commandLine[++i];
            result.arguments.append(optionsOfFile(result.configFile));
        } else {
            result.arguments.append(argument);
        }
    }
    return result;
}

QString ServiceArguments::usage()
{
    return QStringLiteral(
        "  --config ARQUIVO      lê as opções do arquivo, uma por linha (opção = valor, como\n"
        "                        db = sqlite:/var/lib/krd/krd.db); as dadas depois dela valem\n"
        "  --check-config        confere as opções, os arquivos e o banco de dados e termina\n"
        "  --version             mostra a versão e termina\n"
        "Com SIGHUP o servidor lê de novo o arquivo de token, sem fechar as conexões.\n");
}

} // namespace server
