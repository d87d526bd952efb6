#pragma once

#include <functional>

class QWidget;

namespace host {

// Runs check; when it fails in any way (a refused check, the silent abort, an error), puts the
// focus into campo and passes the failure on, so the user lands on the field to correct.
void focoNaFalha(QWidget *campo, const std::function<void()> &check);

} // namespace host
