/*
 * Directs blocking questions to the installed prompter, or to a dialog prompter built on first
 * use, and answers the multi-file and folder questions through the single-file ones unless a
 * subclass overrides them.
 */
#include "host/base/prompter.h"

#include "host/base/dialogprompter.h"

namespace host {

namespace {

Prompter *installed = nullptr;

Prompter &dialogPrompter()
{
    static DialogPrompter instance;
    return instance;
}

} // namespace

Prompter::~Prompter() = default;

QStringList Prompter::openFileNames(const QString &caption, const QString &filter)
{
    const QString name = openFileName(caption, filter);
    return name.isEmpty() ? QStringList() : QStringList{name};
}

QString Prompter::folderName(const QString &caption)
{
    return saveFileName(caption, QString());
}

Prompter &prompter()
{
    return installed ? *installed : dialogPrompter();
}

void setPrompter(Prompter *prompter)
{
    installed = prompter;
}

// The initializer saves the current prompter before the body replaces it, so nested scopes unwind
// in order.
ScopedPrompter::ScopedPrompter(Prompter &prompter) : m_previous(installed)
{
    setPrompter(&prompter);
}

ScopedPrompter::~ScopedPrompter()
{
    setPrompter(m_previous);
}

} // namespace host
