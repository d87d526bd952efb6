/*
 * Keeps the message as UTF-8 for what() and as QString.
 */
#include "wire/databaseerror.h"

namespace wire {

DatabaseError::DatabaseError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{}

} // namespace wire
