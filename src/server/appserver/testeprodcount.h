#pragma once

#include "server/appserver/testeprodfilter.h"

#include <QtGlobal>

namespace server {

class Database;

// The count of the tests a list of the filter holds, in the caller's transaction, so that it is
// that of the rows the list reads.
class TesteProdCount
{
public:
    static qint64 run(Database &db, const TesteProdFilter &filter);
};

} // namespace server
