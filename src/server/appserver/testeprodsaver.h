#pragma once

#include "server/appserver/callcontext.h"
#include "wire/changepacket.h"

#include <QString>
#include <QStringList>

namespace server {

// Stores the change packet of cdsTesteProd (GravaTesteProd), inside the call's transaction.
//
// - insert: a new test with the next number; one test per product and brand ("duplicate").
// - update: optimistic; the stored columns the change touches must still hold the values the
//   client started from, else "conflict" and nothing is written.
// - delete: the test and, through the database's cascades, its detail rows and the tests copied
//   from it; a test that is gone already is no error.
//
// The joined name fields are never stored.
class TesteProdSaver
{
public:
    explicit TesteProdSaver(CallContext &context);

    void save(const wire::ChangePacket &packet);
    // Numbers given to the inserted tests, in packet order.
    const QStringList &inserted() const { return m_inserted; }

private:
    void insert(const QCborArray &values);
    void update(const QCborArray &oldValues, const QCborArray &newValues);
    void remove(const QCborArray &oldValues);
    // Refuses values a client may not give for these columns: an origin (only the server copies
    // tests), a preparation time the host would not store.
    void checkClientValues(const QCborArray &values, const QStringList &columns) const;
    // Runs a statement that writes a test, turning the database's refusals into answers.
    void write(const QString &sql, const QVariantList &values);
    QCborValue packetValue(const QCborArray &values, const QString &field) const;
    QVariant bindValue(const QCborArray &values, const QString &field) const;
    wire::FieldType fieldType(const QString &field) const;

    CallContext &m_context;
    wire::FieldList m_fields;
    QStringList m_inserted;
};

} // namespace server
