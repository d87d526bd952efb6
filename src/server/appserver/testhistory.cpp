/*
 * Writes the lines of HISTTESTPROD and reads them back as a packet. Every line starts with the
 * same four header values; the rest comes from bound values in record() or from the rows of a
 * caller's SELECT in recordSelect(). Callers turn packet values into texts with text() before
 * recording them, and a null stands for no value. The time is taken once, at construction, so all
 * lines written through one object carry the same time.
 */
#include "server/appserver/testhistory.h"

#include "server/appserver/noteversions.h"
#include "server/appserver/packetrows.h"
#include "server/storage/transaction.h"
#include "wire/datetime.h"
#include "wire/followupfields.h"

#include <QDateTime>

namespace server {

namespace {

// Both INSERTs fill these by position: the four values of header() first, then table, field, test,
// and the texts before and after. A change of order here must be made in both.
const QString Columns = QStringLiteral("DTHISTORICO, NMUSUARIO, NMMETODO, IDOPERACAO, NMTABELA, "
                                       "NMCAMPO, NRTESTEPROD, DSVALORANT, DSVALORNOV");

QString code(TestHistory::Op op)
{
    switch (op) {
    case TestHistory::Op::Insert:
        return QStringLiteral("I");
    case TestHistory::Op::Update:
        return QStringLiteral("A");
    case TestHistory::Op::Delete:
        return QStringLiteral("E");
    case TestHistory::Op::Copy:
        return QStringLiteral("C");
    }
    return {};
}

QVariant orNull(const QString &text)
{
    // A null that still has the string type, so that an empty text is stored as NULL and the
    // binding keeps its type.
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

} // namespace

// The UTC time as ISO text with milliseconds and the closing "Z" takes 24 characters, the length
// headerSelect() casts it to.
TestHistory::TestHistory(CallContext &context)
    : m_context(context), m_time(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs))
{}

QVariantList TestHistory::header(Op op) const
{
    return {m_time, orNull(m_context.session.user), m_context.method, code(op)};
}

void TestHistory::record(const QString &test, Op op, const QString &table, const QString &field,
                         const QVariant &before, const QVariant &after)
{
    // An invalid QVariant, such as the {} that an insert passes for the value before, becomes a
    // null of string type.
    const auto text = [](const QVariant &value) {
        return value.isValid() ? value : QVariant(QMetaType::fromType<QString>());
    };
    QVariantList values = header(op);
    values << table << orNull(field) << test << text(before) << text(after);
    m_context.db.run(
        QStringLiteral("INSERT INTO HISTTESTPROD (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(Columns),
        values);
}

void TestHistory::recordSelect(Op op, const QString &table, const QString &field,
                               const QString &select, const QVariantList &values)
{
    // Parameters in a SELECT list need their types on Firebird.
    QVariantList bound = header(op);
    bound << table << orNull(field);
    // The caller's values come last because its SELECT stands in the FROM clause, after the six
    // placeholders of the SELECT list.
    bound.append(values);
    // All three texts go in through a single arg() call, so a "%1" inside the caller's SELECT
    // would not be replaced by a later one.
    m_context.db.run(
        QStringLiteral("INSERT INTO HISTTESTPROD (%1) "
                       "SELECT %2, CAST(? AS VARCHAR(20)), "
                       "CAST(? AS VARCHAR(30)), S.NRTESTEPROD, S.DSVALORANT, S.DSVALORNOV "
                       "FROM (%3) S")
            .arg(Columns, headerSelect(), select),
        bound);
}

QString TestHistory::headerSelect()
{
    return QStringLiteral("CAST(? AS VARCHAR(24)), CAST(? AS VARCHAR(60)), CAST(? AS VARCHAR(30)), "
                          "CAST(? AS VARCHAR(1))");
}

void TestHistory::recordNote(const QString &test, Op op, const QString &table, const QString &field,
                             const QCborValue &before, const QCborValue &after)
{
    record(test, op, table, field, size(before), size(after));
    // Uses the same header as the size line, so that the line and the note's version agree on
    // time, user, method and operation.
    NoteVersions::record(m_context, header(op), test, table, before, after);
}

QVariant TestHistory::text(const QCborValue &stored, wire::FieldType type)
{
    if (stored.isNull() || stored.isUndefined())
        return QVariant(QMetaType::fromType<QString>());
    switch (type) {
    case wire::FieldType::Date:
        return wire::dateFromDays(stored.toDouble()).toString(Qt::ISODate);
    case wire::FieldType::Float:
        // Fifteen significant digits keep the tail of the binary form out of the text: 0.1 is
        // written "0.1", not "0.10000000000000001".
        return QString::number(stored.toDouble(), 'g', 15);
    case wire::FieldType::Integer:
        return QString::number(stored.toInteger());
    case wire::FieldType::Boolean:
        return stored.toBool() ? QStringLiteral("S") : QStringLiteral("N");
    case wire::FieldType::Blob:
        return size(stored);
    case wire::FieldType::String:
        break;
    }
    // Only the first 255 characters are kept, so two long texts that differ further on look the
    // same in the history.
    return stored.toString().left(255);
}

QVariant TestHistory::size(const QCborValue &note)
{
    // No note gives null, while a note that is present but empty gives "0 bytes".
    if (note.isNull() || note.isUndefined())
        return QVariant(QMetaType::fromType<QString>());
    return QStringLiteral("%1 bytes").arg(note.toByteArray().size());
}

QByteArray TestHistory::read(CallContext &context, const QString &test)
{
    Database &db = context.db;
    Transaction transaction(db.connection(), Transaction::Mode::Read);
    QByteArray packet;
    {
        // Ordered by the line's number and not by its time, since lines of one call can share a
        // time. The selected columns must stay in step with wire::histTesteFields(). The enclosing
        // block destroys the query before the commit.
        QSqlQuery query =
            db.run(QStringLiteral("SELECT %1 FROM HISTTESTPROD WHERE NRTESTEPROD = ? "
                                  "ORDER BY NRHISTTESTE DESC")
                       .arg(QStringLiteral("DTHISTORICO, NMUSUARIO, NMMETODO, IDOPERACAO, "
                                           "NMTABELA, NMCAMPO, DSVALORANT, DSVALORNOV")),
                   {test});
        packet = PacketRows::all(query, wire::histTesteFields(), context.room);
    }
    transaction.commit();
    return packet;
}

} // namespace server
