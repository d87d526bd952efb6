/*
 * Deletes a test and what hangs on it in one write transaction. The stored product and brand are
 * read first under a row lock, since the later steps need them after the row is gone. History is
 * recorded before each delete, and the line for the change log grows with what was really removed.
 */
#include "server/appserver/testdeletion.h"

#include "server/appserver/deletionhistory.h"
#include "server/appserver/lockedrow.h"
#include "server/storage/transaction.h"
#include "wire/fieldlists.h"

namespace server {

void TestDeletion::run(CallContext &context, const QString &number, bool qualification,
                       bool productBrand)
{
    Database &db = context.db;
    Transaction transaction(db.connection(), Transaction::Mode::Write);
    QString product;
    QString brand;
    {
        QSqlQuery test = db.prepare(
            QStringLiteral("SELECT CDPRODUTO, CDMARCA FROM TESTEPROD WHERE NRTESTEPROD = ?%1")
                .arg(db.dialect().lockRows()));
        test.addBindValue(number);
        // With no row to delete the method leaves before anything is changed or logged, and the
        // transaction is never committed.
        if (!LockedRow::fetch(db, test,
                              QStringLiteral("O teste foi alterado por outro usuário enquanto era "
                                             "excluído. Recarregue a lista e tente de novo.")))
            return;
        product = test.value(0).toString();
        brand = test.value(1).toString();
    }
    qint64 copies = 0;
    {
        // Counted before the delete, because the cascade takes the copies away. Only tests that
        // name this one as their origin are counted, not copies of those copies.
        QSqlQuery count = db.run(
            QStringLiteral("SELECT COUNT(*) FROM TESTEPROD WHERE NRTESPRDORIG = ?"), {number});
        copies = db.next(count) ? count.value(0).toLongLong() : 0;
    }
    DeletionHistory history(context);
    // Must come before the delete, while the test's rows can still be read.
    history.test(number);
    // Detail rows and copies go with the test (ON DELETE CASCADE).
    db.run(QStringLiteral("DELETE FROM TESTEPROD WHERE NRTESTEPROD = ?"), {number});
    QString line = QStringLiteral("excluiu o teste %1 (produto %2, marca %3) e %4 cópias dele")
                       .arg(number, product, brand)
                       .arg(copies);
    // The order follows the markers of the two history conditions, brand then product. The
    // MARCPROD delete below names the product first and so has its own list.
    const QVariantList pair{brand, product};
    if (qualification)
        history.rows(number, QStringLiteral("PZNMARPROD"), wire::pznMarProdFields(),
                     QStringLiteral("CDMARCA = ? AND CDPRODUTO = ?"), pair);
    if (productBrand)
        history.rows(number, QStringLiteral("MARCPROD"),
                     {{QStringLiteral("CDPRODUTO"), wire::FieldType::String, 10},
                      {QStringLiteral("CDMARCA"), wire::FieldType::String, 5}},
                     QStringLiteral("CDMARCA = ? AND CDPRODUTO = ?"), pair);
    // The log mentions the qualification only if a row was deleted; asking for it when none exists
    // adds nothing. The same goes for the product's brand below.
    if (qualification &&
        db.change(QStringLiteral("DELETE FROM PZNMARPROD WHERE CDMARCA = ? AND CDPRODUTO = ?"),
                  {brand, product}) > 0)
        line += QStringLiteral(", com a qualificação da marca para o produto");
    if (productBrand &&
        db.change(QStringLiteral("DELETE FROM MARCPROD WHERE CDPRODUTO = ? AND CDMARCA = ?"),
                  {product, brand}) > 0)
        line += QStringLiteral(", com a marca cadastrada para o produto");
    transaction.commit();
    // Added after the commit, so a deletion that fails on the way leaves no line saying it was
    // done.
    context.changes.append(line);
}

} // namespace server
