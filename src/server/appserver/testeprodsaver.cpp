/*
 * Applies a packet of inserts, updates and deletions to TESTEPROD, one change at a time, and
 * records their history beside them. Packet values pass through StoredValue twice: into a
 * comparable form for the checks and the history, then into the form the database binds. A refused
 * change is thrown as an exception, which ends the packet there; the changes before it are left to
 * the caller's transaction to undo. What was done is gathered as texts in the context's changes,
 * and the new numbers in the order of the inserts.
 */
#include "server/appserver/testeprodsaver.h"

#include "server/appserver/concurrentchange.h"
#include "server/appserver/deletionhistory.h"
#include "server/appserver/elaborationtime.h"
#include "server/appserver/lockedrow.h"
#include "server/appserver/selectlist.h"
#include "server/appserver/storedvalue.h"
#include "server/appserver/testeprodcolumns.h"
#include "server/appserver/testhistory.h"
#include "server/appserver/testnumbers.h"
#include "server/storage/dbfailure.h"
#include "wire/fieldlists.h"
#include "wire/wireerror.h"

namespace server {

namespace {

const QString Number = QStringLiteral("NRTESTEPROD");
const QString Origin = QStringLiteral("NRTESPRDORIG");
const QString Time = QStringLiteral("HRTEMPOELAB");
const QString OriginText = QStringLiteral("o teste de origem (NRTESPRDORIG) só é definido pelo "
                                          "servidor, no cadastramento automático.");

const QString DuplicateText = QStringLiteral("Produto e marca já cadastrados.");
const QString ChangedText =
    QStringLiteral("O teste foi alterado por outro usuário. Recarregue a lista e tente de novo.");
const QString GoneText =
    QStringLiteral("O teste foi excluído por outro usuário. Recarregue a lista e tente de novo.");

[[noreturn]] void refuse(const QString &reason)
{
    throw wire::WireError(
        wire::errc::BadArgs,
        QStringLiteral("Argumentos inválidos para GravaTesteProd: %1").arg(reason));
}

} // namespace

TesteProdSaver::TesteProdSaver(CallContext &context)
    : m_context(context), m_fields(wire::testeProdFields())
{}

void TesteProdSaver::save(const wire::ChangePacket &packet)
{
    // Packet order matters: each change sees the rows left by the ones before it. Deleting a test
    // and inserting another with the same product and brand works only when the deletion comes
    // first.
    for (const wire::Change &change : packet.changes) {
        switch (change.op) {
        case wire::Change::Op::Insert:
            insert(change.newValues);
            break;
        case wire::Change::Op::Update:
            update(change.oldValues, change.newValues);
            break;
        case wire::Change::Op::Delete:
            remove(change.oldValues);
            break;
        }
    }
}

QCborValue TesteProdSaver::packetValue(const QCborArray &values, const QString &field) const
{
    // The one index gives both the value and its type, so the packet's arrays must follow the
    // field order of wire::testeProdFields().
    const qsizetype index = wire::fieldIndex(m_fields, field);
    return StoredValue::fromPacket(values.at(index), m_fields[index].type);
}

wire::FieldType TesteProdSaver::fieldType(const QString &field) const
{
    return m_fields[wire::fieldIndex(m_fields, field)].type;
}

QVariant TesteProdSaver::bindValue(const QCborArray &values, const QString &field) const
{
    // Starts from packetValue(), so that what is stored is derived from the same form that
    // update() compares and the history shows.
    const qsizetype index = wire::fieldIndex(m_fields, field);
    return StoredValue::toBind(packetValue(values, field), m_fields[index].type,
                               m_context.db.dialect());
}

void TesteProdSaver::write(const QString &sql, const QVariantList &values)
{
    try {
        m_context.db.run(sql, values);
    } catch (const DbFailure &failure) {
        switch (m_context.db.dialect().classify(failure.error())) {
        // insert() looks for the pair beforehand, but another connection may add it in between,
        // and update() makes no such check at all. Both cases are answered here, when the database
        // itself refuses the statement.
        case Refusal::Duplicate:
            throw wire::WireError(wire::errc::Duplicate, DuplicateText);
        case Refusal::MissingRow:
            throw wire::WireError(wire::errc::NotFound,
                                  QStringLiteral("Produto, marca ou fornecedor não cadastrado."));
        case Refusal::Concurrent:
            throw ConcurrentChange(ChangedText);
        case Refusal::None:
            break;
        }
        // An error the dialect does not class as a refusal goes on unchanged, still as a
        // DbFailure.
        throw;
    }
}

// Looks only at the columns it is given: insert() passes all the stored ones, update() just those
// that differ. A test that already holds an origin can therefore still be edited in its other
// fields.
void TesteProdSaver::checkClientValues(const QCborArray &values, const QStringList &columns) const
{
    if (columns.contains(Origin) && !packetValue(values, Origin).isNull())
        refuse(OriginText);
    if (columns.contains(Time)) {
        const QCborValue time = packetValue(values, Time);
        if (!time.isNull() && !ElaborationTime::isValid(time.toString()))
            refuse(QStringLiteral("\"%1\" não é um tempo de elaboração válido (HRTEMPOELAB: seis "
                                  "algarismos, minutos e segundos de 00 a 59).")
                       .arg(time.toString()));
    }
}

void TesteProdSaver::insert(const QCborArray &values)
{
    checkClientValues(values, TesteProdColumns::stored());
    const QCborValue product = packetValue(values, QStringLiteral("CDPRODUTO"));
    const QCborValue brand = packetValue(values, QStringLiteral("CDMARCA"));
    if (product.isNull() || brand.isNull())
        refuse(QStringLiteral("um teste novo precisa de produto e marca."));
    Database &db = m_context.db;
    // Asked before a number is reserved, so that a known duplicate is refused without taking one.
    if (db.exists(QStringLiteral("SELECT 1 FROM TESTEPROD WHERE CDPRODUTO = ? AND CDMARCA = ?"),
                  {product.toString(), brand.toString()}))
        throw wire::WireError(wire::errc::Duplicate, DuplicateText);

    const QString number = TestNumbers::format(TestNumbers::reserve(db, 1));
    // The reserved number leads both lists and the loop skips its column, so a number sent by the
    // client is ignored. Columns and values must grow together, since the placeholders are matched
    // by position.
    QStringList columns{Number};
    QVariantList bound{number};
    for (const QString &column : TesteProdColumns::stored()) {
        if (column == Number)
            continue;
        columns.append(column);
        bound.append(bindValue(values, column));
    }
    write(QStringLiteral("INSERT INTO TESTEPROD (%1) VALUES (%2)")
              .arg(columns.join(QStringLiteral(", ")), placeholders(columns.size())),
          bound);
    // Reached only when the INSERT went through, so the list never holds the number of a refused
    // test.
    m_inserted.append(number);
    TestHistory history(m_context);
    for (const QString &column : TesteProdColumns::stored()) {
        // The packet's own number is not the one stored, so the reserved one is recorded. Null
        // fields get no line.
        const QCborValue value =
            column == Number ? QCborValue(number) : packetValue(values, column);
        if (!value.isNull())
            history.record(number, TestHistory::Op::Insert, QStringLiteral("TESTEPROD"), column, {},
                           TestHistory::text(value, fieldType(column)));
    }
    m_context.changes.append(QStringLiteral("incluiu o teste %1 (produto %2, marca %3)")
                                 .arg(number, product.toString(), brand.toString()));
}

void TesteProdSaver::update(const QCborArray &oldValues, const QCborArray &newValues)
{
    const QCborValue number = packetValue(oldValues, Number);
    if (number.isNull())
        refuse(QStringLiteral("uma alteração sem o número do teste."));
    // The new values must repeat the number: a null here is refused just like a different number.
    if (packetValue(newValues, Number) != number)
        refuse(QStringLiteral("o número de um teste não pode ser alterado."));

    // Only the columns that differ are locked, compared and written. If just CDMARCA differs, the
    // SELECT reads CDMARCA alone and the UPDATE sets it alone, so another user's change to a
    // different column of the same test is neither a conflict nor overwritten.
    QStringList changed;
    for (const QString &column : TesteProdColumns::stored()) {
        if (packetValue(oldValues, column) != packetValue(newValues, column))
            changed.append(column);
    }
    // A packet that differs only in the joined names ends here, without a statement or a history
    // line.
    if (changed.isEmpty())
        return;
    // Stricter than checkClientValues(), which lets a null origin through: on an existing test,
    // clearing the origin is refused too.
    if (changed.contains(Origin))
        refuse(OriginText);
    checkClientValues(newValues, changed);

    Database &db = m_context.db;
    // The dialect's lockRows() text goes at the end of the SELECT, so that the values compared
    // below are still the current ones when the UPDATE runs.
    QSqlQuery current =
        db.prepare(QStringLiteral("SELECT %1 FROM TESTEPROD WHERE NRTESTEPROD = ?%2")
                       .arg(changed.join(QStringLiteral(", ")), db.dialect().lockRows()));
    current.addBindValue(number.toString());
    if (!LockedRow::fetch(db, current, ChangedText))
        throw wire::WireError(wire::errc::Conflict, GoneText);
    QStringList assignments;
    QVariantList bound;
    for (int i = 0; i < changed.size(); ++i) {
        const qsizetype index = wire::fieldIndex(m_fields, changed[i]);
        const wire::FieldType type = m_fields[index].type;
        // The SELECT list was joined from the changed columns, so position i is the same column on
        // both sides. The database's value is brought to the packet's comparable form first; the
        // first mismatch throws before anything is written for this test.
        if (StoredValue::fromDatabase(current.value(i), type) != packetValue(oldValues, changed[i]))
            throw wire::WireError(wire::errc::Conflict, ChangedText);
        assignments.append(changed[i] + QStringLiteral(" = ?"));
        bound.append(bindValue(newValues, changed[i]));
    }
    // Closes the SELECT before the UPDATE runs on the same connection.
    current.finish();
    // The number is bound last because the WHERE follows the SET list: two changed columns make
    // three values, the third being the number.
    bound.append(number.toString());
    write(QStringLiteral("UPDATE TESTEPROD SET %1 WHERE NRTESTEPROD = ?")
              .arg(assignments.join(QStringLiteral(", "))),
          bound);
    TestHistory history(m_context);
    // The packet's old values can stand for the stored ones here, as the loop above has found them
    // equal.
    for (const QString &column : changed)
        history.record(number.toString(), TestHistory::Op::Update, QStringLiteral("TESTEPROD"),
                       column, TestHistory::text(packetValue(oldValues, column), fieldType(column)),
                       TestHistory::text(packetValue(newValues, column), fieldType(column)));
    m_context.changes.append(QStringLiteral("alterou o teste %1 (%2)")
                                 .arg(number.toString(), changed.join(QStringLiteral(", "))));
}

void TesteProdSaver::remove(const QCborArray &oldValues)
{
    const QCborValue number = packetValue(oldValues, Number);
    if (number.isNull())
        return; // a test that never reached the server
    // Has to come before the DELETE, while the test and the rows that go with it can still be
    // read.
    DeletionHistory(m_context).test(number.toString());
    // The detail rows and the tests copied from this one go with it (ON DELETE CASCADE).
    const int removed = m_context.db.change(
        QStringLiteral("DELETE FROM TESTEPROD WHERE NRTESTEPROD = ?"), {number.toString()});
    // When the test was already gone no row is removed, and the call reports no deletion.
    if (removed > 0)
        m_context.changes.append(QStringLiteral("excluiu o teste %1").arg(number.toString()));
}

} // namespace server
