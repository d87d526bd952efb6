/*
 * Converts between Qt values and the forms bound to and read from the database. Nulls are bound as
 * typed nulls, made from a QMetaType, rather than as an invalid QVariant.
 */
#include "server/storage/sqlvalue.h"

namespace server {

QVariant dateValue(const QDate &date, wire::DatabaseUrl::Kind kind)
{
    if (kind == wire::DatabaseUrl::Kind::Sqlite)
        return date.isValid() ? QVariant(date.toString(Qt::ISODate))
                              : QVariant(QMetaType::fromType<QString>());
    return date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>());
}

QVariant textValue(const QString &text)
{
    // Tests isNull(), not isEmpty(): an empty but non-null text is bound as a text.
    return text.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

QVariant blobValue(const QByteArray &bytes)
{
    return bytes.isNull() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(bytes);
}

QDate dateFrom(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    if (stored.metaType() == QMetaType::fromType<QDate>())
        return stored.toDate();
    if (stored.metaType() == QMetaType::fromType<QDateTime>())
        return stored.toDateTime().date();
    // Ten characters cover the date, so "2024-03-05 10:20:00" gives 2024-03-05.
    return QDate::fromString(stored.toString().left(10), Qt::ISODate);
}

} // namespace server
