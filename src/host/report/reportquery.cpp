/*
 * Lists the parameters of a report definition and runs its query into a ReportDocument. params
 * gives the list with its defaults for the caller to fill in; run binds that list, writes the list
 * parameters into LISTACODIGO, opens the query in the same transaction and hands its rows to
 * ReportDocument::build. Database errors travel as Error up to run, which shows them through
 * MensErro.
 */
#include "host/report/reportquery.h"

#include "host/base/abort.h"
#include "host/base/showavi.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/dbgeral.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace host {

namespace {

using Kind = wire::DatabaseUrl::Kind;

// Sets a text for each kind, so the query can pick the one of the connected database.
void setTexts(TADOIBQuery &query, const ReportDefinition &definition)
{
    query.setSql(definition.sqlFor(Kind::Firebird));
    for (const auto kind : {Kind::Sqlite, Kind::PostgreSql, Kind::Firebird})
        query.setSql(kind, definition.sqlFor(kind));
}

// Without a default the result is an invalid QVariant, which binds as null; an empty default stays
// a text. If names differ only in case, the last one wins.
QVariant defaultOf(const ReportDefinition &definition, const QString &name)
{
    QVariant value;
    for (const auto &[key, text] : definition.defaults) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            value = text;
    }
    return value;
}

// Turns the false answer of QSqlQuery into an Error, so that a failure reaches the rollback in
// run.
void exec(QSqlQuery &query, const QString &what)
{
    if (!query.exec())
        throw Error(QStringLiteral("%1: %2").arg(what, query.lastError().text()));
}

// Puts the codes of a list text into LISTACODIGO under the kind. SQLite and PostgreSQL keep the
// table per connection, made here when missing; Firebird has it as a global temporary table of
// the schema, whose rows end with the transaction.
void fillCodeList(QSqlDatabase db, QChar kind, const QString &text)
{
    QSqlQuery query(db);
    const QString what = QStringLiteral("lista de códigos");
    // Not prepared: PostgreSQL prepares no DDL.
    if (dtmDBGeral().kind() != Kind::Firebird &&
        !query.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS LISTACODIGO (TPLISTA CHAR(1) "
                                   "NOT NULL, CDLISTA VARCHAR(10) NOT NULL, PRIMARY KEY (TPLISTA, "
                                   "CDLISTA))")))
        throw Error(QStringLiteral("%1: %2").arg(what, query.lastError().text()));
    // The table can outlive a run on the same connection, so the kind's old codes go first. Other
    // kinds keep theirs, and an empty text leaves the kind without codes.
    query.prepare(QStringLiteral("DELETE FROM LISTACODIGO WHERE TPLISTA = ?"));
    query.addBindValue(QString(kind));
    exec(query, what);
    query.prepare(QStringLiteral("INSERT INTO LISTACODIGO (TPLISTA, CDLISTA) VALUES (?, ?)"));
    QSet<QString> seen;
    for (const QString &part : text.split(u',')) {
        const QString code = part.trimmed();
        // "10, 20,,10" inserts 10 and 20: the empty part is skipped, and a repeated code would
        // break the primary key.
        if (code.isEmpty() || seen.contains(code))
            continue;
        seen.insert(code);
        query.bindValue(0, QString(kind));
        query.bindValue(1, code);
        exec(query, what);
    }
}

} // namespace

ReportParams ReportQuery::params() const
{
    TADOIBQuery query;
    setTexts(query, m_definition);
    ReportParams params;
    for (const QString &name : query.GetIBParams())
        params.add(name, defaultOf(m_definition, name));
    // List parameters reach the SQL through LISTACODIGO, so the text need not name them; they are
    // added here so the caller can still set them.
    for (auto it = m_definition.lists.cbegin(); it != m_definition.lists.cend(); ++it) {
        if (!params.contains(it.key()))
            params.add(it.key(), defaultOf(m_definition, it.key()));
    }
    return params;
}

ReportDocument ReportQuery::run(const ReportParams &params) const
{
    TADOIBQuery query;
    query.setObjectName(QStringLiteral("qryRelatorio"));
    setTexts(query, m_definition);
    const QStringList inText = query.GetIBParams();
    for (const ReportParams::Param &param : params.params()) {
        // Parameters the SQL text does not name, such as pure list parameters, have nothing to
        // bind.
        if (!inText.contains(param.name, Qt::CaseInsensitive))
            continue;
        QueryParam &bound = query.ParamByName(param.name);
        if (!param.value.isValid() || param.value.isNull())
            bound.clear();
        else if (param.value.typeId() == QMetaType::QDate)
            // Dates bind as ISO text: SQLite compares them so, the other kinds cast them.
            bound.setAsString(param.value.toDate().toString(Qt::ISODate));
        else
            bound.setAsString(param.value.toString());
    }

    // Holds the message until the block ends, so the busy display is gone before MensErro shows
    // its text.
    QString failure;
    {
        const BusyGuard busy(AviLoading);
        QSqlDatabase db = dtmDBGeral().database();
        try {
            // The list rows and the query share one transaction (Firebird drops the rows at its
            // end).
            if (!db.transaction())
                throw Error(db.lastError().text());
            try {
                for (auto it = m_definition.lists.cbegin(); it != m_definition.lists.cend(); ++it) {
                    const ReportParams::Param *param = params.find(it.key());
                    // A parameter missing from the list counts as an empty text and clears its
                    // kind.
                    fillCodeList(db, it.value(), param ? param->value.toString() : QString());
                }
                query.open();
            } catch (...) {
                // Undoes the list rows for any exception, then passes it on; the outer handler
                // turns only an Error into a message.
                db.rollback();
                throw;
            }
            db.commit();
        } catch (const Error &e) {
            failure = e.message();
        }
    }
    if (!failure.isEmpty())
        MensErro(QStringLiteral("Não foi possível gerar o relatório \"%1\": o banco de dados "
                                "recusou a consulta.\n\nDetalhe: %2")
                     .arg(m_definition.title, failure));
    // Reached only when the query opened, as MensErro does not return.
    return ReportDocument::build(m_definition, query);
}

} // namespace host
