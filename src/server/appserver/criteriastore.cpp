/*
 * Saves the codes attached to a product test, either dish types or reference brands, with one set
 * of code for both. A Criterion supplies the table, the column, the reference table and the
 * messages, and save() turns each change of a packet into an insert or a removal. A change that
 * takes effect is written to the test history and to the context's list of changes. Refusals are
 * thrown as WireError, which ends the packet at that change; no transaction is opened here.
 */
#include "server/appserver/criteriastore.h"

#include "server/appserver/storedvalue.h"
#include "server/appserver/testhistory.h"
#include "server/storage/dbfailure.h"
#include "wire/wireerror.h"

namespace server {

namespace {

// A null value comes back as an empty string, which insert() treats as not given.
QString textOf(const QCborArray &values, const wire::FieldList &fields, const QString &field)
{
    const QCborValue value = StoredValue::fromPacket(values.at(wire::fieldIndex(fields, field)),
                                                     wire::FieldType::String);
    return value.isNull() ? QString() : value.toString();
}

} // namespace

const CriteriaStore::Criterion &CriteriaStore::dishTypes()
{
    // The values are positional: link table, code column, reference table, then the messages for
    // duplicate, unknown, missing and altered codes. The code column has the same name in the link
    // table and the reference table, and the queries rely on that.
    static const Criterion criterion{
        QStringLiteral("TPPRATTEST"),
        QStringLiteral("CDTIPOPRAT"),
        QStringLiteral("TIPOPRAT"),
        QStringLiteral("Tipo de prato já cadastrado."),
        QStringLiteral("Tipo de prato não cadastrado."),
        QStringLiteral("Tipo de prato deve ser informado."),
        QStringLiteral("Um tipo de prato do teste não pode ser alterado: exclua-o e inclua outro."),
    };
    return criterion;
}

const CriteriaStore::Criterion &CriteriaStore::referenceBrands()
{
    static const Criterion criterion{
        QStringLiteral("MARCTESTPR"),
        QStringLiteral("CDMARCA"),
        QStringLiteral("MARCA"),
        QStringLiteral("Marca de referência já cadastrada."),
        QStringLiteral("Marca de referência não cadastrada."),
        QStringLiteral("Marca de referência deve ser informada."),
        QStringLiteral("Uma marca de referência do teste não pode ser alterada: exclua-a e inclua "
                       "outra."),
    };
    return criterion;
}

CriteriaStore::CriteriaStore(CallContext &context, const Criterion &criterion)
    : m_context(context), m_criterion(criterion)
{}

void CriteriaStore::save(const wire::ChangePacket &packet)
{
    const QString number = QStringLiteral("NRTESTEPROD");
    for (const wire::Change &change : packet.changes) {
        switch (change.op) {
        case wire::Change::Op::Insert:
            insert(textOf(change.newValues, packet.fields, number),
                   textOf(change.newValues, packet.fields, m_criterion.column));
            break;
        case wire::Change::Op::Update:
            // The code is what identifies the row within its test, so a change of code has to
            // arrive as a delete and an insert.
            throw wire::WireError(wire::errc::BadArgs, m_criterion.fixed);
        case wire::Change::Op::Delete:
            // A delete is identified by the old values, an insert by the new ones.
            remove(textOf(change.oldValues, packet.fields, number),
                   textOf(change.oldValues, packet.fields, m_criterion.column));
            break;
        }
    }
}

bool CriteriaStore::has(const QString &test, const QString &code)
{
    return m_context.db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE NRTESTEPROD = ? AND %2 = ?")
                                   .arg(m_criterion.table, m_criterion.column),
                               {test, code});
}

void CriteriaStore::insert(const QString &test, const QString &code)
{
    // The order of the checks decides which message the client sees: code missing, test unknown,
    // code unknown, then duplicate.
    if (code.isEmpty())
        throw wire::WireError(wire::errc::BadArgs, m_criterion.missing);
    Database &db = m_context.db;
    if (test.isEmpty() ||
        !db.exists(QStringLiteral("SELECT 1 FROM TESTEPROD WHERE NRTESTEPROD = ?"), {test}))
        throw wire::WireError(wire::errc::NotFound,
                              QStringLiteral("Teste de produto não cadastrado."));
    if (!db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                       .arg(m_criterion.reference, m_criterion.column),
                   {code}))
        throw wire::WireError(wire::errc::NotFound, m_criterion.unknown);
    if (has(test, code))
        throw wire::WireError(wire::errc::Duplicate, m_criterion.duplicate);
    // Another writer may add the same pair after has() has looked. The database's own refusal is
    // then turned into the same duplicate error, and other failures pass on unchanged.
    try {
        db.run(QStringLiteral("INSERT INTO %1 (NRTESTEPROD, %2) VALUES (?, ?)")
                   .arg(m_criterion.table, m_criterion.column),
               {test, code});
    } catch (const DbFailure &failure) {
        if (db.dialect().classify(failure.error()) == Refusal::Duplicate)
            throw wire::WireError(wire::errc::Duplicate, m_criterion.duplicate);
        throw;
    }
    // Reached only once the row is in. For code 5 on test 12 of the dish types, the history gets
    // an empty old value and the new value 5, and the change reads "incluiu TPPRATTEST 5 no teste
    // 12".
    TestHistory(m_context).record(test, TestHistory::Op::Insert, m_criterion.table,
                                  m_criterion.column, {}, code);
    m_context.changes.append(
        QStringLiteral("incluiu %1 %2 no teste %3").arg(m_criterion.table, code, test));
}

void CriteriaStore::remove(const QString &test, const QString &code)
{
    // Removing a pair that is not there is no error: no row is deleted, so neither the history nor
    // the list of changes gets an entry.
    if (m_context.db.change(QStringLiteral("DELETE FROM %1 WHERE NRTESTEPROD = ? AND %2 = ?")
                                .arg(m_criterion.table, m_criterion.column),
                            {test, code}) > 0) {
        TestHistory(m_context).record(test, TestHistory::Op::Delete, m_criterion.table,
                                      m_criterion.column, code, {});
        m_context.changes.append(
            QStringLiteral("excluiu %1 %2 do teste %3").arg(m_criterion.table, code, test));
    }
}

} // namespace server
