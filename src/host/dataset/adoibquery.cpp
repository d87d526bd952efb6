/*
 * Runs a parameterised SQL query and reads its whole result into a column store for the DataSet
 * base. The statement is picked by the kind of the connection, with a common text as fallback, and
 * its named parameters become positional ones. Values are set beforehand through ParamByName and
 * kept in m_params under the upper-cased name. loadContent binds them, takes the fields from the
 * result or matches the defined ones by name, then converts value by value.
 */
#include "host/dataset/adoibquery.h"

#include "host/dataset/dataseterror.h"
#include "host/dataset/dbgeral.h"
#include "host/dataset/sqlparams.h"
#include "wire/databaseerror.h"
#include "wire/datetime.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace host {

namespace {

// Maps a column's Qt type to a wire type. Types without a case of their own, such as QTime, are
// read as text.
wire::FieldType typeOf(const QSqlField &field)
{
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return wire::FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return wire::FieldType::Float;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return wire::FieldType::Date;
    case QMetaType::Bool:
        return wire::FieldType::Boolean;
    case QMetaType::QByteArray:
        return wire::FieldType::Blob;
    default:
        return wire::FieldType::String;
    }
}

// Turns a date value into a day count: dates and moments directly, text in ISO form, and other
// types as a number of days already. An unreadable value gives nothing, which loadContent reports
// as invalid.
std::optional<double> daysOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return wire::toDays(value.toDate());
    case QMetaType::QDateTime:
        return wire::toDays(value.toDateTime());
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        const QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
        if (moment.isValid())
            return wire::toDays(moment);
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        // The length test refuses a date followed by unreadable text, which left(10) alone would
        // accept without its tail.
        if (date.isValid() && text.size() == 10)
            return wire::toDays(date);
        return std::nullopt;
    }
    default: {
        bool ok = false;
        const double days = value.toDouble(&ok);
        return ok ? std::optional<double>(days) : std::nullopt;
    }
    }
}

} // namespace

TADOIBQuery::TADOIBQuery(QObject *parent) : DataSet(parent) {}

void TADOIBQuery::setSql(const QString &sql)
{
    m_sql = sql;
}

void TADOIBQuery::setSql(Kind kind, const QString &sql)
{
    m_kindSql.insert(kind, sql);
}

QString TADOIBQuery::sql(Kind kind) const
{
    // A statement set for the kind wins even when it is empty; the common one serves only kinds
    // that have no entry.
    return m_kindSql.value(kind, m_sql);
}

void TADOIBQuery::setDatabase(const QSqlDatabase &database)
{
    m_database = database;
}

QSqlDatabase TADOIBQuery::database() const
{
    if (m_database)
        return *m_database;
    try {
        return dtmDBGeral().database();
    } catch (const wire::DatabaseError &e) {
        throw DataSetError(e.message());
    }
}

// A query's own connection decides the kind. The shared database is asked only once it is open;
// before that there is no kind and activeSql gives the common statement, so parameters can be set
// before connecting.
std::optional<TADOIBQuery::Kind> TADOIBQuery::currentKind() const
{
    try {
        if (m_database)
            return wire::kindOf(*m_database);
        if (dtmDBGeral().isOpen())
            return dtmDBGeral().kind();
    } catch (const wire::DatabaseError &e) {
        throw DataSetError(e.message());
    }
    return std::nullopt;
}

QString TADOIBQuery::activeSql() const
{
    const std::optional<Kind> kind = currentKind();
    return kind ? sql(*kind) : m_sql;
}

QStringList TADOIBQuery::GetIBParams() const
{
    return SqlParams::parse(activeSql()).names;
}

QueryParam *TADOIBQuery::findParam(const QString &name)
{
    // The active SQL decides which parameters exist: a value whose name is gone from the statement
    // stays in m_params but cannot be reached here.
    if (!GetIBParams().contains(name, Qt::CaseInsensitive))
        return nullptr;
    // The lookup creates an empty slot on first use, filled below. The upper-cased key makes
    // "code" and "CODE" one parameter.
    std::unique_ptr<QueryParam> &param = m_params[name.toUpper()];
    if (!param)
        param = std::make_unique<QueryParam>(name);
    return param.get();
}

