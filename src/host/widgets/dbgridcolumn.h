#pragma once

#include <QString>
#include <Qt>

namespace host {

class Field;
class TDBGrid;

enum class ColumnButtonStyle
{
    Auto,    // a plain cell editor
    Ellipsis // the cell editor carries a "..." button (the grid's OnEditButtonClick)
};

// One column of a TDBGrid: the field it shows and how. Made and owned by its grid; a reference
// stays valid until the grid's columns are cleared.
class TColumn
{
public:
    TColumn(const TColumn &) = delete;
    TColumn &operator=(const TColumn &) = delete;

    TDBGrid *grid() const { return m_grid; }
    // Position among the grid's columns.
    int index() const { return m_index; }
    const QString &fieldName() const { return m_fieldName; }
    // The field of the grid's dataset; nullptr while the dataset is closed or has no such field.
    Field *field() const;

    // The title shown; without one of its own, the field's display label.
    QString title() const;
    TColumn &setTitle(const QString &title);
    // Width in pixels; 0 gives the width of the field's display width in characters.
    int width() const { return m_width; }
    TColumn &setWidth(int width);
    bool isReadOnly() const { return m_readOnly; }
    TColumn &setReadOnly(bool readOnly);
    ColumnButtonStyle buttonStyle() const { return m_buttonStyle; }
    // Takes effect at once, also on an open cell editor.
    TColumn &setButtonStyle(ColumnButtonStyle style);
    // 0 aligns numbers to the right and the rest to the left.
    Qt::Alignment alignment() const { return m_alignment; }
    TColumn &setAlignment(Qt::Alignment alignment);

private:
    friend class TDBGrid;
    TColumn(TDBGrid *grid, int index, const QString &fieldName)
        : m_grid(grid), m_index(index), m_fieldName(fieldName)
    {}

    TDBGrid *m_grid;
    int m_index;
    QString m_fieldName;
    QString m_title;
    int m_width = 0;
    bool m_readOnly = false;
    ColumnButtonStyle m_buttonStyle = ColumnButtonStyle::Auto;
    Qt::Alignment m_alignment;
};

} // namespace host
