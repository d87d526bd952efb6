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
        Copy,   // "C": automatic registration, on the model
    };

    explicit TestHistory(CallContext &context);

    // One line: field of the table changed from before to after (texts; null for none).
    void record(const QString &test, Op op, const QString &table, const QString &field,
                const QVariant &before, const QVariant &after);
    // One line per row of select, which gives the columns NRTESTEPROD, DSVALORANT and DSVALORNOV
    // (texts) from the values.
    void recordSelect(Op op, const QString &table, const QString &field, const QString &select,
                      const QVariantList &values);
    // A change of a note: its size line, and both texts in full among the note's versions.
    void recordNote(const QString &test, Op op, const QString &table, const QString &field,
                    const QCborValue &before, const QCborValue &after);

    // The values every line of this call starts with (time, user, method, operation), and the
    // SELECT list that binds them with the types Firebird needs for parameters in a SELECT list.
    QVariantList header(Op op) const;
    static QString headerSelect();

    // A field's value, in the comparable form of StoredValue, as the history writes it: dates
    // as ISO dates, numbers with a point; notes by their size only.
    static QVariant text(const QCborValue &stored, wire::FieldType type);
    static QVariant size(const QCborValue &note);

    // GetHistTeste: the test's lines, newest first.
    static QByteArray read(CallContext &context, const QString &test);

private:
    CallContext &m_context;
    QString m_time;
};

} // namespace server
