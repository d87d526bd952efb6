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
// GetHistNota: the versions of a test's two notes, newest first: when, who, which call, the
// operation, the note's table, and its text before and after (RTF, null for none).
FieldList histNotaFields();
// GetPesqHist: history lines of every test that match a search, newest first: the test's number,
// then the fields of a test's history.
FieldList pesqHistFields();
// The most lines GetPesqHist answers; one more tells the client that there were more.
constexpr int MaxLinhasPesqHist = 10000;

} // namespace wire
