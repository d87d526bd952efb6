/*
 * Reads a one-line secret from a file and, separately, tells whether the file's mode opens it to
 * other users. readSecretFile opens the file, readChecked tests and reads the open descriptor, and
 * the line break is cut off last. Text in *error is what marks a refusal. Reading does not look at
 * the group and other bits, so a caller that cares asks secretFileExposure too.
 */
#include "wire/secretfile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wire {

namespace {

// Inclusive: a file of exactly 65536 bytes is still read.
constexpr qint64 MostBytes = 64 * 1024;

QString systemError(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

// The file's bytes, checked; empty with the reason on refusal.
QByteArray readChecked(int fd, const QString &path, QString *error)
{
    struct stat status = {};
    // Asks the open descriptor, not the path, so the checks hold for the very file that is read
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &status) != 0) {
        *error = QStringLiteral("O arquivo \"%1\" não pôde ser lido (%2).")
                     .arg(path, systemError(errno));
        return {};
    }
    if (!S_ISREG(status.st_mode)) {
        *error = QStringLiteral("\"%1\" não é um arquivo comum; o segredo deve estar num arquivo.")
                     .arg(path);
        return {};
    }
    if (status.st_uid != ::geteuid() && status.st_uid != 0) {
        *error = QStringLiteral("O arquivo \"%1\" pertence a outro usuário; ele deve ser do "
                                "usuário que roda o programa ou de root.")
                     .arg(path);
        return {};
    }
    if (status.st_size > MostBytes) {
        *error = QStringLiteral("O arquivo \"%1\" tem mais de %2 KiB; ele deve ter só o segredo.")
                     .arg(path)
                     .arg(MostBytes / 1024);
        return {};
    }
    // Sized by the fstat above, and only a regular file has a size to rely on; bytes appended
    // later are not read.
    QByteArray bytes(qsizetype(status.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    // read may return fewer bytes than asked, so it goes on from done; a signal only repeats the
    // call.
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *error = QStringLiteral("O arquivo \"%1\" não pôde ser lido (%2).")
                         .arg(path, systemError(errno));
            return {};
        }
        if (got == 0)
            break;
        done += got;
    }
    // When the file shrank meanwhile, this cuts off the tail that was never filled.
    bytes.truncate(done);
    return bytes;
}

} // namespace

QString secretFileExposure(const QString &path)
{
    const QFileInfo info(path);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    // Execute bits do not count: mode 0640 gives the sentence, 0711 gives none.
    if (!(info.permissions() & others))
        return {};
    return QStringLiteral("O arquivo \"%1\" guarda um segredo e pode ser lido ou alterado por "
                          "outros usuários; deixe-o só para o dono (chmod 600 \"%1\").")
        .arg(path);
}

QByteArray readSecretFile(const QString &path, QString *error)
{
    error->clear();
    // O_NOCTTY keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps the
    // descriptor out of programs started later.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = QStringLiteral("O arquivo \"%1\" não pôde ser lido (%2).")
                     .arg(path, systemError(errno));
        return {};
    }
    QByteArray bytes = readChecked(fd, path, error);
    ::close(fd);
    // The text decides, not the bytes: an empty file also gives empty bytes, but no error.
    if (!error->isEmpty())
        return {};
    // The order matters: "abc\r\n" loses \n, then \r, and leaves "abc". Of "abc\n\n" one break
    // remains and is refused below.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    if (bytes.contains('\n') || bytes.contains('\r')) {
        *error = QStringLiteral("O arquivo \"%1\" tem mais de uma linha; ele deve ter só o "
                                "segredo, numa linha.")
                     .arg(path);
        return {};
    }
    return bytes;
}

} // namespace wire
