#pragma once

#include "server/appserver/sqldialect.h"
#include "wire/fieldtype.h"

#include <QCborValue>
#include <QVariant>

namespace server {

// A field's value in one form for comparing what a client saw with what is stored: null for an
// empty text, an empty date (day 0) and an empty blob; a date as its day count; a number as a
// double. A client's old values and the stored values then compare equal whichever way each side
// wrote "empty".
class StoredValue
{
public:
    static QCborValue fromPacket(const QCborValue &value, wire::FieldType type);
    static QCborValue fromDatabase(const QVariant &value, wire::FieldType type);
    // The value to bind for a value in that form.
    static QVariant toBind(const QCborValue &value, wire::FieldType type,
                           const SqlDialect &dialect);
};

} // namespace server
