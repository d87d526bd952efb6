#pragma once

#include "wire/databaseurl.h"

#include <QSqlError>

namespace server {

// What a database refusal means for the caller.
enum class Refusal
{
    None,
    Duplicate,  // primary key or unique constraint
    MissingRow, // foreign key: the row referred to does not exist (or still has children)
    Concurrent, // another transaction changed or locked the row first (update conflict, deadlock)
};

// The meaning of a statement's error on a database of this kind.
Refusal classify(const QSqlError &error, wire::DatabaseUrl::Kind kind);

} // namespace server
