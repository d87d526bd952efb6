/*
 * Copies one TESTEPROD row inside the database to make a model test: the stored column list serves
 * both as the INSERT's columns and, with some entries replaced, as the SELECT's expressions.
 */
#include "bench_modeltest.h"

#include "server/appserver/database.h"
#include "server/appserver/testeprodcolumns.h"

#include <QSqlQuery>
#include <QStringList>

namespace bench {

QString singleText(server::Database &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = db.run(sql, values);
    return db.next(query) ? query.value(0).toString() : QString();
}

void insertModelTest(server::Database &db, const QString &number, const QString &product,
                     const QString &brand)
{
    const QString source = singleText(db, QStringLiteral("SELECT MIN(NRTESTEPROD) FROM TESTEPROD"));
    const QStringList columns = server::TesteProdColumns::stored();
    // A column left in place selects itself and so copies the source's value. The three
    // placeholders are bound by position, so stored() must list NRTESTEPROD, CDPRODUTO and CDMARCA
    // in that order.
    QStringList values = columns;
    for (QString &value : values) {
        if (value == u"NRTESTEPROD" || value == u"CDPRODUTO" || value == u"CDMARCA")
            value = QStringLiteral("?");
        else if (value == u"NRTESPRDORIG")
            value = QStringLiteral("NULL");
    }
    db.run(
        QStringLiteral("INSERT INTO TESTEPROD (%1) SELECT %2 FROM TESTEPROD WHERE NRTESTEPROD = ?")
            .arg(columns.join(u", "), values.join(u", ")),
        {number, product, brand, source});
}

} // namespace bench
