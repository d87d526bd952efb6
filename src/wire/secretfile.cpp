#include "wire/secretfile.h"

#include <QFileInfo>

namespace wire {

QString secretFileExposure(const QString &path)
{
    const QFileInfo info(path);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    if (!(info.permissions() & others))
        return {};
    return QStringLiteral("O arquivo \"%1\" guarda um segredo e pode ser lido ou alterado por "
                          "outros usuários; deixe-o só para o dono (chmod 600 \"%1\").")
        .arg(path);
}

} // namespace wire
