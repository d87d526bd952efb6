#pragma once

#include <QObject>

class QAction;
class QMenu;
class QString;
class QToolButton;
class TfrmTesteProd;
namespace host {
class Field;
}

// Yield availability to the economic price: its item of the maintenance menu (mnuDispolRend),
// its toolbar button (sbtDispolRend), the pop-up they open (pmnRendimento, with mnuDisp and
// mnuNaoDisp), the marking on the server and the text of the mark in the list.
class ParteDisponibilidade : public QObject
{
public:
    explicit ParteDisponibilidade(TfrmTesteProd &tela);

    // The controls, each where the screen's menus and toolbar place it.
    void criaItem(QMenu *menu);
    void criaBotao();
    void criaMenu();

    QAction *mnuDispolRend = nullptr;
    QToolButton *sbtDispolRend = nullptr;
    QMenu *pmnRendimento = nullptr;
    QAction *mnuDisp = nullptr;
    QAction *mnuNaoDisp = nullptr;

private:
    // Opens the pop-up under the button, for the button and the menu item alike.
    void sbtDispolRendClick();
    void mnuDispClick();
    void mnuNaoDispClick();
    // Marks the tests of the list on the server, after the user confirms chave.
    void marca(const QString &chave, const QString &marca);
    // The list's text of the mark.
    QString cdsTesteProdIDDISPRENDGetText(host::Field &field, bool displayText) const;

    TfrmTesteProd &t;
};
