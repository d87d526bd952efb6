#pragma once

#include <QString>
#include <QStringList>

namespace host {

// Where report definitions live: the host's configured report folder (ReportFolder) first, then
// the folder reports/ installed beside the programs.
class ReportFolder
{
public:
    // The folders searched, in order (the configured one only when it is set).
    static QStringList folders();
    // The folder a missing definition is reported for: the configured one, else the installed one.
    static QString mainFolder();
    // The definition files of a report code in the first folder that holds CODE.json: that file,
    // then its variants CODE_*.json in name order. Empty when no folder holds it, and for a code
    // that is not a plain name (letters, digits, '_').
    static QStringList definitionFiles(const QString &code);
};

} // namespace host
