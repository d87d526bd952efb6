#pragma once

#include "server/storage/refusal.h"
#include "wire/databaseurl.h"

#include <QSqlError>
#include <QString>
#include <QVariant>

namespace server {

// The SQL pieces and bound values that differ between the database kinds.
class SqlDialect
{
public:
    using Kind = wire::DatabaseUrl::Kind;

    explicit SqlDialect(Kind kind) : m_kind(kind) {}

    Kind kind() const { return m_kind; }

    // A text column as compared by character code. PostgreSQL compares by the column's collation,
    // which follows the database's locale unless told otherwise; SQLite and Firebird (UTF8)
    // compare by code already.
    QString byCode(const QString &column) const;
    // Appended to a SELECT of one table: locks the rows read until the transaction ends. SQLite
    // needs none: a writing transaction there holds the whole database.
    QString lockRows() const;
    // An integer expression as a ten-digit, zero-padded test number.
    QString padded(const QString &integerExpression) const;
    // The size in bytes of a large object (SQLite before 3.43 has no OCTET_LENGTH).
    QString byteLength(const QString &blobExpression) const;

    // Bound values: empty texts and empty dates (day 0) are stored as null.
    QVariant text(const QString &text) const;
    QVariant date(double days) const;
    QVariant blob(const QByteArray &bytes) const;

    Refusal classify(const QSqlError &error) const { return server::classify(error, m_kind); }

private:
    Kind m_kind;
};

} // namespace server
