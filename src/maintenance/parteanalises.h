#pragma once

#include <QObject>

class QAction;
class QToolButton;
class TfrmTesteProd;

// The analyses over many tests: the chart of the yield of the current test's product over time
// (Ctrl+G, with its toolbar button) and the screen of the suppliers' performance, with their items
// of the maintenance menu.
class ParteAnalises : public QObject
{
public:
    explicit ParteAnalises(TfrmTesteProd &tela);

    // The menu items and the toolbar button, after what the menu holds.
    void cria();

    QAction *mnuGrafRend = nullptr;
    QToolButton *sbtGrafRend = nullptr;
    QAction *mnuDesempFornec = nullptr;

private:
    void mnuGrafRendClick();
    void mnuDesempFornecClick();

    TfrmTesteProd &t;
};
