#pragma once

#include <QAbstractTableModel>
#include <vector>

namespace host {

class DataSet;
class Field;
class TDBGrid;

// The table model of a TDBGrid: one row per display row of the dataset (DataSet::displayCount,
// the record being inserted included) and one column per grid column. It keeps no rows of its
// own: every cell is read from the dataset when the view asks for it (DataSet::atDisplayRow), so
// a million rows cost nothing but the view's own bookkeeping.
class DBGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DBGridModel(TDBGrid *grid);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The rows of the dataset changed (a record inserted, removed, or all replaced).
    void rowsChanged();
    // Rows added after the last: inserted at the end, the view's place and selection kept.
    void rowsAppended();
    // Values of the current record changed, or the current record moved: the rows it left and
    // it reached are shown again.
    void recordChanged();
    // The grid's columns or the dataset's fields changed.
    void reset();

    Field *fieldAt(int column) const;
    DataSet *dataSet() const;

private:
    int liveRowCount() const;
    void resolveFields();
    bool fieldsChanged() const;
    void emitRow(int row);

    TDBGrid *m_grid;
    int m_rows = 0;
    int m_lastCurrent = -1;
    std::vector<Field *> m_fields;
};

} // namespace host
