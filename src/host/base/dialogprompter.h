#pragma once

#include "host/base/prompter.h"

namespace host {

// The real prompter: Qt message boxes with Portuguese buttons, titled with the application's
// name, and the platform's file dialogs.
class DialogPrompter : public Prompter
{
public:
    void error(const QString &text) override;
    void information(const QString &text) override;
    int confirmation(const QString &text, Preset preset = Preset::Yes) override;
    int runModal(QDialog *dialog) override;
    QString saveFileName(const QString &caption, const QString &filter) override;
    QString openFileName(const QString &caption, const QString &filter) override;
    QStringList openFileNames(const QString &caption, const QString &filter) override;
    QString folderName(const QString &caption) override;
};

} // namespace host
