#pragma once

#include "host/base/prompter.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>

namespace host {

// The prompter of the tests: records every prompt in order and answers from queues. A prompt
// with nothing queued for it is recorded as unanswered and gets the cautious answer: No for a
// question, a rejected dialog, no file name.
class ScriptedPrompter : public Prompter
{
public:
    enum class Kind
    {
        Error,
        Information,
        Confirmation,
        Modal,
        SaveFile,
        OpenFile
    };
    struct Prompt
    {
        Kind kind;
        QString text; // the message, the dialog's window title, or the file dialog's caption
        bool answered;
        bool presetNo = false; // a question that Enter answers No
    };
    // Drives the dialog like a user (it is already shown and active) and gives the result of
    // runModal. Afterwards, as with exec(), the dialog is hidden and the window that was active
    // before it is active again.
    using ModalHandler = std::function<int(QDialog *)>;

    void queueConfirmation(int answer);
    void queueYes() { queueConfirmation(mrYes); }
    void queueNo() { queueConfirmation(mrNo); }
    void queueModal(ModalHandler handler);
    void queueFileName(const QString &fileName);
    // The answer of one openFileNames.
    void queueFileNames(const QStringList &fileNames) { queueFileName(fileNames.join(u'\n')); }

    const QList<Prompt> &prompts() const { return m_prompts; }
    // The texts of the prompts of one kind, in order.
    QStringList texts(Kind kind) const;
    QStringList errors() const { return texts(Kind::Error); }
    int unanswered() const;
    // Answers queued and not asked for.
    int pending() const;
    void clear();

    void error(const QString &text) override;
    void information(const QString &text) override;
    int confirmation(const QString &text, Preset preset = Preset::Yes) override;
    int runModal(QDialog *dialog) override;
    QString saveFileName(const QString &caption, const QString &filter) override;
    QString openFileName(const QString &caption, const QString &filter) override;
    QStringList openFileNames(const QString &caption, const QString &filter) override;

private:
    QString fileName(Kind kind, const QString &caption);

    QList<Prompt> m_prompts;
    QQueue<int> m_confirmations;
    QQueue<ModalHandler> m_modals;
    QQueue<QString> m_fileNames;
};

} // namespace host
