#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace server {

// Where the fields of cdsTesteProd live. The names and the supplier's registration come from
// MARCA, PRODUTO and FORNECEDOR through the test's keys and are never stored with the test; every
// other field is a column of TESTEPROD.
class TesteProdColumns
{
public:
    // Table alias of each joined field: "M", "P" or "F".
    static const QHash<QString, QString> &joined();
    // The fields kept in TESTEPROD, in field order.
    static const QStringList &stored();
    // The joins of the three tables the joined fields come from, to TESTEPROD T.
    static QString joins();
    // The first of them, the only one that can drop a test: its product.
    static QString productJoin();
    // The whole SELECT list of the packet, in field order.
    static QString selectList();
};

} // namespace server
