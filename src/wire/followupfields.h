#pragma once

#include "wire/fieldtype.h"

namespace wire {

// The packets of the follow-up screens, declared once for client and server.

// GetAprovVenc: approved tests whose validity ends soon or has ended, with the days left (below
// zero once it ended).
FieldList aprovVencFields();
// The longest period GetAprovVenc takes, in days.
constexpr int MaxPrazoVencimento = 3650;
// GetHistTeste: the lines of a test's history, newest first; the time as ISO text (UTC), the
// operation "I", "A" or "E", the table and field changed, and their old and new values as text.
FieldList histTesteFields();

} // namespace wire
