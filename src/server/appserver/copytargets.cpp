/*
 * Works out which products receive a copy of a model test and numbers them for the statements that
 * make the copies. On SQLite the constructor stores the list in a temporary table and settle()
 * brings it up to date; on the other kinds settle() only reads the model and counts. Call settle()
 * before model(), source() or values(), because elsewhere than on SQLite the model is empty until
 * then. The destructor drops the table.
 */
#include "server/appserver/copytargets.h"

#include "server/appserver/logging.h"
#include "server/storage/transaction.h"
#include "wire/wireerror.h"

namespace server {

namespace {

const QString Table = QStringLiteral("temp.CADAUTO_ALVOS");

// The products that get a copy. Placeholders: first and last product code, the model's product,
// the model's brand.
QString targetConditions(const SqlDialect &dialect)
{
    // The four placeholders are bound by position, so their order must stay that of
    // targetValues().
    return QStringLiteral("P.CDPRODESTO IS NOT NULL AND %1 >= ? AND %1 <= ? AND P.CDPRODUTO <> ? "
                          "AND NOT EXISTS (SELECT 1 FROM TESTEPROD X "
                          "WHERE X.CDPRODUTO = P.CDPRODUTO AND X.CDMARCA = ?)")
        .arg(dialect.byCode(QStringLiteral("P.CDARVPROD")));
}

} // namespace

CopyTargets::CopyTargets(Database &db, const QString &model, const QString &firstProduct,
                         const QString &lastProduct)
    : m_db(db), m_number(model), m_first(firstProduct), m_last(lastProduct)
{
    // m_table stays false here, and the other methods take that as the sign to use the query
    // itself.
    if (m_db.dialect().kind() != SqlDialect::Kind::Sqlite)
        return;
    // Read before the snapshot: a commit in between only makes settle() look again.
    m_version = dataVersion();
    Transaction read(m_db.connection(), Transaction::Mode::Read);
    m_model = readModel();
    fillTable();
    read.commit();
}

CopyTargets::~CopyTargets()
{
    if (!m_table)
        return;
    // An exception leaving a destructor would end the program, so a failed drop is only logged;
    // fillTable() drops a leftover table before creating its own.
    try {
        m_db.execute(QStringLiteral("DROP TABLE IF EXISTS ") + Table);
    } catch (const std::exception &error) {
        qCWarning(lcDb).noquote() << "a tabela temporária do CadAuto não foi apagada:"
                                  << error.what();
    }
}

CopyTargets::Model CopyTargets::readModel() const
{
    QSqlQuery query = m_db.run(QStringLiteral("SELECT CDPRODUTO, CDMARCA, NRTESPRDORIG "
                                              "FROM TESTEPROD WHERE NRTESTEPROD = ?"),
                               {m_number});
    // A test with an origin in NRTESPRDORIG is itself a copy and is refused with the same error as
    // a missing one.
    if (!m_db.next(query) || !query.value(2).toString().isEmpty())
        throw wire::WireError(
            wire::errc::NotFound,
            QStringLiteral("Teste de produto não cadastrado ou possui teste de origem."));
    return {query.value(0).toString(), query.value(1).toString()};
}

QString CopyTargets::selectTargets() const
{
    return QStringLiteral("SELECT P.CDPRODUTO, ROW_NUMBER() OVER (ORDER BY P.CDARVPROD) AS RN "
                          "FROM PRODUTO P WHERE %1")
        .arg(targetConditions(m_db.dialect()));
}

QVariantList CopyTargets::targetValues() const
{
    return {m_first, m_last, m_model.product, m_model.brand};
}

void CopyTargets::fillTable()
{
    m_db.execute(QStringLiteral("DROP TABLE IF EXISTS ") + Table);
    m_table = true;
    m_db.execute(QStringLiteral("CREATE TABLE %1 (CDPRODUTO VARCHAR(10) NOT NULL, "
                                "RN INTEGER PRIMARY KEY)")
                     .arg(Table));
    m_db.run(QStringLiteral("INSERT INTO %1 (CDPRODUTO, RN) %2").arg(Table, selectTargets()),
             targetValues());
    m_renumber = false;
}

// SQLite changes this number when another connection commits, not for this connection's own
// commits. Without a row the result is -1, which makes settle() check again.
qint64 CopyTargets::dataVersion() const
{
    QSqlQuery version = m_db.run(QStringLiteral("PRAGMA data_version"));
    return m_db.next(version) ? version.value(0).toLongLong() : -1;
}

qint64 CopyTargets::settle()
{
    if (!m_table) {
        m_model = readModel();
        QSqlQuery query = m_db.run(
            QStringLiteral("SELECT COUNT(*) FROM (%1) S").arg(selectTargets()), targetValues());
        return m_db.next(query) ? query.value(0).toLongLong() : 0;
    }
    if (dataVersion() != m_version || m_version < 0) {
        const Model now = readModel();
        // The conditions depend on the model's product and brand, so a change of either calls for
        // a new list. Otherwise rows are only removed: a product that became a target since the
        // snapshot is not added.
        if (now.product != m_model.product || now.brand != m_model.brand) {
            m_model = now;
            fillTable();
        } else {
            // Products changed or given a test of the brand by another writer meanwhile.
            QVariantList values = targetValues();
            const int dropped = m_db.change(
                QStringLiteral("DELETE FROM %1 WHERE NOT EXISTS (SELECT 1 FROM PRODUTO P "
                               "WHERE P.CDPRODUTO = %1.CDPRODUTO AND %2)")
                    .arg(Table, targetConditions(m_db.dialect())),
                values);
            m_renumber = dropped > 0;
        }
    }
    QSqlQuery query = m_db.run(QStringLiteral("SELECT COUNT(*) FROM ") + Table);
    return m_db.next(query) ? query.value(0).toLongLong() : 0;
}

QString CopyTargets::source() const
{
    if (!m_table)
        return QStringLiteral("(%1) S").arg(selectTargets());
    // If RN 2 of 1, 2, 3 was dropped, the remaining 1 and 3 are numbered 1 and 2 again, still in
    // product-code order.
    if (m_renumber)
        return QStringLiteral("(SELECT CDPRODUTO, ROW_NUMBER() OVER (ORDER BY RN) AS RN FROM %1) S")
            .arg(Table);
    return Table + QStringLiteral(" S");
}

// Goes with source(): the table form has no placeholders, while the query form needs its four
// values bound where source() stands in the statement.
QVariantList CopyTargets::values() const
{
    return m_table ? QVariantList() : targetValues();
}

} // namespace server
