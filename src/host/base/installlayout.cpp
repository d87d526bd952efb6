/*
 * Derives the host's folders from the program's own folder, not from the working directory. The
 * program counts as installed when libPkg_krd00900.so is not beside it; library and data folders
 * then come from the KRD_REL_ paths, otherwise from the program folder itself.
 */
#include "host/base/installlayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace host {

namespace {

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString fromProgram(const char *relative)
{
    return QDir::cleanPath(QDir(programFolder()).filePath(QString::fromUtf8(relative)));
}

} // namespace

bool InstallLayout::installed()
{
    return !QFileInfo::exists(QDir(programFolder()).filePath(QStringLiteral("libPkg_krd00900.so")));
}

QString InstallLayout::pluginFolder()
{
    return installed() ? fromProgram(KRD_REL_PLUGINDIR) : programFolder();
}

QString InstallLayout::dataFolder()
{
    return installed() ? fromProgram(KRD_REL_DATADIR) : programFolder();
}

QString InstallLayout::configFolder()
{
    return fromProgram(KRD_REL_SYSCONFDIR);
}

} // namespace host
