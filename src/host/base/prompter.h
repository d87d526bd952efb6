#pragma once

#include <QString>
#include <QStringList>

class QDialog;

namespace host {

// Buttons of the host's message boxes, as ShowMsg and confirmation() return them.
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// The answer that Enter gives to a question: No where Yes destroys or discards something.
enum class Preset
{
    Yes,
    No
};

// Every user interaction that blocks goes through the prompter: the real one shows Qt dialogs,
// tests install a scripted one, so no test waits on a modal dialog.
class Prompter
{
public:
    virtual ~Prompter();

    virtual void error(const QString &text) = 0;
    virtual void information(const QString &text) = 0;
    // A Yes/No question: mrYes or mrNo.
    virtual int confirmation(const QString &text, Preset preset = Preset::Yes) = 0;
    // Runs a dialog modally and gives its result (QDialog::Accepted, Rejected or the code it
    // was closed with).
    virtual int runModal(QDialog *dialog) = 0;
    // A file name chosen by the user; empty when cancelled.
    virtual QString saveFileName(const QString &caption, const QString &filter) = 0;
    virtual QString openFileName(const QString &caption, const QString &filter) = 0;
    // Several files chosen at once (none when cancelled); by default one, through openFileName.
    virtual QStringList openFileNames(const QString &caption, const QString &filter);
    // An existing folder chosen by the user; empty when cancelled. By default through
    // saveFileName.
    virtual QString folderName(const QString &caption);
};

// The prompter in use; the dialog prompter unless another was installed.
Prompter &prompter();
// Installs a prompter (not owned); nullptr brings back the dialog prompter.
void setPrompter(Prompter *prompter);

// Installs a prompter for the lifetime of the scope and brings back the previous one.
class ScopedPrompter
{
public:
    explicit ScopedPrompter(Prompter &prompter);
    ~ScopedPrompter();
    ScopedPrompter(const ScopedPrompter &) = delete;
    ScopedPrompter &operator=(const ScopedPrompter &) = delete;

private:
    Prompter *m_previous;
};

} // namespace host
