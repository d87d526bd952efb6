#pragma once

#include <QStyledItemDelegate>

namespace host {

class TDBGrid;

// Draws a TDBGrid's cells (the standard drawing, then the grid's OnDrawColumnCell with the
// dataset reading the row being drawn) and makes its cell editors (TDBGrid::createCellEditor).
// The grid writes the edited text into the field itself.
class DBGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit DBGridDelegate(TDBGrid *grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    TDBGrid *m_grid;
};

} // namespace host
