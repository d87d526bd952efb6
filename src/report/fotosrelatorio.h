#pragma once

#include "host/report/reportdocument.h"

namespace host {
class TNetConnection;
}

// Puts after every test's line of the report its photos, two a row with their captions; a layout
// without the test number column is left as it is. One call a test, under the busy animation.
void incluiFotosRelatorio(host::ReportDocument &document, host::TNetConnection &net);
