#include "server/appserver/autoregistration.h"

#include "server/appserver/concurrentchange.h"
#include "server/appserver/copyhistory.h"
#include "server/appserver/copytargets.h"
#include "server/appserver/testeprodcolumns.h"
#include "server/appserver/testnumbers.h"
#include "server/appserver/waitnotice.h"
#include "server/storage/dbfailure.h"
#include "server/storage/transaction.h"
#include "wire/wireerror.h"

namespace server {

namespace {

// Columns a copy takes from the model as they are; the others get the copy's own values.
QStringList copiedColumns()
{
    QStringList columns = TesteProdColumns::stored();
    for (const char *own : {"NRTESTEPROD", "CDPRODUTO", "NRTESPRDORIG", "IDDISPREND"})
        columns.removeAll(QLatin1StringView(own));
    return columns;
}

const QString ChangedText =
    QStringLiteral("Outro usuário cadastrou testes nos mesmos produtos ao mesmo tempo. Tente de "
                   "novo.");

struct DetailTable
{
    const char *table;
    const char *column;
};

constexpr DetailTable DetailTables[] = {
    {"OBSTESTPROD", "DSOBSTEST"},
    {"CUSBENTEST", "DSCUSBENTEST"},
    {"TPPRATTEST", "CDTIPOPRAT"},
    {"MARCTESTPR", "CDMARCA"},
};

} // namespace

qint64 AutoRegistration::run(CallContext &context, const QString &model,
                             const QString &firstProduct, const QString &lastProduct,
                             bool yieldAvailable)
{
    Database &db = context.db;
    const SqlDialect &dialect = db.dialect();
    CopyTargets targets(db, model, firstProduct, lastProduct);
    // Its rows are all new ones of numbers only it takes: on Firebird it meets no other writer's
    // rows and need not wait for them in the queue.
    const WriterQueue::Work work(WaitNotice::AutoRegistrationWork);
    Transaction transaction(db.connection(), Transaction::Mode::WriteUnqueued);
    const qint64 count = targets.settle();
    if (count == 0)
        return 0;

    const qint64 first = TestNumbers::reserve(db, count);
    const QStringList copied = copiedColumns();
    QStringList fromModel;
    for (const QString &column : copied)
        fromModel.append(QStringLiteral("M.") + column);
    // Products that appeared since the count stay out (RN <= count), so that no copy takes a
    // number beyond the ones taken.
    const QString insert =
        QStringLiteral(
            "INSERT INTO TESTEPROD (NRTESTEPROD, CDPRODUTO, NRTESPRDORIG, IDDISPREND, %1) "
            "SELECT %2, S.CDPRODUTO, M.NRTESTEPROD, CAST(? AS VARCHAR(1)), %3 "
            "FROM %4, TESTEPROD M "
            "WHERE M.NRTESTEPROD = ? AND S.RN <= ?")
            .arg(copied.join(QStringLiteral(", ")),
                 dialect.padded(QStringLiteral("CAST(? AS BIGINT) + S.RN")),
                 fromModel.join(QStringLiteral(", ")), targets.source());
    QVariantList values{first - 1, yieldAvailable ? QStringLiteral("S") : QStringLiteral("N")};
    values.append(targets.values());
    values.append(model);
    values.append(count);
    qint64 made = 0;
    try {
        made = db.change(insert, values);
    } catch (const DbFailure &failure) {
        // The targets had no test of the brand when they were chosen: a duplicate now is one
        // another writer made meanwhile (a save or a CadAuto not queued with this one), and the
        // call runs again on the targets as they are then.
        const Refusal refusal = dialect.classify(failure.error());
        if (refusal == Refusal::Duplicate || refusal == Refusal::Concurrent)
            throw ConcurrentChange(ChangedText);
        throw;
    }

    // The copies made here are the tests of the numbers just taken.
    const QString firstNumber = TestNumbers::format(first);
    const QString lastNumber = TestNumbers::format(first + count - 1);
    for (const DetailTable &detail : DetailTables) {
        db.run(QStringLiteral("INSERT INTO %1 (NRTESTEPROD, %2) "
                              "SELECT T.NRTESTEPROD, D.%2 FROM %1 D, TESTEPROD T "
                              "WHERE D.NRTESTEPROD = ? AND T.NRTESPRDORIG = D.NRTESTEPROD "
                              "AND T.NRTESTEPROD >= ? AND T.NRTESTEPROD <= ?")
                   .arg(QLatin1StringView(detail.table), QLatin1StringView(detail.column)),
               {model, firstNumber, lastNumber});
    }
    CopyHistory::record(context, {model, firstProduct, lastProduct, firstNumber, lastNumber, made});
    transaction.commit();
    context.changes.append(
        QStringLiteral("cadastrou automaticamente %1 testes a partir do teste %2 (produtos de %3 a "
                       "%4, números %5 a %6)")
            .arg(made)
            .arg(model, firstProduct, lastProduct, firstNumber, lastNumber));
    return made;
}

} // namespace server
