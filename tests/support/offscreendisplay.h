#pragma once

// The size of the offscreen display a suite runs on (the platform's own is 800 x 600), for the
// suites that check how screens fit a given display. Header only.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// Makes the offscreen display width x height pixels at 96 dpi; call it before the application
// object is made. False when the display's description could not be written.
inline bool useOffscreenDisplay(int width, int height)
{
    // The platform reads the file when the application starts: it stays until the process ends.
    static QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("display.json"));
    QFile file(config);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral(R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": %1,)"
                              R"( "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,)"
                              R"( "dpr": 1}]})")
                   .arg(width)
                   .arg(height)
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    return true;
}

} // namespace testsupport
