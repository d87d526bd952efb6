/*
 * Builds the pieces of SQL text that depend on a field list or on a number of values.
 */
#include "server/appserver/selectlist.h"

#include <QStringList>

namespace server {

QString selectList(const wire::FieldList &fields, const QString &alias,
                   const QHash<QString, QString> &aliasOf)
{
    QStringList columns;
    columns.reserve(fields.size());
    for (const wire::FieldSpec &field : fields)
        columns.append(aliasOf.value(field.name, alias) + u'.' + field.name);
    return columns.join(QStringLiteral(", "));
}

QString placeholders(qsizetype count)
{
    QString text;
    // Three characters for each value are enough: three values need 7 of the 9 reserved. A count
    // of 0 gives an empty text.
    text.reserve(count * 3);
    for (qsizetype i = 0; i < count; ++i)
        text.append(i == 0 ? QStringLiteral("?") : QStringLiteral(", ?"));
    return text;
}

} // namespace server
