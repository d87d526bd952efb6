#pragma once

#include "host/widgets/fieldlink.h"

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace host {

class DataSource;
class Field;

// The data-bound radio group (the "drg" controls): a group box of radio buttons, one per
// caption, each standing for the code value of the same position ("Sim"/"S", "Não"/"N"), laid
// out in columns filled from top to bottom. The field's text selects the button of its value
// (none when no value matches). Choosing a button puts the dataset into edit state through the
// data source and writes the button's value into the field at once; a refused edit puts the
// selection back.
class TDBRadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit TDBRadioGroup(QWidget *parent = nullptr);
    TDBRadioGroup(const QString &title, const QStringList &items, const QStringList &values,
                  QWidget *parent = nullptr);

    DataSource *dataSource() const { return m_link.dataSource(); }
    void setDataSource(DataSource *source);
    QString dataField() const { return m_link.fieldName(); }
    void setDataField(const QString &fieldName);
    Field *field() const { return m_link.field(); }

    QStringList items() const { return m_items; }
    // Captions of the buttons; without values of their own, a button's value is its caption.
    void setItems(const QStringList &items);
    QStringList values() const { return m_values; }
    void setValues(const QStringList &values);
    int columns() const { return m_columns; }
    void setColumns(int columns);

    // The selected button, -1 for none.
    int itemIndex() const;
    void setItemIndex(int index);
    // The value of the selected button; empty for none.
    QString value() const;
    void setValue(const QString &value);
    QRadioButton *button(int index) const;

signals:
    // A button was chosen by the user (after the field was written).
    void clicked();
    // The selection changed, by the user or by the field.
    void changed();

private:
    void rebuild();
    void refresh();
    void userClicked(int index);
    QString valueAt(int index) const;

    FieldLink m_link;
    QButtonGroup *m_group;
    QGridLayout *m_layout;
    QList<QRadioButton *> m_buttons;
    QStringList m_items;
    QStringList m_values;
    int m_columns = 1;
    int m_selected = -1;
};

} // namespace host
