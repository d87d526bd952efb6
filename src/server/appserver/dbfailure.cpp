#include "server/appserver/dbfailure.h"

namespace server {

DbFailure::DbFailure(const QSqlError &error, const QString &statement)
    : std::runtime_error(error.text().toStdString()), m_error(error), m_statement(statement)
{}

} // namespace server
