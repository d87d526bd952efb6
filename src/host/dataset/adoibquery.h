#pragma once

#include "host/dataset/dataset.h"
#include "host/dataset/queryparam.h"
#include "wire/databaseurl.h"

#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>

namespace host {

// The host's query on the shared database (dtmDBGeral): read-only rows from an SQL text, with
// one text per database kind where the kinds need different SQL. Parameters are written :NAME
// and always bound, never spliced into the text. Declared fields take their columns by name
// (without regard to case); a query with no declared fields takes the columns of its result.
// BeforeOpen runs before the statement, so a handler can still set parameters.
class TADOIBQuery : public DataSet
{
    Q_OBJECT

public:
    using Kind = wire::DatabaseUrl::Kind;

    explicit TADOIBQuery(QObject *parent = nullptr);

    // The default text, and the text that runs instead on one kind of database.
    void setSql(const QString &sql);
    void setSql(Kind kind, const QString &sql);
    const QString &sql() const { return m_sql; }
    QString sql(Kind kind) const;
    // The text that runs on the current connection.
    QString activeSql() const;

    // The connection the query runs on: the host's dtmDBGeral unless another was given.
    void setDatabase(const QSqlDatabase &database);
    QSqlDatabase database() const;

    // The parameters of the text that runs, each name once, in order of first use (the host's
    // ExistParam searches this list).
    QStringList GetIBParams() const;
    QueryParam *findParam(const QString &name);
    // Throws DataSetError when the text has no such parameter. Values persist while the query
    // is closed and opened again.
    QueryParam &ParamByName(const QString &name);

    bool canModify() const override { return false; }

protected:
    Content loadContent() override;

private:
    std::optional<Kind> currentKind() const;

    QString m_sql;
    QHash<Kind, QString> m_kindSql;
    std::optional<QSqlDatabase> m_database;
    std::map<QString, std::unique_ptr<QueryParam>> m_params; // by upper-case name
};

} // namespace host
