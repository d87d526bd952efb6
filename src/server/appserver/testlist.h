#pragma once

#include "server/appserver/callcontext.h"
#include "server/appserver/testeprodfilter.h"

#include <QByteArray>

namespace server {

// GetTesteProd: the packet of cdsTesteProd for a filter, streamed row by row. The numbers listed
// become the session's tests shown, for GravaRendSup.
class TestList
{
public:
    static QByteArray run(CallContext &context, const TesteProdFilter &filter);
};

} // namespace server
