/*
 * Shows the problems of a configuration in one message, a bulleted line for each, and stays silent
 * when there are none.
 */
#include "configurationnotice.h"

#include "host/base/prompter.h"

void showConfigurationProblems(const QString &configPath, const QStringList &problems)
{
    if (problems.isEmpty())
        return;
    QString text = QStringLiteral("A configuração '%1' tem problemas:\n").arg(configPath);
    for (const QString &problem : problems)
        text += QStringLiteral("\n• ") + problem;
    host::prompter().information(text);
}
