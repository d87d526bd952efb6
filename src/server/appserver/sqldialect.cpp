#include "server/appserver/sqldialect.h"

#include "server/storage/sqlexec.h"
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
    if (m_kind == Kind::Sqlite)
        return QStringLiteral("LENGTH(%1)").arg(blobExpression);
    return QStringLiteral("OCTET_LENGTH(%1)").arg(blobExpression);
}

QVariant SqlDialect::text(const QString &text) const
{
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

Refusal SqlDialect::classify(const QSqlError &error) const
{
    if (error.type() == QSqlError::NoError)
        return Refusal::None;
    if (isUniqueViolation(error, m_kind))
        return Refusal::Duplicate;
    const QString code = error.nativeErrorCode();
    const QString text = error.databaseText() + u' ' + error.driverText();
    switch (m_kind) {
    case Kind::Sqlite:
        if (text.contains(u"FOREIGN KEY constraint failed"))
            return Refusal::MissingRow;
        break;
    case Kind::PostgreSql:
        if (code == u"23503")
            return Refusal::MissingRow;
        if (code == u"40001" || code == u"40P01")
            return Refusal::Concurrent;
        break;
    case Kind::Firebird:
        // SQL codes as the driver reports them, or the engine's own codes: foreign key, update
        // conflict and deadlock.
        if (code == u"-530" || code == u"335544466")
            return Refusal::MissingRow;
        if (code == u"-913" || code == u"335544336" || code == u"335544451" || code == u"335545096")
            return Refusal::Concurrent;
        break;
    }
    return Refusal::None;
}

} // namespace server
