#pragma once

#include "host/closeaction.h"
#include "host/tmessages.h"

#include <QDialog>
#include <QMap>

class QGroupBox;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace host {

// The filter dialog base: the group grbFiltroPadrao that holds the screen's criteria, the button
// panel on the right with the confirm button sbtConfirma (it never takes the focus, so a field
// being typed in keeps it), Cancelar, and the commands that save and load the filter options
// (btfSaveOpc, btfLoadOpc), the message table msgPadrao, the screen code label and the help
// context.
//
// Options are kept in the host's settings under the screen's name (its object name), as
// name=value entries: the state of every named control inside grbFiltroPadrao (radios and check
// boxes, date, number and text fields, choices) plus the option list options(), which a screen
// fills before btfSaveOpcClick and reads after btfLoadOpcClick.
//
// Handlers as in TfrmPadrao: FormCreate from initialize(), FormActivate on every showing,
// FormClose whenever the dialog closes (confirmed, cancelled, closed by its window or hidden by
// whoever runs it); a handler a screen overrides calls the base where its rules say so.
class TfrmFiltroPadrao : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmFiltroPadrao(QWidget *parent = nullptr);

    void initialize();

    QString screenCode() const;
    void setScreenCode(const QString &code);
    int helpContext() const { return m_helpContext; }
    void setHelpContext(int context) { m_helpContext = context; }

    // The option list: name=value entries saved with the controls.
    QMap<QString, QString> &options() { return m_options; }
    // The settings group the options live in.
    QString settingsGroup() const;

    virtual void FormCreate();
    virtual void FormActivate();
    virtual void FormClose(CloseAction &action);
    // Confirmation; the base closes the dialog as accepted.
    virtual void sbtConfirmaClick();
    virtual void btfSaveOpcClick();
    virtual void btfLoadOpcClick();

    void done(int result) override;

    QGroupBox *grbFiltroPadrao;
    QToolButton *sbtConfirma;
    QToolButton *sbtCancela;
    QToolButton *btfSaveOpc;
    QToolButton *btfLoadOpc;
    QLabel *lblCodigo;
    TMessages msgPadrao;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // The panel's layout, for a screen that adds buttons of its own.
    QVBoxLayout *buttonPanel() const { return m_buttons; }

private:
    void saveControls() const;
    bool loadControls();
    // Runs FormClose once per showing; false when the handler keeps the dialog open.
    bool runClose();

    QMap<QString, QString> m_options;
    QVBoxLayout *m_buttons;
    int m_helpContext = 0;
    bool m_created = false;
    // FormClose has not run since the dialog was made or last shown.
    bool m_closePending = true;
};

} // namespace host
