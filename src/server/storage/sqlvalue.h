#pragma once

#include "wire/databaseurl.h"

#include <QByteArray>
#include <QDate>
#include <QVariant>

namespace server {

// Values to bind and values read back, as each database kind keeps them. SQLite has no date
// type: dates are ISO texts 'YYYY-MM-DD', which sort and compare as dates; PostgreSQL and
// Firebird keep DATE. A null QString, QDate or QByteArray binds as SQL null of its type.

QVariant dateValue(const QDate &date, wire::DatabaseUrl::Kind kind);
QVariant textValue(const QString &text);
QVariant blobValue(const QByteArray &bytes);

// A date column's value (QDate, or ISO text from SQLite); a null QDate for null or bad text.
QDate dateFrom(const QVariant &stored);

} // namespace server