QueryParam &TADOIBQuery::ParamByName(const QString &name)
{
    QueryParam *param = findParam(name);
    if (!param)
        fail(tr("Parâmetro '%1' não encontrado em %2.").arg(name, displayName()));
    return *param;
}

DataSet::Content TADOIBQuery::loadContent()
{
    // The connection is fetched before the SQL is chosen, because the choice depends on its kind.
    const QSqlDatabase db = database();
    const SqlParams statement = SqlParams::parse(activeSql());
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement.positional))
        fail(tr("Erro na consulta %1: %2").arg(displayName(), query.lastError().text()));
    // Binding goes by occurrence: in a statement naming a, b, a, the value of a goes to positions
    // 0 and 2. A name without an entry in m_params is bound as a null string.
    for (qsizetype i = 0; i < statement.occurrences.size(); ++i) {
        const auto it = m_params.find(statement.occurrences[i].toUpper());
        query.bindValue(int(i), it == m_params.end() ? QVariant(QMetaType(QMetaType::QString))
                                                     : it->second->boundValue());
    }
    if (!query.exec())
        fail(tr("Erro na consulta %1: %2").arg(displayName(), query.lastError().text()));

    const QSqlRecord record = query.record();
    Content content;
    QList<int> source; // result column of each data field
    if (fieldCount() == 0 || fieldsFromContent()) {
        wire::FieldList fields;
        for (int i = 0; i < record.count(); ++i) {
            const QSqlField column = record.field(i);
            const wire::FieldType type = typeOf(column);
            // Qt gives a negative length when the driver does not know it; that becomes size 0.
            const int size = type == wire::FieldType::String ? qMax(0, column.length()) : 0;
            fields.append({column.name(), type, size});
            source.append(i);
        }
        content.fields = fields;
        QList<wire::FieldType> types;
        for (const wire::FieldSpec &definition : std::as_const(fields))
            types.append(definition.type);
        content.rows = ColumnStore(types);
    } else {
        // Matching by name leaves the query free to order its columns differently or return extra
        // ones, but each defined field must be there.
        for (const wire::FieldSpec &definition : dataFieldSpecs()) {
            const int column = record.indexOf(definition.name);
            if (column < 0)
                fail(tr("O campo '%1' não está no resultado da consulta %2.")
                         .arg(definition.name, displayName()));
            source.append(column);
        }
        content.rows = ColumnStore(dataFieldTypes());
    }

    ColumnStore &rows = content.rows;
    while (query.next()) {
        for (int target = 0; target < rows.columnCount(); ++target) {
            const QVariant value = query.value(source[target]);
            if (value.isNull()) {
                rows.appendNull(target);
                continue;
            }
            // Text, blob and boolean values leave this true; the number and date conversions clear
            // it when they fail.
            bool ok = true;
            switch (rows.type(target)) {
            case wire::FieldType::String:
                rows.appendBytes(target, value.toString().toUtf8());
                break;
            case wire::FieldType::Blob:
                rows.appendBytes(target, value.toByteArray());
                break;
            case wire::FieldType::Date: {
                const std::optional<double> days = daysOf(value);
                ok = days.has_value();
                // A day count of exactly 0 is stored as null, the same as a missing date.
                if (ok && *days == 0)
                    rows.appendNull(target);
                else if (ok)
                    rows.appendNumber(target, *days);
                break;
            }
            case wire::FieldType::Float: {
                const double number = value.toDouble(&ok);
                if (ok)
                    rows.appendNumber(target, number);
                break;
            }
            case wire::FieldType::Integer: {
                const qlonglong whole = value.toLongLong(&ok);
                if (ok)
                    rows.appendInteger(target, whole);
                break;
            }
            case wire::FieldType::Boolean:
                rows.appendBoolean(target, value.toBool());
                break;
            }
            if (!ok)
                fail(tr("Valor '%1' inválido para o campo '%2' da consulta %3.")
                         .arg(value.toString(), record.fieldName(source[target]), displayName()));
        }
        rows.endRow();
    }
    // next() returns false both at the end and on an error, so this check tells a complete result
    // from one cut short.
    if (query.lastError().isValid())
        fail(tr("Erro na consulta %1: %2").arg(displayName(), query.lastError().text()));
    return content;
}

} // namespace host
