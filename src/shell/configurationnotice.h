#pragma once

#include <QStringList>

// What the configuration file had wrong, and what was used instead, said in the window when it
// opens, so that a mistyped entry is not only in a log that nobody reads.
void showConfigurationProblems(const QString &configPath, const QStringList &problems);
