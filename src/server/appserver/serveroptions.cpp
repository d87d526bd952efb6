/*
 * Turns the command line into checked ServerOptions or throws an OptionsError with a message for
 * the user. Each argument is first matched to a variable; numbers and the listen address are
 * checked as they are met, while the database, TLS and token wait until the whole line is read.
 * That wait matters because the rules for TLS and the token depend on the address, which may come
 * last on the line. Off the loopback both are required.
 */
#include "server/appserver/serveroptions.h"

#include "server/appserver/tlsfiles.h"
#include "wire/databaseerror.h"
#include "wire/secretfile.h"

namespace server {

namespace {

// Compared with the token's size in bytes, after surrounding blanks are cut.
constexpr int MaxTokenLength = 1024;

// Accepts an IP address, in brackets or bare, and the word localhost. No name is looked up, so any
// other host name is refused.
QHostAddress parseHost(const QString &text)
{
    QString host = text;
    // An IPv6 address is written in brackets to set it apart from the port; setAddress wants it
    // bare, so [::1] becomes ::1.
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    if (host == u"localhost")
        return QHostAddress(QHostAddress::LocalHost);
    QHostAddress address;
    if (!address.setAddress(host))
        throw OptionsError(QStringLiteral("Endereço \"%1\" de --listen inválido: use um endereço "
                                          "IP, como 127.0.0.1 ou [::1].")
                               .arg(text));
    return address;
}

void parseListen(const QString &text, ServerOptions &options)
{
    // The last colon is the one before the port: [::1]:7090 splits into [::1] and 7090, where the
    // first colon would cut the address. A missing colon, or one with no host before it, is
    // refused.
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon <= 0)
        throw OptionsError(QStringLiteral("--listen espera HOST:PORTA, por exemplo "
                                          "127.0.0.1:7090 (porta 0 escolhe uma livre)."));
    options.host = parseHost(text.left(colon));
    bool ok = false;
    // Read as a wider number, so that 65536 is seen and refused instead of wrapping to 0 in the
    // quint16. An empty or negative port fails the conversion.
    const uint port = text.mid(colon + 1).toUInt(&ok);
    if (!ok || port > 65535)
        throw OptionsError(QStringLiteral("Porta \"%1\" de --listen inválida: use um número de 0 "
                                          "a 65535.")
                               .arg(text.mid(colon + 1)));
    options.port = quint16(port);
}

// Reads a whole number from 1 to largest, both included; zero, negative numbers and text that does
// not fit an int are refused. The option's name is only for the message.
int positive(const QString &option, const QString &text, int largest)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > largest)
        throw OptionsError(QStringLiteral("Valor \"%1\" de %2 inválido: use um número de 1 a %3.")
                               .arg(text, option)
                               .arg(largest));
    return value;
}

// Needs the final listen address in options, because that decides how a file open to others is
// treated. Call it after all arguments have been read.
QByteArray readToken(const QString &path, ServerOptions &options)
{
    QString error;
    // Trimming drops the line end that an editor leaves in the file, which would otherwise become
    // part of the token.
    const QByteArray token = wire::readSecretFile(path, &error).trimmed();
    if (!error.isEmpty())
        throw OptionsError(QStringLiteral("Erro no arquivo de token: %1").arg(error));
    // A text here says how the file is exposed. On the loopback it becomes a warning and the token
    // is still used; on any other address it ends the parse.
    const QString exposure = wire::secretFileExposure(path);
    if (!exposure.isEmpty()) {
        if (!options.host.isLoopback())
            throw OptionsError(exposure + QStringLiteral(" Fora do endereço local o token não é "
                                                         "aceito assim."));
        options.warnings.append(exposure);
    }
    // Checked after trimming, so a file with nothing but blanks counts as empty too.
    if (token.isEmpty())
        throw OptionsError(QStringLiteral("O arquivo de token \"%1\" está vazio.").arg(path));
    // It travels in the greeting, which is kept small.
    if (token.size() > MaxTokenLength)
        throw OptionsError(QStringLiteral("O token do arquivo \"%1\" tem mais de %2 caracteres.")
                               .arg(path)
                               .arg(MaxTokenLength));
    return token;
}

} // namespace

