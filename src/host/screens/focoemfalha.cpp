/*
 * Turns an exception from a check into a focus move, then rethrows it unchanged.
 */
#include "host/screens/focoemfalha.h"

#include "host/widgets/focuscheck.h"

#include <QWidget>

namespace host {

void focoNaFalha(QWidget *campo, const std::function<void()> &check)
{
    try {
        check();
    } catch (...) {
        focusRefused(campo);
        throw;
    }
}

} // namespace host
