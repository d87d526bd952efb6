#pragma once

#include "wire/fieldtype.h"

namespace wire {

// The packets of the follow-up screens, declared once for client and server.

// GetAprovVenc: approved tests whose validity ends soon or has ended, with the days left (below
// zero once it ended).
FieldList aprovVencFields();

} // namespace wire
