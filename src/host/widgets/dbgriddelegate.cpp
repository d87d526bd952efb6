/*
 * Paints the grid's cells and leaves the making of editors to the grid. A cell is first drawn the
 * standard way from the model's data; if the grid has a drawing hook, the painter then gets the
 * cell's colours and the hook runs while the dataset reads that row. An editor takes its starting
 * text from the model, but its result goes back through the grid.
 */
#include "host/widgets/dbgriddelegate.h"

#include "host/dataset/dataset.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/maskedit.h"

#include <QPainter>
#include <QtDebug>

namespace host {

DBGridDelegate::DBGridDelegate(TDBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void DBGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!m_grid->OnDrawColumnCell || index.column() >= m_grid->columnCount())
        return;
    const DataSet *d = m_grid->dataSet();
    // The model reports a stored row count, so the view may still ask for a row the dataset no
    // longer has.
    if (!d || index.row() >= d->displayCount())
        return;
    // The handler draws over the cell with the cell's own colours, as a canvas would give them.
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    painter->save();
    painter->setClipRect(option.rect);
    painter->setBrush(option.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));
    painter->setPen(
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    try {
        d->atDisplayRow(index.row(), [&] {
            m_grid->OnDrawColumnCell(painter, option.rect, m_grid->column(index.column()),
                                     option.state);
        });
    } catch (const std::exception &e) {
        qWarning("host: drawing grid cell %d,%d: %s", index.row(), index.column(), e.what());
    }
    // Reached after a caught exception too, so the clip, brush, pen and font set for the handler
    // do not carry over to the next cell.
    painter->restore();
}

QWidget *DBGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                      const QModelIndex &index) const
{
    return m_grid->createCellEditor(parent, index);
}

void DBGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // EditRole gives the field's own text, without the changes OnGetCellText makes for display.
    if (auto *edit = qobject_cast<MaskEdit *>(editor))
        edit->setText(index.data(Qt::EditRole).toString());
}

void DBGridDelegate::setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const
{
    // TDBGrid::commitData writes the field: it must be able to refuse and keep the editor open.
}

} // namespace host
