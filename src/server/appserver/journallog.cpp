/*
 * Sends Qt's log messages to the systemd journal as datagrams of its native protocol.
 * installIfJournal() installs writeEntry() only once the socket exists, so the handler can rely on
 * g_socket. An entry that cannot be sent whole is written to standard error instead.
 */
#include "server/appserver/journallog.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace server {

namespace {

constexpr char JournalSocket[] = "/run/systemd/journal/socket";

// Stays open for the life of the process once the handler is installed. An entry goes out in a
// single sendto(), so messages of different threads do not mix.
int g_socket = -1;

// JOURNAL_STREAM holds "device:inode" of the stream systemd connected; standard error may have
// been redirected since.
bool stderrIsJournal()
{
    const QByteArray stream = qgetenv("JOURNAL_STREAM");
    const qsizetype colon = stream.indexOf(':');
    // Covers an unset variable as well as one without a device before the colon.
    if (colon <= 0)
        return false;
    struct stat status = {};
    if (::fstat(STDERR_FILENO, &status) != 0)
        return false;
    bool deviceOk = false;
    bool inodeOk = false;
    const qulonglong device = stream.left(colon).toULongLong(&deviceOk);
    const qulonglong inode = stream.mid(colon + 1).toULongLong(&inodeOk);
    return deviceOk && inodeOk && device == qulonglong(status.st_dev) &&
           inode == qulonglong(status.st_ino);
}

// Maps to syslog levels, where lower is more severe. Qt's own values cannot serve, as they do not
// follow severity.
int priority(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return 7;
    case QtInfoMsg:
        return 6;
    case QtWarningMsg:
        return 4;
    case QtCriticalMsg:
        return 3;
    case QtFatalMsg:
        return 2;
    }
    return 6;
}

// One field of the native protocol; a value with a line break goes with its length before it.
void appendField(QByteArray &entry, const char *name, const QByteArray &value)
{
    entry += name;
    if (!value.contains('\n')) {
        entry += '=';
        entry += value;
    } else {
        entry += '\n';
        quint64 size = quint64(value.size());
        // The length is 64 bits, lowest byte first: 300 becomes 2c 01 and six zero bytes.
        for (int i = 0; i < 8; ++i, size >>= 8)
            entry += char(size & 0xff);
        entry += value;
    }
    entry += '\n';
}

void writeEntry(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray category = context.category ? QByteArray(context.category) : "default";
    const QByteArray text = message.toUtf8();
    QByteArray entry;
    appendField(entry, "PRIORITY", QByteArray::number(priority(type)));
    appendField(entry, "SYSLOG_IDENTIFIER", "krd-appserver");
    appendField(entry, "KRD_CATEGORY", category);
    // The category is repeated in the text because journalctl's usual output shows only the
    // message, not the extra field.
    appendField(entry, "MESSAGE", category + ": " + text);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, JournalSocket, sizeof JournalSocket);
    // The socket is not connected and the address goes with each entry, so logging resumes by
    // itself after the journal restarts.
    const ssize_t sent = ::sendto(g_socket, entry.constData(), size_t(entry.size()), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr *>(&address), sizeof address);
    if (sent != entry.size()) {
        // Too big for a datagram, or the journal is away: the stream still reaches it, with the
        // priority as the prefix it understands.
        const QByteArray line = '<' + QByteArray::number(priority(type)) + '>' + category + ": " +
                                text.simplified() + '\n';
        // simplified() turns line breaks into spaces; the stream would otherwise make an entry of
        // each line, and only the first would carry the priority.
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    }
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

bool JournalLog::installIfJournal()
{
    if (!stderrIsJournal())
        return false;
    g_socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // Without a socket the message handler in place before stays.
    if (g_socket < 0)
        return false;
    qInstallMessageHandler(writeEntry);
    return true;
}

} // namespace server
