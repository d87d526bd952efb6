/*
 * Takes from the Qt connection, once and in its own thread, what each engine needs to cancel a
 * statement, and keeps it in Engine. The constructor fills in the members of at most one engine;
 * possible() and interrupt() then go by which of them are set. No later call goes through Qt's
 * connection object, which must not be used from another thread.
 */
#include "server/appserver/statementinterrupt.h"

#include <QSqlDriver>
#include <QVariant>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace server {

namespace {

// Firebird's client library is the Qt driver's, loaded with it: its cancel entry is looked up
// there, so that the server needs no build dependency on it.
using FbStatus = std::intptr_t;
using FbHandle = unsigned int;
using FbCancel = FbStatus (*)(FbStatus *, FbHandle *, unsigned short);
constexpr unsigned short FbCancelRaise = 3;

FbCancel firebirdCancel()
{
    // Looked up once per process, on first use. RTLD_NOLOAD finds the library only if it is
    // already loaded, so a null result from a call made before the Firebird driver was loaded
    // would stay for good.
    static const FbCancel cancel = [] {
        void *library = dlopen("libfbclient.so.2", RTLD_LAZY | RTLD_NOLOAD);
        return library ? reinterpret_cast<FbCancel>(dlsym(library, "fb_cancel_operation"))
                       : nullptr;
    }();
    return cancel;
}

} // namespace

struct StatementInterrupt::Engine
{
    sqlite3 *sqlite = nullptr;
    PGcancel *postgres = nullptr;
    FbHandle firebird = 0;
    FbCancel fbCancel = nullptr;
};

StatementInterrupt::StatementInterrupt(QSqlDatabase &db) : m_engine(std::make_unique<Engine>())
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid())
        return;
    const char *type = handle.typeName();
    if (qstrcmp(type, "sqlite3*") == 0) {
        m_engine->sqlite = *static_cast<sqlite3 *const *>(handle.constData());
    } else if (qstrcmp(type, "PGconn*") == 0 || qstrcmp(type, "pg_conn*") == 0) {
        // PQgetCancel copies what a cancel request needs, so PQcancel can run in another thread
        // without touching the PGconn that is busy with the statement.
        m_engine->postgres = PQgetCancel(*static_cast<PGconn *const *>(handle.constData()));
    } else if (db.driverName() == u"QIBASE" && handle.metaType().sizeOf() == sizeof(FbHandle)) {
        // Known by driver name and size rather than by type name, so the bytes are copied instead
        // of cast.
        std::memcpy(&m_engine->firebird, handle.constData(), sizeof(FbHandle));
        m_engine->fbCancel = firebirdCancel();
    }
}

StatementInterrupt::~StatementInterrupt()
{
    if (m_engine->postgres)
        PQfreeCancel(m_engine->postgres);
}

bool StatementInterrupt::possible() const
{
    // A Firebird handle of 0 means no connection; the cancel entry must have been found too.
    return m_engine->sqlite || m_engine->postgres || (m_engine->firebird && m_engine->fbCancel);
}

void StatementInterrupt::interrupt()
{
    if (m_engine->sqlite) {
        sqlite3_interrupt(m_engine->sqlite);
    } else if (m_engine->postgres) {
        // PQcancel writes its reason for failing here. The result is not passed on: the request
        // may also arrive after the statement has ended, and then has no effect.
        char error[256];
        PQcancel(m_engine->postgres, error, int(sizeof error));
    } else if (m_engine->firebird && m_engine->fbCancel) {
        FbStatus status[20] = {};
        m_engine->fbCancel(status, &m_engine->firebird, FbCancelRaise);
    }
}

} // namespace server
