/*
 * Applies a note's change packet row by row to the table and column named in its Note. Inserts,
 * updates and removals first read the stored row under a lock through current(), so what they
 * compare or record cannot change before they write. A stored note that is not what the client
 * last saw ends the call with a conflict. Each write also leaves an entry in the test's history
 * and a line in the context's list of changes.
 */
#include "server/appserver/notesaver.h"

#include "server/appserver/lockedrow.h"
#include "server/appserver/storedvalue.h"
#include "server/appserver/testhistory.h"
#include "server/storage/dbfailure.h"
#include "wire/wireerror.h"

namespace server {

namespace {

// Both notes' packets: the test's number, then the text.
constexpr int NumberField = 0;
constexpr int TextField = 1;

} // namespace

NoteSaver::NoteSaver(CallContext &context, const Note &note) : m_context(context), m_note(note) {}

QString NoteSaver::number(const QCborArray &values) const
{
    // A null number becomes the empty text, which insert and update refuse and remove passes over.
    const QCborValue value =
        StoredValue::fromPacket(values.at(NumberField), wire::FieldType::String);
    return value.isNull() ? QString() : value.toString();
}

QCborValue NoteSaver::text(const QCborArray &values) const
{
    return StoredValue::fromPacket(values.at(TextField), wire::FieldType::Blob);
}

QString NoteSaver::conflictText() const
{
    return QStringLiteral("%1 foi alterada por outro usuário. Recarregue o teste e tente de novo.")
        .arg(m_note.name);
}

void NoteSaver::conflict() const
{
    throw wire::WireError(wire::errc::Conflict, conflictText());
}

// Changes are applied in the packet's order, and the first that throws leaves the rest undone. The
// blank flag holds for every insert and update of the packet.
void NoteSaver::save(const wire::ChangePacket &packet, bool blank)
{
    for (const wire::Change &change : packet.changes) {
        switch (change.op) {
        case wire::Change::Op::Insert:
            insert(change.newValues, blank);
            break;
        case wire::Change::Op::Update:
            update(change.oldValues, change.newValues, blank);
            break;
        case wire::Change::Op::Delete:
            remove(number(change.oldValues));
            break;
        }
    }
}

std::optional<QCborValue> NoteSaver::current(const QString &number)
{
    Database &db = m_context.db;
    // The dialect supplies the locking clause, since databases write it differently; table and
    // column come from the Note, and only the number is bound.
    QSqlQuery query = db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE NRTESTEPROD = ?%3")
                                     .arg(m_note.column, m_note.table, db.dialect().lockRows()));
    query.addBindValue(number);
    if (!LockedRow::fetch(db, query, conflictText()))
        return std::nullopt;
    // Converted to the packet's form, so that it can be compared directly with the text a client
    // sends.
    return StoredValue::fromDatabase(query.value(0), wire::FieldType::Blob);
}

void NoteSaver::insert(const QCborArray &values, bool blank)
{
    const QString test = number(values);
    if (test.isEmpty())
        throw wire::WireError(wire::errc::BadArgs,
                              QStringLiteral("%1 não traz o número do teste.").arg(m_note.name));
    Database &db = m_context.db;
    // Checked first so that a missing test gets a clear message of its own instead of a database
    // error.
    if (!db.exists(QStringLiteral("SELECT 1 FROM TESTEPROD WHERE NRTESTEPROD = ?"), {test}))
        throw wire::WireError(wire::errc::NotFound,
                              QStringLiteral("Teste de produto não cadastrado."));
    // The client saw no note: one there now was written by someone else.
    if (current(test))
        conflict();
    // A blank new note stores nothing, but only after the checks above, so a note written
    // meanwhile is still reported as a conflict.
    if (blank)
        return;
    // Finding no row locks nothing, so another transaction may insert the note after current()
    // looked. The duplicate refused by the database is then the same conflict as one seen earlier.
    try {
        db.run(QStringLiteral("INSERT INTO %1 (NRTESTEPROD, %2) VALUES (?, ?)")
                   .arg(m_note.table, m_note.column),
               {test, StoredValue::toBind(text(values), wire::FieldType::Blob, db.dialect())});
    } catch (const DbFailure &failure) {
        if (db.dialect().classify(failure.error()) == Refusal::Duplicate)
            conflict();
        throw;
    }
    // Null as the former text marks that there was no note before.
    TestHistory(m_context).recordNote(test, TestHistory::Op::Insert, m_note.table, m_note.column,
                                      QCborValue(nullptr), text(values));
    m_context.changes.append(QStringLiteral("gravou %1 do teste %2").arg(m_note.table, test));
}

void NoteSaver::update(const QCborArray &oldValues, const QCborArray &newValues, bool blank)
{
    // The row is found by the old number, and the new values must carry the same one: a note
    // cannot be moved to another test.
    const QString test = number(oldValues);
    if (test.isEmpty() || number(newValues) != test)
        throw wire::WireError(
            wire::errc::BadArgs,
            QStringLiteral("%1 não traz o número do teste, ou o muda.").arg(m_note.name));
    const std::optional<QCborValue> stored = current(test);
    // A note that is gone and a note whose text differs from the one the client read are both
    // conflicts.
    if (!stored || *stored != text(oldValues))
        conflict();
    Database &db = m_context.db;
    // Comes after the conflict check, so clearing a note cannot wipe out a text the client has not
    // seen. remove() reads the row again and writes the history itself.
    if (blank) {
        remove(test);
        return;
    }
    // Unchanged text: nothing to write down.
    if (*stored != text(newValues))
        TestHistory(m_context).recordNote(test, TestHistory::Op::Update, m_note.table,
                                          m_note.column, *stored, text(newValues));
    // Runs even when the text is the same; only the history entry is left out then.
    db.run(QStringLiteral("UPDATE %1 SET %2 = ? WHERE NRTESTEPROD = ?")
               .arg(m_note.table, m_note.column),
           {StoredValue::toBind(text(newValues), wire::FieldType::Blob, db.dialect()), test});
    m_context.changes.append(QStringLiteral("gravou %1 do teste %2").arg(m_note.table, test));
}

void NoteSaver::remove(const QString &number)
{
    // Without a number, or without a stored note, there is nothing to remove and no error:
    // deleting twice ends the same as deleting once.
    if (number.isEmpty())
        return;
    // Read before the DELETE, because the history needs the text that is about to go.
    const std::optional<QCborValue> stored = current(number);
    if (!stored)
        return;
    m_context.db.run(QStringLiteral("DELETE FROM %1 WHERE NRTESTEPROD = ?").arg(m_note.table),
                     {number});
    TestHistory(m_context).recordNote(number, TestHistory::Op::Delete, m_note.table, m_note.column,
                                      *stored, QCborValue(nullptr));
    m_context.changes.append(QStringLiteral("removeu %1 do teste %2").arg(m_note.table, number));
}

} // namespace server
