#pragma once

#include "host/widgets/boundtext.h"
#include "host/widgets/dateeditplus.h"

namespace host {

// The data-bound date edit (the "dbd" controls): a TDateEditPlus bound to a date field.
//
// It shows the field's date; typing or picking a day first puts the dataset into edit state
// through the data source (a refused edit leaves the text as it was). The date goes into the
// field, without its time part, when the focus leaves the edit and when the dataset is posted;
// an empty edit empties the field. A text that is not a valid date is refused on both ways out
// with the edit's own message, so it is never dropped without a word.
class TDBDateEditPlus : public TDateEditPlus, public BoundText
{
    Q_OBJECT

public:
    explicit TDBDateEditPlus(QWidget *parent = nullptr);

protected:
    bool allowChange() override;
    void dateEditedByUser() override;
    void exitCheck() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
};

} // namespace host
