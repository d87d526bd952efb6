/*
 * Supplies the SQL fragments and bound values that depend on the database kind chosen at
 * construction. The fragment methods wrap or extend an expression given by the caller and insert
 * it as it stands, so it must be SQL already, not user input.
 */
#include "server/appserver/sqldialect.h"

#include "server/storage/sqlvalue.h"
#include "wire/datetime.h"

namespace server {

QString SqlDialect::byCode(const QString &column) const
{
    if (m_kind == Kind::PostgreSql)
        return column + QStringLiteral(" COLLATE \"C\"");
    return column;
}

QString SqlDialect::lockRows() const
{
    switch (m_kind) {
    case Kind::Sqlite:
        return {};
    case Kind::PostgreSql:
        return QStringLiteral(" FOR UPDATE");
    case Kind::Firebird:
        return QStringLiteral(" WITH LOCK");
    }
    return {};
}

QString SqlDialect::padded(const QString &integerExpression) const
{
    switch (m_kind) {
    case Kind::Sqlite:
        // Ten zeros go in front and the last ten characters stay: 42 becomes 000000000042, then
        // 0000000042.
        return QStringLiteral("substr('0000000000' || (%1), -10)").arg(integerExpression);
    case Kind::PostgreSql:
        return QStringLiteral("lpad(CAST(%1 AS VARCHAR(20)), 10, '0')").arg(integerExpression);
    case Kind::Firebird:
        return QStringLiteral("LPAD(CAST(%1 AS VARCHAR(20)), 10, '0')").arg(integerExpression);
    }
    return {};
}

QString SqlDialect::byteLength(const QString &blobExpression) const
{
    // LENGTH counts bytes in SQLite only for a blob; for a text it counts characters.
    if (m_kind == Kind::Sqlite)
        return QStringLiteral("LENGTH(%1)").arg(blobExpression);
    return QStringLiteral("OCTET_LENGTH(%1)").arg(blobExpression);
}

QVariant SqlDialect::text(const QString &text) const
{
    // An empty but non-null string is turned into a null one here, so both are bound alike.
    return textValue(text.isEmpty() ? QString() : text);
}

QVariant SqlDialect::date(double days) const
{
    return dateValue(wire::dateFromDays(days), m_kind);
}

QVariant SqlDialect::blob(const QByteArray &bytes) const
{
    return blobValue(bytes);
}

} // namespace server
