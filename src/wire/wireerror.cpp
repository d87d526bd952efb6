/*
 * Keeps the message twice: as UTF-8 for what(), as QString for message().
 */
#include "wire/wireerror.h"

namespace wire {

WireError::WireError(const QString &code, const QString &message)
    : std::runtime_error(message.toStdString()), m_code(code), m_message(message)
{}

} // namespace wire
