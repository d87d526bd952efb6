#pragma once

namespace server {

// Under systemd, with standard error going to the journal, log messages go to the journal as
// entries of their own: the priority of their level, the text, and the logging category in the
// field KRD_CATEGORY (journalctl -u krd-appserver KRD_CATEGORY=krd.server.changes). Anywhere
// else nothing changes.
class JournalLog
{
public:
    // True when standard error is the journal's and the handler is now in place.
    static bool installIfJournal();
};

} // namespace server
