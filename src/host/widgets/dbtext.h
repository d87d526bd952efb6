#pragma once

#include "host/widgets/fieldlink.h"

#include <QLabel>

namespace host {

class DataSource;

// The data-bound label: shows the display text of a field of the current record. A text longer
// than the label ends in "…" (unless the label wraps its words), and the label's tooltip has it
// whole.
class TDBText : public QLabel
{
    Q_OBJECT

public:
    explicit TDBText(QWidget *parent = nullptr);

    DataSource *dataSource() const { return m_link.dataSource(); }
    void setDataSource(DataSource *source);
    QString dataField() const { return m_link.fieldName(); }
    void setDataField(const QString &fieldName);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    FieldLink m_link;
};

} // namespace host
