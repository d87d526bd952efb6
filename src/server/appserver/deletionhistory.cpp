/*
 * Writes the fields of rows about to be deleted into the test history. test() covers a test and
 * its copies in three ways: testRows() reads the rows and writes their lines through rows(),
 * criteria() hands the history a SELECT to record, and note() does so twice, once for the size of
 * a text and once for the text itself. The recorded SELECTs share one shape: the test's number,
 * the value before and a null for the value after.
 */
#include "server/appserver/deletionhistory.h"

#include "server/appserver/noteversions.h"
#include "server/appserver/storedvalue.h"
#include "server/appserver/testeprodcolumns.h"
#include "server/storage/bulkinsert.h"
#include "wire/fieldlists.h"

#include <QSqlQuery>

namespace server {

namespace {

// The order must match the values of a line: the history's header gives the first four,
// writeLines() appends the other five.
const QStringList LineColumns{
    QStringLiteral("DTHISTORICO"), QStringLiteral("NMUSUARIO"),  QStringLiteral("NMMETODO"),
    QStringLiteral("IDOPERACAO"),  QStringLiteral("NMTABELA"),   QStringLiteral("NMCAMPO"),
    QStringLiteral("NRTESTEPROD"), QStringLiteral("DSVALORANT"), QStringLiteral("DSVALORNOV")};

// The names keep the order of the list, since writeLines() reads value i of a row as columns[i].
QString columnList(const wire::FieldList &columns)
{
    QStringList names;
    for (const wire::FieldSpec &column : columns)
        names.append(column.name);
    return names.join(QStringLiteral(", "));
}

// Writes the lines of the rows a query gives: for each row, one line per filled column. The test
// of a row is its column testColumn, or the given test where there is none (-1).
void writeLines(BulkInsert &lines, const QVariantList &header, QSqlQuery &query,
                const QString &table, const wire::FieldList &columns, int testColumn,
                const QString &test)
{
    while (query.next()) {
        const QString owner = testColumn < 0 ? test : query.value(testColumn).toString();
        for (int i = 0; i < columns.size(); ++i) {
            const QCborValue value = StoredValue::fromDatabase(query.value(i), columns[i].type);
            // An empty field leaves no line, so a field without one was null when the row was
            // deleted.
            if (value.isNull())
                continue;
            QVariantList line = header;
            line << table << columns[i].name << owner << TestHistory::text(value, columns[i].type)
                 << QVariant(QMetaType::fromType<QString>());
            lines.add(line);
        }
    }
}

// The test and its copies, as a condition on NRTESTEPROD and its two values.
const QString TestAndCopies = QStringLiteral(
    "NRTESTEPROD IN (SELECT NRTESTEPROD FROM TESTEPROD WHERE NRTESTEPROD = ? OR NRTESPRDORIG = ?)");

} // namespace

DeletionHistory::DeletionHistory(CallContext &context) : m_context(context), m_history(context) {}

void DeletionHistory::test(const QString &number)
{
    // Both placeholders of TestAndCopies take the same number: one finds the test itself, the
    // other its copies.
    const QVariantList values{number, number};
    testRows(number);
    criteria("TPPRATTEST", "CDTIPOPRAT", TestAndCopies, values);
    criteria("MARCTESTPR", "CDMARCA", TestAndCopies, values);
    note("OBSTESTPROD", "DSOBSTEST", TestAndCopies, values);
    note("CUSBENTEST", "DSCUSBENTEST", TestAndCopies, values);
}

void DeletionHistory::testRows(const QString &number)
{
    const wire::FieldList all = wire::testeProdFields();
    wire::FieldList columns;
    // The order and choice of columns come from stored(), their types from the full field list.
    // Each name must exist in that list, because the index is used unchecked.
    for (const QString &name : TesteProdColumns::stored())
        columns.append(all[wire::fieldIndex(all, name)]);
    // The empty test makes rows() take the owner from each row's NRTESTEPROD: deleting test 100
    // with a copy 101 puts the copy's lines under 101, not 100.
    rows(QString(), QStringLiteral("TESTEPROD"), columns,
         QStringLiteral("NRTESTEPROD = ? OR NRTESPRDORIG = ?"), {number, number});
}

void DeletionHistory::rows(const QString &test, const QString &table,
                           const wire::FieldList &columns, const QString &where,
                           const QVariantList &values)
{
    Database &db = m_context.db;
    BulkInsert lines(db.connection(), QStringLiteral("HISTTESTPROD"), LineColumns);
    {
        // The query lives only within this block, so its result is released before flush() is
        // called.
        QSqlQuery query = db.run(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(columnList(columns), table, where),
            values);
        // The position counts only when no test was given; the columns must then include
        // NRTESTEPROD. A given test wins even if the table has that column.
        const qsizetype number = wire::fieldIndex(columns, u"NRTESTEPROD");
        writeLines(lines, m_history.header(TestHistory::Op::Delete), query, table, columns,
                   test.isEmpty() ? int(number) : -1, test);
    }
    lines.flush();
}

void DeletionHistory::criteria(const char *table, const char *column, const QString &tests,
                               const QVariantList &values)
{
    // The code itself is the value before, so each deleted row gives one line. The cast gives the
    // null a text type.
    m_history.recordSelect(TestHistory::Op::Delete, QLatin1StringView(table),
                           QLatin1StringView(column),
                           QStringLiteral("SELECT NRTESTEPROD, %1 AS DSVALORANT, "
                                          "CAST(NULL AS VARCHAR(255)) AS DSVALORNOV FROM %2 "
                                          "WHERE %3")
                               .arg(QLatin1StringView(column), QLatin1StringView(table), tests),
                           values);
}

void DeletionHistory::note(const char *table, const char *column, const QString &tests,
                           const QVariantList &values)
{
    const QString name = QLatin1StringView(table);
    const QString text = QLatin1StringView(column);
    // The history line holds only the size, for example "1532 bytes" for a text of that length;
    // the full text goes to the note versions below. Both statements skip null texts, so they
    // cover the same rows.
    m_history.recordSelect(
        TestHistory::Op::Delete, name, text,
        QStringLiteral("SELECT NRTESTEPROD, CAST(%1 AS VARCHAR(20)) || ' bytes' AS DSVALORANT, "
                       "CAST(NULL AS VARCHAR(255)) AS DSVALORNOV FROM %2 "
                       "WHERE %3 IS NOT NULL AND %4")
            .arg(m_context.db.dialect().byteLength(text), name, text, tests),
        values);
    // The null of the text after, typed as the column (no engine agrees on a null's type).
    NoteVersions::recordSelect(
        m_context, m_history.header(TestHistory::Op::Delete), name,
        QStringLiteral("SELECT NRTESTEPROD, %1 AS DSNOTAANT, CASE WHEN 1 = 0 THEN %1 END AS "
                       "DSNOTANOV FROM %2 WHERE %1 IS NOT NULL AND %3")
            .arg(text, name, tests),
        values);
}

} // namespace server
