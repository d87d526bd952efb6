// libFuzzer entry for the host's INI file: whatever the file holds, reading it gives a
// configuration (defaults where the file has nothing usable) or a refusal, and the database URL
// and masks it names are then read as the host reads them. Anything else is a fault.

#include "host/base/codepicture.h"
#include "host/base/editmask.h"
#include "host/base/hostconfig.h"
#include "wire/databaseerror.h"
#include "wire/databaseurl.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QtMessageHandler installed = qInstallMessageHandler(quiet);
    (void)installed;
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("krd-host.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    host::HostConfig config;
    QString error;
    if (!config.load(path, &error))
        abort(); // the file is there: it must be read
    try {
        wire::DatabaseUrl::parse(config.databaseUrl);
    } catch (const wire::DatabaseError &) {
    }
    for (const QString &picture : std::as_const(config.pictures))
        host::CodePicture{picture};
    for (const QString &mask : std::as_const(config.registrationMasks))
        host::EditMask{mask};
    return 0;
}
