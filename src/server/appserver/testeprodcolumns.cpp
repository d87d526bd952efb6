/*
 * Builds the pieces of SQL that read tests along with the names from their registry tables. The
 * wire field lists decide which columns are the test's own (alias T) and which come through a
 * join, and the select list works only with the aliases that joins() sets up.
 */
#include "server/appserver/testeprodcolumns.h"

#include "server/appserver/selectlist.h"
#include "wire/fieldlists.h"

namespace server {

const QHash<QString, QString> &TesteProdColumns::joined()
{
    // The joins name each registry table by its first letter.
    static const QHash<QString, QString> aliases = [] {
        QHash<QString, QString> byField;
        const QHash<QString, QString> &tables = wire::testeProdJoinedFields();
        // MARCA gives M, for example. A table added to the wire list needs a join below under its
        // first letter, and that letter must be free.
        for (auto it = tables.cbegin(); it != tables.cend(); ++it)
            byField.insert(it.key(), it.value().left(1));
        return byField;
    }();
    return aliases;
}

const QStringList &TesteProdColumns::stored()
{
    static const QStringList columns = [] {
        QStringList names;
        for (const wire::FieldSpec &field : wire::testeProdFields()) {
            if (!joined().contains(field.name))
                names.append(field.name);
        }
        return names;
    }();
    return columns;
}

QString TesteProdColumns::productJoin()
{
    return QStringLiteral("JOIN PRODUTO P ON P.CDPRODUTO = T.CDPRODUTO");
}

QString TesteProdColumns::joins()
{
    // Tests without a brand or supplier stay in the result with NULL names, while the inner join
    // on PRODUTO drops a test whose product is not found.
    return productJoin() + QStringLiteral(" LEFT JOIN MARCA M ON M.CDMARCA = T.CDMARCA "
                                          "LEFT JOIN FORNECEDOR F ON F.CDFORNECED = T.CDFORNECED");
}

QString TesteProdColumns::selectList()
{
    return server::selectList(wire::testeProdFields(), QStringLiteral("T"), joined());
}

} // namespace server
