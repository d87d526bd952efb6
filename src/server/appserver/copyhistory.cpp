/*
 * Writes the history of a copy run by reading the copies back from the database, so their rows
 * must be in place before it is called. Statements select by the run's range of test numbers and
 * give a null old value, since the copies are new. Fields of the test come first, then the detail
 * tables, and last one line on the model.
 */
#include "server/appserver/copyhistory.h"

#include "server/appserver/noteversions.h"
#include "server/appserver/testhistory.h"

namespace server {

namespace {

using Op = TestHistory::Op;

// Every test of the copies' numbers was made by this run: the numbers were taken by it.
const QString Copies = QStringLiteral("NRTESTEPROD >= ? AND NRTESTEPROD <= ?");

struct Detail
{
    const char *table;
    const char *column;
    // When true, the history gets only the size of the text, and the text itself goes to the note
    // versions.
    bool note;
};

constexpr Detail Details[] = {
    {"TPPRATTEST", "CDTIPOPRAT", false},
    {"MARCTESTPR", "CDMARCA", false},
    {"OBSTESTPROD", "DSOBSTEST", true},
    {"CUSBENTEST", "DSCUSBENTEST", true},
};

} // namespace

void CopyHistory::record(CallContext &context, const Run &run)
{
    TestHistory history(context);
    const QVariantList range{run.firstNumber, run.lastNumber};
    for (const char *column : {"CDPRODUTO", "CDMARCA", "IDDISPREND", "NRTESPRDORIG"}) {
        history.recordSelect(Op::Insert, QStringLiteral("TESTEPROD"), QLatin1StringView(column),
                             QStringLiteral("SELECT NRTESTEPROD, CAST(NULL AS VARCHAR(255)) AS "
                                            "DSVALORANT, %1 AS DSVALORNOV FROM TESTEPROD WHERE %2")
                                 .arg(QLatin1StringView(column), Copies),
                             range);
    }
    const SqlDialect &dialect = context.db.dialect();
    for (const Detail &detail : Details) {
        const QString table = QLatin1StringView(detail.table);
        const QString column = QLatin1StringView(detail.column);
        // A note of 120 bytes is recorded as "120 bytes"; a code is recorded as it stands.
        const QString after = detail.note ? QStringLiteral("CAST(%1 AS VARCHAR(20)) || ' bytes'")
                                                .arg(dialect.byteLength(column))
                                          : column;
        history.recordSelect(Op::Insert, table, column,
                             QStringLiteral("SELECT NRTESTEPROD, CAST(NULL AS VARCHAR(255)) AS "
                                            "DSVALORANT, %1 AS DSVALORNOV FROM %2 "
                                            "WHERE %3 IS NOT NULL AND %4")
                                 .arg(after, table, column, Copies),
                             range);
        // The condition 1 = 0 never holds, so the old note is NULL but keeps the column's own
        // type.
        if (detail.note)
            NoteVersions::recordSelect(
                context, history.header(Op::Insert), table,
                QStringLiteral("SELECT NRTESTEPROD, CASE WHEN 1 = 0 THEN %1 END AS DSNOTAANT, "
                               "%1 AS DSNOTANOV FROM %2 WHERE %1 IS NOT NULL AND %3")
                    .arg(column, table, Copies),
                range);
    }
    // The four strings go into one arg() call, filled in a single pass, so a percent sign in a
    // product code is not taken for a placeholder.
    history.record(run.model, Op::Copy, QStringLiteral("TESTEPROD"), QString(), QVariant(),
                   QStringLiteral("%1 cópias nos produtos de %2 a %3 (testes %4 a %5)")
                       .arg(run.made)
                       .arg(run.firstProduct, run.lastProduct, run.firstNumber, run.lastNumber));
}

} // namespace server
