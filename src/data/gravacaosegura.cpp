/*
 * Replaces a file in one step: prepara creates an empty temporary file, the caller fills it by
 * name, and conclui renames it over the target. conclui may run only after prepara gave an empty
 * reason and the caller has closed the file. m_temporario is set just between those two successes,
 * which is how the destructor knows whether something is left to remove.
 */
#include "data/gravacaosegura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace data {

GravacaoSegura::GravacaoSegura(QString destino) : m_destino(std::move(destino)) {}

GravacaoSegura::~GravacaoSegura()
{
    if (!m_temporario.isEmpty())
        QFile::remove(m_temporario);
}

QString GravacaoSegura::prepara()
{
    const QFileInfo alvo(m_destino);
    if (!alvo.dir().exists())
        return QStringLiteral("a pasta \"%1\" não existe.").arg(alvo.dir().path());
    if (alvo.isDir())
        return QStringLiteral("há uma pasta com esse nome.");
    // A protected file stays as it is, although the folder would let it be replaced.
    if (alvo.exists() && (!alvo.isWritable() || !alvo.permission(QFile::WriteOwner)))
        return QStringLiteral("o arquivo está protegido contra gravação.");
    // In the target's own folder, because rename works only within one file system. For
    // "lista.csv" the pattern is ".lista.csv.XXXXXX"; mkstemp replaces the six X in this buffer
    // with the name it created.
    QByteArray modelo =
        QFile::encodeName(alvo.dir().filePath(QStringLiteral(".%1.XXXXXX").arg(alvo.fileName())));
    const int fd = ::mkstemp(modelo.data());
    if (fd < 0)
        return motivoDoSistema(errno);
    ::close(fd);
    m_temporario = QFile::decodeName(modelo);
    return {};
}

QString GravacaoSegura::conclui()
{
    const QByteArray temporario = QFile::encodeName(m_temporario);
    const QByteArray destino = QFile::encodeName(m_destino);
    struct stat atual
    {
    };
    mode_t modo = 0;
    if (::stat(destino.constData(), &atual) == 0) {
        // Keeps the permission bits and drops the file type that st_mode also holds.
        modo = atual.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // a new file 0644.
        const mode_t mascara = ::umask(0);
        ::umask(mascara);
        modo = 0666 & ~mascara;
    }
    // mkstemp creates the file for its owner alone, so the mode is set before the rename; the
    // target then appears with its final permissions.
    if (::chmod(temporario.constData(), modo) != 0 ||
        ::rename(temporario.constData(), destino.constData()) != 0)
        return motivoDoSistema(errno);
    // The temporary name no longer exists, so the destructor has nothing to remove.
    m_temporario.clear();
    return {};
}

QString motivoDoSistema(int erro)
{
    switch (erro) {
    case EACCES:
    case EPERM:
        return QStringLiteral("permissão negada.");
    case ENOENT:
        return QStringLiteral("a pasta não existe.");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("não há espaço no disco.");
    case EROFS:
        return QStringLiteral("o disco só permite leitura.");
    case ENAMETOOLONG:
        return QStringLiteral("o nome do arquivo é longo demais.");
    case EISDIR:
        return QStringLiteral("há uma pasta com esse nome.");
    default:
        // Other errors keep their number and the system's own text.
        return QStringLiteral("erro do sistema %1 (%2).")
            .arg(erro)
            .arg(QString::fromLocal8Bit(std::strerror(erro)));
    }
}

} // namespace data
