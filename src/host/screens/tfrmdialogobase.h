#pragma once

#include "host/base/tmessages.h"
#include "host/screens/closeaction.h"
#include "host/widgets/hosticons.h"

#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QToolButton;
class QFrame;
class QVBoxLayout;

namespace host {

// What the dialog bases (TfrmFiltroPadrao, TfrmRotiGeral) share: the group on the left that holds
// the screen's controls, the button panel on the right with the confirm button sbtConfirma (it
// never takes the focus, so a field being typed in keeps it) and the screen code label at its
// foot, the message table msgPadrao and the help context.
//
// Handlers as in TfrmPadrao: FormCreate from initialize(), FormActivate on every showing,
// FormClose whenever the dialog closes (confirmed, cancelled, closed by its window or hidden by
// whoever runs it), starting from the dialog kind's close action; a handler a screen overrides
// calls the base where its rules say so.
//
// Keys: Enter runs the default command (sbtConfirma unless the dialog kind names another) except
// in a multi-line control, Escape cancels, F1 opens the help of the help context. A dialog opens
// at least at its size hint, within the available screen.
class TfrmDialogoBase : public QDialog
{
    Q_OBJECT

public:
    // Runs FormCreate once.
    void initialize();

    QString screenCode() const;
    void setScreenCode(const QString &code);
    int helpContext() const { return m_helpContext; }
    void setHelpContext(int context) { m_helpContext = context; }

    virtual void FormCreate();
    virtual void FormActivate();
    virtual void FormClose(CloseAction &action);
    // Confirmation; the base closes the dialog as accepted.
    virtual void sbtConfirmaClick();

    void done(int result) override;

    // The command Enter runs.
    virtual QToolButton *defaultCommand() const { return sbtConfirma; }

    QToolButton *sbtConfirma;
    QLabel *lblCodigo;
    TMessages msgPadrao;

protected:
    // The group gets the name groupName; FormClose starts from closeAction.
    TfrmDialogoBase(const QString &groupName, CloseAction closeAction, QWidget *parent);

    QGroupBox *group() const { return m_group; }
    // A failed check: the focus into campo (when given), then the text of the message key chave
    // through MensErro, which reports and aborts.
    [[noreturn]] void falha(QWidget *campo, const QString &chave);
    // A command button at the foot of the panel's buttons, above the screen code.
    QToolButton *addPanelButton(const QString &name, const QString &text, HostIcon icon);
    // The same, running onClick on each click with its failures reported (host::guarded).
    QToolButton *addPanelButton(const QString &name, const QString &text, HostIcon icon,
                                std::function<void()> onClick);
    // A gap of size pixels after the panel's buttons so far.
    void addPanelSpacing(int size);
    // The panel's layout, for a screen that adds controls of its own.
    QVBoxLayout *buttonPanel() const { return m_buttons; }

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The place of the next panel button: before the stretch and the screen code.
    int panelInsertIndex() const;
    // Runs FormClose once per showing; false when the handler keeps the dialog open.
    bool runClose();
    // On a display too narrow for the panel beside the group, the panel goes under it, its
    // buttons in a row of icons, and the group has the whole width.
    void fitPanelToDisplay(const QSize &room);

    QGroupBox *m_group;
    QFrame *m_panel;
    QVBoxLayout *m_buttons;
    CloseAction m_closeAction;
    int m_helpContext = 0;
    bool m_created = false;
    // FormClose has not run since the dialog was made or last shown.
    bool m_closePending = true;
};

} // namespace host
