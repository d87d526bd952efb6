/*
 * Plays the user's part: each prompt is appended to one log, and answers come from three first-in,
 * first-out queues, for questions, modal dialogs and file names. An answer must be queued before
 * its prompt comes, and it is matched by order within its own queue. Errors and information take
 * no answer and count as answered. Save and open requests share the file name queue, so their
 * order relative to each other matters.
 */
#include "host/base/scriptedprompter.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <algorithm>

namespace host {

void ScriptedPrompter::queueConfirmation(int answer)
{
    m_confirmations.enqueue(answer);
}

void ScriptedPrompter::queueModal(ModalHandler handler)
{
    m_modals.enqueue(std::move(handler));
}

void ScriptedPrompter::queueFileName(const QString &fileName)
{
    m_fileNames.enqueue(fileName);
}

QStringList ScriptedPrompter::texts(Kind kind) const
{
    QStringList result;
    for (const Prompt &prompt : m_prompts) {
        if (prompt.kind == kind)
            result.append(prompt.text);
    }
    return result;
}

int ScriptedPrompter::unanswered() const
{
    return int(std::count_if(m_prompts.cbegin(), m_prompts.cend(),
                             [](const Prompt &prompt) { return !prompt.answered; }));
}

int ScriptedPrompter::pending() const
{
    return int(m_confirmations.size() + m_modals.size() + m_fileNames.size());
}

void ScriptedPrompter::clear()
{
    m_prompts.clear();
    m_confirmations.clear();
    m_modals.clear();
    m_fileNames.clear();
}

void ScriptedPrompter::error(const QString &text)
{
    m_prompts.append({Kind::Error, text, true});
}

void ScriptedPrompter::information(const QString &text)
{
    m_prompts.append({Kind::Information, text, true});
}

int ScriptedPrompter::confirmation(const QString &text, Preset preset)
{
    const bool answered = !m_confirmations.isEmpty();
    m_prompts.append({Kind::Confirmation, text, answered, preset == Preset::No});
    // The preset is only recorded: with nothing queued the answer is No even where Enter would
    // give Yes.
    return answered ? m_confirmations.dequeue() : mrNo;
}

int ScriptedPrompter::runModal(QDialog *dialog)
{
    const bool answered = !m_modals.isEmpty();
    // Logged before the handler runs, so the dialog precedes the prompts raised from inside it.
    m_prompts.append({Kind::Modal, dialog->windowTitle(), answered});
    if (!answered) {
        dialog->reject();
        return QDialog::Rejected;
    }
    // Taken off the queue first: the handler may open further modal dialogs of its own.
    const ModalHandler handler = m_modals.dequeue();
    // Guarded because the handler may destroy this window; the pointer is then null and the
    // reactivation below is skipped.
    const QPointer<QWidget> before = QApplication::activeWindow();
    dialog->show();
    dialog->activateWindow();
    // Lets the show and activation events be handled before the handler starts to use the dialog.
    QCoreApplication::processEvents();
    const int result = handler(dialog);
    // Like exec(): the dialog is hidden when runModal returns, and the window that was active
    // before it is active again.
    dialog->setResult(result);
    dialog->hide();
    if (before && before != dialog && before->isVisible()) {
        before->activateWindow();
        QCoreApplication::processEvents();
    }
    return result;
}

QString ScriptedPrompter::fileName(Kind kind, const QString &caption)
{
    const bool answered = !m_fileNames.isEmpty();
    m_prompts.append({kind, caption, answered});
    return answered ? m_fileNames.dequeue() : QString();
}

QString ScriptedPrompter::saveFileName(const QString &caption, const QString &)
{
    return fileName(Kind::SaveFile, caption);
}

QString ScriptedPrompter::openFileName(const QString &caption, const QString &)
{
    return fileName(Kind::OpenFile, caption);
}

QStringList ScriptedPrompter::openFileNames(const QString &caption, const QString &)
{
    const QString names = fileName(Kind::OpenFile, caption);
    // One queue entry holds a whole selection, joined by line feeds: two joined names come back as
    // a list of two.
    return names.isEmpty() ? QStringList() : names.split(u'\n');
}

} // namespace host
