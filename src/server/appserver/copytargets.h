#pragma once

#include "server/appserver/database.h"

#include <QString>
#include <QVariantList>

namespace server {

// The products a CadAuto copies its model onto: stocked, of a code in the range asked (compared
// as plain text), other than the model's own product and those that already have a test of the
// model's brand; numbered 1, 2, … in product-code order (columns CDPRODUTO and RN of source()).
//
// On SQLite they are found before the write lock is taken: in a read transaction of their own,
// into a temporary table of the connection, so that the scan of the products holds up no other
// writer. Once the write transaction is open, settle() checks whether another connection
// committed meanwhile (PRAGMA data_version) and, only then, drops the products that stopped being
// targets. On the other kinds the source is the query itself, run inside the write transaction,
// where the engines let other writers go on.
class CopyTargets
{
public:
    struct Model
    {
        QString product;
        QString brand;
    };

    // SQLite: reads the model and the targets in a read transaction.
    CopyTargets(Database &db, const QString &model, const QString &firstProduct,
                const QString &lastProduct);
    ~CopyTargets();
    CopyTargets(const CopyTargets &) = delete;
    CopyTargets &operator=(const CopyTargets &) = delete;

    // Inside the write transaction: the model as it is now (not-found when it does not exist or
    // is itself a copy) and the number of targets.
    qint64 settle();
    const Model &model() const { return m_model; }

    // A FROM item named S with CDPRODUTO and RN, and its values.
    QString source() const;
    QVariantList values() const;

private:
    Model readModel() const;
    QString selectTargets() const;
    QVariantList targetValues() const;
    void fillTable();
    qint64 dataVersion() const;

    Database &m_db;
    QString m_number;
    QString m_first;
    QString m_last;
    Model m_model;
    bool m_table = false;    // the targets are in the temporary table
    bool m_renumber = false; // rows were dropped from it: RN has gaps
    qint64 m_version = 0;
};

} // namespace server
