#pragma once

#include "server/appserver/callcontext.h"
#include "wire/fieldtype.h"

#include <QCborValue>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace server {

// Writes the history of the tests (HISTTESTPROD): each change the call makes to a test or its
// details, with the server's time (UTC), the greeting's user and the method, inside the call's
// transaction, so that a call that fails leaves no line. Nothing ever changes or deletes a line.
class TestHistory
{
public:
    enum class Op
    {
        Insert, // "I"
        Update, // "A"
        Delete, // "E"
    };

    explicit TestHistory(CallContext &context);

    // One line: field of the table changed from before to after (texts; null for none).
    void record(const QString &test, Op op, const QString &table, const QString &field,
                const QVariant &before, const QVariant &after);
    // One line per row of select, which gives the columns NRTESTEPROD, DSVALORANT and DSVALORNOV
    // (texts) from the values.
    void recordSelect(Op op, const QString &table, const QString &field, const QString &select,
                      const QVariantList &values);
    // The deletion of a test and of the tests copied from it, before the database's cascade.
    void recordDeletion(const QString &test);

    // A field's value, in the comparable form of StoredValue, as the history writes it: dates
    // as ISO dates, numbers with a point; notes by their size only.
    static QVariant text(const QCborValue &stored, wire::FieldType type);
    static QVariant size(const QCborValue &note);

    // GetHistTeste: the test's lines, newest first.
    static QByteArray read(CallContext &context, const QString &test);

private:
    QVariantList header(Op op) const;

    CallContext &m_context;
    QString m_time;
};

} // namespace server
