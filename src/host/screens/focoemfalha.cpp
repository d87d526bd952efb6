#include "host/screens/focoemfalha.h"

#include <QWidget>

namespace host {

void focoNaFalha(QWidget *campo, const std::function<void()> &check)
{
    try {
        check();
    } catch (...) {
        campo->setFocus();
        throw;
    }
}

} // namespace host