// Keeps the QString beside the std::string that what() gives, so message() needs no conversion
// back.
OptionsError::OptionsError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{}

ServerOptions ServerOptions::parse(const QStringList &arguments)
{
    ServerOptions options;
    QString database;
    QString tokenFile;
    QString tlsCertificate;
    QString tlsKey;
    // Starts at 1, because the first entry is the program's name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // Returns at once, without asking for a database or checking the rest, so the caller must
        // look at help before it uses the other options. An error in an argument before it is
        // still thrown.
        if (argument == u"--help" || argument == u"-h") {
            options.help = true;
            return options;
        }
        // Points to the variable that takes this option's value. The five texts declared next are
        // read within the same pass; the database and the file paths are declared outside the loop
        // because they are needed after it.
        QString *target = nullptr;
        QString listen;
        QString maxConnections;
        QString maxPerAddress;
        QString idleTimeout;
        QString answerMemory;
        if (argument == u"--db")
            target = &database;
        else if (argument == u"--listen")
            target = &listen;
        else if (argument == u"--token-file")
            target = &tokenFile;
        else if (argument == u"--max-connections")
            target = &maxConnections;
        else if (argument == u"--max-per-address")
            target = &maxPerAddress;
        else if (argument == u"--idle-timeout")
            target = &idleTimeout;
        else if (argument == u"--answer-memory")
            target = &answerMemory;
        else if (argument == u"--tls-cert")
            target = &tlsCertificate;
        else if (argument == u"--tls-key")
            target = &tlsKey;
        else
            throw OptionsError(QStringLiteral("Opção desconhecida: %1.").arg(argument));
        // Every option but help takes a value, and the next argument is that value whatever it
        // looks like: after --db, the word --listen would be taken as the database. An option
        // given twice keeps the last value.
        if (i + 1 >= arguments.size())
            throw OptionsError(QStringLiteral("Falta o valor de %1.").arg(argument));
        *target = arguments[++i];
        // The address of the target tells which option was met, without comparing the names again.
        // The ceilings are 100000 connections, seven days (604800 seconds) and 65536 MiB.
        if (target == &listen)
            parseListen(listen, options);
        else if (target == &maxConnections)
            options.maxConnections = positive(argument, maxConnections, 100000);
        else if (target == &maxPerAddress)
            options.maxPerAddress = positive(argument, maxPerAddress, 100000);
        else if (target == &idleTimeout)
            options.idleTimeoutSeconds = positive(argument, idleTimeout, 7 * 24 * 3600);
        else if (target == &answerMemory)
            options.answerMemoryMiB = positive(argument, answerMemory, 64 * 1024);
    }
    if (database.isEmpty())
        throw OptionsError(QStringLiteral("Falta o banco de dados: --db URL (por exemplo "
                                          "--db sqlite:/caminho/krd.db)."));
    try {
        // Turned into an OptionsError so that callers have one type to catch; SecretReload catches
        // only that one.
        options.database = wire::DatabaseUrl::parse(database);
    } catch (const wire::DatabaseError &error) {
        throw OptionsError(error.message());
    }
    // True when exactly one of the two paths was given.
    if (tlsCertificate.isEmpty() != tlsKey.isEmpty())
        throw OptionsError(QStringLiteral("TLS pede os dois arquivos: --tls-cert CERTIFICADO.pem "
                                          "e --tls-key CHAVE.pem."));
    // The files are loaded with the loopback flag and may add to the warnings. Without files a
    // loopback address is accepted, and any other is refused.
    if (!tlsCertificate.isEmpty())
        options.tls =
            TlsFiles::load(tlsCertificate, tlsKey, options.host.isLoopback(), options.warnings);
    else if (!options.host.isLoopback())
        throw OptionsError(QStringLiteral("Para escutar em %1, fora do endereço local, é preciso "
                                          "TLS: informe --tls-cert CERTIFICADO.pem e --tls-key "
                                          "CHAVE.pem. Sem TLS o token e as senhas passariam às "
                                          "claras pela rede, o que não protege nada.")
                               .arg(options.host.toString()));
    if (!tokenFile.isEmpty())
        options.token = readToken(tokenFile, options);
    // A token file that is empty has already been refused, so an empty token here means that no
    // --token-file was given.
    if (options.token.isEmpty() && !options.host.isLoopback())
        throw OptionsError(QStringLiteral("Para escutar em %1, fora do endereço local, é "
                                          "preciso um token: informe --token-file ARQUIVO.")
                               .arg(options.host.toString()));
    return options;
}

