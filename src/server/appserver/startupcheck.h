#pragma once

#include "wire/databaseurl.h"

namespace server {

// Before the server listens: the database can be opened and holds the schema, and on Firebird the
// temporary table of list criteria exists. Throws wire::DatabaseError with what to do.
class StartupCheck
{
public:
    static void run(const wire::DatabaseUrl &url);
};

} // namespace server
