/*
 * Runs one statement through libpq on the connection that Qt opened and keeps its whole result in
 * memory until the object dies. The constructor binds the values and executes; next then moves a
 * row index, and the cell readers decode the text of the current row. The readers need a next that
 * returned true, since the index starts before the first row.
 */
#include "server/appserver/pgstatement.h"

#include "server/storage/dbfailure.h"

#include <QDate>
#include <QSqlDriver>
#include <QSqlError>
#include <libpq-fe.h>

namespace server {

namespace {

PGconn *handleOf(QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    // The driver names the type as libpq's header spells it: PGconn* or its struct, pg_conn*.
    const char *type = handle.typeName();
    if (!handle.isValid() || (qstrcmp(type, "PGconn*") != 0 && qstrcmp(type, "pg_conn*") != 0))
        throw DbFailure(QSqlError(QStringLiteral("conexão PostgreSQL sem handle"), {},
                                  QSqlError::ConnectionError),
                        {});
    // The variant holds the pointer itself, so its data is a pointer to a PGconn*. The connection
    // stays the driver's and is not closed here.
    return *static_cast<PGconn *const *>(handle.constData());
}

// Qt's ? placeholders as PostgreSQL's $1, $2, ...; our statements hold no ? in literals.
QByteArray numbered(const QString &sql)
{
    // 'A = ? AND B = ?' becomes 'A = $1 AND B = $2', so the values bind in the order of their
    // placeholders.
    const QByteArray utf8 = sql.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + 16);
    int n = 0;
    for (const char c : utf8) {
        if (c == '?')
            out += '$' + QByteArray::number(++n);
        else
            out += c;
    }
    return out;
}

QByteArray textOf(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::Bool:
        return value.toBool() ? "t" : "f";
    case QMetaType::Double:
        // 17 significant digits are enough for a double to come back from its text unchanged.
        return QByteArray::number(value.toDouble(), 'g', 17);
    default:
        return value.toString().toUtf8();
    }
}

} // namespace

PgStatement::PgStatement(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    PGconn *connection = handleOf(db);
    QList<QByteArray> texts;
    // The pointers lead into the byte arrays of texts, which must outlive the PQexecParams call. A
    // null value is a null pointer, which libpq sends as SQL NULL; an empty text keeps a real
    // pointer and stays an empty text.
    QList<const char *> pointers;
    for (const QVariant &value : values) {
        texts.append(value.isNull() ? QByteArray() : textOf(value));
        pointers.append(value.isNull() ? nullptr : texts.last().constData());
    }
    m_result = PQexecParams(connection, numbered(sql).constData(), int(pointers.size()), nullptr,
                            pointers.constData(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(m_result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        // libpq may return no result at all, for example when memory runs out or the command could
        // not be sent; the message then comes from the connection and there is no SQLSTATE.
        const char *state = m_result ? PQresultErrorField(m_result, PG_DIAG_SQLSTATE) : nullptr;
        const QSqlError error(QStringLiteral("Unable to execute statement"),
                              QString::fromUtf8(m_result ? PQresultErrorMessage(m_result)
                                                         : PQerrorMessage(connection)),
                              QSqlError::StatementError,
                              state ? QString::fromLatin1(state) : QString());
        // The destructor does not run when the constructor throws, so the result is freed here,
        // after the error has copied its texts.
        PQclear(m_result);
        m_result = nullptr;
        throw DbFailure(error, sql);
    }
    m_rows = PQntuples(m_result);
}

PgStatement::~PgStatement()
{
    PQclear(m_result);
}

bool PgStatement::next()
{
    return ++m_row < m_rows;
}

bool PgStatement::isNull(int column) const
{
    return PQgetisnull(m_result, m_row, column);
}

QByteArrayView PgStatement::text(int column) const
{
    return {PQgetvalue(m_result, m_row, column), PQgetlength(m_result, m_row, column)};
}

QByteArrayView PgStatement::textOrNull(int column) const
{
    return isNull(column) ? QByteArrayView() : text(column);
}

QByteArray PgStatement::blob(int column) const
{
    size_t size = 0;
    // Bytea arrives as escaped text; libpq decodes it into a buffer of its own, which is copied
    // and then given back with PQfreemem.
    unsigned char *bytes = PQunescapeBytea(
        reinterpret_cast<const unsigned char *>(PQgetvalue(m_result, m_row, column)), &size);
    if (!bytes)
        throw std::bad_alloc();
    const QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(size));
    PQfreemem(bytes);
    return out;
}

double PgStatement::real(int column) const
{
    return text(column).toDouble();
}

qint64 PgStatement::integer(int column) const
{
    return text(column).toLongLong();
}

bool PgStatement::boolean(int column) const
{
    return text(column) == "t";
}

} // namespace server
