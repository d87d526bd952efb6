#pragma once

#include "server/appserver/database.h"

#include <mutex>

namespace server {

// The one transaction of a call: begun on construction, rolled back on destruction unless
// committed, so that a failed call changes nothing.
//
// On SQLite a writing transaction takes the write lock at once (BEGIN IMMEDIATE): a reader that
// later wants to write could otherwise fail when another writer went first, and no busy timeout
// can help it. Writers of this process also queue on a mutex before that: SQLite's busy timeout
// polls with sleeps of up to 100 ms, so under many writers a call would wait far longer than the
// writer before it took. The busy timeout is left for other processes on the same file.
//
// Writers of this process queue on Firebird too: its snapshot transactions refuse to change a row
// that another transaction changed since they began, even when the changes do not overlap, and a
// writer that waited for the row's lock is refused once the other commits. Queued, writers of one
// server never meet; those of other servers are met by the call's retries.
class CallTransaction
{
public:
    enum class Mode
    {
        Read,
        Write
    };

    CallTransaction(Database &db, Mode mode);
    ~CallTransaction();
    CallTransaction(const CallTransaction &) = delete;
    CallTransaction &operator=(const CallTransaction &) = delete;

    // Every query of the call must be done (destroyed or finished) before.
    void commit();

private:
    Database &m_db;
    std::unique_lock<std::mutex> m_writer;
    bool m_open = false;
};

} // namespace server
