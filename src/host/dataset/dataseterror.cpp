/*
 * Hands the message text unchanged to the Error base class.
 */
#include "host/dataset/dataseterror.h"

namespace host {

DataSetError::DataSetError(const QString &message) : Error(message) {}

} // namespace host
