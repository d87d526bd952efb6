#include "server/appserver/testeprodcolumns.h"

#include "server/appserver/selectlist.h"
#include "wire/fieldlists.h"

namespace server {

const QHash<QString, QString> &TesteProdColumns::joined()
{
    static const QHash<QString, QString> aliases = {
        {QStringLiteral("CDARVPROD"), QStringLiteral("P")},
        {QStringLiteral("NMPRODUTO"), QStringLiteral("P")},
        {QStringLiteral("NMMARCA"), QStringLiteral("M")},
        {QStringLiteral("NMRAZSOCFORN"), QStringLiteral("F")},
        {QStringLiteral("NRINSJURFORN"), QStringLiteral("F")},
        {QStringLiteral("IDTPIJURFORN"), QStringLiteral("F")},
    };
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
    return productJoin() + QStringLiteral(" LEFT JOIN MARCA M ON M.CDMARCA = T.CDMARCA "
                                          "LEFT JOIN FORNECEDOR F ON F.CDFORNECED = T.CDFORNECED");
}

QString TesteProdColumns::selectList()
{
    return server::selectList(wire::testeProdFields(), QStringLiteral("T"), joined());
}

} // namespace server
