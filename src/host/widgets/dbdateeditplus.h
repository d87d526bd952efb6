#pragma once

#include "host/widgets/boundtext.h"
#include "host/widgets/dateeditplus.h"

namespace host {

class DataSource;
class Field;

// The data-bound date edit (the "dbd" controls): a TDateEditPlus bound to a date field.
//
// It shows the field's date; typing or picking a day first puts the dataset into edit state
// through the data source (a refused edit leaves the text as it was). The date goes into the
// field, without its time part, when the focus leaves the edit and when the dataset is posted;
// an empty edit empties the field. A text that is not a valid date is refused on both ways out
// with the edit's own message, so it is never dropped without a word.
class TDBDateEditPlus : public TDateEditPlus
{
    Q_OBJECT

public:
    explicit TDBDateEditPlus(QWidget *parent = nullptr);

    DataSource *dataSource() const { return m_bound.link().dataSource(); }
    void setDataSource(DataSource *source);
    QString dataField() const { return m_bound.link().fieldName(); }
    void setDataField(const QString &fieldName);
    Field *field() const { return m_bound.link().field(); }

    bool isTextPending() const { return m_bound.isPending(); }
    // Writes the typed date into the field; throws (MensErro) when the text is not a date.
    void updateRecord();
    void reset();

protected:
    bool allowChange() override;
    void dateEditedByUser() override;
    void exitCheck() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();

    BoundText m_bound;
};

} // namespace host
