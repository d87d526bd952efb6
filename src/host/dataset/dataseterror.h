#pragma once

#include "host/base/abort.h"

#include <QString>

namespace host {

// A refused dataset operation: a field written outside edit or insert state, an unknown field, a
// value that does not convert. The message is Portuguese; the host's error display shows it.
class DataSetError : public Error
{
public:
    explicit DataSetError(const QString &message);
};

} // namespace host
