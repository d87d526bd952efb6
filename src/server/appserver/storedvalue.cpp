/*
 * Brings values from client packets and from database cells to one form, so that they can be
 * compared directly, and turns that form back into values to bind. fromDatabase() passes texts,
 * dates and blobs on to fromPacket(), which keeps the rules for what counts as empty in one place.
 * toBind() leaves the writing of texts, dates and blobs to the dialect.
 */
#include "server/appserver/storedvalue.h"

#include "server/storage/sqlvalue.h"
#include "wire/datetime.h"

#include <cmath>

namespace server {

QCborValue StoredValue::fromPacket(const QCborValue &value, wire::FieldType type)
{
    if (value.isNull())
        return QCborValue(nullptr);
    switch (type) {
    case wire::FieldType::String:
        return value.toString().isEmpty() ? QCborValue(nullptr) : value;
    case wire::FieldType::Date: {
        // Only the date part is kept.
        const double days = value.isInteger() ? double(value.toInteger()) : value.toDouble();
        // A day count of 45000.75 becomes 45000, and 0.5 becomes 0 and so null.
        const double whole = std::trunc(days);
        return whole == 0 ? QCborValue(nullptr) : QCborValue(whole);
    }
    case wire::FieldType::Float:
        // A packet may carry 3 as an integer while the database side gives 3.0. QCborValue holds
        // an integer and a double to be different, so both sides must be doubles. Zero stays zero
        // here and does not become null.
        return QCborValue(value.isInteger() ? double(value.toInteger()) : value.toDouble());
    case wire::FieldType::Integer:
    case wire::FieldType::Boolean:
        return value;
    case wire::FieldType::Blob:
        return value.toByteArray().isEmpty() ? QCborValue(nullptr) : value;
    }
    return value;
}

QCborValue StoredValue::fromDatabase(const QVariant &value, wire::FieldType type)
{
    if (value.isNull())
        return QCborValue(nullptr);
    switch (type) {
    case wire::FieldType::String:
        return fromPacket(QCborValue(value.toString()), type);
    case wire::FieldType::Date:
        // The stored date is turned into a day count first, then loses its time of day and its
        // zero under the same rule as a packet's date.
        return fromPacket(QCborValue(wire::toDays(dateFrom(value))), type);
    case wire::FieldType::Float:
        return QCborValue(value.toDouble());
    case wire::FieldType::Integer:
        return QCborValue(value.toLongLong());
    case wire::FieldType::Boolean:
        return QCborValue(value.toBool());
    case wire::FieldType::Blob:
        return fromPacket(QCborValue(value.toByteArray()), type);
    }
    return QCborValue(nullptr);
}

QVariant StoredValue::toBind(const QCborValue &value, wire::FieldType type,
                             const SqlDialect &dialect)
{
    switch (type) {
    case wire::FieldType::String:
        return dialect.text(value.isNull() ? QString() : value.toString());
    case wire::FieldType::Date:
        return dialect.date(value.isNull() ? 0.0 : value.toDouble());
    case wire::FieldType::Float:
        // A null still carries its type, here and for integers and booleans, so the driver knows
        // what kind of NULL it binds.
        return value.isNull() ? QVariant(QMetaType::fromType<double>())
                              : QVariant(value.toDouble());
    case wire::FieldType::Integer:
        return value.isNull() ? QVariant(QMetaType::fromType<qlonglong>())
                              : QVariant(qlonglong(value.toInteger()));
    case wire::FieldType::Boolean:
        return value.isNull() ? QVariant(QMetaType::fromType<bool>()) : QVariant(value.toBool());
    case wire::FieldType::Blob:
        return dialect.blob(value.isNull() ? QByteArray() : value.toByteArray());
    }
    return {};
}

} // namespace server
