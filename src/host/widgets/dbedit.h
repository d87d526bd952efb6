#pragma once

#include "host/widgets/boundtext.h"
#include "host/widgets/maskedit.h"

namespace host {

// The data-bound edit (the "dbe" controls): a masked edit bound to a field of a data source.
//
// It shows the field's text through the field's edit mask, and takes a new mask as soon as the
// screen sets it on the field. A key that would change the text first puts the dataset into edit
// state through the data source (auto-edit); when that is refused (BeforeEdit throws
// host::Abort) or impossible, the key does nothing. What was typed goes into the field when the
// focus leaves the edit and when the dataset is posted (the data source's editor mechanism); a
// field that refuses the text (OnSetText, OnValidate) keeps the focus in the edit, or refuses
// the post. Escape brings the field's text back.
class TDBEdit : public MaskEdit, public BoundText
{
    Q_OBJECT

public:
    explicit TDBEdit(QWidget *parent = nullptr);

protected:
    // Starts the edit when bound.
    bool allowChange() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
    void syncMask();
};

} // namespace host
