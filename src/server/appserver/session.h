#pragma once

#include "server/appserver/testnumberlist.h"

#include <QString>
#include <optional>

namespace server {

// What the server keeps of one client connection between its calls.
struct Session
{
    QString user;   // as the greeting named it, for the log of changes
    QString module; // the remote module the greeting chose
    // The tests of the last test-list answer on this connection, plus the tests saved as new
    // since: the list the user sees. None until a list was asked for.
    std::optional<TestNumberList> shownTests;
};

} // namespace server
