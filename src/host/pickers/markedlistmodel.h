#pragma once

#include <QAbstractTableModel>
#include <QSet>
#include <QStringList>
#include <vector>

namespace host {

class DataSet;
class Field;

// The rows of the marked-list picker: a mark column, then the dataset's visible fields (the mark
// column IDMARCADO of the dataset itself excepted). The marks are held here, one bit per record,
// so marking all of a million rows is instant; the picker writes them to IDMARCADO when it ends.
class MarkedListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    MarkedListModel(DataSet *dataSet, const QString &keyField, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    bool isMarked(int row) const { return m_marks[std::size_t(row)]; }
    void setMarked(int row, bool marked);
    void toggle(int row);
    void markAll(bool marked);
    int markedCount() const { return m_markedCount; }
    // Marks the rows whose key (blanks trimmed) is among keys.
    void markKeys(const QSet<QString> &keys);
    // The keys of the marked rows, blanks trimmed, in the order of the rows.
    QStringList markedKeys() const;
    // The row the search box finds for text, -1 for none: the first whose key begins with it,
    // else the first whose shown name (any shown field but the key) holds it; both without
    // regard to case or accents ("dona" finds "Dona Clara", "feijao" finds "Feijão").
    int find(const QString &text) const;

    // The key of a row, blanks trimmed.
    QString keyAt(int row) const;

signals:
    void marksChanged();

private:
    DataSet *m_dataSet;
    Field *m_key;
    QList<Field *> m_shown;
    int m_rows;
    std::vector<bool> m_marks;
    // The shown names of every row, folded for the search; made on the first search by name.
    mutable std::vector<QString> m_foldedNames;
    int m_markedCount = 0;
};

} // namespace host
