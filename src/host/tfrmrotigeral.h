#pragma once

#include "host/closeaction.h"
#include "host/tmessages.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace host {

// The routine dialog base: the group grbDadosRel that holds the screen's fields, the button
// panel on the right with the confirm button sbtConfirma (it never takes the focus) and Fechar,
// the message table msgPadrao, the screen code label and the help context. A closed routine
// dialog is released (FormClose's default action), once the event that closed it is over.
// Handlers as in TfrmFiltroPadrao.
class TfrmRotiGeral : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmRotiGeral(QWidget *parent = nullptr);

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

    QGroupBox *grbDadosRel;
    QToolButton *sbtConfirma;
    QToolButton *sbtFechar;
    QLabel *lblCodigo;
    TMessages msgPadrao;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    QVBoxLayout *buttonPanel() const { return m_buttons; }

private:
    bool runClose();

    QVBoxLayout *m_buttons;
    int m_helpContext = 0;
    bool m_created = false;
    // FormClose has not run since the dialog was made or last shown.
    bool m_closePending = true;
};

} // namespace host
