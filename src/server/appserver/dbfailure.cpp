/*
 * Makes the database's error text the what() of a failure and gives a concurrent change the
 * conflict code.
 */
#include "server/appserver/dbfailure.h"

namespace server {

DbFailure::DbFailure(const QSqlError &error, const QString &statement)
    : std::runtime_error(error.text().toStdString()), m_error(error), m_statement(statement)
{}

ConcurrentChange::ConcurrentChange(const QString &message)
    : wire::WireError(wire::errc::Conflict, message)
{}

} // namespace server
