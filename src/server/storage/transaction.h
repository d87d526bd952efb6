#pragma once

#include "server/storage/writerqueue.h"

#include <QSqlDatabase>

namespace server {

// One database transaction, of a call of the server or of a krd-dbtool command: begun on
// construction, rolled back on destruction unless committed, so that a failure on any way out
// changes nothing.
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
// process never meet; those of other processes are met by the caller's retries. A writer that
// meets no other one's rows (Mode::WriteUnqueued) stays out of the queue on Firebird, so that a
// long one holds up no other; on SQLite it queues all the same, there is one writer at a time.
// A writer that waits long in the queue says so (WriterQueue), so that its caller learns why.
class Transaction
{
public:
    enum class Mode
    {
        Read,
        Write,
        WriteUnqueued,
    };

    Transaction(QSqlDatabase &db, Mode mode);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Every query of the transaction must be done (destroyed or finished) before.
    void commit();

private:
    QSqlDatabase &m_db;
    bool m_sqlite;
    WriterQueue::Turn m_writer;
    bool m_open = false;
};

} // namespace server
