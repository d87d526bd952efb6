#pragma once

#include "host/screens/tfrmdialogobase.h"

#include <QMap>

namespace host {

// The filter dialog base (see TfrmDialogoBase): the group grbFiltroPadrao that holds the
// screen's criteria, and in the button panel, under sbtConfirma, Cancelar and the commands that
// save and load the filter options (btfSaveOpc, btfLoadOpc). A closed filter dialog is hidden,
// to be shown again.
//
// Options are kept in the host's settings under the screen's name (its object name), as
// name=value entries: the state of every named control inside grbFiltroPadrao (radios and check
// boxes, date, number and text fields, choices) plus the option list options(), which a screen
// fills before btfSaveOpcClick and reads after btfLoadOpcClick.
class TfrmFiltroPadrao : public TfrmDialogoBase
{
    Q_OBJECT

public:
    explicit TfrmFiltroPadrao(QWidget *parent = nullptr);

    // The option list: name=value entries saved with the controls.
    QMap<QString, QString> &options() { return m_options; }
    // The settings group the options live in.
    QString settingsGroup() const;

    virtual void btfSaveOpcClick();
    virtual void btfLoadOpcClick();

    QGroupBox *grbFiltroPadrao;
    QToolButton *sbtCancela;
    QToolButton *btfSaveOpc;
    QToolButton *btfLoadOpc;

private:
    void saveControls() const;
    bool loadControls();

    QMap<QString, QString> m_options;
};

} // namespace host
