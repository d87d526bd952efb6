/*
 * Finds the JSON files of a report code in the report folders, in their order of preference.
 */
#include "host/report/reportfolder.h"

#include "host/base/hostconfig.h"
#include "host/base/installlayout.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace host {

QStringList ReportFolder::folders()
{
    QStringList list;
    if (!hostConfig().reportFolder.trimmed().isEmpty())
        list.append(QDir::cleanPath(hostConfig().reportFolder.trimmed()));
    // Appended in all cases, so the list is never empty and mainFolder can take its first entry.
    list.append(QDir(InstallLayout::dataFolder()).filePath(QStringLiteral("reports")));
    return list;
}

QString ReportFolder::mainFolder()
{
    return folders().constFirst();
}

QStringList ReportFolder::definitionFiles(const QString &code)
{
    // The code becomes part of a file name: only plain names, never a path.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!plain.match(code).hasMatch())
        return {};
    for (const QString &folder : folders()) {
        const QDir dir(folder);
        const QString main = dir.filePath(code + QStringLiteral(".json"));
        // A folder with variants but no main file is passed over. The first folder with the main
        // file supplies all the files: variants in later folders are not added.
        if (!QFileInfo(main).isFile())
            continue;
        QStringList files{main};
        // For KRD009 this matches KRD009_A.json but not KRD0091.json.
        const QStringList variants =
            dir.entryList({code + QStringLiteral("_*.json")}, QDir::Files, QDir::Name);
        for (const QString &name : variants)
            files.append(dir.filePath(name));
        return files;
    }
    return {};
}

} // namespace host
