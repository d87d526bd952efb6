#pragma once

#include <QSqlDatabase>
#include <memory>

namespace server {

// Interrupts the statement running on one database connection, from any thread, by the engine's
// own means: sqlite3_interrupt, PostgreSQL's cancel request, Firebird's fb_cancel_operation. The
// statement then fails and its transaction is rolled back by the caller. Made in the connection's
// own thread; the connection must outlive it.
class StatementInterrupt
{
public:
    explicit StatementInterrupt(QSqlDatabase &db);
    ~StatementInterrupt();
    StatementInterrupt(const StatementInterrupt &) = delete;
    StatementInterrupt &operator=(const StatementInterrupt &) = delete;

    // False when the driver gives no way to interrupt (the call then runs to its end).
    bool possible() const;
    void interrupt();

private:
    struct Engine;
    std::unique_ptr<Engine> m_engine;
};

} // namespace server
