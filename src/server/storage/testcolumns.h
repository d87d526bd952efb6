#pragma once

#include <QStringList>

namespace server {

// The columns of TESTEPROD that the demo and the generated data sets fill, in the order their
// rows give the values.
QStringList testColumns();

} // namespace server
