#pragma once

#include "host/widgets/fieldlink.h"

#include <QCheckBox>

namespace host {

class DataSource;
class Field;

// The data-bound check box: checked when the field holds the checked value ("S"), clear for any
// other value. A click puts the dataset into edit state through the data source and writes the
// checked or the unchecked value ("N") into the field at once; a refused edit puts the box back.
class TDBCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit TDBCheckBox(QWidget *parent = nullptr);
    explicit TDBCheckBox(const QString &text, QWidget *parent = nullptr);

    DataSource *dataSource() const { return m_link.dataSource(); }
    void setDataSource(DataSource *source);
    QString dataField() const { return m_link.fieldName(); }
    void setDataField(const QString &fieldName);
    Field *field() const { return m_link.field(); }

    QString valueChecked() const { return m_checked; }
    void setValueChecked(const QString &value);
    QString valueUnchecked() const { return m_unchecked; }
    void setValueUnchecked(const QString &value);

protected:
    void nextCheckState() override;

private:
    void refresh();

    FieldLink m_link;
    QString m_checked = QStringLiteral("S");
    QString m_unchecked = QStringLiteral("N");
};

} // namespace host
