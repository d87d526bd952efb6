#pragma once

// What the storage suites share: a table row per database kind, and a count read straight from
// a database. Header only.

#include "../../support/testdatabase.h"
#include "server/storage/sqlexec.h"

#include <QSqlDatabase>
#include <QString>
#include <QTest>

namespace storagesuite {

using Kind = wire::DatabaseUrl::Kind;

// The column "kind" with one row per kind of database (a row whose server is not there skips).
inline void addKinds()
{
    QTest::addColumn<Kind>("kind");
    for (Kind kind : {Kind::Sqlite, Kind::PostgreSql, Kind::Firebird})
        QTest::newRow(qPrintable(testsupport::TestDatabase::tag(kind))) << kind;
}

inline qint64 count(QSqlDatabase &db, const QString &sql)
{
    return server::scalar(db, sql).toLongLong();
}

} // namespace storagesuite
