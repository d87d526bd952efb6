#pragma once

#include "wire/fieldtype.h"

#include <QHash>
#include <QString>

namespace server {

// The column list of a SELECT that yields a packet's fields in their order: "T.NRTESTEPROD,
// T.DTTESTE, P.CDARVPROD". Each column is named like its field and read from the table alias given
// for it, or else from the default alias.
QString selectList(const wire::FieldList &fields, const QString &alias,
                   const QHash<QString, QString> &aliasOf = {});

// "?, ?, ?" for count values.
QString placeholders(qsizetype count);

} // namespace server
