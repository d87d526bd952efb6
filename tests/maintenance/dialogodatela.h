#pragma once

// What the suites of the dialogs the maintenance screen opens share: the server and the screen
// over the demo on one database kind, the dialog opened by the user's own command and driven, the
// demo's dates as they were moved, and the display they run on.

#include "../support/offscreendisplay.h"
#include "telamanutencao.h"
#include "wire/datetime.h"

#include <QDate>
#include <functional>

namespace telamanutencao {

// The demo's dates move with the day it was loaded: a date as written in the demo, moved as the
// demo's test 0000000001 (written for 10/03/2025) was.
inline QDate demo(int ano, int mes, int dia)
{
    vaiPara(TesteManual);
    const QDate atual = wire::dateFromDays(tela().cdsTesteProd->fieldByName(u"DTTESTE").asFloat());
    return QDate(ano, mes, dia).addDays(QDate(2025, 3, 10).daysTo(atual));
}

// The base of such a suite; its initTestCase starts m_env on m_kind and opens the screen.
class SuiteDeDialogo : public QObject
{
public:
    explicit SuiteDeDialogo(Kind kind) : m_kind(kind) {}

protected:
    // Runs the user's command (a menu item, a key) and drives the Dialog it opens; false when no
    // such dialog was shown.
    template <class Dialog>
    bool abre(const std::function<void()> &comando, const std::function<void(Dialog &)> &drive)
    {
        bool mostrado = false;
        m_env.prompter().queueModal(testsupport::drives<Dialog>(drive, &mostrado));
        comando();
        testsupport::ModuleEnvironment::settle();
        return mostrado;
    }

    Kind m_kind;
    testsupport::ModuleEnvironment m_env;
};

// The suite on a display of 1024x768, once per database kind.
template <class Suite> int rodaDialogo(int argc, char **argv)
{
    if (!testsupport::useOffscreenDisplay(1024, 768))
        return 2;
    return rodaPorBanco<Suite>(argc, argv);
}

} // namespace telamanutencao
