/*
 * Sets the yield mark on the session's shown tests, or on one given test when the session has no
 * list, and records the changes in the history. Everything happens in one write transaction, and a
 * summary is added to the context's changes after the commit. For each group of tests the history
 * query runs before the update, because it reads the old mark from the table.
 */
#include "server/appserver/yieldavailability.h"

#include "server/appserver/selectlist.h"
#include "server/appserver/testhistory.h"
#include "server/storage/transaction.h"
#include "wire/wireerror.h"

#include <optional>

namespace server {

namespace {

// Numbers per statement: below every kind's limit on parameters and IN lists (Firebird's 1500).
constexpr qsizetype Chunk = 500;

// The tests of the numbers whose mark changes, with the mark they had and the one they get (the
// parameters: the new mark, the numbers, the new mark again).
QString changingFor(qsizetype count)
{
    // The IS NULL test is needed because NULL <> 'S' is not true in SQL, so a test never marked
    // would be missed.
    return QStringLiteral("SELECT NRTESTEPROD, IDDISPREND AS DSVALORANT, "
                          "CAST(? AS VARCHAR(1)) AS DSVALORNOV FROM TESTEPROD "
                          "WHERE NRTESTEPROD IN (%1) AND (IDDISPREND IS NULL OR IDDISPREND <> ?)")
        .arg(placeholders(count));
}

QString updateFor(qsizetype count)
{
    return QStringLiteral("UPDATE TESTEPROD SET IDDISPREND = ? WHERE NRTESTEPROD IN (%1)")
        .arg(placeholders(count));
}

} // namespace

void YieldAvailability::mark(CallContext &context, const QString &test, const QString &mark)
{
    if (mark != u"S" && mark != u"N")
        throw wire::WireError(wire::errc::BadArgs,
                              QStringLiteral("Argumentos inválidos para GravaRendSup: a marca "
                                             "deve ser \"S\" ou \"N\"."));
    Database &db = context.db;
    Transaction transaction(db.connection(), Transaction::Mode::Write);
    TestHistory history(context);
    const auto recordChanges = [&](const QStringList &numbers) {
        // The values follow the order of the placeholders: mark, numbers, mark.
        QVariantList values{mark};
        for (const QString &number : numbers)
            values.append(number);
        values.append(mark);
        history.recordSelect(TestHistory::Op::Update, QStringLiteral("TESTEPROD"),
                             QStringLiteral("IDDISPREND"), changingFor(numbers.size()), values);
    };
    qint64 marked = 0;
    if (const auto &shown = context.session.shownTests) {
        // Prepared once and reused for each full piece. With 1200 numbers the pieces are 500, 500
        // and 200, and the last needs its own statement since the number of placeholders is fixed.
        QSqlQuery full = db.prepare(updateFor(Chunk));
        shown->forEachChunk(Chunk, [&](const QStringList &numbers) {
            recordChanges(numbers);
            std::optional<QSqlQuery> last; // the one shorter piece at the end
            if (numbers.size() < Chunk)
                last = db.prepare(updateFor(numbers.size()));
            QSqlQuery &query = last ? *last : full;
            query.addBindValue(mark);
            for (const QString &number : numbers)
                query.addBindValue(number);
            db.exec(query);
            // The update does not filter on the old mark, so tests that already had the new one
            // are counted too.
            marked += query.numRowsAffected();
        });
    } else {
        recordChanges({test});
        marked =
            db.change(QStringLiteral("UPDATE TESTEPROD SET IDDISPREND = ? WHERE NRTESTEPROD = ?"),
                      {mark, test});
        // Only the single test can be reported as missing; in a list, a number no longer in the
        // table just adds nothing to the count.
        if (marked == 0)
            throw wire::WireError(wire::errc::NotFound,
                                  QStringLiteral("Teste de produto não cadastrado."));
    }
    transaction.commit();
    context.changes.append(
        QStringLiteral("marcou o rendimento de %1 testes como %2")
            .arg(marked)
            .arg(mark == u"S" ? QStringLiteral("disponível") : QStringLiteral("não disponível")));
}

} // namespace server