// A quarter of the connections, but at least 4: 256 gives 64, while 10 would give 2 and so gives
// 4.
int ServerOptions::fairShare(int maxConnections)
{
    return qMax(4, maxConnections / 4);
}

// A sixteenth of the answer memory, in bytes, but at least 512 KiB: 64 MiB gives 4 MiB, and
// anything below 8 MiB gets the minimum. The value is widened before multiplying, since 65536 MiB
// in bytes does not fit an int.
qint64 ServerOptions::partsMemory(int answerMemoryMiB)
{
    return qMax<qint64>(512 * 1024, qint64(answerMemoryMiB) * 1024 * 1024 / 16);
}

// The defaults and shares are written out in this text, so a change to them, or to fairShare and
// partsMemory, has to be made here too.
QString ServerOptions::usage()
{
    return QStringLiteral(
        "Uso: krd-appserver --db URL [--listen HOST:PORTA] [--token-file ARQUIVO]\n"
        "                   [--max-connections N] [--max-per-address N]\n"
        "                   [--idle-timeout SEGUNDOS] [--answer-memory MIB]\n"
        "                   [--tls-cert CERTIFICADO.pem --tls-key CHAVE.pem]\n"
        "  --db URL              sqlite:CAMINHO, postgresql://USUARIO@HOST:PORTA/BANCO ou\n"
        "                        firebird://USUARIO@HOST:PORTA/CAMINHO (a senha vem de\n"
        "                        PGPASSWORD ou ISC_PASSWORD)\n"
        "  --listen HOST:PORTA   onde escutar (padrão 127.0.0.1:7090; porta 0 escolhe uma livre)\n"
        "  --token-file ARQUIVO  token que cada cliente deve apresentar; obrigatório fora do\n"
        "                        endereço local; o arquivo deve ser só do dono (chmod 600)\n"
        "  --max-connections N   conexões atendidas ao mesmo tempo (padrão: as que o limite de\n"
        "                        arquivos abertos permite); no limite, a conexão ociosa há\n"
        "                        mais tempo é fechada para atender uma nova\n"
        "  --max-per-address N   conexões de um mesmo endereço ao mesmo tempo (padrão: um\n"
        "                        quarto de --max-connections, no mínimo 4)\n"
        "  --idle-timeout SEG    fecha a conexão sem chamadas há SEG segundos (padrão 1800)\n"
        "  --answer-memory MIB   memória para as respostas que esperam os clientes, somadas\n"
        "                        todas as conexões (padrão 64; das listas em partes, 1/16);\n"
        "                        sem espaço, uma lista em partes espera, e uma resposta\n"
        "                        inteira grande é recusada (busy); nenhuma resposta inteira\n"
        "                        passa deste tamanho\n"
        "  --tls-cert ARQUIVO    certificado do servidor (PEM): só TLS 1.2 ou mais novo é\n"
        "  --tls-key ARQUIVO     atendido; a chave deve ser só do dono (chmod 600); fora do\n"
        "                        endereço local, TLS é obrigatório\n");
}

} // namespace server
